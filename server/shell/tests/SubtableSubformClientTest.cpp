// Subforms over a subtable field on a client against a real server: the rows are the subrecords of
// the parent's record, drawn with a list form of the subtable; posted clicks and keys modify one
// (a cancelled modification leaving it as it was), add one and delete one, and the server keeps
// them with the parent record once it is accepted.
#include <cstring>
#include <functional>

#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/shell/ApplicationWindowKinds.h"
#include "design/structure/TableChooser.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/CommandProcessState.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/WindowKinds.h"
#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/SubrecordLookup.h"
#include "app/dataentry/SubtableRows.h"
#include "app/dataentry/VDBTableContext.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/SubformServices.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "server/shell/tests/SubformTestParts.h"
#include "server/shell/tests/TableGroupWords.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kParts = 1;
constexpr int16_t kKey = 1, kLines = 2;  // a long integer, a subtable of a text and a long integer
constexpr int16_t kLineName = 1, kLineCount = 2;
const TestServerSettings kSettings{.fieldTypes = {kFieldLong, kFieldSubtable}};
constexpr int16_t kSubtableForms = 50;
constexpr int16_t kRowsTop = 40, kRowsLeft = 10, kRowsBottom = 140, kRowsRight = 210;
constexpr int16_t kRowHeight = 20;
constexpr int16_t kErrorNotSubtableField = 6;
constexpr uint16_t kSubformFlags = kSubformRowsDeletable | kSubformVerticalBar | kSubformFocusable | kSubformEnterable;

// The part: its key, then the subform over a field (list form "Rows"), then OK and Cancel, and a
// button that adds a row in place when asked.
std::vector<uint8_t> PartForm(int16_t subformField, bool addButton = false, const std::string& rows = "Rows") {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 100, kParts, kKey);
  f.Entry(kRecordSubform).Rect(kRowsTop, kRowsLeft, kRowsBottom, kRowsRight).Word(kSubformFlags).Byte(0).Byte(0);
  f.Word(subformField).Byte(1).Byte(1).Byte(0).Zeros(13).Byte(uint8_t(rows.size()));
  f.bytes.insert(f.bytes.end(), rows.begin(), rows.end());
  f.Zeros(int32_t(17 - rows.size()));  // the list form's name fills 18 bytes
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  if (addButton) Button(f, 210, "bAdd", "Add", uint8_t(kListActionAddRowInPlace));
  return f.End().bytes;
}

std::vector<uint8_t> LinesForm() {
  FormBytes f;
  return f.Head(1).Field(0, 0, 18, 200, 0, kLineName).End().bytes;
}

// The line's count, a long integer.
std::vector<uint8_t> CountsForm() {
  FormBytes f;
  return f.Head(1).Field(0, 0, 18, 200, 0, kLineCount).End().bytes;
}

std::vector<uint8_t> LineInputForm() {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 200, 0, kLineName);
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  return f.End().bytes;
}

bool LinesField(SubrecordField* f) {
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.table = kParts;
  reference.field.field = kLines;
  int16_t subfield = 0;
  return ResolveSubtableField(reference, kParts, f, &subfield);
}

// A part saved with its lines as subrecords.
int32_t NewPart(int32_t key, const std::vector<std::string>& lines) {
  MakeNewRecord(kParts);
  EXPECT_TRUE(WriteCurrentField(kParts, kKey, Long(key)));
  SubrecordField f;
  EXPECT_TRUE(LinesField(&f));
  TbHandle last = nullptr;
  for (const std::string& line : lines) {
    TbHandle made = NewSubrecordOf(f.subtable);
    LangValue name;
    std::string reason;
    EXPECT_TRUE(ConvertEntryText(line, kFieldText, nullptr, &name, &reason)) << reason;
    EXPECT_TRUE(WriteFieldOf(f.subtable, made, kLineName, name));
    DisposeValue(name);
    if (last) SetSubrecordLink(last, kLinkAll, made);
    else SetAllSubrecordsHead(f, made);
    last = made;
  }
  EXPECT_EQ(SaveRecord(kParts), 0);
  const int32_t record = CurrentRecordOf(kParts);
  UnloadCurrentRecord(kParts);
  return record;
}

