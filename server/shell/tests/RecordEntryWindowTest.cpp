// An entry on a record run by a language process of a client against a real server, in a window of
// its own: keys posted to the event queue as the user types them reach the form's field, Tab and
// Return press the accept button, Escape the cancel button; an accepted entry is saved on the
// server, a cancelled one and one that only displays save nothing. The record commands reach the
// entry through data entry's hook.
#include <chrono>
#include <thread>

#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/QueryLines.h"
#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/FormWindowServices.h"
#include "language/core/TableDescriptors.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "toolbox/system/ProcessWindows.h"
#include "language/core/ProcessWindowStack.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/RecordEntryServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbWindows.h"
#include "app/shell/InputFormWindow.h"
#include "design/structure/TableChooser.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "toolbox/system/ProcessEvents.h"
#include "server/shell/tests/StoredFieldText.h"
#include "language/core/NamedVariables.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr int16_t kTable = 1;
const TestServerSettings kSettings{.fieldTypes = {kFieldText}};

// The table's text field and, after it in the entry order, an accept and a cancel button; a form
// without them is entered with the navigation palette.
std::unique_ptr<FormRecord> EntryForm(bool buttons = true, uint8_t acceptKind = kActiveButton) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto field = std::make_unique<RuntimeObjectRecord>();
  field->type = kRecordField;
  field->fieldNumber = 1;
  field->name = "name";
  field->rect = ObjectRect{10, 10, 30, 200};
  form->pages[1].push_back(std::move(field));
  struct Button { const char* name; const char* variable; uint8_t action; int16_t left; };
  for (const Button& b : {Button{"ok", "bOK", kActionAccept, 10}, Button{"cancel", "bCancel", kActionCancel, 110}}) {
    if (!buttons) break;
    auto button = std::make_unique<RuntimeObjectRecord>();
    button->type = kRecordActive;
    button->kind = b.action == kActionAccept ? acceptKind : kActiveButton;
    button->action = b.action;
    button->name = b.name;
    button->variable = b.variable;
    button->format = b.name;
    button->rect = ObjectRect{50, b.left, 70, int16_t(b.left + 80)};
    form->pages[1].push_back(std::move(button));
  }
  form->LinkChains();
  return form;
}

std::string StoredText(int32_t record) { return StoredFieldText(kTable, record, 1); }

class RecordEntryWindow : public ClientMethodFixture {
 protected:
  RecordEntryWindow() : ClientMethodFixture(kSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }
  // The right arrow comes with its key code, as the screen gives it: it leaves a field's selected
  // text for the caret after it.
  static void Type(const std::string& keys) {
    constexpr uint32_t kRightArrowCode = 0x7C;
    for (char c : keys) TbPostEvent(kTbKeyDown, (c == '\x1D' ? kRightArrowCode << 8 : 0) | uint8_t(c));
  }
};

TEST_F(RecordEntryWindow, PostedKeysEnterSaveCancelAndOnlyDisplayARecord) {
  RunConnected([&] {
    Type("Ada\t\r");
    EXPECT_TRUE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true)) << "Return on the accept button";
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the entry's window closed";
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record), "Ada");

    struct Case { const char* keys; bool modifiable; bool accepted; const char* stored; };
    const Case kCases[] = {
        {"\x1Dline\t\r", true, true, "Adaline"},  // typed after the shown value, accepted
        {"XYZ\x1B", true, false, "Adaline"},      // Escape presses the cancel button
        {"Q\t\r", false, true, "Adaline"},        // an entry that only displays saves nothing
    };
    for (const Case& c : kCases) {
      Type(c.keys);
      EXPECT_EQ(EnterRecordWithForm(EntryForm(), kTable, record, c.modifiable), c.accepted) << c.keys;
      EXPECT_EQ(StoredText(record), c.stored) << c.keys;
      TbFlushEvents(kTbEveryEvent, 0);
      FlushProcessInput();
    }
  });
}

// Return and Enter press the default button from a field, its value stored as the field is left,
// and a focused push button; without a default button Return only moves on (Escape then cancels).
TEST_F(RecordEntryWindow, ReturnAndEnterPressTheDefaultButtonOrTheFocusedOne) {
  RunConnected([&] {
    struct Case { const char* keys; uint8_t acceptKind; bool accepted; const char* what; };
    const Case kCases[] = {
        {"Ada\r\x1B", kActiveDefaultButton, true, "Return in the field presses the default button"},
        {"Ada\x03\x1B", kActiveDefaultButton, true, "Enter in the field presses the default button"},
        {"Ada\t\x03\x1B", kActiveButton, true, "Enter presses the focused push button"},
        {"Ada\r\x1B", kActiveButton, false, "without a default button Return moves on"},
    };
    for (const Case& c : kCases) {
      Type(c.keys);
      EXPECT_EQ(EnterRecordWithForm(EntryForm(true, c.acceptKind), kTable, kNewRecord, true), c.accepted) << c.what;
      if (c.accepted) EXPECT_EQ(StoredText(CurrentRecordOf(kTable)), "Ada") << c.what;
      // What was typed after the entry ended may already wait in the process's own queue, where it
      // would go to the next case's window.
      TbFlushEvents(kTbEveryEvent, 0);
      FlushProcessInput();
    }
  });
}

