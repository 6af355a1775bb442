// Entry sessions of a client against a real server on a form whose fields carry entry settings:
// the required and excluded lists (choice lists of the client's structure), the maximum and the
// minimum of numbers and dates, and mandatory fields and objects. A refused value keeps the entry
// open with the reason and saves nothing; an accepted one is read back from the server's data file.
#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/IndexBuilding.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/DateTexts.h"

namespace {

// Types values into the objects of an entry form on a client and checks what the entry takes,
// refuses and saves on the server. A test opens a RecordEntryContext on a form built here, gives
// an object the focus, sends it keys, and names an action with EndWith that FinishEntryStep then
// carries out. True from that step means the entry has ended; false means it goes on, either
// refused with a reason in Notice or moved to another record. Leaving an object checks its value
// too, so the order of typing matters. Both fixtures share the form builder, and tests reshape its
// form before SetForm takes it over.
constexpr int16_t kTable = 1;
enum : int16_t { kCity = 1, kCount = 2, kRate = 3, kSince = 4 };
// These numbers tie two places together: SetUp stores the lists under them and SettingsForm names
// them in the entry settings, so both must use the same constants.
constexpr int16_t kCityList = 5, kRateList = 6, kBannedList = 7;
// The position in fieldTypes gives the field's number, counted from 1, so this order has to follow
// the enum above: text for the city, long for the count, real for the rate, date for the since
// field.
const TestServerSettings kSettings{.fieldTypes = {kFieldText, kFieldLong, kFieldReal, kFieldDate}};

EntryControls NoSettings() { return EntryControls{}; }

// The form: each field with its settings.
std::unique_ptr<FormRecord> SettingsForm(bool mandatoryRate) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  // Pages are counted from 1, so the vector has one slot more than pageCount: pages[1] holds the
  // objects of page 1 and pages[0] stays empty.
  form->pages.resize(2);
  EntryControls city = NoSettings();
  // "Oslo" stands in both of the city's lists, which lets the tests show that the excluded list
  // wins over the required one.
  city.requiredList = kCityList;
  city.excludedList = kBannedList;
  EntryControls count = NoSettings();
  count.maximum = {kLimitNumber, 100};
  // Both limits belong to the range: 10 and 100 are taken, 9 and 101 refused. A count left
  // untouched is accepted in spite of the minimum, as the city and rate cases show.
  count.minimum = {kLimitNumber, 10};
  EntryControls rate = NoSettings();
  rate.requiredList = kRateList;
  rate.mandatory = mandatoryRate;
  EntryControls since = NoSettings();
  since.maximum.kind = kLimitDate;
  since.maximum.day = 31;
  since.maximum.month = 12;
  since.maximum.year = 2005;
  struct Field { int16_t number; const char* name; EntryControls controls; };
  int16_t top = 10;
  for (const Field& f : {Field{kCity, "city", city}, Field{kCount, "count", count}, Field{kRate, "rate", rate},
                         Field{kSince, "since", since}}) {
    auto field = std::make_unique<RuntimeObjectRecord>();
    field->type = kRecordField;
    field->fieldNumber = f.number;
    field->name = f.name;
    field->rect = ObjectRect{top, 10, int16_t(top + 20), 200};
    field->entry = f.controls;
    // Objects are 20 high with a gap of 10, so the tops run 10, 40, 70, 100. The order of the loop
    // also fixes the indexes in pages[1], city 0 to since 3, which later tests use to reach an
    // object.
    top = int16_t(top + 30);
    form->pages[1].push_back(std::move(field));
  }
  // The chains are linked once the objects are in place. A test that adds, moves or removes
  // objects afterwards has to call this again before handing the form to a context; one that
  // changes settings in place does not.
  form->LinkChains();
  return form;
}

