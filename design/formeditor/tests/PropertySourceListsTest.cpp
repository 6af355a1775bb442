// The rows whose choices are the database's objects, over a real structure, design file and form
// entry: a form's access and owner groups and its menu bar, an object's help tip, its choice,
// required and excluded lists and its entry filter. Each choice lands in the form's entry or the
// object's entry controls, is written with the form and read back as the forms runtime reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/TipsManager.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"
#include "tests/StoredTableForms.h"
#include "design/formeditor/tests/PropertyPanelTexts.h"

namespace {

// Builds a temporary structure with one table, one form entry, two menu bars, two choice lists and
// a design file with two tips, then opens a properties panel on that form. A test picks a choice
// by position or by text through the row's command, sends the panel the row's message and lets the
// window idle. The results are read from the form's entry, from the field object, or from the form
// written out and read by the runtime's reader. The structure and the design file must be filled
// before the editor and the panel are made, since the rows draw on them. The last test works on
// objects alone, without a panel.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

// Puts the length in the first byte and adds no terminator. One byte holds at most 255, which
// bounds the names that can be passed.
std::vector<unsigned char> Pascal(const std::string& s) {
  std::vector<unsigned char> p(s.size() + 1);
  p[0] = uint8_t(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}

TbHandle Bytes(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Gives the two bytes as they lie in memory, so joined words form a record: Word(2) + Word(5) +
// Word(6) is six bytes, a count followed by two numbers.
std::string Word(int16_t w) { return std::string(reinterpret_cast<const char*>(&w), 2); }

// Much of what is set up here is shared by the whole program: the table descriptors, the current
// resource file and the design state's tips. TearDown has to put it back for the next test.
class PropertySourceLists : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle table = NewTableDescriptor(1, 1);
    SetFieldType(table, 1, kFieldAlpha);
    const int16_t list = kFormList;
    // The descriptor holds the number of the table's form list; this is how the forms of table 1
    // are found in the resource added below.
    std::memcpy(*table + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, table);
    TableFormEntry entry;
    entry.name = "Entry";
    entry.formNumber = kFormNumber;
    // The bar is the second one, stored with a minus sign. The menu bar test checks that the sign
    // is ignored for display and kept when another bar is chosen.
    entry.menuBar = -2;
    uint8_t raw[kFormListEntrySize];
    WriteTableFormEntry(entry, raw);
    // The list is a head that starts with the count 1 and is filled with zeros to its full size,
    // followed by the one entry.
    ASSERT_TRUE(AddPseudoResource(Bytes(Word(1) + std::string(kFormListHeadSize - 2, '\0') +
                                        std::string(reinterpret_cast<char*>(raw), sizeof raw)),
                                  kTableFormListType, kFormList));
    // Two menu bars, the second unnamed.
    ASSERT_TRUE(AddPseudoResource(Bytes(Word(2) + Word(5) + Word(6)), kMenuBarIndexType, 0));
    ASSERT_TRUE(AddPseudoResource(Bytes(Word(0)), kBarDefinitionType, 5));
    ASSERT_TRUE(AddPseudoResource(Bytes(Word(0)), kBarDefinitionType, 6));
    // Only bar 5 gets a name. Bar 6 has none, so the row has to show it by its place, as "Menu Bar
    // #2".
    ASSERT_TRUE(SetPseudoResourceName(kBarDefinitionType, 5, P("\x04Main")));
    // Two choice lists.
    int16_t at = 0;
    // AddChoiceList hands back the number each list was given; the tests compare with these
    // numbers and not with fixed ones.
    ASSERT_TRUE(AddChoiceList(ListData({"Paris", "Rome"}), Pascal("Cities").data(), &cities, &at));
    ASSERT_TRUE(AddChoiceList(ListData({"Red"}), Pascal("Colours").data(), &colours, &at));
    // The design file's tips: "Zeta" (number 4) names an item of a string list, "Alpha" (number 7) is plain.
    fPreviousFile = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((fStructure->Folder() / "design.rsrc").c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9+6"), TbFourCC("rsrc"), 0);
    fDesignRef = TbOpenResFileSpec(&spec, 3);
    ASSERT_GT(fDesignRef, 0);
    // Zeta is stored before Alpha, so a row that shows Alpha first must have sorted the tips.
    TbAddResource(Bytes(TipEntry("Zeta", 4) + TipEntry("Alpha", 7)), kTipListType, 0, nullptr);
    // The first byte, 7, is the length of ":2000,3". The text refers to item 3 of string list
    // 2000, and these two numbers are expected in the field when the tip is chosen.
    TbAddResource(Bytes(std::string("\x07:2000,3", 8)), kTipTextType, 4, nullptr);
    TbAddResource(Bytes(std::string("\x05plain", 6)), kTipTextType, 7, nullptr);
    fDesignFile = std::make_unique<VMacResFile>(fDesignRef);
    TheDesignMethodsState().designTips.reset(new DesignTipsManager(fDesignFile.get()));

    // The form of that entry, read through the editor's source.
    const std::vector<uint8_t> empty = EmptyFormBytes();
    ASSERT_FALSE(empty.empty());
    editor = std::make_unique<LayoutEditor>(0, kFormNumber);
    editor->SetForm(1);
    // The lambda keeps its own copy of the bytes and fills a new handle at each call, so the
    // source does not depend on this method's locals.
    editor->SetFormSource({.load = [empty] {
                             TbHandle h = NewMemHandle(int32_t(empty.size()));
                             std::memcpy(*h, empty.data(), empty.size());
                             return h;
                           }});
    ASSERT_TRUE(editor->LoadForm());
    // The editor must have found the entry with form number 3, or the group and menu bar rows
    // would have nothing to work on.
    ASSERT_TRUE(editor->HasFormEntry());
    const TbRect hidden{40, 40, 480, 360};
    window = TbNewCWindow(nullptr, &hidden, P("\x05Props"), true, 8, kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 600);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 600, 0);
    panel->SetVisible(true);
    panel->Refresh();
  }
  // Users go before what they use: the panel with its host, then the window and the editor, the
  // tips manager before the resource file it reads, and that object before its file is closed. The
  // earlier resource file is made current again, and the structure goes last.
  void TearDown() override {
    delete host;
    TbDisposeWindow(window);
    editor.reset();
    TheDesignMethodsState().designTips.reset();
    fDesignFile.reset();
    if (fDesignRef > 0) TbCloseResFile(fDesignRef);
    TbUseResFile(fPreviousFile);
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
  }
  // An entry is 18 bytes: a 16-byte name field with its length in front and zeros behind, then the
  // number. "Zeta" takes the byte 4, four letters and 11 zeros. A name longer than 15 would push
  // the number out of its place.
  static std::string TipEntry(const std::string& name, int16_t number) {
    std::string entry(16, '\0');
    entry[0] = char(name.size());
    entry.replace(1, name.size(), name);
    return entry + Word(number);
  }
  // Builds a list only to get its stored bytes and disposes of it once they are written; the
  // handle returned is a separate copy.
  static TbHandle ListData(const std::vector<std::string>& items) {
    HierList list;
    InitHierList(&list, false, 255);
    for (const std::string& item : items) AppendHierListTopItem(&list, Pascal(item).data(), 0);
    const std::vector<uint8_t> bytes = WriteHierListBytes(&list, ChoiceListHead{});
    DisposeHierList(&list);
    return Bytes(std::string(bytes.begin(), bytes.end()));
  }
  FieldObject* AddField(bool enterable) {
    auto field = std::make_unique<FieldObject>(editor.get());
    field->bounds = TbRect{10, 10, 30, 200};
    field->name = "City";
    field->tableNumber = 1;
    field->fieldNumber = 1;
    field->flags[kObjectFlagEnterable] = enterable;
    // Ownership passes from the unique_ptr to the editor's chain here, so the pointer returned to
    // the test is borrowed.
    FieldObject* made = field.release();
    // The chain put in is a single object, so its first and last are the same. The -1 is a marker
    // and not the address of an object.
    editor->InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
    editor->SelectOnly(made);
    panel->Refresh();
    return made;
  }
  std::vector<std::string> Choices(int32_t property) { return PanelChoices(panel, property); }
  std::string Shown(int32_t property) { return PanelShown(panel, property); }
  bool RowShown(int32_t property) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    return row && row->Shown() && row->Row() > 0;
  }
  // Positions count from 1 and "<None>" is the first, so the first real entry is position 2. The
  // value is applied only when the message reaches the panel.
  void ChoosePosition(int32_t property, int32_t position) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    ASSERT_TRUE(row);
    panel->GetCommand(property)->SelectChoice(row->GetControl(), position, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }
  // For rows that also take typed text; the name goes to the command itself, and the row's control
  // is only named in the message.
  void ChooseText(int32_t property, const char* name) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    ASSERT_TRUE(row);
    VStr<255> text;
    text.FromCString(name, kCharSetMac);
    panel->GetCommand(property)->SetText(nullptr, text, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }
  // The form written and read back as the forms runtime reads it: its first object.
  StoredObject ReadBack() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    StoredForm form;
    EXPECT_EQ(ReadStoredFormChunks(h, 1, &form), 0);
    DisposeMemHandle(h);
    for (const StoredPage& page : form.pages)
      if (!page.objects.empty()) return page.objects.front();
    // The failure is recorded but the method still returns an object, so the caller's own checks
    // go on with empty values.
    ADD_FAILURE() << "no object read back";
    return StoredObject{};
  }

  // The form number links three things: the entry in the table's list, the editor opened on it,
  // and the row values read from that entry.
  static constexpr int16_t kFormList = 41, kFormNumber = 3;
  int16_t cities = 0, colours = 0;
  int16_t fPreviousFile = 0, fDesignRef = 0;
  std::unique_ptr<VMacResFile> fDesignFile;
  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