// An entry window opens inside the program's frame wherever the frame lies on the screen: from the
// top left of its document area; without a frame from the screen's corner.
TEST_F(RecordEntryWindow, AnEntryWindowOpensInsideTheProgramsFrame) {
  constexpr int16_t kOffset = 60;  // the entry window's place in the document area
  RunConnected([&] {
    struct Case { bool frame; const char* what; };
    const Case kCases[] = {{true, "a frame away from the screen's corner"}, {false, "no frame"}};
    for (const Case& c : kCases) {
      const DisplayRect frameBounds{200, 300, 700, 1000};
      TbMainFrameRecord frame{};
      if (c.frame) {
        frame.frameWindow = DisplayCreateWindow(nullptr, frameBounds);
        TbSetMainFrame(&frame);
      }
      TbPoint expected{kOffset, kOffset};
      if (c.frame) {
        TbRect area{};
        VSystem().GetDocumentArea(ToolbarMargins{}, &area);
        EXPECT_GT(area.top, 0) << "the menu band lies above the document area";
        expected = TbPoint{int16_t(frameBounds.top + area.top + kOffset), int16_t(frameBounds.left + area.left + kOffset)};
      }
      TbRect shown{};
      InputOnceShown input([&] {
        TbGetWindowContentRect(TbFrontWindow(), &shown);
        Type("\x1B");
      });
      EXPECT_FALSE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true)) << c.what;
      EXPECT_EQ(shown.left, expected.h) << c.what;
      EXPECT_EQ(shown.top, expected.v) << c.what;
      if (c.frame) {
        TbSetMainFrame(nullptr);
        DisplayDestroyWindow(frame.frameWindow);
      }
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// Every character above ASCII, typed as the screen gives a key without a place on the US layout (an
// a-umlaut, an e-acute of a German or French layout): each goes into the text as it was typed, none
// acting as an editing key, and the server keeps the record's text in Mac Roman, as the field reads it.
// The characters go in two records of 64, each after a letter that an editing key would move from.
TEST_F(RecordEntryWindow, EveryCharacterAboveAsciiTypedIsStoredAsTyped) {
  constexpr uint8_t kUnplacedKey = 0x7F, kTabKey = 0x30, kReturnKey = 0x24, kKeyOfA = 0x00;
  RunConnected([&] {
    for (int first : {0x80, 0xC0}) {
      std::string typed;
      for (int c = first; c < first + 64; ++c) typed.push_back(char(c));
      InputOnceShown input([&] {
        DisplayInjectKeyDown('A', kKeyOfA);
        for (char c : typed) DisplayInjectKeyDown(uint8_t(c), kUnplacedKey, kDisplayOptionKey);
        DisplayInjectKeyDown('\t', kTabKey);
        DisplayInjectKeyDown('\r', kReturnKey);
      });
      EXPECT_TRUE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true)) << "Return on the accept button";
      const int32_t record = CurrentRecordOf(kTable);
      ASSERT_GE(record, 0);
      const std::string stored = StoredText(record);
      EXPECT_EQ(stored, "A" + typed);
      for (size_t i = 1; i < std::min(stored.size(), typed.size() + 1); ++i)
        if (stored[i] != typed[i - 1])
          ADD_FAILURE() << "typed 0x" << std::hex << int(uint8_t(typed[i - 1])) << ", stored 0x" << int(uint8_t(stored[i]));
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// Tabbing into a field that holds a text selects the whole text, so that typing or a paste replaces it.
TEST_F(RecordEntryWindow, TabbingIntoAFieldSelectsItsText) {
  RunConnected([&] {
    Type("Ada\t\r");
    ASSERT_TRUE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true));
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    // Tab to the accept button and on round to the field, then a typed text takes the field's place.
    Type("\t\t\tBea\t\r");
    EXPECT_TRUE(EnterRecordWithForm(EntryForm(), kTable, record, true));
    EXPECT_EQ(StoredText(record), "Bea") << "the text tabbed into was replaced";
  });
}

// The entry's window is registered as a process window, so that the kinds' walks find it.
TEST_F(RecordEntryWindow, TheEntrysWindowIsFoundAsAProcessWindow) {
  RunConnected([&] {
    TbWindowPtr found = nullptr, front = nullptr;
    InputOnceShown input([&] {
      front = TbFrontWindow();
      found = FindWindowOfKind(kProcessWindowKind);
      Type("\x1B");
    });
    EXPECT_FALSE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(found, front);
    EXPECT_EQ(FindWindowOfKind(kProcessWindowKind), nullptr) << "gone with its window";
  });
}

// The table chooser asks the process's entry, which a method opened: it shows a record in its input
// form (the chooser's long press offers the input forms), and it keeps its table, so that the default
// table stays as the method had it.
TEST_F(RecordEntryWindow, TheTableChoosersAskedEntryOfAMethodShowsARecordAndKeepsItsTable) {
  const TableChooserServices kept = Installed<TableChooserServices>();
  InstallInputFormWindowHooks();  // as the client's start installs it
  RunConnected([&] {
    const TableChooserServices& chooser = Installed<TableChooserServices>();
    bool display = false;
    const int16_t process = CurrentProcessNumber();  // the chooser's owner, which runs the method
    ASSERT_FALSE(chooser.entryWindowOpen(process, &display)) << "no entry yet";
    bool open = false, same = false, other = true;
    InputOnceShown input([&] {
      open = chooser.entryWindowOpen(process, &display);
      same = chooser.switchEntryTable(process, kTable);
      other = chooser.switchEntryTable(process, kTable + 1);
      Type("\x1B");
    });
    EXPECT_FALSE(EnterRecordWithForm(EntryForm(), kTable, kNewRecord, true));
    EXPECT_TRUE(open);
    EXPECT_TRUE(display) << "a record in its input form";
    EXPECT_TRUE(same) << "its own table: nothing to switch";
    EXPECT_FALSE(other) << "another table: refused";
    EXPECT_FALSE(chooser.entryWindowOpen(process, &display)) << "ended";
  });
  InstallHook<TableChooserServices>(kept);
}

// A structure file in the folder, made current, holding one choice list of those items; its file
// number, 0 when it could not be made.
int16_t StructureWithChoiceList(const TempFolder& folder, int16_t number, std::initializer_list<std::string> items) {
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "lists.q9s").c_str(), &spec);
  const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  if (structure == 0) return 0;
  UsePseudoResFile(structure);
  HierList list;
  InitHierList(&list, false, 255);
  for (const std::string& item : items) {
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(item.size(), 255));
    std::memcpy(text + 1, item.data(), text[0]);
    AppendHierListTopItem(&list, text, 0);
  }
  const bool saved = StoreListResource(number, &list) == 0;
  DisposeHierList(&list);
  if (saved) return structure;
  ClosePseudoResFile(structure, false);
  return 0;
}

