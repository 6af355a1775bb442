// Entry sessions of a client on a form of a text and a number field against a real server: typed
// keys reach the table's current record through the form's fields, accepting saves it on the server
// (read back from the data file), cancelling leaves it, the delete action deletes it, accept-and-next
// walks the selection, and a save refused for a lost connection keeps what was typed and says why.
#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/RuntimeErrors.h"
#include "server/engine/IndexBuilding.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "server/shell/tests/FieldObjectsForm.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kField = 1;
constexpr int16_t kNumberField = 2;
// A text and a number, the number unique through an index the server builds once its database is open.
const TestServerSettings kSettings{.prepare = [] { if (BuildFieldIndex(kTable, kNumberField) != 0) _exit(5); },
                                   .fieldFlags = int16_t(kFieldFlagUnique),
                                   .fieldTypes = {kFieldText, kFieldLong}};

// A form of the table's two fields; the text field takes the focus when the form opens.
std::unique_ptr<FormRecord> FieldForm() {
  return FieldObjectsForm({{kField, "name", 10}, {kNumberField, "number", 40}});
}

std::string TextOf(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                               : std::string("<not a text>");
}

std::string StoredText(int32_t record) {
  LangValue raw;
  if (!ReadStoredField(kTable, record, kField, raw)) return "<none>";
  std::string text = TextOf(raw);
  DisposeValue(raw);
  return text;
}

class RecordEntry : public ClientOfTestServer {
 protected:
  RecordEntry() : ClientOfTestServer(kSettings) {}
  // An entry on the record with the form open; the field holds the focus.
  std::unique_ptr<RecordEntryContext> Open(int32_t record, bool modifiable = true) {
    auto context = std::make_unique<RecordEntryContext>(kTable, record, modifiable);
    context->SetForm(FieldForm(), kTable);
    EXPECT_TRUE(context->Open()) << "record " << record;
    return context;
  }
  static void Type(RecordEntryContext& context, const std::string& text) {
    for (char c : text) context.Key(uint8_t(c), 0);
  }
  // Types the text into a new record and accepts: the record's number, -1 when it was refused.
  int32_t Add(const std::string& text) {
    auto context = Open(kNewRecord);
    Type(*context, text);
    context->EndWith(kEntryActionAccept);
    return FinishEntryStep(*context) ? context->RecordNumber() : -1;
  }
  // A new record of the text and the number.
  int32_t AddWithNumber(const std::string& text, const std::string& number) {
    auto context = Open(kNewRecord);
    Type(*context, text);
    EXPECT_TRUE(context->SetFocusObject(context->FindFormObjectByName("number"), 0));
    Type(*context, number);
    context->EndWith(kEntryActionAccept);
    return FinishEntryStep(*context) ? context->RecordNumber() : -1;
  }
};

TEST_F(RecordEntry, AcceptSavesOnTheServerAndCancelLeavesTheRecord) {
  const int32_t first = Add("Ada");
  ASSERT_GE(first, 0);
  EXPECT_EQ(StoredText(first), "Ada");
  EXPECT_EQ(SelectionSizeOf(kTable), 1) << "a saved new record is the selection";

  auto modify = Open(first);
  EXPECT_FALSE(modify->ReadOnly());
  Type(*modify, "\x1Dline");
  modify->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*modify));
  EXPECT_EQ(StoredText(first), "Adaline") << "typed at the end of the shown value, which the right arrow left unselected";

  auto cancel = Open(first);
  Type(*cancel, "XYZ");
  cancel->EndWith(kEntryActionCancel);
  EXPECT_TRUE(FinishEntryStep(*cancel));
  EXPECT_EQ(StoredText(first), "Adaline") << "a cancelled entry saves nothing";

  auto display = Open(first, false);
  Type(*display, "Q");
  display->EndWith(kEntryActionDelete);
  EXPECT_FALSE(FinishEntryStep(*display)) << "delete in an entry that only displays goes on";
  display->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*display));
  EXPECT_EQ(StoredText(first), "Adaline");

  auto remove = Open(first);
  remove->EndWith(kEntryActionDelete);
  EXPECT_TRUE(FinishEntryStep(*remove));
  EXPECT_EQ(StoredText(first), "<none>") << "the delete action deletes the record";
}