std::string Item(int16_t list, int16_t item) {
  // A Pascal string: the first byte is the length and the characters follow, so 256 bytes hold the
  // longest one, 255 characters.
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Puts the limit in place of the first '^' of a message, as the program's own notice is expected
// to read. A message without the mark comes back unchanged.
std::string Replaced(std::string message, const std::string& limit) {
  const size_t mark = message.find('^');
  if (mark != std::string::npos) message.replace(mark, 1, limit);
  return message;
}

// Gives the date as the toolbox writes it, so the same text can serve as typed input and as the
// limit expected in a message without fixing the order of day and month here.
std::string DateText(int16_t day, int16_t month, int16_t year) {
  unsigned char text[256];
  FormatDate(DateRec{day, month, year}, text, 4);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Writes a flat choice list into the pseudo resource file in use, so the caller must have selected
// that file first. An item has to fit the one-byte length, 255 characters at most. The function
// returns void because ASSERT_EQ needs that.
void SaveList(int16_t number, const std::vector<std::string>& items) {
  HierList list;
  InitHierList(&list, false, 255);
  for (const std::string& s : items) {
    unsigned char text[256];
    text[0] = uint8_t(s.size());
    std::memcpy(text + 1, s.data(), s.size());
    AppendHierListTopItem(&list, text, 0);
  }
  ASSERT_EQ(StoreListResource(number, &list), 0);
  DisposeHierList(&list);
}

class EntrySettings : public ClientOfTestServer {
 protected:
  EntrySettings() : ClientOfTestServer(kSettings) {}
  void SetUp() override {
    ClientOfTestServer::SetUp();
    // The client's structure holds the choice lists the settings name.
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "lists.q9s").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(fStructure, 0);
    // Selected before the lists are stored, since SaveList names no file of its own.
    UsePseudoResFile(fStructure);
    SaveList(kCityList, {"Paris", "Rome", "Oslo"});
    SaveList(kRateList, {"10..20", "42"});
    SaveList(kBannedList, {"Oslo"});
  }
  void TearDown() override {
    // fStructure is still 0 when SetUp stopped before creating the file, and then there is nothing
    // to close. The file is closed before the base fixture takes the client down.
    if (fStructure != 0) ClosePseudoResFile(fStructure, false);
    ClientOfTestServer::TearDown();
  }

  // Starts an entry on a new record. A failed opening is reported with EXPECT_TRUE, since a
  // function that returns a value cannot use ASSERT_TRUE, so the context is returned in that case
  // too.
  std::unique_ptr<RecordEntryContext> Open(bool mandatoryRate = false) {
    auto context = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
    context->SetForm(SettingsForm(mandatoryRate), kTable);
    EXPECT_TRUE(context->Open());
    return context;
  }
  // Moving the focus here first leaves the object typed in before, which checks its value: a
  // refused value makes the next TypeInto fail. The text typed last stays unchecked until the
  // entry is accepted or the focus moves again. Characters are added to what the area already
  // holds.
  static void TypeInto(RecordEntryContext& context, const char* name, const std::string& text) {
    ASSERT_TRUE(context.SetFocusObject(context.FindFormObjectByName(name), 0)) << name;
    for (char c : text) context.Key(uint8_t(c), 0);
  }

  TempFolder fFolder;
  int16_t fStructure = 0;
};

TEST_F(EntrySettings, ValuesAreCheckedAgainstTheListsAndLimitsWithTheirMessages) {
  // Expected reasons are read from the program's own string lists, so a change of wording does not
  // break the test while a wrong choice of message does.
  const std::string notInLists = Item(kLimitEntryStrings, kNotInTheLists);
  // A date that is no day of the calendar is refused with how one is typed in the settings' order.
  const std::string notADate = Replaced(Item(kDateEntryStrings, kNotADate), "MM/DD/YYYY");
  const std::string notANumber = Item(kNumberEntryStrings, kNotANumber);
  struct Case { const char* field; std::string typed; bool taken; std::string reason; };
  const Case kCases[] = {
      {"city", "Rome", true, ""},
      {"city", "rome", true, ""},  // the language's text comparison
      {"city", "Lyon", false, notInLists},
      {"city", "Oslo", false, notInLists},  // required but excluded
      {"count", "10", true, ""},
      {"count", "100", true, ""},
      {"count", "101", false, Replaced(Item(kLimitEntryStrings, kAboveTheMaximum), "100")},
      {"count", "9", false, Replaced(Item(kLimitEntryStrings, kBelowTheMinimum), "10")},
      {"rate", "10", true, ""},
      {"rate", "15.5", true, ""},
      {"rate", "20", true, ""},
      {"rate", "42", true, ""},
      {"rate", "20.01", false, notInLists},
      {"since", DateText(31, 12, 2005), true, ""},
      {"since", DateText(1, 1, 2006), false,
       Replaced(Item(kLimitEntryStrings, kAfterTheLatestDate), DateText(31, 12, 2005))},
      {"since", "", true, ""},  // the empty date is valid
      {"since", "no date", false, notADate},
      {"since", "02/29/2004", true, ""},  // a leap year's day
      {"since", "02/30/24", false, notADate},
      {"since", "13/45/24", false, notADate},
      {"since", "04/31/2005", false, notADate},
      {"count", "40x", false, notANumber},  // not read as 40
      {"count", "4 0", true, ""},  // blanks are skipped
      {"count", "abc", false, notANumber},
  };
  for (const Case& c : kCases) {
    const std::string field = c.field;
    auto context = Open();
    // The city and the rate need a value of their lists for the record to be saved; the value of
    // the case is typed last, and checked when the entry is accepted.
    if (field != "city") TypeInto(*context, "city", "Paris");
    // For a city case the rate is typed first and the city last; for a rate case it is the other
    // way round. For the other fields both are filled before the value under test, so a refusal
    // can come from that value alone.
    if (field != "rate") TypeInto(*context, "rate", "12");
    TypeInto(*context, c.field, c.typed);
    context->EndWith(kEntryActionAccept);
    EXPECT_EQ(FinishEntryStep(*context), c.taken) << c.field << " " << c.typed;
    if (c.taken) {
      // Reading the city back, whichever field the case is about, shows that the record exists in
      // the server's data under the number the entry reports.
      LangValue stored;
      EXPECT_TRUE(ReadStoredField(kTable, context->RecordNumber(), kCity, stored)) << c.typed << ": on the server";
      DisposeValue(stored);
      continue;
    }
    EXPECT_EQ(context->Notice(), c.reason) << c.field << " " << c.typed;
    EXPECT_FALSE(c.reason.empty());
    EXPECT_EQ(CurrentRecordOf(kTable), kNewRecord) << c.typed << ": nothing saved";
    // A refused entry is still open, so it is cancelled before the next case starts one on the
    // same table.
    context->EndWith(kEntryActionCancel);
    EXPECT_TRUE(FinishEntryStep(*context));
  }
}

// Leaving an area whose value is refused keeps the focus there with what was typed and the reason.
TEST_F(EntrySettings, ARefusedValueKeepsTheFocusAndWhatWasTyped) {
  auto context = Open();
  TypeInto(*context, "city", "Lyon");
  VFormObject* city = context->FindFormObjectByName("city");
  EXPECT_FALSE(context->SetFocusObject(context->FindFormObjectByName("rate"), 0));
  EXPECT_EQ(context->GetFocusObject(), city);
  EXPECT_EQ(context->Notice(), Item(kLimitEntryStrings, kNotInTheLists));
  // The refused text is still in the area, so four backspaces take away the four letters of "Lyon"
  // before the next city is typed; without them the new letters would join the old ones.
  for (int i = 0; i < 4; ++i) context->Key(8, 0);
  for (char c : std::string("Oslo")) context->Key(uint8_t(c), 0);
  EXPECT_FALSE(context->SetFocusObject(context->FindFormObjectByName("rate"), 0)) << "excluded";
  for (int i = 0; i < 4; ++i) context->Key(8, 0);
  for (char c : std::string("Rome")) context->Key(uint8_t(c), 0);
  EXPECT_TRUE(context->SetFocusObject(context->FindFormObjectByName("rate"), 0));
  for (char c : std::string("42")) context->Key(uint8_t(c), 0);
  context->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*context)) << context->Notice();
  LangValue stored;
  ASSERT_TRUE(ReadStoredField(kTable, context->RecordNumber(), kCity, stored));
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(LangValueText(stored, &chars, &length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chars), size_t(length)), "Rome");
  DisposeValue(stored);
}