// A field whose entry settings name a choice list offers it when it takes the focus: the item chosen
// in the choice-list dialog becomes the field's value and is saved with the record.
TEST_F(RecordEntryWindow, AFieldsChoiceListIsOfferedWhenItTakesTheFocus) {
  TempFolder folder;
  RunConnected([&] {
    const int16_t structure = StructureWithChoiceList(folder, 5, {"Paris", "Rome"});
    ASSERT_NE(structure, 0);
    auto form = EntryForm();
    EntryControls controls;
    controls.choiceList = 5;
    controls.choiceListInUse = true;
    form->pages[1][0]->entry = controls;
    // A pop-up menu of the same list, its variable a text array of three with the third selected.
    auto popUp = std::make_unique<RuntimeObjectRecord>();
    popUp->type = kRecordActive;
    popUp->kind = 5;
    popUp->name = popUp->variable = "pCity";
    popUp->rect = ObjectRect{80, 10, 100, 200};
    popUp->entry = controls;
    form->pages[1].push_back(std::move(popUp));
    form->LinkChains();
    const unsigned char kName[] = "\x05pCity";
    LangValue before;
    ASSERT_TRUE(InitTextArray(before));
    for (const char* item : {"\x01" "a", "\x01" "b", "\x01" "c"})
      AppendTextToArray(before, reinterpret_cast<const unsigned char*>(item));
    before.array.current = 3;
    ASSERT_TRUE(StoreVariableConverting(nullptr, kScopeProcess, kName, before, true, true));
    DisposeValue(before);
    Type("\x1f\r\t\r");  // the second item in the dialog, then the accept button
    EXPECT_TRUE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true));
    LangValue after;
    ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, kName, after));
    ASSERT_EQ(after.tag, kLangTextArray);
    EXPECT_EQ(+after.array.count, 2) << "the list's two items";
    EXPECT_EQ(+after.array.current, 2) << "the selection capped at the items";
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog and the entry's window closed";
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record), "Rome");
    ClosePseudoResFile(structure, false);
  });
}

TEST_F(RecordEntryWindow, AListObjectShowsItsChoiceListWhileTheEntryLasts) {
  TempFolder folder;
  RunConnected([&] {
    const int16_t structure = StructureWithChoiceList(folder, 7, {"Paris", "Rome", "Turin"});
    ASSERT_NE(structure, 0);
    auto form = EntryForm();
    auto cities = std::make_unique<RuntimeObjectRecord>();
    cities->type = kRecordActive;
    cities->kind = kActiveList;
    cities->name = cities->variable = "hCities";
    cities->rect = ObjectRect{80, 10, 160, 200};
    EntryControls controls;
    controls.choiceList = 7;
    controls.choiceListInUse = true;
    cities->entry = controls;
    form->pages[1].push_back(std::move(cities));
    form->LinkChains();
    const unsigned char kName[] = "\x07hCities";
    uint32_t reference = 0;
    {
      RecordEntryContext entry(kTable, kNewRecord, true);
      entry.SetForm(std::move(form), kTable);
      ASSERT_TRUE(entry.Open());
      LangValue shown;
      ASSERT_TRUE(ReadVariable(nullptr, kScopeProcess, kName, shown));
      ASSERT_EQ(shown.tag, kLangLong);
      reference = uint32_t(shown.longValue);
      HierList* loaded = HierListFromReference(reference);
      ASSERT_NE(loaded, nullptr) << "the variable names the list made for the object";
      EXPECT_EQ(CountHierListItems(loaded), 3);
    }
    EXPECT_EQ(HierListFromReference(reference), nullptr) << "the list goes with the entry";
    UnloadCurrentRecord(kTable);
    ClosePseudoResFile(structure, false);
  });
}

TEST_F(RecordEntryWindow, TheFocusObjectIsValidatedInPlaceOrLeft) {
  RunConnected([&] {
    RecordEntryContext entry(kTable, kNewRecord, true);
    entry.SetForm(EntryForm(), kTable);
    ASSERT_TRUE(entry.Open());
    VFormObject* field = entry.GetFocusObject();
    ASSERT_NE(field, nullptr) << "the field takes the focus when the form opens";
    EXPECT_FALSE(HasRecordChanged(entry));
    for (char c : std::string("Lyon")) entry.Key(uint8_t(c), 0);
    EXPECT_FALSE(HasRecordChanged(entry)) << "what is typed stays in the area until it is validated";
    ASSERT_TRUE(ValidateFocusObject(entry));
    EXPECT_EQ(entry.GetFocusObject(), field) << "validating keeps the focus";
    EXPECT_TRUE(HasRecordChanged(entry)) << "the typed text is the record's";
    ASSERT_TRUE(LeaveCurrentObject(entry, true));
    EXPECT_EQ(entry.GetFocusObject(), nullptr);
    EXPECT_TRUE(LeaveCurrentObject(entry, true)) << "without a focus object there is nothing to refuse";
    UnloadCurrentRecord(kTable);
  });
}