// The stored word starts as -2. The test takes it through another bar, a position outside the
// list, none, and back through the history, and then saves it.
TEST_F(PropertySourceLists, TheFormsGroupsAndMenuBarAreChosenFromTheDatabasesAndKeptInItsEntry) {
  ASSERT_TRUE(RowShown(kPropAccessGroup) && RowShown(kPropOwnerGroup) && RowShown(kPropMenuBar));
  EXPECT_EQ(Choices(kPropAccessGroup), std::vector<std::string>{"<None>"}) << "no password system: no group";
  EXPECT_EQ(Choices(kPropMenuBar), (std::vector<std::string>{"<None>", "Main", "Menu Bar #2"}));
  EXPECT_EQ(Shown(kPropMenuBar), "Menu Bar #2") << "the stored bar, whatever its sign";

  ChoosePosition(kPropMenuBar, 2);
  // Position 2 is the first bar after "<None>". The old value -2 was negative, so 1 is stored as
  // -1.
  EXPECT_EQ(editor->FormEntryWord(kFormEntryMenuBar), -1) << "another bar keeps the stored sign";
  EXPECT_EQ(Shown(kPropMenuBar), "Main");
  ChoosePosition(kPropMenuBar, 9);
  EXPECT_EQ(editor->FormEntryWord(kFormEntryMenuBar), -1) << "a place past the list changes nothing";
  ChoosePosition(kPropMenuBar, 1);
  // None is stored as 0, which has no sign to keep.
  EXPECT_EQ(editor->FormEntryWord(kFormEntryMenuBar), 0);
  // Undo(true) goes back a step and Undo(false) goes forward again. The word moves from 0 to -1,
  // to 0 and to -1 once more, so the refused position 9 has left no step of its own.
  EXPECT_TRUE(editor->Undo(true));
  EXPECT_EQ(editor->FormEntryWord(kFormEntryMenuBar), -1) << "each choice a step of the history";
  EXPECT_TRUE(editor->Undo(false));
  EXPECT_EQ(editor->FormEntryWord(kFormEntryMenuBar), 0);
  EXPECT_TRUE(editor->Undo(true));

  // The entry goes back into the table's form list as a save of the structure's form writes it.
  editor->UpdateTableFormEntry();
  const std::vector<TableFormEntry> forms = TableForms(1);
  ASSERT_EQ(forms.size(), 1u);
  // The last step back left -1 in the entry, and that is what the save has to carry into the list.
  EXPECT_EQ(forms[0].menuBar, -1);
}