TEST_F(EntrySettings, AMandatoryFieldOrObjectLeftEmptyKeepsTheEntryWithItsName) {
  // The field's attribute word marks the count mandatory.
  TbHandle descriptor = GetTableDescriptor(kTable);
  // The descriptor outlives the entry, so the field's flags are kept here and put back once the
  // count is saved. The second half of the test depends on that: it leaves the count empty and
  // expects the record to be accepted.
  const int16_t flags = FieldWord(descriptor, kCount, kFieldEntryFlags);
  SetFieldWord(descriptor, kCount, kFieldEntryFlags, int16_t(uint16_t(flags) | kFieldFlagMandatory));
  auto context = Open();
  TypeInto(*context, "city", "Paris");
  TypeInto(*context, "rate", "12");
  context->EndWith(kEntryActionAccept);
  EXPECT_FALSE(FinishEntryStep(*context));
  unsigned char name[256];
  DescriptorFieldName(descriptor, kCount, name);
  EXPECT_NE(context->Notice().find(Item(kMandatoryStrings, 1)), std::string::npos) << context->Notice();
  EXPECT_NE(context->Notice().find(Item(kMandatoryStrings, 5)), std::string::npos) << context->Notice();
  EXPECT_EQ(CurrentRecordOf(kTable), kNewRecord) << "nothing saved";
  // The same context goes on after the refusal, with the city and the rate still filled, so the
  // count is all that is missing. 50 also lies within the limits of 10 and 100.
  TypeInto(*context, "count", "50");
  context->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*context)) << context->Notice();
  SetFieldWord(descriptor, kCount, kFieldEntryFlags, flags);
  const int32_t saved = context->RecordNumber();
  LangValue stored;
  ASSERT_TRUE(ReadStoredField(kTable, saved, kCount, stored));
  // The unary plus hands the macro a copy of the number instead of a reference to the member.
  EXPECT_EQ(+stored.longValue, 50);

  // The rate's object says mandatory in its entry settings.
  auto object = Open(true);
  TypeInto(*object, "city", "Rome");
  object->EndWith(kEntryActionAccept);
  EXPECT_FALSE(FinishEntryStep(*object));
  EXPECT_FALSE(object->Notice().empty());
  TypeInto(*object, "rate", "42");
  object->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*object)) << object->Notice();
}