// The first area made unenterable by its own getting-focus method as the form opens gives the
// focus to the next enterable one, or to none when there is no other.
TEST_F(RecordEntryWindow, AnAreaMadeUnenterableAsTheFormOpensGivesTheFocusOn) {
  constexpr int16_t kGettingFocusMethod = 403;
  struct Case {
    bool secondArea;
    const char* focus;
  };
  const Case kCases[] = {{true, "vB"}, {false, ""}};
  RunConnected([&] {
    const std::vector<uint8_t> method =
        AssembleMethod({command_names::Commands("%SET OBJECT ENTERABLE%(*;\"name\";1=0)")});
    ASSERT_TRUE(
        WriteNewPseudoResource(method.data(), int32_t(method.size()), TbFourCC("CCQ9"), kGettingFocusMethod, 0));
    for (const Case& c : kCases) {
      auto form = EntryForm(false);
      RuntimeObjectRecord& field = *form->pages[1][0];
      field.methodNumber = kGettingFocusMethod;
      field.eventWords[0] = 1u << kEventGettingFocus;
      if (c.secondArea) {
        auto area = std::make_unique<RuntimeObjectRecord>();
        area->type = kRecordActive;
        area->kind = kActiveEnterable;
        area->name = area->variable = "vB";
        area->rect = ObjectRect{40, 10, 60, 200};
        form->pages[1].push_back(std::move(area));
        form->LinkChains();
      }
      RecordEntryContext entry(kTable, kNewRecord, true);
      entry.SetForm(std::move(form), kTable);
      ASSERT_TRUE(entry.Open());
      const VFormObject* focus = entry.GetFocusObject();
      EXPECT_EQ(focus ? focus->GetRecord()->name : std::string(), c.focus) << c.secondArea;
      UnloadCurrentRecord(kTable);
    }
  });
}

// The entry window's palette, at the window's content corner (60, 60): its accept and next-record
// buttons clicked by the mouse as the user would.
void ClickPalette(int16_t top, int16_t left) {
  const DisplayPoint at{.v = int16_t(60 + top + 8), .h = int16_t(60 + left + 8)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}
constexpr int16_t kAcceptTop = 200, kAcceptLeft = 24, kNextTop = 3, kNextLeft = 3, kCancelTop = 235;
// A press on a palette button released away from it, over the form.
void PressPaletteAndLeave(int16_t top, int16_t left) {
  DisplayInjectMouseDown(DisplayPoint{.v = int16_t(60 + top + 8), .h = int16_t(60 + left + 8)});
  DisplayInjectMouseUp(DisplayPoint{.v = int16_t(60 + top + 8), .h = int16_t(60 + 150)});
}

// A process that opened a window of its own enters its record there, and the window stays open
// for it once the entry is over; without one the entry opens and closes its own.
TEST_F(RecordEntryWindow, AnEntryShowsInTheWindowTheProcessOpenedWhichStaysOpen) {
  RunConnected([&] {
    const TbRect bounds{60, 60, 360, 460};
    static const unsigned char kTitle[] = "\x04" "Mine";
    TbWindowPtr own = NewProcessWindow(bounds, false, kTitle, true, 0, kTbInFrontOfAll, true, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(StackProcessWindow(own, 0, 0));
    EXPECT_EQ(FindEntryWindow(), own);
    TbWindowPtr shownIn = nullptr;
    {
      InputOnceShown input([&] {
        shownIn = TbFrontWindow();
        Type("Zed");
        ClickPalette(kAcceptTop, kAcceptLeft);
      });
      EXPECT_TRUE(EnterRecordWithForm(EntryForm(false), kTable, kNewRecord, true));
    }
    EXPECT_EQ(shownIn, own) << "the entry was shown in the process's window";
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record), "Zed");
    EXPECT_TRUE(TbIsWindow(own));
    EXPECT_EQ(TbGetWindowList(), own) << "the process's window alone, no other opened";
    EXPECT_EQ(own->nextWindow, nullptr);
    CloseStackedWindows(1);
    EXPECT_EQ(FindEntryWindow(), nullptr) << "no window of the process's own";
  });
}

TEST_F(RecordEntryWindow, ThePalettesButtonsAcceptAndMoveBetweenRecords) {
  RunConnected([&] {
    Type("Ada");
    ClickPalette(kNextTop, kNextLeft);  // a new record has no next one: nothing
    PressPaletteAndLeave(kCancelTop, kAcceptLeft);  // released away from Cancel: nothing
    ClickPalette(kAcceptTop, kAcceptLeft);
    EXPECT_TRUE(EnterRecordWithForm(EntryForm(false), kTable, kNewRecord, true)) << "accepted from the palette";
    const int32_t first = CurrentRecordOf(kTable);
    ASSERT_GE(first, 0);
    EXPECT_EQ(StoredText(first), "Ada");
    UnloadCurrentRecord(kTable);
    Type("Bea");
    ClickPalette(kAcceptTop, kAcceptLeft);
    ASSERT_TRUE(EnterRecordWithForm(EntryForm(false), kTable, kNewRecord, true));
    UnloadCurrentRecord(kTable);
    ASSERT_EQ(SelectEveryRecord(kTable), 2);
    FinishSelectionChange(kTable);
    // On the first record: "!" typed after the selected name, next (accept and move), "?" typed, accept.
    Type("\x1D!");
    ClickPalette(kNextTop, kNextLeft);
    Type("\x1D?");
    ClickPalette(kAcceptTop, kAcceptLeft);
    EXPECT_TRUE(EnterRecordWithForm(EntryForm(false), kTable, GetSelectionRecordNumber(0, kTable), true));
    EXPECT_EQ(StoredText(GetSelectionRecordNumber(0, kTable)), "Ada!");
    EXPECT_EQ(StoredText(GetSelectionRecordNumber(1, kTable)), "Bea?");
  });
}