TEST_F(PropertySourceLists, AFieldsListsComeFromTheStructuresChoiceListsAndReachTheRuntimesReading) {
  FieldObject* field = AddField(true);
  for (int32_t p : {kPropChoiceList, kPropRequiredList, kPropExcludedList, kPropEntryFilter, kPropHelpTip})
    EXPECT_TRUE(RowShown(p)) << p;
  EXPECT_EQ(Choices(kPropChoiceList), (std::vector<std::string>{"<None>", "Cities", "Colours"}));
  EXPECT_EQ(Shown(kPropChoiceList), "<None>");
  // Reading the choices and the shown value must not create an entry record; only a change does.
  EXPECT_TRUE(field->entryControls.empty()) << "looking makes no record";

  ChoosePosition(kPropChoiceList, 3);
  ChoosePosition(kPropRequiredList, 2);
  // Position 3 is Colours and position 2 is Cities, after "<None>" at 1. The excluded list was not
  // touched and reads -1, the value for no list.
  EXPECT_EQ(field->GetChoiceList(), colours);
  EXPECT_EQ(field->GetRequiredList(), cities);
  EXPECT_EQ(field->GetExcludedList(), -1);
  EXPECT_EQ(Shown(kPropChoiceList), "Colours");

  const std::vector<std::string> filters = Choices(kPropEntryFilter);
  ASSERT_FALSE(filters.empty());
  EXPECT_EQ(filters.front(), "&9");
  ChooseText(kPropEntryFilter, "~a");
  std::string filter;
  EXPECT_TRUE(field->GetEntryFilter(&filter));
  EXPECT_EQ(filter, "~a");
  EXPECT_EQ(Shown(kPropEntryFilter), "~a");

  StoredObject read = ReadBack();
  ASSERT_TRUE(read.hasEntryControls);
  EXPECT_EQ(read.entryFilter, "~a");
  int16_t choice = 0, required = 0;
  // In the record the choice list's number is at byte 0 and its in-use flag at byte 2; the
  // required list's number is at byte 4. Byte 34 says whether the field may be entered.
  std::memcpy(&choice, read.entryBlock.data(), 2);
  std::memcpy(&required, read.entryBlock.data() + 4, 2);
  EXPECT_EQ(choice, colours);
  EXPECT_EQ(read.entryBlock[2], 1) << "the choice list in use";
  EXPECT_EQ(required, cities);
  EXPECT_EQ(read.entryBlock[34], 1) << "a new record lets the field be entered";

  // None again: the list is out of use, the filter emptied.
  ChoosePosition(kPropChoiceList, 1);
  ChooseText(kPropEntryFilter, "");
  EXPECT_EQ(field->GetChoiceList(), -1);
  // GetEntryFilter returns false for an emptied filter, so a caller can tell none from some text
  // without looking at the string.
  EXPECT_FALSE(field->GetEntryFilter(&filter));
  EXPECT_EQ(field->GetRequiredList(), cities) << "the other lists kept";
  EXPECT_TRUE(ReadBack().entryFilter.empty());
}

