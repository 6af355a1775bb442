// Engine objects without an engine: their stored forms written and read back, the older form's
// format numbers, a form of the other byte order, and what a missing engine leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VEngineObject.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStream.h"

namespace {

// Makes a handle holding a copy of the bytes.
TbHandle Bytes(std::vector<uint8_t> bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST(VEngineObject, WrittenAndReadBackItKeepsEverything) {
  VEngineObject object(Bytes({1, 2, 3, 4, 5}), false);
  VStr<255> format;
  format.FromCString("yes;no", kCharSetMac);
  object.SetFormat(format);
  object.SetDateFormat(3);
  object.SetTimeFormat(5);
  TbHandle stored = object.SaveToNewHandle();
  ASSERT_NE(stored, nullptr);
  // The object is built straight from the handle's bytes, and the handle is disposed of before the
  // checks. They pass only if the object keeps its own copy of the format and the formula. The
  // handle from SaveToNewHandle is the caller's to dispose of.
  VEngineObject back(*stored, TbGetHandleSize(stored));
  TbDisposeHandle(stored);
  // Neither value is a possible default, so the zeroes below were really written by the call.
  int16_t table = -1, field = -1;
  back.GetFieldReference(&table, &field);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(back.GetDateFormat(), 3);
  EXPECT_EQ(back.GetTimeFormat(), 5);
  VStr<255> got;
  back.GetFormat(got);
  EXPECT_EQ(got.CompareTo(format), 0);
  ASSERT_NE(back.GetFormula(), nullptr);
  ASSERT_EQ(TbGetHandleSize(back.GetFormula()), 5);
  EXPECT_EQ(std::memcmp(*back.GetFormula(), "\1\2\3\4\5", 5), 0);

  // The other kind of object, which names a table and a field and has no formula; that must still
  // be so after reading.
  VEngineObject reference(3, 7, false);
  stored = reference.SaveToNewHandle();
  VEngineObject referenceBack(*stored, TbGetHandleSize(stored));
  TbDisposeHandle(stored);
  referenceBack.GetFieldReference(&table, &field);
  EXPECT_EQ(table, 3);
  EXPECT_EQ(field, 7);
  EXPECT_EQ(referenceBack.GetFormula(), nullptr);
}

// An older form: tag, table, field, one format number, the format string, the formula's size.
TbHandle OldForm(int16_t number, bool reversed) {
  // The stream allocates the block and stores it in h through the pointer. The caller disposes of
  // it.
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  stream.OpenWriting();
  // Set before the first value, so the tag is reversed like the rest. The reading constructor
  // receives only bytes and a size, and so must recognise the order from the content.
  if (reversed) stream.SetByteOrder(kByteOrderBigEndian, kKeepByteOrder);
  stream.PutLong(0x514F424A).PutWord(2).PutWord(9).PutWord(number);
  VStr<255> empty;
  empty.WriteToStream(stream, 0);
  stream.PutLong(0);
  stream.CloseWriting(true);
  return h;
}

TEST(VEngineObject, TheOlderFormTellsTheFormatByItsNumber) {
  // One number stands for both formats. In these cases 101 to 198 give a date format less 100, as
  // 150 gives 50 and 198 gives 98, and 250 gives time format 50. The ends 100, 199, 200 and 299
  // give neither.
  const struct {
    int16_t number;
    int32_t date, time;
  } cases[] = {{150, 50, 0}, {250, 0, 50}, {199, 0, 0}, {299, 0, 0}, {100, 0, 0}, {198, 98, 0}, {200, 0, 0}};
  for (bool reversed : {false, true})
    for (const auto& c : cases) {
      TbHandle h = OldForm(c.number, reversed);
      VEngineObject object(*h, TbGetHandleSize(h));
      TbDisposeHandle(h);
      int16_t table = 0, field = 0;
      object.GetFieldReference(&table, &field);
      EXPECT_EQ(table, 2) << c.number << " reversed " << reversed;
      EXPECT_EQ(field, 9) << c.number;
      EXPECT_EQ(object.GetDateFormat(), c.date) << c.number << " reversed " << reversed;
      EXPECT_EQ(object.GetTimeFormat(), c.time) << c.number << " reversed " << reversed;
    }
}

TEST(VEngineObject, AnotherTagLeavesAnEmptyObject) {
  const uint8_t data[] = {'X', 'O', 'B', 'J', 0, 1, 0, 2};
  VPtrStream stream(data, sizeof data);
  stream.OpenReading();
  // Starts with a one-byte formula, so the null formula at the end shows that it was dropped and
  // not that there never was one.
  VEngineObject object(Bytes({9}), false);
  EXPECT_EQ(object.ReadFromStream(stream), stream.GetError());
  int16_t table = -1, field = -1;
  object.GetFieldReference(&table, &field);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(object.GetFormula(), nullptr) << "reading first lets the old content go";
}

TEST(VEngineObject, WithoutAnEngineThereIsNoTextAndNoValue) {
  VStr<255> text;
  text.FromCString("1+2", kCharSetMac);
  VEngineObject formula(text);
  EXPECT_EQ(formula.GetFormula(), nullptr) << "nothing parses the text";
  // Evaluate hands its result to the caller, so a value that did come back would be deleted here.
  std::unique_ptr<VValue> value(formula.Evaluate(false));
  EXPECT_EQ(value, nullptr);
  VEngineObject reference(1, 1, true);
  VStr<255> shown;
  reference.GetText(shown);
  EXPECT_EQ(shown.GetLength(), 0);
  std::unique_ptr<VValue> field(reference.Evaluate(false));
  EXPECT_EQ(field, nullptr);

  // The result is 0 once an opening brace is followed by a closing one, even though no engine
  // evaluates the formula, and -1 otherwise. The text changes only when a pair is found and
  // removal is asked for; "} before {" has both braces but no pair.
  const struct {
    const char* text;
    bool remove;
    int32_t result;
    const char* after;
  } cases[] = {{"total {1+2}", true, 0, "total "}, {"total {1+2}", false, 0, "total {1+2}"},
               {"no braces", true, -1, "no braces"}, {"only {open", true, -1, "only {open"},
               {"} before {", true, -1, "} before {"}};
  for (const auto& c : cases) {
    VStr<255> t;
    t.FromCString(c.text, kCharSetMac);
    EXPECT_EQ(VEngine::EvaluateBracedFormula(t, c.remove), c.result) << c.text;
    char out[256];
    t.ToCString(out, sizeof out, kCharSetMac);
    EXPECT_STREQ(out, c.after) << c.text;
  }
}

}  // namespace