// A field whose entry settings ask for spelling is checked when it is left: the word changed in
// the spelling dialog is what the record saves.
TEST_F(RecordEntryWindow, AFieldThatAsksForSpellingIsCheckedWhenItIsLeft) {
  SpellingInTempFolder spelling;
  ASSERT_TRUE(spelling.loaded);
  std::vector<std::string> suggestions;
  GetSuggestionsList("Lovelaec", &suggestions);
  ASSERT_FALSE(suggestions.empty());
  RunConnected([&] {
    auto form = EntryForm();
    EntryControls controls;
    controls.spellCheck = true;
    form->pages[1][0]->entry = controls;
    // Leaving the field opens the dialog: Tab twice to Change, Space; then Return on the OK button.
    Type("Ada Lovelaec\t\t\t \r");
    EXPECT_TRUE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true));
    EXPECT_EQ(TbGetWindowList(), nullptr);
    const int32_t record = CurrentRecordOf(kTable);
    ASSERT_GE(record, 0);
    EXPECT_EQ(StoredText(record), "Ada " + suggestions.front());
  });
}

// A button whose automatic action is the quit asks first; yes asks the program to quit, and the
// entry goes on until its process is stopped (here it is cancelled by Escape).
TEST_F(RecordEntryWindow, AQuitButtonAsksAndThenAsksTheProgramToQuit) {
  struct Case {
    const char* keys;
    bool quits;
  };
  // Space presses the quit button; in the question Escape says no, Return yes.
  const Case kCases[] = {{"\t\t\t \x1B\x1B", false}, {"\t\t\t \r\x1B", true}};
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);  // the question is a real dialog, answered by the keys
  for (const Case& c : kCases) {
    RunConnected([&] {
      auto form = EntryForm();
      auto quit = std::make_unique<RuntimeObjectRecord>();
      quit->type = kRecordActive;
      quit->kind = kActiveButton;
      quit->action = 27;
      quit->name = "quit";
      quit->variable = "bQuit";
      quit->format = "quit";
      quit->rect = ObjectRect{50, 210, 70, 290};
      form->pages[1].push_back(std::move(quit));
      form->LinkChains();
      Type(c.keys);
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true)) << c.keys;
    });
    EXPECT_EQ(ApplicationQuitRequested(), c.quits) << c.keys;
    CurrentSystemState().shell.quitRequested = false;
    TbFlushEvents(kTbEveryEvent, 0);
  }
  SetAlertsAllowed(alerts);
}

TEST_F(RecordEntryWindow, TheRecordCommandsRunDataEntrysInputFormEntry) {
  const RecordEntryServices standard = Installed<RecordEntryServices>();
  EXPECT_EQ(standard.enterRecord(kTable, kNewRecord, true), -1) << "without data entry no form can run";
  InstallDataEntryHooks();
  RunConnected([&] {
    // The test's tables have no forms: the entry says so rather than answer as if it ran.
    EXPECT_EQ(Installed<RecordEntryServices>().enterRecord(kTable, kNewRecord, true), -1);
  });
  InstallHook<RecordEntryServices>(standard);
}

}  // namespace

// The entry's window grown by its size box and moved by its title bar as the user would: the place it
// is left at is where the form's next entry opens, for the user who left it there.
TEST_F(RecordEntryWindow, TheWindowGrowsMovesAndReopensWhereTheUserLeftIt) {
  TempFolder folder;
  RunConnected([&] {
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "places.q9s").c_str(), &spec);
    const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(structure, 0);
    UsePseudoResFile(structure);
    constexpr int16_t kFormNumber = 9;
    const auto entry = [&] {
      auto form = EntryForm();
      form->formNumber = kFormNumber;
      Type("\x1B");
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true));
      TbRect place{};
      EXPECT_TRUE(ReadEntryWindowPosition(kFormNumber, EntryPositionUser(), &place));
      return place;
    };
    const TbRect first = entry();
    EXPECT_EQ(first.left, 60);
    EXPECT_EQ(first.top, 60);

    const DisplayPoint corner{.v = int16_t(first.bottom - 4), .h = int16_t(first.right - 4)};
    DisplayInjectMouseDown(corner);
    DisplayMoveMouse({.v = int16_t(corner.v + 20), .h = int16_t(corner.h + 30)});
    DisplayInjectMouseUp({.v = int16_t(corner.v + 20), .h = int16_t(corner.h + 30)});
    const TbRect grown = entry();
    EXPECT_EQ(grown.left, 60);
    EXPECT_EQ(grown.right - grown.left, first.right - first.left + 30);
    EXPECT_EQ(grown.bottom - grown.top, first.bottom - first.top + 20);

    const DisplayPoint title{.v = int16_t(grown.top - 6), .h = int16_t(grown.left + 60)};
    DisplayInjectMouseDown(title);
    DisplayMoveMouse({.v = int16_t(title.v + 25), .h = int16_t(title.h + 40)});
    DisplayInjectMouseUp({.v = int16_t(title.v + 25), .h = int16_t(title.h + 40)});
    const TbRect moved = entry();
    EXPECT_EQ(moved.left, 100) << "the grown window reopened where it was and was moved from there";
    EXPECT_EQ(moved.top, 85);
    EXPECT_EQ(moved.right - moved.left, grown.right - grown.left);
    ClosePseudoResFile(structure, false);
  });
}

