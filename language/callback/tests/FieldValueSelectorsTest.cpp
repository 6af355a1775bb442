// The field-value selectors in the server, over a table of typed fields whose records the engine
// keeps in a real data file: each type's place in the block, read from the current record and
// written into it, and kept through a save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/callback/ValueArea.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// Adds one record with a value for each field of table 1 and makes it current, with the program
// acting as the server, then runs the get, set, save and record-block selectors on it. Read
// dispatches a get for one field and hands back the block, where the field's type decides the
// place to look: a long in fifth, an integer in sixth, a real in real, a text in secondText, a
// date or a 64-bit integer through the area readers. Record blocks come back as handles which the
// tests dispose of themselves.
class FieldValueSelectors : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    SetProgramIsServer(true);
    TypedRow r;
    r.number = 42;
    r.amount = 2.5;
    r.name = "Ada";
    r.day = 19;
    r.month = 12;
    r.year = 2026;
    r.big = -1234567890123LL;
    r.plain = 7;
    r.code = "xy";
    r.small = -3;
    record = Add(r);
    // A negative number means the record was not added, and nothing after this could be loaded.
    ASSERT_GE(record, 0);
    ASSERT_TRUE(EngineLoadCurrentRecord(record, 1, false, false));
  }
  void TearDown() override {
    // The program kind outlives a test, so it is put back before the base fixture takes its table
    // down.
    SetProgramIsServer(false);
    TypedTableFixture::TearDown();
  }
  EngineBlock Read(int16_t field) {
    EngineBlock block;
    block.table = 1;
    block.field = field;
    DispatchEngineCallBack(kSelGetFieldValue, &block);
    // A failed read is reported with its field number but still returns the block, so the caller's
    // own checks run too.
    EXPECT_EQ(block.error, 0) << field;
    return block;
  }
  int32_t record = -1;
};

TEST_F(FieldValueSelectors, EachTypeIsReadIntoItsPlace) {
  EngineBlock b = Read(kNumber);
  EXPECT_EQ(b.first, kFieldLong);
  EXPECT_EQ(b.fifth, 42);
  b = Read(kAmount);
  EXPECT_EQ(b.first, kFieldReal);
  EXPECT_DOUBLE_EQ(b.real, 2.5);
  b = Read(kName);
  EXPECT_EQ(b.first, kFieldAlpha);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b.secondText + 1), b.secondText[0]), "Ada");
  b = Read(kDay);
  // The date's parts are taken out of the block by the area reader instead of from a member of
  // their own.
  const DateRec day = AreaDate(b);
  EXPECT_EQ(day.day, 19);
  EXPECT_EQ(day.month, 12);
  EXPECT_EQ(day.year, 2026);
  b = Read(kBig);
  // The number needs more than 32 bits, so a value cut to a long would show here.
  EXPECT_EQ(AreaLong8(b), -1234567890123LL);
  b = Read(kSmall);
  EXPECT_EQ(b.first, kFieldInteger);
  EXPECT_EQ(b.sixth, -3);
}

TEST_F(FieldValueSelectors, AValueWrittenIsKeptThroughASave) {
  EngineBlock set;
  set.table = 1;
  set.field = kPlain;
  // A long is written from the same place it is read into, fifth.
  set.fifth = 77;
  DispatchEngineCallBack(kSelSetFieldValue, &set);
  EXPECT_EQ(set.error, 0);
  EngineBlock code;
  code.table = 1;
  code.field = kCode;
  // The text sent has 15 characters while the field holds 10, so "a long new code" must come back
  // as "a long new".
  code.secondText[0] = 15;
  std::memcpy(code.secondText + 1, "a long new code", 15);
  DispatchEngineCallBack(kSelSetFieldValue, &code);
  EXPECT_EQ(code.error, 0);
  EngineBlock save;
  save.table = 1;
  DispatchEngineCallBack(kSelSaveRecord, &save);
  EXPECT_EQ(save.error, 0);
  // Loading the record again makes the reads below answer with what the save kept, not with the
  // values just set in memory.
  ASSERT_TRUE(EngineLoadCurrentRecord(record, 1, false, false));
  EXPECT_EQ(Read(kPlain).fifth, 77);
  const EngineBlock back = Read(kCode);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.secondText + 1), back.secondText[0]), "a long new")
      << "cut to the field's 10 characters";
}