// The city takes two upper-case letters, a hyphen and four digits; the count three digits; the
// rate shows two decimals (the count: digits only); the date is shown in its format's style.
TEST_F(EntrySettings, EntryFiltersAndDisplayFormatsShapeWhatIsTypedAndShown) {
  auto form = SettingsForm(false);
  RuntimeObjectRecord& city = *form->pages[1][0];
  // The settings are emptied because the values typed below would break them: "AB2345" is not in
  // the city list, and 1234.5 is neither 42 nor within 10..20.
  city.entry = NoSettings();
  city.entryFormat = "~A##-&9####";
  RuntimeObjectRecord& count = *form->pages[1][1];
  count.entry = NoSettings();
  count.entryFormat = "&9###";
  RuntimeObjectRecord& rate = *form->pages[1][2];
  rate.entry = NoSettings();
  rate.format = "###,##0.00";
  auto context = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
  context->SetForm(std::move(form), kTable);
  ASSERT_TRUE(context->Open());
  auto* cityObject = dynamic_cast<VFormObject_Control*>(context->FindFormObjectByName("city"));
  ASSERT_TRUE(context->SetFocusObject(cityObject, 0));
  EXPECT_EQ(cityObject->EnteredText(), "__-____") << "the template";
  // Traced: 'a' becomes 'A', '1' is refused where a letter belongs, 'b' becomes 'B'. The typed '-'
  // and the 'x' fill no digit place, then 2345 takes the four places left. The hyphen shown comes
  // from the template, so it is absent from the stored "AB2345".
  for (char c : std::string("a1b-x2345")) context->Key(uint8_t(c), 0);
  EXPECT_EQ(cityObject->EnteredText(), "AB-2345") << "letters upper-cased, the digit refused in a letter's place";
  // '1' and '2' are taken, 'x' is refused, '3' fills the last of the three places and '4' finds
  // none, which leaves 123.
  TypeInto(*context, "count", "12x34");
  TypeInto(*context, "rate", "1234.5");
  // The rate has to lose the focus before its display text is read, so that the number is shown in
  // its format and no longer as typed.
  ASSERT_TRUE(context->SetFocusObject(context->FindFormObjectByName("since"), 0));
  auto* rateObject = dynamic_cast<VFormObject_Control*>(context->FindFormObjectByName("rate"));
  EXPECT_EQ(rateObject->DisplayText(), "1,234.50");
  context->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*context)) << context->Notice();
  const int32_t saved = context->RecordNumber();
  LangValue stored;
  ASSERT_TRUE(ReadStoredField(kTable, saved, kCity, stored));
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(LangValueText(stored, &chars, &length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chars), size_t(length)), "AB2345") << "the input positions";
  DisposeValue(stored);
  ASSERT_TRUE(ReadStoredField(kTable, saved, kCount, stored));
  EXPECT_EQ(+stored.longValue, 123) << "the fourth digit found the area filled";
}