// Forms as the form editor stores them, each entered in its window and its size box dragged as the
// user would: a new form grows both ways and, sized to its page, is not shrunk below the page with its
// margin; one without the sizing switch does not grow; one of fixed width grows only in height; with
// the sizing switch alone the window shrinks as far as it is dragged.
TEST_F(RecordEntryWindow, TheSizeBoxSizesTheWindowOnlyAsTheStoredFormAllows) {
  struct Case {
    const char* what;
    bool sizingSwitch, fixedWidth, firstOption;
    int16_t dragH, dragV;     // the size box's drag
    int16_t wider, taller;    // what the window gains (negative: loses)
  };
  const Case kCases[] = {
      {"a new form, dragged out", true, false, true, 30, 20, 30, 20},
      {"a form without the sizing switch", false, false, true, 30, 20, 0, 0},
      {"a form of fixed width", true, true, true, 30, 20, 0, 20},
      {"a new form, dragged in", true, false, true, -30, -20, 0, 0},
      {"a form with the sizing switch alone, dragged in", true, false, false, -30, -20, -30, -20},
  };
  TempFolder folder;
  RunConnected([&] {
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "places.q9s").c_str(), &spec);
    const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(structure, 0);
    UsePseudoResFile(structure);
    int16_t formNumber = 20;
    for (const Case& c : kCases) {
      FormPages pages;
      pages.Resize(2);
      auto* field = new FieldObject;
      field->tableNumber = kTable;
      field->fieldNumber = 1;
      field->bounds = {10, 10, 30, 200};
      AppendToChain(pages[1].first, pages[1].last, field, nullptr);
      auto* cancel = new VarObject;
      cancel->variableName = "bCancel";
      cancel->objectType = kActiveButton;
      cancel->optionValue = kActionCancel;
      cancel->bounds = {50, 10, 70, 90};
      AppendToChain(pages[1].first, pages[1].last, cancel, nullptr);
      FormHeader header;
      header.sizingSwitch = c.sizingSwitch;
      header.fixedWidth = c.fixedWidth;
      header.flag161 = c.firstOption;
      std::vector<uint8_t> bytes;
      ASSERT_EQ(WriteStoredForm(&bytes, pages, header), 0) << c.what;
      ++formNumber;
      const auto entry = [&] {
        std::unique_ptr<FormRecord> form;
        EXPECT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), kTable, &form), 0) << c.what;
        TbRect place{};
        if (!form) return place;
        form->formNumber = formNumber;
        Type("\x1B");
        EXPECT_FALSE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true)) << c.what;
        EXPECT_TRUE(ReadEntryWindowPosition(formNumber, EntryPositionUser(), &place)) << c.what;
        return place;
      };
      const TbRect first = entry();
      EXPECT_EQ(first.right - first.left, 220) << c.what << ": the page and its margin of 20";
      EXPECT_EQ(first.bottom - first.top, 90) << c.what;
      const DisplayPoint corner{.v = int16_t(first.bottom - 4), .h = int16_t(first.right - 4)};
      const DisplayPoint to{.v = int16_t(corner.v + c.dragV), .h = int16_t(corner.h + c.dragH)};
      DisplayInjectMouseDown(corner);
      DisplayMoveMouse(to);
      DisplayInjectMouseUp(to);
      const TbRect sized = entry();
      EXPECT_EQ(sized.right - sized.left, first.right - first.left + c.wider) << c.what;
      EXPECT_EQ(sized.bottom - sized.top, first.bottom - first.top + c.taller) << c.what;
      TbFlushEvents(kTbEveryEvent, 0);
    }
    ClosePseudoResFile(structure, false);
  });
}

// Forms as the form editor stores them, each entered in its window: the window measures what the
// form's width and height say (a new form 20 pixels around its objects, none with 0, a fixed size
// above 0) or the far edge of its size object with the margin.
TEST_F(RecordEntryWindow, TheWindowOpensAtTheSizeTheStoredFormGives) {
  struct Case { const char* what; int16_t width, height; const char* reference; int16_t w, h; };
  const Case kCases[] = {
      {"a new form", FormHeader{}.width, FormHeader{}.height, "", 220, 90},
      {"no margin", 0, 0, "", 200, 70},
      {"margins of 10 and 30", -10, -30, "", 210, 100},
      {"a fixed size", 320, 150, "", 320, 150},
      {"the cancel button's far edge", -30, -20, "Leave", 120, 90},
  };
  TempFolder folder;
  RunConnected([&] {
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "sizes.q9s").c_str(), &spec);
    const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(structure, 0);
    UsePseudoResFile(structure);
    int16_t formNumber = 40;
    for (const Case& c : kCases) {
      FormPages pages;
      pages.Resize(2);
      auto* field = new FieldObject;
      field->tableNumber = kTable;
      field->fieldNumber = 1;
      field->bounds = {10, 10, 30, 200};
      AppendToChain(pages[1].first, pages[1].last, field, nullptr);
      auto* cancel = new VarObject;
      cancel->name = "Leave";
      cancel->variableName = "bCancel";
      cancel->objectType = kActiveButton;
      cancel->optionValue = kActionCancel;
      cancel->bounds = {50, 10, 70, 90};
      AppendToChain(pages[1].first, pages[1].last, cancel, nullptr);
      FormHeader header;
      header.width = c.width;
      header.height = c.height;
      header.sizeReference = c.reference;
      std::vector<uint8_t> bytes;
      ASSERT_EQ(WriteStoredForm(&bytes, pages, header), 0) << c.what;
      std::unique_ptr<FormRecord> form;
      ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), kTable, &form), 0) << c.what;
      form->formNumber = ++formNumber;
      Type("\x1B");
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true)) << c.what;
      TbRect place{};
      ASSERT_TRUE(ReadEntryWindowPosition(formNumber, EntryPositionUser(), &place)) << c.what;
      EXPECT_EQ(place.right - place.left, c.w) << c.what;
      EXPECT_EQ(place.bottom - place.top, c.h) << c.what;
      TbFlushEvents(kTbEveryEvent, 0);
    }
    ClosePseudoResFile(structure, false);
  });
}