// A number typed into a number field is stored as the number it reads as.
TEST_F(RecordEntry, ANumberTypedIntoANumberFieldIsStoredAsANumber) {
  auto context = Open(kNewRecord);
  Type(*context, "Ada");
  ASSERT_TRUE(context->SetFocusObject(context->FindFormObjectByName("number"), 0));
  Type(*context, "7");
  context->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*context));
  LangValue stored;
  ASSERT_TRUE(ReadStoredField(kTable, context->RecordNumber(), kNumberField, stored));
  ASSERT_EQ(stored.tag, kLangLong);
  EXPECT_EQ(+stored.longValue, 7);
  EXPECT_EQ(FindKeyRecord(kTable, kNumberField, stored), context->RecordNumber()) << "through the index";
  EXPECT_EQ(StoredText(context->RecordNumber()), "Ada");
}

// A long integer field keeps the integral part of a number inside its range; a text that is no
// number or a number outside the range is refused with its reason and keeps the entry open.
TEST_F(RecordEntry, ANumberFieldTakesOnlyWhatItsTypeHolds) {
  struct Case { const char* typed; bool taken; int32_t stored; int16_t reason; };
  const Case kCases[] = {
      {"-2147483648", true, -2147483647 - 1, 0},
      {"2147483648", false, 0, kLongOutOfRange},
      {"12.7", true, 12, 0},
      {"99999999999", false, 0, kLongOutOfRange},
      {"abc", false, 0, kNotANumber},
      {"4x", false, 0, kNotANumber},  // not read as 4
  };
  for (const Case& c : kCases) {
    auto context = Open(kNewRecord);
    Type(*context, "Ada");
    ASSERT_TRUE(context->SetFocusObject(context->FindFormObjectByName("number"), 0));
    Type(*context, c.typed);
    context->EndWith(kEntryActionAccept);
    EXPECT_EQ(FinishEntryStep(*context), c.taken) << c.typed;
    if (c.taken) {
      LangValue stored;
      ASSERT_TRUE(ReadStoredField(kTable, context->RecordNumber(), kNumberField, stored)) << c.typed;
      EXPECT_EQ(+stored.longValue, c.stored) << c.typed;
      continue;
    }
    unsigned char reason[256];
    GetIndexedString(reason, kNumberEntryStrings, c.reason);
    EXPECT_EQ(context->Notice(), std::string(reinterpret_cast<const char*>(reason + 1), reason[0])) << c.typed;
    EXPECT_FALSE(context->Notice().empty()) << c.typed;
    EXPECT_EQ(CurrentRecordOf(kTable), kNewRecord) << c.typed << ": nothing saved";
    context->EndWith(kEntryActionCancel);
    EXPECT_TRUE(FinishEntryStep(*context));
  }
}

// Tabbing from field to field selects the text of the field tabbed into, so that what is typed
// replaces it, going on and coming round alike.
TEST_F(RecordEntry, TabbingIntoAFieldSelectsItsText) {
  const int32_t record = AddWithNumber("Ada", "7");
  ASSERT_GE(record, 0);
  struct Case { const char* keys; const char* text; int32_t number; };
  const Case kCases[] = {
      {"\t8", "Ada", 8},        // on to the number
      {"\t\tBea", "Bea", 8},   // round to the text
  };
  for (const Case& c : kCases) {
    auto context = Open(record);
    Type(*context, c.keys);
    context->EndWith(kEntryActionAccept);
    ASSERT_TRUE(FinishEntryStep(*context)) << c.keys << ": " << context->Notice();
    EXPECT_EQ(StoredText(record), c.text) << c.keys;
    LangValue stored;
    ASSERT_TRUE(ReadStoredField(kTable, record, kNumberField, stored));
    EXPECT_EQ(+stored.longValue, c.number) << c.keys;
  }
}

TEST_F(RecordEntry, ASaveOverALostConnectionKeepsWhatWasTypedAndSaysWhy) {
  auto context = Open(kNewRecord);
  Type(*context, "Bea");
  ASSERT_EQ(server.Stop(), 0);
  context->EndWith(kEntryActionAccept);
  EXPECT_FALSE(FinishEntryStep(*context)) << "the entry goes on";
  EXPECT_FALSE(context->Notice().empty()) << "the reason is given";
  LangValue shown;
  ASSERT_TRUE(context->GetFocusObject()->GetValue(shown));
  EXPECT_EQ(TextOf(shown), "Bea") << "what was typed stays";
  DisposeValue(shown);
  PendingRuntimeError() = 0;
}