// Buttons carrying the moves between records are enabled as the table context has a next or a
// previous record, and pressing one accepts and moves there.
TEST_F(EntrySettings, MoveButtonsFollowThePlaceInTheSelection) {
  for (const char* city : {"Paris", "Rome", "Oslo"}) {
    auto add = Open();
    TypeInto(*add, "city", "Paris");
    TypeInto(*add, "rate", "12");
    add->EndWith(kEntryActionAccept);
    ASSERT_TRUE(FinishEntryStep(*add)) << city << ": " << add->Notice();
    UnloadCurrentRecord(kTable);
  }
  // Three saved records make up the selection, at positions 0 to 2; the entry below opens on
  // position 0.
  ASSERT_EQ(SelectEveryRecord(kTable), 3);
  FinishSelectionChange(kTable);
  auto form = SettingsForm(false);
  struct Button { const char* name; uint8_t action; };
  int16_t left = 10;
  for (const Button& b : {Button{"next", kEntryActionAcceptNext}, Button{"previous", kEntryActionAcceptPrevious},
                          Button{"last", kEntryActionAcceptLast}, Button{"delete", kEntryActionDelete}}) {
    auto button = std::make_unique<RuntimeObjectRecord>();
    button->type = kRecordActive;
    button->kind = kActiveButton;
    button->action = b.action;
    button->name = button->variable = b.name;
    // The buttons lie side by side at 200, below the last field, which ends at 120.
    button->rect = ObjectRect{200, left, 220, int16_t(left + 60)};
    left = int16_t(left + 70);
    form->pages[1].push_back(std::move(button));
  }
  form->LinkChains();
  auto context = std::make_unique<RecordEntryContext>(kTable, GetSelectionRecordNumber(0, kTable), true);
  context->SetForm(std::move(form), kTable);
  ASSERT_TRUE(context->Open());
  // Looks the object up at each call, so the answer reflects the states as they are after a move.
  const auto enabled = [&](const char* name) { return !context->FindFormObjectByName(name)->IsDisabled(); };
  EXPECT_TRUE(enabled("next"));
  EXPECT_FALSE(enabled("previous")) << "on the first record";
  EXPECT_TRUE(enabled("delete"));
  dynamic_cast<VFormObject_Control*>(context->FindFormObjectByName("next"))->Press();
  // False here is no refusal: the record was accepted and the entry goes on with the next one, as
  // the new position shows.
  EXPECT_FALSE(FinishEntryStep(*context)) << "moved on";
  EXPECT_EQ(SelectionPositionOf(kTable), 1);
  EXPECT_TRUE(enabled("next"));
  EXPECT_TRUE(enabled("previous"));
  dynamic_cast<VFormObject_Control*>(context->FindFormObjectByName("last"))->Press();
  // From position 1 the move goes to 2, the end of the selection, where the moves to the next and
  // the last record are both disabled.
  EXPECT_FALSE(FinishEntryStep(*context));
  EXPECT_EQ(SelectionPositionOf(kTable), 2);
  EXPECT_FALSE(enabled("next")) << "on the last record";
  EXPECT_FALSE(enabled("last"));
  EXPECT_TRUE(enabled("previous"));
  context->EndWith(kEntryActionCancel);
  EXPECT_TRUE(FinishEntryStep(*context));

  auto added = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
  added->SetForm(SettingsForm(false), kTable);
  ASSERT_TRUE(added->Open());
  uint8_t states[kCommandStates];
  ComputeCommandStates(*added, states);
  EXPECT_EQ(states[kEntryActionAcceptNext], 0) << "a new record has no place";
  EXPECT_EQ(states[kEntryActionDelete], 0);
  EXPECT_EQ(states[kEntryActionNextPage], 0) << "one page";
  added->EndWith(kEntryActionCancel);
  EXPECT_TRUE(FinishEntryStep(*added));
}