// A table whose form list holds "First" (no field), "Entry" and "Input" (the text field) and
// "Buttoned" (the text field and a cancel button): "Entry" runs as a dialog with OK and Cancel in its
// palette (1 when accepted, 0 when cancelled, -1 for a form that does not exist), "Buttoned" without
// a palette, cancelled by Escape; once the process chose "Input" as the input form, the enter
// command runs it with the input form's palette.
const unsigned char* P(const char* text) {
  static unsigned char buffer[256];
  buffer[0] = uint8_t(std::strlen(text));
  std::memcpy(buffer + 1, text, buffer[0]);
  return buffer;
}

TEST_F(RecordEntryWindow, AFormRunsAsADialogAndTheChosenInputFormIsEntered) {
  const RecordEntryServices entries = Installed<RecordEntryServices>();
  const FormWindowServices forms = Installed<FormWindowServices>();
  InstallDataEntryHooks();
  constexpr int16_t kList = 31, kFirst = 6, kEntry = 5, kButtoned = 7, kInput = 8;
  std::memcpy(*GetTableDescriptor(kTable) + kDescriptorFieldListNumber, &kList, 2);
  std::vector<uint8_t> list(kFormListHeadSize + 4 * kFormListEntrySize, 0);
  list[0] = 4;
  const std::pair<const char*, int16_t> kForms[] = {
      {"First", kFirst}, {"Entry", kEntry}, {"Buttoned", kButtoned}, {"Input", kInput}};
  for (size_t i = 0; i < 4; ++i) {
    uint8_t* entry = list.data() + kFormListHeadSize + i * kFormListEntrySize;
    entry[0] = uint8_t(std::strlen(kForms[i].first));
    std::memcpy(entry + 1, kForms[i].first, entry[0]);
    std::memcpy(entry + kFormEntryNumber, &kForms[i].second, 2);
  }
  Replace(kTableFormListType, kList, list);
  FormBytes first;
  first.Head(1).Shape(2, 10, 10, 40, 200, 1, 0).End();
  Replace(kFormResourceType, kFirst, first.bytes);
  FormBytes entry;
  entry.Head(1).Field(10, 10, 30, 200, 0, 1).End();
  Replace(kFormResourceType, kEntry, entry.bytes);
  Replace(kFormResourceType, kInput, entry.bytes);
  FormBytes buttoned;
  buttoned.Head(1).Field(10, 10, 30, 200, 0, 1).Active(2, 50, 10, 70, 90, "bCancel", "Cancel", 0, 0, 0x30, kActionCancel).End();
  Replace(kFormResourceType, kButtoned, buttoned.bytes);

  RunConnected([&] {
    // The dialog's palette: OK at (10, 10), Cancel 30 pixels below it. Each input is given once its
    // window is shown, as a user gives it.
    {
      InputOnceShown input([] { ClickPalette(10, 10); });
      EXPECT_EQ(Installed<FormWindowServices>().runFormDialog(kTable, P("Entry")), 1) << "OK in the palette";
    }
    {
      InputOnceShown input([] { ClickPalette(40, 10); });
      EXPECT_EQ(Installed<FormWindowServices>().runFormDialog(kTable, P("Entry")), 0) << "Cancel in the palette";
    }
    {
      InputOnceShown input([] { Type("\x1B"); });
      EXPECT_EQ(Installed<FormWindowServices>().runFormDialog(kTable, P("Buttoned")), 0) << "its own cancel button";
    }
    EXPECT_EQ(Installed<FormWindowServices>().runFormDialog(kTable, P("Missing")), -1);
    FormReference& chosen = CommandState().Table(kTable).inputForm;  // what the input-form command chose
    chosen.table = kTable;
    EXPECT_EQ(SetFormNumberAndName(&chosen, kInput, P("Input")), 1);
    EXPECT_EQ(FormIndexOf(chosen), 4);
    // A new record entered with the table's input form: what its text field was given.
    auto enterTyped = [](const char* typed) {
      InputOnceShown input([typed] {
        Type(typed);
        ClickPalette(kAcceptTop, kAcceptLeft);
      });
      EXPECT_EQ(Installed<RecordEntryServices>().enterRecord(kTable, kNewRecord, true), 1);
      const int32_t record = CurrentRecordOf(kTable);
      return record >= 0 ? StoredText(record) : std::string("<no record>");
    };
    EXPECT_EQ(enterTyped("Zed"), "Zed") << "the chosen input form, not the first of the list, was entered";
    // Renamed in the list after it was chosen, the form is still the one entered: it is held by its
    // number.
    uint8_t* renamed = list.data() + kFormListHeadSize + 3 * kFormListEntrySize;
    renamed[0] = 5;
    std::memcpy(renamed + 1, "Later", 5);
    Replace(kTableFormListType, kList, list);
    EXPECT_EQ(TableInputFormName(kTable), "Later");
    EXPECT_EQ(enterTyped("Amy"), "Amy") << "the renamed chosen form was entered";
  });
  InstallHook<RecordEntryServices>(entries);
  InstallHook<FormWindowServices>(forms);
}

