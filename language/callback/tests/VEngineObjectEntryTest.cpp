// Engine objects through the entry: a field reference shown with the structure's names and
// evaluated on the current record of a real data file, with its display format.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/streams/VEngineObject.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Prepares what a field reference needs: a field name in the structure, the real entry as
// call-back, and a current record with known values in table 1.
class EngineObjects : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    SetProgramIsServer(true);
    // Writes the name straight into the field's entry in the table descriptor. Fields count from
    // 1, hence kName - 1 entries after the head. The 9 bytes are the length byte 8 and the eight
    // letters, without the C terminator.
    char* entry = *GetTableDescriptor(1) + kTableDescriptorHeadSize + (kName - 1) * kFieldEntrySize;
    std::memcpy(entry, "\x08Nickname", 9);
    saved = VEngine::GetCallBack();
    VEngine::SetCallBack(DispatchEngineCallBack);
    TypedRow r;
    r.number = 42;
    r.name = "Ada";
    r.day = 19;
    r.month = 12;
    r.year = 2026;
    const int32_t record = Add(r);
    ASSERT_GE(record, 0);
    // Evaluating a field reads the current record, so saving the row is not enough; it must also
    // be loaded.
    ASSERT_TRUE(EngineLoadCurrentRecord(record, 1, false, false));
  }
  void TearDown() override {
    // The call-back and the program kind are global, so both are put back before the base fixture
    // ends.
    VEngine::SetCallBack(saved);
    SetProgramIsServer(false);
    TypedTableFixture::TearDown();
  }
  static std::string Text(const VString& s) {
    char out[512];
    s.ToCString(out, sizeof out, kCharSetUtf8);
    return out;
  }
  EngineCallBackProc saved = nullptr;
};

TEST_F(EngineObjects, AFieldReferenceShowsTheUsersNames) {
  VEngineObject object(1, kName, true);
  VStr<255> table, field, shown;
  VEngine::GetTableName(table, 1, true);
  VEngine::GetFieldName(field, 1, kName, true);
  // Makes sure the name written in the set-up is the one the engine gives, since the next
  // comparison is built from it.
  ASSERT_EQ(Text(field), "Nickname");
  object.GetText(shown);
  EXPECT_EQ(Text(shown), "[" + Text(table) + "]" + Text(field));
  // The same text variable is used again, so the empty result also shows that the earlier text was
  // replaced.
  VEngineObject nothing(1, 99, false);
  nothing.GetText(shown);
  EXPECT_EQ(Text(shown), "") << "a field the table lacks";
}

TEST_F(EngineObjects, AFieldReferenceEvaluatesOnTheCurrentRecordWithItsFormat) {
  VEngineObject number(1, kNumber, false);
  std::unique_ptr<VValue> plain(number.Evaluate(false));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetValueKind(), kValueLong) << "no format, the value as it is";
  EXPECT_EQ(plain->GetLong(), 42);

  VEngineObject name(1, kName, false);
  std::unique_ptr<VValue> text(name.Evaluate(false));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Text(*static_cast<VString*>(text.get())), "Ada");

  VEngineObject day(1, kDay, false);
  // With a format set, Evaluate gives a text in place of the date value, which is why the kind is
  // checked before the cast below.
  day.SetDateFormat(2);
  std::unique_ptr<VValue> shown(day.Evaluate(false));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetValueKind(), kValueString);
  unsigned char expected[256] = {0};
  // The expected text comes from the formatting routine itself, so the test checks that format 2
  // was applied without fixing how it looks.
  FormatDate(DateRec{19, 12, 2026}, expected, 2);
  VStr<255> wanted;
  wanted.FromPString(expected, kCharSetMac);
  EXPECT_EQ(Text(*static_cast<VString*>(shown.get())), Text(wanted));

  VEngineObject missing(1, 99, false);
  std::unique_ptr<VValue> none(missing.Evaluate(false));
  EXPECT_EQ(none, nullptr);
}

}  // namespace