TEST_F(PropertySourceLists, AHelpTipIsChosenByNameAndTakesItsReference) {
  FieldObject* field = AddField(true);
  EXPECT_EQ(Choices(kPropHelpTip), (std::vector<std::string>{"<None>", "Alpha", "Zeta"})) << "sorted by name";
  ChoosePosition(kPropHelpTip, 3);
  // Sorted by name, position 3 is Zeta. The field keeps the tip's number 4, not its position, so
  // sorting does not affect what is stored.
  EXPECT_EQ(field->helpTip, 4);
  EXPECT_EQ(field->helpTipParts[0], 2000);
  EXPECT_EQ(field->helpTipParts[1], 3);
  EXPECT_EQ(Shown(kPropHelpTip), "Zeta");
  ChoosePosition(kPropHelpTip, 2);
  EXPECT_EQ(field->helpTip, 7);
  // The parts left by Zeta have to be cleared, or the plain tip would still refer to item 3 of
  // list 2000.
  EXPECT_EQ(field->helpTipParts[0], 0) << "a plain tip names no item";
  ChoosePosition(kPropHelpTip, 1);
  EXPECT_EQ(field->helpTip, 0);
  // A tip the design file no longer has shows none.
  field->helpTip = 99;
  panel->Refresh();
  EXPECT_EQ(Shown(kPropHelpTip), "<None>");
}