// A form queried by form without buttons of its own gets the search palette: Search at (10, 10)
// takes what was typed, Cancel below it takes nothing.
TEST_F(RecordEntryWindow, AFormQueriedByFormHasTheSearchPalette) {
  RunConnected([&] {
    std::vector<FormSearchValue> values;
    Type(">=Mo");
    ClickPalette(10, 10);
    ASSERT_TRUE(EnterSearchValuesWithForm(EntryForm(false), kTable, &values)) << "Search accepts";
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].field, 1);
    EXPECT_EQ(values[0].text, ">=Mo");
    Type("Zed");
    ClickPalette(40, 10);
    EXPECT_FALSE(EnterSearchValuesWithForm(EntryForm(false), kTable, &values)) << "Cancel takes nothing";
  });
}

namespace {

// A method of an entry opening a form as a dialog: the dialog's window takes the front, and the
// entry's form method is told its window went behind while the method runs, and that it came back
// once the dialog closed and the method ended.
TEST_F(RecordEntryWindow, AFormAMethodOpensTakesTheFrontAndGivesItBack) {
  const RecordEntryServices entries = Installed<RecordEntryServices>();
  const FormWindowServices forms = Installed<FormWindowServices>();
  InstallDataEntryHooks();
  constexpr int16_t kList = 32, kInner = 9, kOpenMethod = 401, kFormMethod = 402;
  std::memcpy(*GetTableDescriptor(kTable) + kDescriptorFieldListNumber, &kList, 2);
  std::vector<uint8_t> list(kFormListHeadSize + kFormListEntrySize, 0);
  list[0] = 1;
  uint8_t* listed = list.data() + kFormListHeadSize;
  listed[0] = 5;
  std::memcpy(listed + 1, "Inner", 5);
  std::memcpy(listed + kFormEntryNumber, &kInner, 2);
  Replace(kTableFormListType, kList, list);
  FormBytes inner;
  inner.Head(1)
      .Field(10, 10, 30, 200, 0, 1)
      .Active(2, 50, 10, 70, 90, "bLeave", "Cancel", 0, 0, 0x30, kActionCancel)
      .End();
  Replace(kFormResourceType, kInner, inner.bytes);
  std::string log = "(not run)";
  RunConnected([&] {
    const std::vector<uint8_t> opening =
        AssembleMethod({"vLog:=vLog+\"open;\"", command_names::Commands("%SHOW FORM AS DIALOG%([1];\"Inner\")"),
                        "vLog:=vLog+\"back;\""});
    const std::vector<uint8_t> told = AssembleMethod(
        {command_names::Commands("If (%IS FORM EVENT 11%)"), "vLog:=vLog+\"11;\"", "End if",
         command_names::Commands("If (%IS FORM EVENT 12%)"), "vLog:=vLog+\"12;\"", "End if"});
    ASSERT_TRUE(WriteNewPseudoResource(opening.data(), int32_t(opening.size()), TbFourCC("CCQ9"), kOpenMethod, 0));
    ASSERT_TRUE(WriteNewPseudoResource(told.data(), int32_t(told.size()), TbFourCC("CCQ9"), kFormMethod, 0));
    LangValue empty{};
    empty.tag = kLangText;
    empty.text.length = 0;
    empty.text.handle = nullptr;
    unsigned char name[32] = "\x04vLog";
    ASSERT_TRUE(SetVariableValue(nullptr, kScopeProcess, name, empty));
    // The entry's form: its text field, Open (whose method opens the dialog) and Cancel.
    auto form = EntryForm();
    RuntimeObjectRecord& opener = *form->pages[1][1];
    opener.action = 0;
    opener.name = opener.variable = opener.format = "bOpen";
    opener.methodNumber = kOpenMethod;
    opener.eventWords[0] = 1u << kEventClicked;
    form->methodNumber = kFormMethod;
    form->events.Set(kEventActivate);
    form->events.Set(kEventDeactivate);
    // Open (in place of OK) pressed in the entry's window (its content at (60, 60)); Escape in the
    // dialog once it is in front, then in the entry once it is back.
    TbWindowPtr outerWindow = nullptr;
    bool dialogShown = false;
    InputOnceShown open([&] {
      outerWindow = TbFrontWindow();
      DisplayInjectMouseDown(DisplayPoint{.v = 60 + 60, .h = 60 + 50});
      DisplayInjectMouseUp(DisplayPoint{.v = 60 + 60, .h = 60 + 50});
    });
    InputOnceShown leaveDialog([&] { return outerWindow && TbFrontWindow() != outerWindow; },
                               [&] {
                                 dialogShown = true;
                                 Type("\x1B");
                               });
    InputOnceShown leaveEntry([&] { return dialogShown && TbFrontWindow() == outerWindow; }, [] { Type("\x1B"); });
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kTable, kNewRecord, true)) << "the entry was cancelled";
    LangValue value;
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (ReadVariable(nullptr, kScopeProcess, name, value) && LangValueText(value, &chars, &length))
      log.assign(reinterpret_cast<const char*>(chars), size_t(length));
  });
  InstallHook<RecordEntryServices>(entries);
  InstallHook<FormWindowServices>(forms);
  EXPECT_EQ(log, "11;open;12;back;11;");
}

}  // namespace