// The page steps move between the form's pages, the first enterable object of the new page taking the
// focus; a step past either end and a page outside the form change nothing.
TEST_F(EntrySettings, PageStepsShowTheNextPreviousFirstAndLastPages) {
  auto form = SettingsForm(false);
  form->pageCount = 3;
  form->pages.resize(4);
  // Moving the pointers out leaves empty slots 2 and 3 on page 1. The resize to two objects drops
  // them, and it must come after both moves and before the chains are linked.
  form->pages[3].push_back(std::move(form->pages[1][3]));  // "since"
  form->pages[2].push_back(std::move(form->pages[1][2]));  // "rate"
  form->pages[1].resize(2);
  form->LinkChains();
  auto context = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
  context->SetForm(std::move(form), kTable);
  ASSERT_TRUE(context->Open());
  struct Case { int16_t action; bool moved; int16_t page; const char* focus; };
  // The cases run in order on one entry, each starting from the page the one before left: 1 stays
  // 1, then 2, 3, still 3, and back to 1.
  const Case kCases[] = {
      {kEntryActionPreviousPage, false, 1, "city"}, {kEntryActionNextPage, true, 2, "rate"},
      {kEntryActionLastPage, true, 3, "since"},     {kEntryActionNextPage, false, 3, "since"},
      {kEntryActionFirstPage, true, 1, "city"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StepPage(c.action, *context), c.moved) << c.action;
    EXPECT_EQ(context->GetCurrentPage(), c.page) << c.action;
    ASSERT_NE(context->GetFocusObject(), nullptr) << c.action;
    EXPECT_EQ(context->GetFocusObject()->GetRecord()->name, c.focus) << c.action;
  }
  // The form has pages 1 to 3, so 0 and 4 are the nearest numbers outside it on either side.
  EXPECT_FALSE(GoToPage(0, *context));
  EXPECT_FALSE(GoToPage(4, *context));
  EXPECT_TRUE(GoToPage(2, *context));
  EXPECT_EQ(context->GetCurrentPage(), 2);
  context->EndWith(kEntryActionCancel);
  EXPECT_TRUE(FinishEntryStep(*context));
}

// A unique indexed field refuses, as it is left, a value another record holds, naming the field.
const TestServerSettings kUniqueSettings{.prepare = [] { if (BuildFieldIndex(kTable, kCount) != 0) _exit(5); },
                                         .fieldFlags = int16_t(kFieldFlagIndexed | kFieldFlagUnique),
                                         .fieldTypes = {kFieldText, kFieldLong}};

// Entries on a table of two fields whose count is indexed and unique. The form is cut down to
// match, and the record to open is a parameter so that a saved one can be entered again.
class UniqueEntry : public ClientOfTestServer {
 protected:
  UniqueEntry() : ClientOfTestServer(kUniqueSettings) {}
  std::unique_ptr<RecordEntryContext> Open(int32_t record) {
    auto form = SettingsForm(false);
    form->pages[1].resize(2);  // the city and the count
    // Without their entry settings the objects accept any city and any count, so the unique check
    // is what can refuse the 7.
    for (auto& object : form->pages[1]) object->entry.reset();
    form->LinkChains();
    auto context = std::make_unique<RecordEntryContext>(kTable, record, true);
    context->SetForm(std::move(form), kTable);
    EXPECT_TRUE(context->Open());
    return context;
  }
  static void TypeInto(RecordEntryContext& context, const char* name, const std::string& text) {
    ASSERT_TRUE(context.SetFocusObject(context.FindFormObjectByName(name), 0)) << name;
    for (char c : text) context.Key(uint8_t(c), 0);
  }
};

TEST_F(UniqueEntry, AValueAnotherRecordHoldsIsRefusedWhenTheFieldIsLeft) {
  auto first = Open(kNewRecord);
  TypeInto(*first, "city", "Paris");
  TypeInto(*first, "count", "7");
  first->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*first)) << first->Notice();
  const int32_t saved = first->RecordNumber();
  // The saved record is unloaded before another entry on the table begins.
  UnloadCurrentRecord(kTable);

  auto second = Open(kNewRecord);
  TypeInto(*second, "city", "Rome");
  TypeInto(*second, "count", "7");
  EXPECT_FALSE(second->SetFocusObject(second->FindFormObjectByName("city"), 0)) << "the focus stays";
  unsigned char name[256];
  DescriptorFieldName(GetTableDescriptor(kTable), kCount, name);
  std::string expected = Item(kUniqueValueStrings, kValueTaken);
  // The message names the field where the limit messages name a limit. The '^' has to be there:
  // replace throws when find reports no position.
  expected.replace(expected.find('^'), 1, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  EXPECT_EQ(second->Notice(), expected);
  // The backspace removes the refused 7, still in the area, and 8 takes its place.
  for (char c : std::string("\b8")) second->Key(uint8_t(c), 0);
  second->EndWith(kEntryActionAccept);
  ASSERT_TRUE(FinishEntryStep(*second)) << second->Notice();
  UnloadCurrentRecord(kTable);

  // The record that holds the value may keep it.
  auto again = Open(saved);
  // Deletes the stored 7 and types it again, so the count is really edited and the unique check
  // meets the record's own value.
  TypeInto(*again, "count", "\b7");
  again->EndWith(kEntryActionAccept);
  EXPECT_TRUE(FinishEntryStep(*again)) << again->Notice();
}

}  // namespace