TEST_F(RecordEntry, ARecordHeldByAnotherClientOpensReadOnlyWithTheRecordInUseText) {
  const int32_t record = Add("Ada");
  ASSERT_GE(record, 0);
  UnloadCurrentRecord(kTable);
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  ASSERT_EQ(other.Load(kTable, record).Word(8), 0) << "the other client holds it";
  auto context = Open(record);
  EXPECT_TRUE(context->ReadOnly());
  EXPECT_FALSE(context->Notice().empty()) << "the record-in-use text";
  Type(*context, "XYZ");
  context->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*context));
  EXPECT_EQ(StoredText(record), "Ada") << "nothing saved over the other's lock";
}

// A unique number another record holds is refused from a client: a new record and a changed one
// keep what was typed and say why, and a changed number moves the record's key in the index.
TEST_F(RecordEntry, ARefusedUniqueValueKeepsWhatWasTypedAndSaysWhy) {
  const int32_t first = AddWithNumber("Ada", "7");
  ASSERT_GE(first, 0);
  const int32_t second = AddWithNumber("Bea", "8");
  ASSERT_GE(second, 0);
  struct Case { int32_t record; const char* typed; };
  for (const Case& c : {Case{kNewRecord, "7"}, Case{second, "\b7"}}) {
    auto context = Open(c.record);
    Type(*context, "Cy");
    ASSERT_TRUE(context->SetFocusObject(context->FindFormObjectByName("number"), 0));
    Type(*context, c.typed);
    context->EndWith(kEntryActionAccept);
    EXPECT_FALSE(FinishEntryStep(*context)) << "record " << c.record << ": the entry goes on";
    EXPECT_FALSE(context->Notice().empty()) << "record " << c.record << ": the reason is given";
    LangValue shown;
    ASSERT_TRUE(context->GetFocusObject()->GetValue(shown));
    EXPECT_TRUE(shown.tag == kLangReal && shown.real == 7) << "record " << c.record << ": what was typed stays";
    DisposeValue(shown);
    context->EndWith(kEntryActionCancel);
    EXPECT_TRUE(FinishEntryStep(*context));
    PendingRuntimeError() = 0;
  }
  EXPECT_EQ(StoredText(second), "Bea") << "nothing of the refused change is stored";
  LangValue key{};
  key.tag = kLangLong;
  key.longValue = 7;
  EXPECT_EQ(FindKeyRecord(kTable, kNumberField, key), first) << "the number stays the first record's";

  auto change = Open(second);
  ASSERT_TRUE(change->SetFocusObject(change->FindFormObjectByName("number"), 0));
  Type(*change, "\b9");
  change->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*change)) << change->Notice();
  key.longValue = 9;
  EXPECT_EQ(FindKeyRecord(kTable, kNumberField, key), second) << "the new number is in the index";
  key.longValue = 8;
  EXPECT_EQ(FindKeyRecord(kTable, kNumberField, key), -1) << "the old number left it";
  EXPECT_GE(AddWithNumber("Di", "8"), 0) << "the freed number can be taken again";
}

TEST_F(RecordEntry, AcceptAndNextWalksTheSelectionAndEndsAtItsLastRecord) {
  // Each its own number: the unique field of a new record is checked whether typed or not.
  for (const char* name : {"a", "b", "c"}) ASSERT_GE(AddWithNumber(name, std::to_string(*name)), 0);
  ASSERT_EQ(SelectEveryRecord(kTable), 3);
  FinishSelectionChange(kTable);
  auto context = Open(GetSelectionRecordNumber(0, kTable));
  for (int step = 0; step < 2; ++step) {
    Type(*context, "\x1D!");  // after the selected name
    context->EndWith(kEntryActionAcceptNext);
    EXPECT_FALSE(FinishEntryStep(*context)) << "step " << step << " moves on";
    EXPECT_EQ(SelectionPositionOf(kTable), step + 1);
  }
  Type(*context, "\x1D!");  // after the selected name
  context->EndWith(kEntryActionAcceptNext);
  EXPECT_TRUE(FinishEntryStep(*context)) << "the last record ends the entry";
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(StoredText(GetSelectionRecordNumber(i, kTable)), std::string(1, char('a' + i)) + "!") << "position " << i;
}

}  // namespace