// The part's lines as the server keeps them.
std::vector<std::string> LinesOf(int32_t record) {
  std::vector<std::string> lines;
  if (!LoadCurrentRecord(record, kParts)) return {"<no record>"};
  SubrecordField f;
  if (LinesField(&f))
    for (TbHandle s = AllSubrecordsHead(f); s && lines.size() < 100; s = SubrecordLink(s, kLinkAll)) {
      LangValue name;
      lines.push_back(ReadFieldOf(f.subtable, s, kLineName, name) ? Text(name) : "<no value>");
      DisposeValue(name);
    }
  UnloadCurrentRecord(kParts);
  return lines;
}

class SubtableSubform : public SubformClientFixture {
 protected:
  SubtableSubform() : SubformClientFixture(kSettings) {}

  void RunWithForms(std::function<void()> body) {
    RunConnected([&] {
      TbFileSpec spec{};
      TbPathToFileSpec((fFolder / "parts.q9b").c_str(), &spec);
      const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
      ASSERT_GT(structure, 0);
      UsePseudoResFile(structure);
      const std::vector<uint8_t> part = PartForm(kLines), keyed = PartForm(kKey), lines = LinesForm(),
                                 input = LineInputForm(), adding = PartForm(kLines, true);
      Add(kFormResourceType, 1, part.data(), part.size());
      Add(kFormResourceType, 2, lines.data(), lines.size());
      Add(kFormResourceType, 3, input.data(), input.size());
      Add(kFormResourceType, 4, keyed.data(), keyed.size());
      Add(kFormResourceType, 5, adding.data(), adding.size());
      const std::vector<uint8_t> counts = CountsForm(), counted = PartForm(kLines, false, "Counts");
      Add(kFormResourceType, 6, counts.data(), counts.size());
      Add(kFormResourceType, 7, counted.data(), counted.size());
      AddFormList(GetTableDescriptor(kParts), kParts,
                  {{"Part Input", 1}, {"Part On Its Key", 4}, {"Part With Add", 5}, {"Part Counts", 7}});
      AddFormList(DescriptorSubtable(GetTableDescriptor(kParts), kLines), kSubtableForms,
                  {{"Rows", 2}, {"Line Input", 3}, {"Counts", 6}});
      body();
      ClosePseudoResFile(structure, false);
    });
  }

  static std::unique_ptr<RecordEntryContext> OpenPart(int32_t record, const char* form, bool modifiable = true) {
    auto context = std::make_unique<RecordEntryContext>(kParts, record, modifiable);
    std::unique_ptr<FormRecord> loaded;
    EXPECT_EQ(LoadTableForm(kParts, form, &loaded), 0);
    context->SetForm(std::move(loaded), kParts);
    EXPECT_TRUE(context->Open());
    return context;
  }
  // A method of that number, its commands named %NAME%; added before the process runs.
  void AddLines(int16_t number, const std::vector<std::string>& lines) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(number, "sub" + std::to_string(number), assembled);
  }
  // The method run in the client's process on the part loaded: the runtime error it left.
  static int16_t RunOnPart(int16_t number, int32_t part) {
    EXPECT_TRUE(LoadCurrentRecord(part, kParts));
    const std::string name = "sub" + std::to_string(number);
    unsigned char pascal[32];
    pascal[0] = uint8_t(name.size());
    std::memcpy(pascal + 1, name.data(), name.size());
    bool started = false;
    RunMethodByName(pascal, &started);
    EXPECT_TRUE(started) << name;
    const int16_t error = PendingRuntimeError();
    PendingRuntimeError() = 0;
    UnloadCurrentRecord(kParts);
    return error;
  }
  static VFormListContext* RowsOf(VFormContext& context) {
    VFormObject_Subform* subform = SubformOf(context);
    return subform ? subform->GetSubformContext() : nullptr;
  }
  static std::string RowText(VFormListContext& rows, int32_t row) {
    return SubformClientFixture::RowText(rows, row, "<no row>");
  }
};