// A state of -1 is a disabled row and 1 a usable one. The help tip does not depend on entry, so it
// stays usable.
TEST_F(PropertySourceLists, TheEntryControlsOfAFieldThatCannotBeEnteredAreDisabled) {
  FieldObject* field = AddField(false);
  for (int32_t p : {kPropChoiceList, kPropRequiredList, kPropExcludedList, kPropEntryFilter})
    EXPECT_EQ(panel->GetObjectPropertyState(*field, p), -1) << p;
  EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropHelpTip), 1);
  // A record whose option forbids entry does the same to an enterable field.
  field->flags[kObjectFlagEnterable] = true;
  // Setting a list creates the entry record, and a new record allows entry, so the state is 1
  // until byte 34 is cleared by hand.
  field->SetExcludedList(cities);
  EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropChoiceList), 1);
  field->entryControls[34] = 0;
  EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropChoiceList), -1);
  // Disabling the rows leaves the values in the record as they are.
  EXPECT_EQ(field->GetExcludedList(), cities);
}

TEST_F(PropertySourceLists, ADamagedRecordReadsAsFarAsItsBytesGoAndIsMadeWholeByAChange) {
  FieldObject* field = AddField(true);
  // A filter's length running past the record.
  field->entryControls.assign(36, 0);
  field->entryControls.push_back(0);
  // This is the filter's length byte. It promises 200 characters while only one follows, so the
  // reading has to stop at the end of the record and give "&".
  field->entryControls.push_back(200);
  field->entryControls.push_back('&');
  std::string filter;
  EXPECT_TRUE(field->GetEntryFilter(&filter));
  EXPECT_EQ(filter, "&");
  field->SetEntryFilter("&9");
  ASSERT_TRUE(field->GetEntryFilter(&filter));
  EXPECT_EQ(filter, "&9");
  // The rewritten record has 42 bytes: the head of 36, the byte after it, three for the filter's
  // length and "&9", and two more behind them. The false length of 200 has left nothing behind.
  EXPECT_EQ(field->entryControls.size(), 36u + 1 + 3 + 2);
  // A record shorter than its head takes a new record's values behind what it holds.
  field->entryControls.assign(3, 0);
  // Only 3 bytes are present, all zero. The missing ones come from a new record, which is why the
  // excluded list reads -1 and not 0, and why byte 34 is 1 when read back.
  field->SetChoiceList(cities);
  EXPECT_EQ(field->GetChoiceList(), cities);
  EXPECT_EQ(field->GetExcludedList(), -1);
  EXPECT_EQ(ReadBack().entryBlock[34], 1);
}

}  // namespace