TEST_F(FieldValueSelectors, ARecordBlockIsReadAsTextWithoutBecomingCurrent) {
  EngineBlock get;
  get.table = 1;
  DispatchEngineCallBack(kSelGetRecordBlock, &get);
  ASSERT_EQ(get.error, 0);
  ASSERT_NE(get.handle, 0);
  // The new record has none of Ada's values, so a selector that read the current record instead of
  // the block would fail the cases below.
  EngineLoadCurrentRecord(kNewRecord, 1, false, false);  // another record current
  uint8_t description[24] = {};
  const int16_t table = 1;
  // The description is zero except for the table number, two bytes at offset 18, which tells the
  // selectors whose fields the block holds.
  std::memcpy(description + 18, &table, 2);
  const struct {
    int16_t field;
    std::string text;
  } cases[] = {{kNumber, "42"}, {kName, "Ada"}, {kSmall, "-3"}, {kPlain, "7"}};
  // The subfield form reads the same record block the same way.
  for (int16_t selector : {kSelGetRecordBlockFieldText, kSelGetRecordBlockSubFieldText})
    for (const auto& c : cases) {
      EngineBlock block;
      block.handle = get.handle;
      // Only the address travels in the block, so the description must stay alive through the
      // dispatch.
      block.first = reinterpret_cast<intptr_t>(description);
      block.second = c.field;
      DispatchEngineCallBack(selector, &block);
      EXPECT_EQ(block.error, 0) << selector << " " << c.field;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(block.secondText + 1), block.secondText[0]), c.text)
          << selector << " " << c.field;
    }
  EngineBlock big;
  big.handle = get.handle;
  big.first = reinterpret_cast<intptr_t>(description);
  big.second = kBig;
  DispatchEngineCallBack(kSelGetRecordBlockFieldText, &big);
  EXPECT_EQ(AreaLong8(big), -1234567890123LL) << "a 64-bit integer keeps its 8 bytes";
  // The same block is sent again with a field number that table 1 does not have, so only the field
  // can cause the error.
  big.second = 99;
  DispatchEngineCallBack(kSelGetRecordBlockFieldText, &big);
  EXPECT_EQ(big.error, kEngineBadField);
  EXPECT_EQ(TableState(1)->currentRecord, kNewRecord) << "the current record stays";
  TbDisposeHandle(reinterpret_cast<TbHandle>(get.handle));
}

// The bridge hands the engine a copy of a record image it holds as bytes: the field's type, and its
// text with the value cleared first; a field outside the table leaves the type unknown and no text.
TEST_F(FieldValueSelectors, TheBridgeReadsARecordImageGivenAsBytes) {
  EngineBlock get;
  get.table = 1;
  DispatchEngineCallBack(kSelGetRecordBlock, &get);
  ASSERT_EQ(get.error, 0);
  auto packed = reinterpret_cast<TbHandle>(get.handle);
  // The bytes are copied out before the handle goes, and the image may hold zeros, so its size
  // comes from the handle.
  const std::string image(reinterpret_cast<const char*>(*packed), size_t(TbGetHandleSize(packed)));
  TbDisposeHandle(packed);
  uint8_t description[24] = {};
  const int16_t table = 1;
  std::memcpy(description + 18, &table, 2);
  const struct {
    int16_t field;
    int32_t type;
    const char* text;
  } cases[] = {{kNumber, kFieldLong, "42"}, {kName, kFieldAlpha, "Ada"}, {kSmall, kFieldInteger, "-3"},
               {99, 5, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(VEngine::EvaluateRecordImage(description, c.field, image.data(), int32_t(image.size())), c.type)
        << c.field;
    VStr<255> value;
    // The text is filled beforehand, so the empty result for field 99 shows that the bridge
    // cleared it.
    value.FromCString("left over", kCharSetMac);
    VEngine::RecordImageTextCleared(description, c.field, image.data(), int32_t(image.size()), value);
    char text[256];
    value.ToCString(text, sizeof text, kCharSetMac);
    EXPECT_STREQ(text, c.text) << c.field;
  }
}

}  // namespace