TEST_F(SubtableSubform, TheRowsAreTheSubrecordsOfTheParentRecord) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut", "Washer"});
    const int32_t none = NewPart(2, {});
    {
      auto part = OpenPart(bolt, "Part Input");
      VFormListContext* rows = RowsOf(*part);
      ASSERT_NE(rows, nullptr) << "the subtable's list context was made";
      ASSERT_EQ(rows->RowCount(), 3);
      EXPECT_EQ(rows->RowHeight(), kRowHeight);
      const char* shown[] = {"Bolt", "Nut", "Washer"};
      for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(RowText(*rows, row), shown[row]) << "row " << row;
      EXPECT_EQ(RowText(*rows, 3), "<no row>");
      EXPECT_TRUE(rows->Enterable());
      part->EndWith(kEntryActionCancel);
    }
    {
      auto part = OpenPart(none, "Part Input");
      ASSERT_NE(RowsOf(*part), nullptr);
      EXPECT_EQ(RowsOf(*part)->RowCount(), 0);
      part->EndWith(kEntryActionCancel);
    }
    struct Case { const char* form; bool modifiable; bool context; bool enterable; const char* what; };
    const Case kCases[] = {
        {"Part On Its Key", true, false, false, "a field that is not a subtable shows no subform"},
        {"Part Input", false, true, false, "a part only shown shows its lines without entering them"},
    };
    for (const Case& c : kCases) {
      auto part = OpenPart(bolt, c.form, c.modifiable);
      VFormListContext* rows = RowsOf(*part);
      EXPECT_EQ(rows != nullptr, c.context) << c.what;
      if (rows) EXPECT_EQ(rows->Enterable(), c.enterable) << c.what;
      part->EndWith(kEntryActionCancel);
    }
    EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Bolt", "Nut", "Washer"})) << "nothing changed";
  });
}

// The subrecords of the entry's record by index, as the rows' hit test asks for them: the chain in
// its order, none past its end, none for a field that is not a subtable; and a row under the mouse
// only where a subrecord is.
TEST_F(SubtableSubform, TheNthSubrecordOfTheEntrysRecordIsFoundInTheChainsOrder) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut", "Washer"});
    const int32_t none = NewPart(2, {});
    {
      auto part = OpenPart(bolt, "Part Input");
      SubrecordField f;
      ASSERT_TRUE(LinesField(&f));
      std::vector<TbHandle> chain;
      for (TbHandle s = AllSubrecordsHead(f); s; s = SubrecordLink(s, kLinkAll)) chain.push_back(s);
      ASSERT_EQ(chain.size(), 3u);
      for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(GetNthSubrecord(part.get(), n, kLines), chain[size_t(n)]) << n;
      EXPECT_EQ(GetNthSubrecord(part.get(), -2, kLines), chain[0]) << "below 0: the first";
      EXPECT_EQ(GetNthSubrecord(part.get(), 3, kLines), nullptr) << "past the last";
      EXPECT_EQ(GetNthSubrecord(part.get(), 0, kKey), nullptr) << "not a subtable field";
      EXPECT_EQ(GetNthSubrecord(part.get(), 0, 9), nullptr) << "beyond the fields";
      EXPECT_EQ(GetNthSubrecord(nullptr, 0, kLines), nullptr);
      VFormListContext* rows = RowsOf(*part);
      ASSERT_NE(rows, nullptr);
      EXPECT_EQ(rows->RowAtPoint(kRowsTop + 1, kRowsLeft + 1), 0);
      EXPECT_EQ(rows->RowAtPoint(kRowsTop + 2 * kRowHeight + 1, kRowsLeft + 1), 2);
      EXPECT_EQ(rows->RowAtPoint(kRowsTop + 3 * kRowHeight + 1, kRowsLeft + 1), -1) << "below the last";
      part->EndWith(kEntryActionCancel);
    }
    {
      auto part = OpenPart(none, "Part Input");
      EXPECT_EQ(GetNthSubrecord(part.get(), 0, kLines), nullptr) << "a record without subrecords";
      part->EndWith(kEntryActionCancel);
    }
  });
}

// The help key's number: the form's own help context number for the two form kinds that have one,
// else 0, read from the table's form list.
TEST_F(SubtableSubform, TheFormsHelpNumberComesFromItsEntryForTheKindsThatHaveOne) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt"});
    TbHandle list = GetPseudoResource(kTableFormListType, kParts, false);
    ASSERT_NE(list, nullptr);
    const int32_t help = 120;
    std::memcpy(*list + kFormListHeadSize + kFormEntryHelpNumber, &help, sizeof help);
    struct Case { int16_t kind; int32_t answer; } const kCases[] = {{13877, 120}, {2004, 120}, {0, 0}, {3, 0}};
    for (const Case& c : kCases) {
      std::memcpy(*list + kFormListHeadSize + kFormEntryKind, &c.kind, sizeof c.kind);
      auto part = OpenPart(bolt, "Part Input");
      EXPECT_EQ(GetFormHelpNumber(part.get()), c.answer) << "form kind " << c.kind;
      part->EndWith(kEntryActionCancel);
    }
    EXPECT_EQ(GetFormHelpNumber(nullptr), 0);
  });
}