namespace {

TEST_F(PropertySourceLists, AFieldsFormatsAndEntrySettingsFollowItsDataType) {
  FieldObject* field = AddField(true);
  const struct {
    uint8_t type;
    // The expected states of the rows: 1 for usable, -1 for disabled and 0 as a third answer apart
    // from both. A Boolean field gives 0 for the number format and for the lists.
    int16_t alpha, number, lists;
  } kCases[] = {
      {kFieldAlpha, 1, 0, 1},
      {kFieldReal, -1, 1, 1},
      {kFieldLong, -1, 1, 1},
      {kFieldBoolean, -1, 0, 0},
  };
  for (const auto& c : kCases) {
    // The type is changed in the table's descriptor while the field object stays the same, so each
    // state has to be worked out from the structure when it is asked for.
    SetFieldType(GetTableDescriptor(1), 1, c.type);
    EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropAlphaFormat), c.alpha) << int(c.type);
    EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropNumberFormat), c.number) << int(c.type);
    EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropChoiceList), c.lists) << int(c.type);
    EXPECT_EQ(panel->GetObjectPropertyState(*field, kPropEntryFilter), c.lists) << int(c.type);
  }
  SetFieldType(GetTableDescriptor(1), 1, kFieldAlpha);
}

}  // namespace

namespace {

// A bevel button's title is the first of its twelve format parts; a gauge's number format the sixth
// of six, shown by a bit of its fifth part.
TEST(ManyPartFormats, ATitleOrNumberFormatIsItsPartOfTheFormat) {
  VarObject bevel;
  bevel.SetKind(15);
  // Eleven semicolons separate the twelve parts. The title is the first, and the parts holding 1,
  // 1 and 8 have to survive a change of it.
  bevel.format = "Go;;;;1;1;8;;;;;";
  PropertyValue value;
  ASSERT_TRUE(GetProperty(bevel, kPropAlphaFormat, &value));
  EXPECT_EQ(value.text, "Go");
  // The semicolon inside the new title is dropped. Left in, it would make a thirteenth part and
  // move the others one place along.
  ASSERT_TRUE(SetProperty(bevel, kPropAlphaFormat, PropertyValue::Text("Start;now")));
  EXPECT_EQ(bevel.format, "Startnow;;;;1;1;8;;;;;") << "the other parts kept, no part split";
  bevel.format.clear();
  ASSERT_TRUE(SetProperty(bevel, kPropAlphaFormat, PropertyValue::Text("OK")));
  // An empty format is filled out with eleven semicolons, so the title stands in a complete
  // format.
  EXPECT_EQ(bevel.format, "OK;;;;;;;;;;;") << "twelve parts";
  EXPECT_EQ(GetPropertyState(bevel, kPropAlphaFormat), 1);
  EXPECT_EQ(GetPropertyState(bevel, kPropNumberFormat), 0);
  // One letter, eleven semicolons and 240 more make 252 characters. The 12-letter title in place
  // of the "x" would bring that to 263, and this is refused.
  bevel.format = "x;;;;;;;;;;;" + std::string(240, 'y');
  EXPECT_FALSE(SetProperty(bevel, kPropAlphaFormat, PropertyValue::Text("A long title"))) << "too long with its parts";
  // After the refusal the old format is still there, not one cut short to fit.
  EXPECT_EQ(bevel.format.substr(0, 2), "x;");

  VarObject gauge;
  gauge.SetKind(32);
  // The number format is the sixth part, "###". The 2 before it is the fifth part, whose bit makes
  // it shown.
  gauge.format = "0;100;1;0;2;###";
  ASSERT_TRUE(GetProperty(gauge, kPropNumberFormat, &value));
  EXPECT_EQ(value.text, "###");
  ASSERT_TRUE(SetProperty(gauge, kPropNumberFormat, PropertyValue::Text("0.0")));
  // Only the sixth part has changed; the five numbers before it are the same.
  EXPECT_EQ(gauge.format, "0;100;1;0;2;0.0");
}

}  // namespace