// The table chooser opened while an entry runs in the process: a press on it reaches it through the
// entry's own loop, and its icon's menu chooses the table's output form for this process.
TEST_F(SubtableSubform, AnEntrysLoopHandsThePressOnTheTableChooserToIt) {
  const EntryShellServices saved = Installed<EntryShellServices>();
  InstallHook<EntryShellServices>({.takeWindowEvent = TakeTableChooserEvent});
  BuildWindowKindTable(false);
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt"});
    auto part = OpenPart(bolt, "Part Input");
    const TbRect bounds{100, 100, 300, 400};
    TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    ASSERT_NE(mac, nullptr);
    {
      VFormWindow window(mac, part.get());
      ToggleChooser();
      VTableChooser* chooser = TheTableChooser();
      ASSERT_NE(chooser, nullptr);
      ASSERT_GE(chooser->RowCount(), 1);
      ASSERT_EQ(chooser->TableOfRow(0), kParts);
      TbRect content{};
      TbGetWindowContentRect(chooser->Window(), &content);
      const TbRect row = chooser->RowRect(0);
      const DisplayPoint press{int16_t(content.top + (row.top + row.bottom) / 2), int16_t(content.left + row.left + 30)};
      const DisplayPoint release{int16_t(content.top + row.top + kTbPopUpItemHeight / 2), int16_t(content.left + row.left + 8)};
      DisplayClearInput();
      TbFlushEvents(kTbEveryEvent, 0);
      DisplayInjectMouseDown(press);
      DisplayMoveMouse(release);
      DisplayInjectMouseUp(release);
      TbEventRecord event{};
      bool pressed = false;
      for (int turn = 0; turn < 100 && !pressed; ++turn) pressed = WaitNextProcessEvent(kTbMouseDownMask, &event, 1);
      ASSERT_TRUE(pressed) << "the press reached the process";
      DispatchEntryEvent(*part, event);
      EXPECT_EQ(CommandState().Table(kParts).outputForm.name, "Part Input") << "the menu's first form";
      CloseTableChooser();
    }
    TbDisposeWindow(mac);
    part->EndWith(kEntryActionCancel);
  });
  InstallHook<EntryShellServices>(saved);
  ClearWindowKindTable();
}

TEST_F(SubtableSubform, ClicksAndKeysModifyAddAndDeleteSubrecordsSavedWithTheParent) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);  // the delete question is a real dialog, answered by the keys
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut"});
    const int32_t other = NewPart(2, {"Gear"});
    int16_t left = 0;
    {
      RecordEntryContext probe(kParts, bolt, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    const int16_t h = kRowsLeft + 20;
    InputOnceShown input([&] {
      Click(At(left, kRowsTop + 5, h), 2);               // the first line opens in the line's form
      Type("\x1Ds\t\r");                                 // "Bolts", accepted
      Click(At(left, kRowsTop + 3 * kRowHeight, h), 2);  // below the rows: a new line
      Type("Washer\t\r");
      Click(At(left, kRowsTop + 5, h), 2);               // the first line again,
      Type("x\t\x1B");                                   // changed and cancelled
      Click(At(left, kRowsTop + kRowHeight + 5, h));     // the second line chosen
      Type("\x08\r");                                    // deleted, the question answered yes
      Click(At(left, 160, 20));                          // the part accepted
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kParts, "Part Input", &form), 0);
    EXPECT_TRUE(EnterRecordWithForm(std::move(form), kParts, bolt, true));
    EXPECT_EQ(TbGetWindowList(), nullptr) << "every window closed";
    EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Bolts", "Washer"}))
        << "modified, added and deleted, the cancelled change left out, saved with the part";
    EXPECT_EQ(LinesOf(other), std::vector<std::string>{"Gear"}) << "another part's lines untouched";
  });
  SetAlertsAllowed(alerts);
}

// Tab from the part's key enters its first line in place: what is typed goes to the line, the next
// Tab keeps it and enters the next line, where Escape drops what was typed. The add button (action
// 33) enters a new line after the last: left by Escape it adds nothing, left by Tab it is kept. The
// part accepted keeps its lines so; a part cancelled keeps none of the changes.
TEST_F(SubtableSubform, RowsAreEnteredAndAddedInPlaceAndKeptWithTheParent) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut"});
    int16_t left = 0;
    {
      RecordEntryContext probe(kParts, bolt, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    const DisplayPoint add = At(left, 160, 230), ok = At(left, 160, 20);
    {
      InputOnceShown input([&] {
        Type("\t\x1Ds\tx\x1B");  // row 0 changed and kept, row 1 changed and dropped
        Click(add);
        Type("Cap\x1B");       // a new row dropped
        Click(add);
        Type("Pin\t");         // a new row kept, the focus on past the subform
        Click(ok);
      });
      std::unique_ptr<FormRecord> form;
      ASSERT_EQ(LoadTableForm(kParts, "Part With Add", &form), 0);
      EXPECT_TRUE(EnterRecordWithForm(std::move(form), kParts, bolt, true));
    }
    EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Bolts", "Nut", "Pin"}));
    {
      InputOnceShown input([&] {
        Type("\tx\t");
        Click(add);
        Type("Cap\t\x1B");  // the part cancelled
      });
      std::unique_ptr<FormRecord> form;
      ASSERT_EQ(LoadTableForm(kParts, "Part With Add", &form), 0);
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kParts, bolt, true));
    }
    EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Bolts", "Nut", "Pin"})) << "the cancelled part kept nothing";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

// A count a long integer cannot hold is refused with one alert, whether the Tab leads on to the next
// row or out of the subform, and the row stays entered: Escape then drops its change (rather than
// cancelling the part) and OK keeps the part as it was.
TEST_F(SubtableSubform, ARefusedValueInARowIsToldOnceAndTheRowStaysEntered) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut"});
    struct Case {
      const char* keys;
      const char* what;
    };
    const Case kCases[] = {
        {"\t99999999999\t", "row 0, the Tab on to row 1"},
        {"\t\x1f" "99999999999\t", "row 1, the Tab out of the subform"},
    };
    for (const Case& c : kCases) {
      const RefusedRowEntry run = EnterRefusingARow(kParts, bolt, "Part Counts", c.keys);
      EXPECT_TRUE(run.accepted) << c.what << ": the part was accepted";
      EXPECT_TRUE(run.allGiven) << c.what;
      EXPECT_EQ(run.alerts, 1) << c.what;
      EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Bolt", "Nut"})) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what;
    }
  });
  SetAlertsAllowed(alerts);
}

// A method enters a new subrecord or the current one in the subtable's form it names: what is typed
// and accepted is kept with the part the method then stores, a cancel keeps nothing, and OK says
// which it was.
TEST_F(SubtableSubform, MethodsEnterANewOrTheCurrentSubrecordInTheFormTheyName) {
  struct Case {
    const char* command;
    const char* typed;
    int32_t ok;
    std::vector<std::string> kept;
    const char* what;
  };
  const Case kCases[] = {
      {"%ENTER NEW SUBRECORD%([1:2];\"Line Input\")", "Washer\t\r", 1, {"Bolt", "Nut", "Washer"},
       "a new line accepted joins the end"},
      {"%ENTER NEW SUBRECORD%([1:2];\"line input\";*)", "Washer\t\x1B", 0, {"Bolt", "Nut"},
       "a new line cancelled is dropped, the form found whatever the case of its name"},
      {"%EDIT CURRENT SUBRECORD%([1:2];\"Line Input\")", "\x1Ds\t\r", 1, {"Bolt", "Nuts"},
       "the current line changed"},
      {"%EDIT CURRENT SUBRECORD%([1:2];\"Line Input\")", "s\t\x1B", 0, {"Bolt", "Nut"},
       "a cancelled change leaves the line as it was"},
      {"%ENTER NEW SUBRECORD%([1:2];\"No Such Form\")", "", 0, {"Bolt", "Nut"},
       "no form of that name: nothing entered"},
  };
  int16_t number = 20;
  for (const Case& c : kCases)
    AddLines(number++, {"%SELECT ALL SUBRECORDS%([1:2])", "%NEXT SUBRECORD%([1:2])", c.command, "<>vOK:=OK",
                        "<>vCount:=%COUNT SUBRECORDS%([1:2])", "%STORE CURRENT RECORD%([1])"});
  RunWithForms([&] {
    number = 20;
    for (const Case& c : kCases) {
      const int32_t part = NewPart(1, {"Bolt", "Nut"});
      InputOnceShown input([&] { Type(c.typed); });
      EXPECT_EQ(RunOnPart(number++, part), 0) << c.what;
      EXPECT_EQ(InterprocessLong("<>vOK"), c.ok) << c.what;
      EXPECT_EQ(InterprocessLong("<>vCount"), int32_t(c.kept.size())) << c.what;
      EXPECT_EQ(LinesOf(part), c.kept) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": the form closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// The commands want a subtable field and a process that shows its forms on a screen.
TEST_F(SubtableSubform, EnteringSubrecordsRefusesOtherFieldsAndProcessesWithoutAnInterface) {
  AddLines(30, {"%ENTER NEW SUBRECORD%([1:1];\"Line Input\")"});
  AddLines(31, {"%EDIT CURRENT SUBRECORD%([1:1];\"Line Input\")"});
  AddLines(32, {"%ENTER NEW SUBRECORD%([1:2];\"Line Input\")", "<>vOK:=OK"});
  RunWithForms([&] {
    const int32_t part = NewPart(1, {"Bolt"});
    EXPECT_EQ(RunOnPart(30, part), kErrorNotSubtableField) << "a long integer field";
    EXPECT_EQ(RunOnPart(31, part), kErrorNotSubtableField) << "a long integer field";
    CurrentLanguageTask()->interfaceFlag = 0;
    EXPECT_EQ(RunOnPart(32, part), kErrorNotAvailable) << "a process without an interface";
    CurrentLanguageTask()->interfaceFlag = 1;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "no form was shown";
    EXPECT_EQ(LinesOf(part), std::vector<std::string>{"Bolt"});
  });
}

// A form of a group the user is not in is refused with the access-denied alert: nothing is
// entered and the method fails with -9991.
TEST_F(SubtableSubform, AFormOfAGroupTheUserIsNotInIsRefusedAndTheMethodFails) {
  AddLines(33, {"%SELECT ALL SUBRECORDS%([1:2])", "%NEXT SUBRECORD%([1:2])",
                "%EDIT CURRENT SUBRECORD%([1:2];\"Line Input\")", "<>vOK:=OK"});
  RunWithForms([&] {
    TbHandle list = GetPseudoResource(kTableFormListType, kSubtableForms, false);
    ASSERT_NE(list, nullptr);
    const int16_t group = kGroupOutside;
    std::memcpy(*list + kFormListHeadSize + kFormListEntrySize + kFormEntryAccessGroup, &group, sizeof group);
    const int32_t part = NewPart(1, {"Bolt", "Nut"});
    UserOutsideGroup outside;
    EXPECT_EQ(RunOnPart(33, part), kErrorRefusedAccess);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "no form was shown";
    EXPECT_EQ(LinesOf(part), (std::vector<std::string>{"Bolt", "Nut"}));
  });
}

// The objects of a subtable's form show its fields as the subtable types them, not as the parent's
// fields of the same numbers are typed: a check box, a picture, a date in the format's style.
TEST_F(SubtableSubform, ASubtableFormsFieldsTakeTheirTypesFromTheSubtable) {
  RunWithForms([&] {
    TbHandle subtable = NewTableDescriptor(0, 3);
    SetFieldType(subtable, 1, kFieldBoolean);
    SetFieldType(subtable, 2, kFieldPicture);
    SetFieldType(subtable, 3, kFieldDate);
    const std::string dateStyle(1, '\x03');
    FormBytes f;
    f.Head(1).Field(10, 10, 30, 100, 0, 1).Field(40, 10, 90, 100, 0, 2);
    f.Field(100, 10, 120, 100, 0, 3, nullptr, std::string(), dateStyle);
    const std::vector<uint8_t> bytes = f.End().bytes;
    Add(kFormResourceType, 9, bytes.data(), bytes.size());
    TbHandle subrecord = NewSubrecordOf(subtable);
    ASSERT_NE(subrecord, nullptr);
    LangValue date;
    date.tag = kLangDate;
    date.date = {27, 12, 2026};
    ASSERT_TRUE(WriteFieldOf(subtable, subrecord, 3, date));
    {
      RecordEntryContext context(kParts, 0, true);
      context.SetSubrecord(subtable, subrecord);
      std::unique_ptr<FormRecord> form;
      ASSERT_EQ(LoadForm(9, kParts, &form), 0);
      context.SetForm(std::move(form), kParts);
      ASSERT_TRUE(context.Open());
      const std::vector<VFormObject*> objects = context.CurrentObjects();
      ASSERT_EQ(objects.size(), 3u);
      auto* check = dynamic_cast<VFormObject_Control*>(objects[0]);
      auto* picture = dynamic_cast<VFormObject_Control*>(objects[1]);
      auto* day = dynamic_cast<VFormObject_Control*>(objects[2]);
      ASSERT_TRUE(check && picture && day);
      EXPECT_TRUE(check->IsBooleanField()) << "a Boolean subfield is a check box (the parent's field 1 is a long)";
      EXPECT_FALSE(check->HasEntryArea());
      EXPECT_TRUE(picture->IsPictureObject()) << "a picture subfield (the parent's field 2 is the subtable)";
      unsigned char styled[256];
      FormatDate(DateRec{27, 12, 2026}, styled, 3);
      EXPECT_EQ(day->DisplayText(), std::string(reinterpret_cast<const char*>(styled + 1), styled[0]))
          << "a date subfield shown in its format's style (the parent has no field 3)";
      context.EndWith(kEntryActionCancel);
    }
    DisposeSubrecordOf(subtable, subrecord);
    TbDisposeHandle(subtable);
  });
}

// A cancelled parent keeps none of what its subform's rows changed.
TEST_F(SubtableSubform, AMandatoryFieldOfTheSubtableIsCheckedInEverySubrecord) {
  RunWithForms([&] {
    TbHandle parts = GetTableDescriptor(kParts), lines = DescriptorSubtable(parts, kLines);
    ASSERT_NE(lines, nullptr);
    const int16_t flags = FieldWord(lines, kLineName, kFieldEntryFlags);
    SetFieldWord(lines, kLineName, kFieldEntryFlags, int16_t(uint16_t(flags) | kFieldFlagMandatory));
    unsigned char subtableName[256] = {0};
    DescriptorFieldName(parts, kLines, subtableName);
    const std::string named(reinterpret_cast<const char*>(subtableName + 1), subtableName[0]);
    struct Case {
      std::vector<std::string> lines;
      bool missing;
    };
    const Case kCases[] = {{{"Bolt", "Nut"}, false}, {{"Bolt", "", "Nut"}, true}, {{}, false}};
    int32_t key = 10;
    for (const Case& c : kCases) {
      const int32_t part = NewPart(++key, c.lines);
      ASSERT_TRUE(LoadCurrentRecord(part, kParts));
      std::string message;
      EXPECT_EQ(CheckMandatoryFields(kParts, kParts, &message), c.missing) << c.lines.size() << " lines";
      if (c.missing) EXPECT_NE(message.find(named), std::string::npos) << "the subtable field is named: " << message;
      UnloadCurrentRecord(kParts);
    }
    SetFieldWord(lines, kLineName, kFieldEntryFlags, flags);
  });
}

TEST_F(SubtableSubform, ACancelledParentKeepsItsSubrecords) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt"});
    int16_t left = 0;
    {
      RecordEntryContext probe(kParts, bolt, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    InputOnceShown input([&] {
      Click(At(left, kRowsTop + 5, kRowsLeft + 20), 2);
      Type("s\t\r");
      Click(At(left, kRowsTop + 2 * kRowHeight, kRowsLeft + 20), 2);
      Type("Nut\t\r\x1B");
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kParts, "Part Input", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kParts, bolt, true));
    EXPECT_EQ(LinesOf(bolt), std::vector<std::string>{"Bolt"});
  });
}

// The table context of a subtable walks the subrecords of the parent's current record: counts
// them, goes to one, adds one at the end and deletes one, the stamps following.
TEST_F(SubtableSubform, ASubtablesContextWalksTheSubrecordsOfTheParentRecord) {
  RunWithForms([&] {
    const int32_t bolt = NewPart(1, {"Bolt", "Nut", "Washer"});
    TbHandle subtable = DescriptorSubtable(GetTableDescriptor(kParts), kLines);
    EXPECT_EQ(NewTableContext(kParts, nullptr), nullptr) << "no field holds no subtable";
    {
      VDBTableContext_Table parts(kParts);
      SubrecordState* state = nullptr;
      int16_t field = -1;
      EXPECT_FALSE(parts.GetSubtableLink(&state, &field)) << "a table has no subtable link";
      EXPECT_EQ(field, 0);
      EXPECT_EQ(GetCurrentRecordSerial(&parts), 0) << "no record is current";
    }
    ASSERT_TRUE(LoadCurrentRecord(bolt, kParts));
    VDBTableContext* lines = NewTableContext(kParts, subtable);
    ASSERT_NE(lines, nullptr);
    SubrecordState* state = nullptr;
    int16_t field = 0;
    EXPECT_TRUE(lines->GetSubtableLink(&state, &field));
    EXPECT_EQ(field, kLines);
    EXPECT_NE(state, nullptr);
    EXPECT_EQ(lines->GetRecordCount(), 3);

    struct Step { int32_t index; bool went; int32_t current; bool previous, next; };
    const Step kSteps[] = {
        {1, true, 1, true, true}, {2, true, 2, true, false}, {0, true, 0, false, true}, {3, false, 0, false, true},
    };
    for (const Step& c : kSteps) {
      const int32_t serial = GetCurrentRecordSerial(lines);
      EXPECT_EQ(lines->GoToIndex(c.index, false), c.went) << "to " << c.index;
      EXPECT_EQ(lines->GetCurrentIndex(), c.current) << "to " << c.index;
      EXPECT_EQ(lines->HasPrevious(), c.previous) << "to " << c.index;
      EXPECT_EQ(lines->HasNext(), c.next) << "to " << c.index;
      EXPECT_NE(GetCurrentRecordSerial(lines), 0);
      if (c.went && c.index != 0) EXPECT_NE(GetCurrentRecordSerial(lines), serial) << "another subrecord is current";
    }
    lines->SetCurrentIndex(-1);
    EXPECT_EQ(lines->GetCurrentRecord(), nullptr);
    EXPECT_EQ(GetCurrentRecordSerial(lines), 0);

    const int32_t stamp = lines->GetSelectionStamp();
    ASSERT_TRUE(static_cast<VDBTableContext_SubTable*>(lines)->CreateRecord());
    EXPECT_NE(lines->GetSelectionStamp(), stamp) << "a subrecord added";
    EXPECT_EQ(lines->GetRecordCount(), 4);
    EXPECT_EQ(lines->GetCurrentIndex(), 3) << "the new subrecord is current";
    EXPECT_TRUE(lines->DeleteAt(10)) << "past the end nothing is deleted";
    EXPECT_EQ(lines->GetRecordCount(), 4);
    EXPECT_TRUE(lines->DeleteAt(0));
    EXPECT_EQ(lines->GetRecordCount(), 3);
    lines->Release();
    EXPECT_EQ(SaveRecord(kParts), 0);
    UnloadCurrentRecord(kParts);
    EXPECT_EQ(LinesOf(bolt), (std::vector<std::string>{"Nut", "Washer", ""}));
  });
}

// An entry of a subrecord moves to no other record, whatever the parent table's selection holds:
// its palette's moves and delete are off and its table context is the subtable's.
TEST_F(SubtableSubform, AnEntryOfASubrecordOffersNoMoves) {
  RunWithForms([&] {
    NewPart(1, {"Bolt", "Nut"});
    NewPart(2, {"Washer"});
    ASSERT_EQ(SelectEveryRecord(kParts), 2);
    SetSelectionPosition(kParts, 0);
    LoadRecordAtPosition(kParts);
    ASSERT_TRUE(HasCurrentRecord(kParts));
    SubrecordField f;
    ASSERT_TRUE(LinesField(&f));
    TbHandle copy = CopySubrecord(f.subtable, AllSubrecordsHead(f));
    ASSERT_NE(copy, nullptr);
    {
      RecordEntryContext entry(kParts, 0, true);
      entry.SetSubrecord(f.subtable, copy);
      SubrecordState* state = nullptr;
      int16_t field = 0;
      ASSERT_NE(entry.TableContext(), nullptr);
      EXPECT_TRUE(entry.TableContext()->GetSubtableLink(&state, &field));
      EXPECT_EQ(field, kLines);
      uint8_t states[kCommandStates];
      ComputeCommandStates(entry, states);
      for (int16_t action : {kEntryActionAcceptNext, kEntryActionAcceptLast, kEntryActionAcceptPrevious,
                             kEntryActionAcceptFirst, kEntryActionDelete})
        EXPECT_EQ(states[action], 0) << "action " << action;
    }
    DisposeSubrecordOf(f.subtable, copy);
    UnloadCurrentRecord(kParts);
  });
}

}  // namespace
