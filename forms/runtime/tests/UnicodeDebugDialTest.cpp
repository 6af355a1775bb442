// The code-page diagnostics dialog run as a user runs it, with keys: Build makes every dialect's
// tables, Save writes the table files that the international managers then map, and the character
// page converts a code typed on one side to the others through the first built dialect, and the
// listing pages show its reverse tables and indexes, and the statistics page a manager's counters.
// What the dialog shows is read when it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbMemory.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VFormGridView.h"
#include "toolbox/system/DialectTable.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/VDropDown.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VTextDropDownList.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/UnicodeDebugDial.h"
#include "toolbox/dialogs/UnicodeDebugDialPluginArea.h"
#include "toolbox/system/IntlLocaleNames.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VProfilingCounter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/tests/IntlTestSupport.h"

namespace {

// The dialog, with the character test run on the form's variables when the user closes it (the code
// set in one field, then the field's change), and what each step showed kept.
class WatchedDebugDial : public UnicodeDebugDial {
 public:
  struct Step { const char* field; const char* typed; };
  bool CanCancel(const std::string&, int16_t page) override {
    dialects = GetArraySize("vpopdialect");
    SetVariableLong("vscriptpop", CodePagePosition(1252));
    for (const Step& step : steps) {
      SetVariableText(step.field, step.typed);
      ClickObject(step.field, page);
      std::map<std::string, std::string>& seen = shown.emplace_back();
      for (const char* name : {"udd_mac", "udd_win", "udd_uni", "udd_char", "udd_sys_uni", "udd_sys_mac"})
        seen[name] = GetVariableText(name);
      if (UnicodeDebugDialPluginArea* area = GetDisplayArea()) drawn.push_back(area->GetCharacter());
    }
    // The first face offered chosen, then one more character shown in it.
    fonts = GetArraySize("UniFontList");
    if (UnicodeDebugDialPluginArea* area = GetDisplayArea(); area && fonts > 0) {
      SetVariableLong("UniFontList", 1);
      ClickObject("UniFontList", page);
      offered = GetArrayElementText("UniFontList", 1);
      SetVariableText("udd_uni", "66");
      ClickObject("udd_uni", page);
      face = area->GetFontName();
      drawn.push_back(area->GetCharacter());
    }
    systemScript = GetVariableLong("vSysScript");
    areaOpen = GetDisplayArea() != nullptr;
    return true;
  }
  std::vector<Step> steps;
  std::vector<std::map<std::string, std::string>> shown;
  std::vector<char16_t> drawn;  // the display area's character after each step
  int32_t dialects = -1, fonts = -1, systemScript = -1;
  std::string offered, face;
  bool areaOpen = false;
};

// The folder dialog of Save answers the folder it was asked to start in (cancelled when none).
int32_t gFolderRequests = 0;
TbOSErr AnswerInitialFolder(const FileDialogRequest& request, FileDialogAnswer* answer) {
  ++gFolderRequests;
  answer->path = request.initialFolder;
  return request.initialFolder.empty() ? kFileDialogCancelled : 0;
}

class UnicodeDebugDialTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    fDialogs = Installed<FileDialogServices>();
    FileDialogServices answering = fDialogs;
    answering.runFolderDialog = AnswerInitialFolder;
    InstallHook<FileDialogServices>(answering);
    gFolderRequests = 0;
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(fDialogs);
    DialogProcessFixture::TearDown();
  }
  FileDialogServices fDialogs{};
  static void Type(const std::string& keys) {
    for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c));
  }
};

TEST_F(UnicodeDebugDialTest, FormatAndParseOfCodes) {
  struct Case { uint32_t value; const char* text; };
  const Case kFormats[] = {{0x41, "0x0041"}, {0x20AC, "0x20AC"}, {0, "0x0000"}, {0x10000, "0x00010000"}};
  for (const Case& c : kFormats) EXPECT_EQ(UnicodeDebugDial::FormatHex(c.value), c.text) << c.value;
  struct Parse { const char* text; int32_t value; };
  const Parse kParses[] = {{"65", 65}, {"0x20ac", 0x20AC}, {"0X41", 0x41}, {"-12", -12}, {"1-2-", 12},
                           {"0x", 0}, {"0", 0}, {"a1b2", 12}, {"0xg1", 1}};
  for (const Parse& c : kParses) EXPECT_EQ(UnicodeDebugDial::ParseNumber(c.text), c.value) << c.text;
  EXPECT_EQ(UnicodeDebugDial::CodePagePosition(37), 1);
  EXPECT_EQ(UnicodeDebugDial::CodePagePosition(65001), kCodePageCount);
  EXPECT_EQ(UnicodeDebugDial::CodePagePosition(1234), 0);
  EXPECT_STREQ(kCodePageTable[53].label, "10000 MAC - Roman");
}

TEST_F(UnicodeDebugDialTest, BuildSaveAndTheCharacterTestThroughTheFirstBuiltDialect) {
  FreshIntlManagers managers(0x0409);
  const std::filesystem::path folder = managers.LanguageSupport();
  WatchedDebugDial* seen = nullptr;
  VSystem system;
  system.EnumerateFonts();
  gVSystem = &system;
  RunWithEvents([&] {
    // Build (every dialect is checked), Save, then Escape.
    Type(" \t \x1B");
    auto dialog = std::make_unique<WatchedDebugDial>();
    seen = dialog.get();
    dialog->SetTableFolder(folder.string());
    dialog->steps = {{"udd_mac", "65"}, {"udd_uni", "0x20AC"}, {"udd_win", "0xE4"}, {"udd_char", "\x8A"},
                     {"udd_sys_uni", "0x00E9"}, {"udd_sys_mac", "255"}, {"udd_sys_mac", "254"}};
    ASSERT_FALSE(dialog->Open(0, 1));
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
    EXPECT_GT(dialog->dialects, 0) << "the built dialects are offered";
    EXPECT_NE(dialog->GetOutputText().find("MAC \r\n"), std::string::npos) << "the builder's report is shown";
    ASSERT_EQ(dialog->shown.size(), dialog->steps.size());
    struct Expected { const char* field; const char* value; };
    // The first built dialect is Western: Mac Roman and code page 1252, built without the euro
    // patch. The system fields convert by the code page chosen in "vscriptpop", 1252 here.
    const std::vector<std::vector<Expected>> kExpected = {
        {{"udd_uni", "0x0041"}, {"udd_win", "0x0041"}, {"udd_char", "A"}},
        {{"udd_mac", "0x00DB"}, {"udd_win", "0x0080"}},
        {{"udd_uni", "0x00E4"}, {"udd_mac", "0x008A"}, {"udd_char", "\x8A"}},
        {{"udd_uni", "0x00E4"}, {"udd_win", "0x00E4"}, {"udd_mac", "0x008A"}},
        {{"udd_sys_mac", "0x00E9"}},
        {{"udd_sys_uni", "0x0000"}},  // 255 is read as two bytes, 255 and 0: two characters
        {{"udd_sys_uni", "0x00FE"}},
    };
    for (size_t i = 0; i < kExpected.size(); ++i)
      for (const Expected& e : kExpected[i])
        EXPECT_EQ(dialog->shown[i][e.field], e.value) << "after " << dialog->steps[i].field << " = "
                                                      << dialog->steps[i].typed << ": " << e.field;
    // Every step draws the character it reached in the display area: the unit of the typed code,
    // the system fields' unit too.
    const std::vector<char16_t> kDrawn = {u'A', 0x20AC, 0xE4, 0xE4, 0xE9, 0, 0xFE};
    std::vector<char16_t> drawn(dialog->drawn.begin(), dialog->drawn.begin() + std::min(dialog->drawn.size(), kDrawn.size()));
    EXPECT_EQ(drawn, kDrawn) << "the area shows each character";
    EXPECT_TRUE(dialog->areaOpen) << "the form's area is open while the dialog is";
    EXPECT_GT(dialog->fonts, 0) << "the installed faces are offered";
    if (dialog->fonts > 0) {
      EXPECT_EQ(dialog->face, dialog->offered) << "the face chosen draws the characters after it";
      EXPECT_EQ(dialog->drawn.back(), u'B');
    }
    EXPECT_EQ(dialog->systemScript, GetSystemScript());
    EXPECT_EQ(gFolderRequests, 1) << "Save asked for the folder of the files";
    // The build made the Western dialect's compact tables too: Mac Roman in 44 runs of units,
    // code page 1252 in 22, each with its 256 units by byte.
    _DCMapEntry* westernEntry = dialog->GetEntry(0x0409);
    ASSERT_NE(westernEntry, nullptr);
    struct Compact { const std::vector<uint8_t>* ranges; const std::vector<uint8_t>* pairs; uint16_t runs; };
    for (const Compact& c : {Compact{&westernEntry->GetMacRanges(), &westernEntry->GetMacPairs(), 44},
                             Compact{&westernEntry->GetWindowsRanges(), &westernEntry->GetWindowsPairs(), 22}}) {
      ASSERT_GE(c.ranges->size(), 4u);
      uint16_t head[2];
      std::memcpy(head, c.ranges->data(), 4);
      EXPECT_EQ(head[0], 1);
      EXPECT_EQ(head[1], c.runs);
      EXPECT_EQ(c.pairs->size(), 2u + 256 * 2);
    }
    seen = nullptr;
  });
  EXPECT_EQ(seen, nullptr);
  gVSystem = nullptr;
  // One file per table set; the Western one is what the managers convert with.
  unsigned char name[256] = {};
  int32_t mac = 0, windows = 0;
  ASSERT_TRUE(GetTableSetInfo(0x0409, &mac, &windows, name));
  const std::string western(reinterpret_cast<const char*>(name + 1), name[0]);
  EXPECT_TRUE(std::filesystem::exists(folder / (western + ".uni")));
  managers.Start();
  ASSERT_TRUE(gCurrentIntlMgr->GetConverterData()->IsLoaded());
  EXPECT_EQ(gCurrentIntlMgr->MacCharToUni('A'), u'A');
  EXPECT_EQ(gCurrentIntlMgr->MacCharToUni(0x8A), u'\u00E4');
}

// The first page's grid of the dialects: a row per dialect, check boxes, and the code pages shown by
// their labels. The first row's Mac code-page cell is pressed on its arrow, the pop-up of the labels
// opens by the row's code page, and Return takes the first label it shows; the dialect then builds
// from that code page.
class GridWatch : public UnicodeDebugDial {
 public:
  static VFormGridView* FindGrid(VFrame* frame) {
    if (auto* grid = dynamic_cast<VFormGridView*>(frame)) return grid;
    auto* view = dynamic_cast<VView*>(frame);
    for (int32_t i = 1; view && i <= view->CountChildren(); ++i)
      if (VFormGridView* grid = FindGrid(view->GetChild(i))) return grid;
    return nullptr;
  }
  VFormGridView* Grid() const { return FindGrid(VWindow::FromMacWindow(GetNativeWindow())); }
  std::string Shown(const char* column, int32_t row) const {
    VFormGridView* grid = Grid();
    VStr<255> text;
    if (grid) grid->GetShownCellText(grid->FindColumnByName(Text(column)), row, text);
    char bytes[256] = {};
    text.ToCString(bytes, sizeof bytes, kCharSetMac);
    return bytes;
  }
  static VStr<63> Text(const char* s) {
    VStr<63> text;
    text.FromCString(s, kCharSetMac);
    return text;
  }
  // Once the window is drawn: the dark pixels of a cell of the first row, then Esc.
  void TimerFired(int16_t) override {
    StopTimer();
    if (VFormGridView* grid = Grid()) {
      int32_t x = 0, y = 0;
      grid->GetCellsPane()->GetScreenPosition(&x, &y);
      const int32_t top = grid->GetRowTop(1, true), bottom = top + grid->GetRowHeight(1, true);
      for (const char* column : {"check", "autocheck", "maccp"}) {
        const int32_t n = grid->FindColumnByName(Text(column));
        int32_t dark = 0;
        for (int32_t v = top + 2; v < bottom - 2; ++v)
          for (int32_t h = grid->GetColumnLeft(n, true) + 2; h < grid->GetColumnRight(n, true) - 2; ++h) {
            const uint32_t pixel = DisplayGetScreenPixel(x + h, y + v);
            if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x60) ++dark;
          }
        darkPixels[column] = dark;
      }
    }
    TbPostEvent(kTbKeyDown, 27);
  }
  bool AfterOpen() override {
    UnicodeDebugDial::AfterOpen();
    SetTimer(30, 0);
    opened = {Shown("maccp", 1), Shown("wincp", 1)};
    if (VFormGridView* grid = Grid()) {
      checkBoxes = grid->GetColumn(grid->FindColumnByName(Text("check")))->ShowsCheckBoxes();
      popUps = grid->GetColumn(grid->FindColumnByName(Text("maccp")))->ShowsDropDown() &&
               grid->GetColumn(grid->FindColumnByName(Text("wincp")))->ShowsDropDown();
    }
    return true;
  }
  // The press on the arrow of the first row's Mac code page, in screen coordinates.
  DisplayPoint Arrow() const {
    VFormGridView* grid = Grid();
    VRect arrow;
    const int32_t column = grid->FindColumnByName(Text("maccp"));
    grid->GetDropDownRect(column, 1, arrow);
    int32_t x = 0, y = 0;
    grid->GetCellsPane()->GetScreenPosition(&x, &y);
    return DisplayPoint{.v = int16_t(y + arrow.GetTop() + 3), .h = int16_t(x + arrow.GetLeft() + 3)};
  }
  bool CanCancel(const std::string&, int16_t page) override {
    if (VFormGridView* grid = Grid()) {
      rows = grid->GetRowCount();
      const int32_t column = grid->FindColumnByName(Text("maccp"));
      VRect arrow;
      grid->GetDropDownRect(column, 1, arrow);
      // The list's own keys while it is open: the first code page shown chosen, then Return.
      ScriptedInput input({[&] {
                             auto* open = dynamic_cast<VTextDropDown*>(VDropDown::GetOpenDropDown());
                             if (!open) return;
                             VScrolledView* list = open->GetListScroller()->GetScrolledView(false);
                             int32_t x = 0, y = 0;
                             list->GetScrollOrigin(&x, &y);
                             firstShown = y / open->GetItemHeight() + 1;
                             static_cast<VTextDropDownList*>(list)->SelectItem(firstShown);
                             TbEventRecord returnKey{};
                             returnKey.what = kTbKeyDown;
                             returnKey.message = 13 | (0x24 << 8);
                             VKeySwitch key(returnKey, 0);
                             open->HandleKey(key);
                           },
                           [] {}});
      VClic clic(arrow.GetLeft() + 3, arrow.GetTop() + 3, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
      grid->CellClicked(grid->GetCellsPane(), column, 1, clic);
      DisplayClearInput();
    }
    chosen = GetArrayElementNumber("udd_mac_cp", 1);
    after = Shown("maccp", 1);
    SetVariableLong("bSelectAll", 0);
    ClickObject("bSelectAll", page);
    SetArrayElementBoolean("udd_dca_check", 1, true);
    ClickObject("bBuild", page);
    if (const _DCMapEntry* entry = GetEntry(GetArrayElementNumber("udd_dca_code", 1))) built = entry->GetMacCodePage();
    return true;
  }
  std::vector<std::string> opened;
  int32_t rows = -1, chosen = -1, built = -1, firstShown = -1;
  bool checkBoxes = false, popUps = false;
  std::string after;
  std::map<std::string, int32_t> darkPixels;
};

TEST_F(UnicodeDebugDialTest, TheDialectsGridShowsAndTakesTheCodePagesByTheirLabels) {
  int32_t mac = 0, windows = 0;
  unsigned char name[256] = {};
  ASSERT_TRUE(GetTableSetInfo(kDialectTable[0].lcid, &mac, &windows, name));
  const int32_t macPosition = UnicodeDebugDial::CodePagePosition(mac);
  ASSERT_GT(macPosition, 0);
  ASSERT_LT(macPosition, kCodePageCount);
  RunWithEvents([&] {
    GridWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.Open(0, 1);
    DisplayClearInput();
    EXPECT_EQ(dialog.rows, kDialectCount) << "a row per dialect";
    EXPECT_TRUE(dialog.checkBoxes) << "the Build column ticks";
    EXPECT_TRUE(dialog.popUps) << "both code-page columns pop up";
    // The row is checked for the build and not for the automatic check: a tick and an empty box; the
    // code page's label is drawn as text.
    EXPECT_GT(dialog.darkPixels["check"], dialog.darkPixels["autocheck"] + 15) << "the tick";
    EXPECT_GT(dialog.darkPixels["maccp"], 40) << "the label";
    ASSERT_EQ(dialog.opened.size(), 2u);
    EXPECT_EQ(dialog.opened[0], kCodePageTable[macPosition - 1].label);
    EXPECT_EQ(dialog.opened[1], kCodePageTable[UnicodeDebugDial::CodePagePosition(windows) - 1].label);
    const int32_t taken = dialog.firstShown;
    ASSERT_GE(taken, 1);
    ASSERT_LT(taken, macPosition) << "another code page is taken";
    EXPECT_LT(macPosition - taken, 8) << "the list opens by the row's code page";
    EXPECT_EQ(dialog.chosen, taken) << "the label taken, by its position";
    EXPECT_EQ(dialog.after, kCodePageTable[taken - 1].label);
    EXPECT_EQ(dialog.built, kCodePageTable[taken - 1].number) << "built from the code page taken";
  });
}

// The built dialect's Mac code 0x80 given "A" as a second unit, then the dialect chosen on the page;
// null when no dialect was built.
class DuplicateMaker : public UnicodeDebugDial {
 protected:
  _DCMapEntry* MakeDuplicate(int16_t page) {
    _DCMapEntry* entry = GetCurrentEntry();
    if (!entry || !entry->GetMacIndex()) return nullptr;
    entry->GetMacIndex()->AppendToList(0x0041, 0x80);
    entry->GetMacIndex()->RebuildDuplicates();
    ClickObject("vpopdialect", page);
    return entry;
  }
};

// A second unit given to a Mac code makes it a duplicate: the page lists the code, its units, sets
// one aside and restores it, and the trash button is offered only while the code keeps two units.
class DuplicatesWatch : public DuplicateMaker {
 public:
  bool CanCancel(const std::string&, int16_t page) override {
    _DCMapEntry* entry = MakeDuplicate(page);
    if (!entry) return true;
    Keep("listed");
    SetVariableLong("tDupMac", 1);
    ClickObject("tDupMac", page);
    Keep("chosen");
    SetVariableLong("tDupUniMac", 2);
    ClickObject("bDelMac", page);
    Keep("trashed");
    duplicatesAfterTrash = (entry->GetMacIndex()->RebuildDuplicates(), entry->GetMacIndex()->CountDuplicates());
    SetVariableLong("tTrashMacChar", 1);
    ClickObject("bDelTrashMac", page);
    Keep("restored");
    return true;
  }
  void Keep(const char* step) {
    std::string& line = steps[step];
    for (const char* list : {"tDupMac", "tDupUniMac", "tTrashMacUni", "tTrashMacChar"}) {
      line += std::string(list) + ":";
      for (int16_t i = 1; i <= GetArraySize(list); ++i) line += " " + GetArrayElementText(list, i);
      line += "; ";
    }
    line += IsObjectEnabled("bDelMac") ? "trash on" : "trash off";
  }
  std::map<std::string, std::string> steps;
  int32_t duplicatesAfterTrash = -1;
};

TEST_F(UnicodeDebugDialTest, ADuplicatedCodeIsListedTrashedAndRestored) {
  RunWithEvents([&] {
    Type(" \x1B");  // Build, then Close
    DuplicatesWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.Open(0, 1);
    struct Case { const char* step; const char* shown; };
    const Case kCases[] = {
        {"listed", "tDupMac: 0x0080; tDupUniMac:; tTrashMacUni:; tTrashMacChar:; trash off"},
        {"chosen", "tDupMac: 0x0080; tDupUniMac: 0x00C4 0x0041; tTrashMacUni:; tTrashMacChar:; trash on"},
        {"trashed", "tDupMac: 0x0080; tDupUniMac: 0x00C4; tTrashMacUni: 0x0041; tTrashMacChar: 0x0080; trash off"},
        {"restored", "tDupMac: 0x0080; tDupUniMac: 0x00C4 0x0041; tTrashMacUni:; tTrashMacChar:; trash on"},
    };
    for (const Case& c : kCases) EXPECT_EQ(dialog.steps[c.step], c.shown) << c.step;
    EXPECT_EQ(dialog.duplicatesAfterTrash, 0) << "the code with one unit left is no duplicate";
  });
}

// The Mac side's update writes the chosen code's units back reversed and marks the side edited; Save
// then rewrites the edited side's reverse table, in which the code now becomes its other unit.
class UpdateWatch : public DuplicateMaker {
 public:
  bool CanCancel(const std::string&, int16_t page) override {
    _DCMapEntry* entry = MakeDuplicate(page);
    if (!entry) return true;
    SetVariableLong("tDupMac", 1);
    ClickObject("tDupMac", page);
    Keep("chosen");
    buttonShown = IsObjectEnabled("bUpdateMac");
    ClickObject("bUpdateMac", page);
    Keep("updated");
    editedAfterUpdate = entry->IsMacEdited();
    ClickObject("bSaveRessource", page);
    editedAfterSave = entry->IsMacEdited();
    if (const _UX* reverse = entry->GetMacReverse())
      for (const auto& [code, unit] : reverse->Pairs())
        if (code == 0x80) reverseUnit = unit;
    return true;
  }
  void Keep(const char* step) {
    for (int16_t i = 1; i <= GetArraySize("tDupUniMac"); ++i) steps[step] += " " + GetArrayElementText("tDupUniMac", i);
  }
  std::map<std::string, std::string> steps;
  bool buttonShown = false, editedAfterUpdate = false, editedAfterSave = true;
  int32_t reverseUnit = -1;
};

TEST_F(UnicodeDebugDialTest, UpdatingADuplicatedCodeReversesItsUnitsAndSaveRebuildsTheReverseTable) {
  FreshIntlManagers managers(0x0409);
  RunWithEvents([&] {
    Type(" \x1B");  // Build, then Close
    UpdateWatch dialog;
    dialog.SetTableFolder(managers.LanguageSupport().string());
    dialog.Open(0, 1);
    EXPECT_EQ(dialog.steps["chosen"], " 0x00C4 0x0041");
    EXPECT_EQ(dialog.steps["updated"], " 0x0041 0x00C4");
    EXPECT_TRUE(dialog.buttonShown) << "the form has the button";
    EXPECT_TRUE(dialog.editedAfterUpdate);
    EXPECT_FALSE(dialog.editedAfterSave) << "Save rewrote the edited side";
    EXPECT_EQ(dialog.reverseUnit, 0x0041);
  });
}

// Saving into a folder that cannot take the files says so for each set, and leaves nothing there.
TEST_F(UnicodeDebugDialTest, TablesThatCannotBeSavedAreNamedInTheOutput) {
  FreshIntlManagers managers(0x0409);
  const std::filesystem::path missing = managers.LanguageSupport() / "missing" / "folder";
  std::string output;
  RunWithEvents([&] {
    Type(" \t \x1B");  // Build, Save, then Close
    UnicodeDebugDial dialog;
    dialog.SetTableFolder(missing.string());
    dialog.Open(0, 1);
    output = dialog.GetOutputText();
  });
  unsigned char name[256] = {};
  int32_t mac = 0, windows = 0;
  ASSERT_TRUE(GetTableSetInfo(0x0409, &mac, &windows, name));
  const std::string western(reinterpret_cast<const char*>(name + 1), name[0]);
  EXPECT_EQ(gFolderRequests, 1);
  EXPECT_NE(output.find(western + ".uni could not be written in \"" + missing.string() + "\"."), std::string::npos)
      << output.substr(output.size() > 400 ? output.size() - 400 : 0);
  EXPECT_EQ(output.find(western + ".uni\r"), std::string::npos) << "not reported as saved";
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(UnicodeDebugDialTest, OpeningWhileOneIsOpenAnswersThatOneAndOpensNoOther) {
  RunWithEvents([&] {
    UnicodeDebugDial first;
    EXPECT_EQ(OpenUnicodeDebugDial(), &first);
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
  EXPECT_EQ(CurrentDialogsState().unicodeDebugDial, nullptr) << "the dialog's end clears it";
  RunWithEvents([&] {
    // Shift held: the dialog runs to its end.
    DisplaySetModifiers(kDisplayShiftKey);
    Type("\x1B");
    EXPECT_EQ(OpenUnicodeDebugDial(), nullptr) << "the dialog ran and closed";
    DisplaySetModifiers(0);
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

TEST_F(UnicodeDebugDialTest, WithoutShiftTheDialogStaysOpenAsAWindowUntilItIsClosed) {
  RunWithEvents([&] {
    UnicodeDebugDial* open = OpenUnicodeDebugDial();
    ASSERT_NE(open, nullptr) << "answered open";
    EXPECT_TRUE(open->IsWindowOpen());
    EXPECT_NE(TbGetWindowList(), nullptr) << "its window is on the screen";
    EXPECT_EQ(OpenUnicodeDebugDial(), open) << "no second dialog";
    EXPECT_GT(open->GetArraySize("udd_dca_code"), 0) << "its dialect rows are filled";
    open->Cancel();
    EXPECT_EQ(CurrentDialogsState().unicodeDebugDial, nullptr) << "closing its window deleted it";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

// The two listing pages of a built dialect: the reverse tables (each unit with its code) and the
// indexes (each code with its first unit), per side, reached by their buttons and left by Back.
class DumpsWatch : public UnicodeDebugDial {
 public:
  bool CanCancel(const std::string&, int16_t page) override {
    SetVariableLong("vpopdialect", 1);
    ClickObject("bPageReverse", page);
    pages.push_back(GetCurrentPage());
    Keep("t_dump_umac", "t_dump_umac_char_code", "nbentry_mac", reverseMac);
    Keep("t_dump_uwin", "t_dump_uwin_char_code", "nbentry_win", reverseWin);
    ClickObject("bPageIndex", GetCurrentPage());
    pages.push_back(GetCurrentPage());
    Keep("t_dump_macu", "t_dump_macu_char_code", "nbentry_macu", indexMac);
    Keep("t_dump_winu", "t_dump_winu_char_code", "nbentry_winu", indexWin);
    character = GetArrayElementText("t_dump_macu_char", int16_t(FindText("t_dump_macu_char_code", "0x008A", 1)));
    ClickObject("bPageMain", GetCurrentPage());
    pages.push_back(GetCurrentPage());
    return true;
  }
  struct Listed {
    std::map<std::string, std::string> rows;  // first column -> second column
    int32_t count = -1;
  };
  void Keep(const char* first, const char* second, const char* count, Listed& into) {
    for (int16_t i = 1; i <= GetArraySize(first); ++i) into.rows[GetArrayElementText(first, i)] = GetArrayElementText(second, i);
    into.count = GetVariableLong(count);
  }
  std::vector<int16_t> pages;
  Listed reverseMac, reverseWin, indexMac, indexWin;
  std::string character;
};

TEST_F(UnicodeDebugDialTest, TheReverseTablesAndIndexesOfABuiltDialectAreListedOnTheirPages) {
  RunWithEvents([&] {
    Type(" \x1B");  // Build, then Close
    DumpsWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.Open(0, 1);
    EXPECT_EQ(dialog.pages, (std::vector<int16_t>{UnicodeDebugDial::kReversePage, UnicodeDebugDial::kIndexPage, 1}));
    // The first built dialect is Western: Mac Roman and code page 1252.
    struct Case { const char* what; const DumpsWatch::Listed* listed; const char* first; const char* second; };
    const Case kCases[] = {
        {"Mac reverse", &dialog.reverseMac, "0x00E4", "0x008A"},
        {"Windows reverse", &dialog.reverseWin, "0x20AC", "0x0080"},
        {"Mac index", &dialog.indexMac, "0x00E4", "0x008A"},
        {"Windows index", &dialog.indexWin, "0x0041", "0x0041"},
    };
    for (const Case& c : kCases) {
      EXPECT_EQ(int32_t(c.listed->rows.size()), c.listed->count) << c.what;
      ASSERT_TRUE(c.listed->rows.count(c.first)) << c.what;
      EXPECT_EQ(c.listed->rows.at(c.first), c.second) << c.what;
    }
    EXPECT_FALSE(dialog.reverseMac.rows.count("0x4E00")) << "a unit without a code is left out";
    EXPECT_GT(dialog.reverseMac.count, 200);
    EXPECT_LT(dialog.reverseMac.count, 300);
    EXPECT_EQ(dialog.character, "\x8A") << "the unit's character, in the dialog's characters";
  });
}

// The statistics page: the default manager listed first, its counters' figures shown, and Reset
// clearing the measures but keeping the characters count.
class StatisticsWatch : public UnicodeDebugDial {
 public:
  bool CanCancel(const std::string&, int16_t page) override {
    ClickObject("bPageStats", page);
    page = GetCurrentPage();
    listed = GetArraySize("statdialectlist");
    firstCode = GetArrayElementNumber("statdialectlist_code", 1);
    chosen = GetVariableLong("statdialectlist");
    if (watched != 0) {
      SetVariableLong("statdialectlist", FindLong("statdialectlist_code", watched, 1));
      ClickObject("statdialectlist", page);
    }
    if (converse) converse();
    ClickObject("bRefresh", page);
    Keep(before);
    ClickObject("bReset", page);
    Keep(after);
    ClickObject("bPageMain", page);
    return true;
  }
  void Keep(std::map<std::string, std::string>& into) {
    for (const char* suffix : {"m2u", "u2m", "a2u", "u2a"}) {
      const std::string s = suffix;
      into["nbVal_" + s] = std::to_string(GetVariableLong(("nbVal_" + s).c_str()));
      for (const char* figure : {"duration_", "average_", "charsec_"}) into[figure + s] = GetVariableText((figure + s).c_str());
    }
  }
  int32_t watched = 0;  // the dialect whose manager is chosen on the page; 0 for the default one
  std::function<void()> converse;  // run once the page shows
  int32_t listed = 0, firstCode = -1, chosen = 0;
  std::map<std::string, std::string> before, after;
};

// A counter given to a manager before the dialog opens is shown and reset; the directions without
// one get the tool's own counters, which the tool takes back when it closes.
TEST_F(UnicodeDebugDialTest, TheStatisticsPageShowsAManagersCountersAndResetsThem) {
  FreshIntlManagers managers(0x0409);
  managers.Start();
  constexpr int32_t kRussian = 0x0419;
  VIntlMgr* russian = gIntlManagerRoot->GetManager(kRussian);
  ASSERT_NE(russian, nullptr);
  auto* counter = new VProfilingCounter("Mac to Unicode", false, false, false);
  for (int i = 0; i < 3; ++i) {
    counter->Start();
    counter->Stop(false);
  }
  counter->Characters() = 300;
  russian->SetCounter(VIntlMgr::kCounterMacToUni, counter);
  const double total = counter->GetTotal();
  RunWithEvents([&] {
    Type("\x1B");
    StatisticsWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.watched = kRussian;
    dialog.Open(0, 1);
    EXPECT_GE(dialog.listed, 2);
    EXPECT_EQ(dialog.firstCode, 0) << "the default manager first";
    EXPECT_EQ(dialog.chosen, 1);
    char text[64];
    std::snprintf(text, sizeof text, "%g", total);
    EXPECT_EQ(dialog.before["nbVal_m2u"], "3");
    EXPECT_EQ(dialog.before["duration_m2u"], text);
    EXPECT_EQ(dialog.before["nbVal_u2m"], "0") << "the tool's own counter, nothing measured";
    EXPECT_EQ(dialog.before["duration_u2m"], "0");
    EXPECT_EQ(dialog.after["nbVal_m2u"], "0");
    EXPECT_EQ(dialog.after["duration_m2u"], "0");
    EXPECT_EQ(dialog.after["charsec_m2u"], "0") << "no time measured, whatever the characters";
  });
  EXPECT_EQ(russian->GetCounter(VIntlMgr::kCounterMacToUni), counter) << "a counter given before stays";
  EXPECT_EQ(counter->Characters(), 300) << "Reset keeps the characters";
  EXPECT_EQ(russian->GetCounter(VIntlMgr::kCounterUniToMac), nullptr) << "the tool's counter taken back";
  russian->Release();
}

// While the dialog is open, the default manager's conversions are timed: each text converted is one
// measure of its direction, with its characters; once the dialog is closed nothing is timed.
TEST_F(UnicodeDebugDialTest, WhileTheDialogIsOpenEachConversionIsMeasuredInItsDirection) {
  FreshIntlManagers managers(0x0409);
  managers.Start();
  VIntlMgr* standard = gIntlManagerRoot->FindManager(0);
  ASSERT_NE(standard, nullptr);
  int32_t charactersSeen = -1;
  RunWithEvents([&] {
    Type("\x1B");
    StatisticsWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.converse = [&] {
      VProfilingCounter* m2u = standard->GetCounter(VIntlMgr::kCounterMacToUni);
      ASSERT_NE(m2u, nullptr) << "the tool gave the default manager its counters";
      m2u->Reset();
      const int32_t characters = m2u->Characters();
      const uint8_t text[] = "hello";
      char16_t units[8];
      const uint8_t* source = text;
      char16_t* destination = units;
      ASSERT_TRUE(standard->MacToUni(&source, &destination, units + 8, 5));
      const char16_t wide[] = u"caf\u00E9";
      const char16_t* from = wide;
      uint8_t bytes[8];
      uint8_t* to = bytes;
      ASSERT_TRUE(standard->UniToAnsi(&from, &to, bytes + 8, 4));
      charactersSeen = m2u->Characters() - characters;
    };
    dialog.Open(0, 1);
    EXPECT_EQ(charactersSeen, 5) << "the five units made";
    EXPECT_GE(std::stoi(dialog.before["nbVal_m2u"]), 1);
    EXPECT_GE(std::stoi(dialog.before["nbVal_u2a"]), 1);
    EXPECT_NE(dialog.before["duration_m2u"], "0") << "the conversion took time";
    EXPECT_NE(dialog.before["charsec_m2u"], "0");
  });
  for (int slot = 0; slot < VIntlMgr::kCounterSlots; ++slot)
    EXPECT_EQ(standard->GetCounter(slot), nullptr) << "slot " << slot << ": the tool's counters taken back";
  standard->Release();
}

// The character field takes the language of the dialect chosen: with a Cyrillic dialect its text is
// kept in Mac Cyrillic, drawn as that set's character, and given to its editor as that character; the
// reverse table's character column keeps that set too.
class LanguageWatch : public UnicodeDebugDial {
 public:
  bool AfterOpen() override {
    UnicodeDebugDial::AfterOpen();
    SetTimer(20, 0);
    return true;
  }
  // The field's pixels, inside its frame.
  std::vector<uint32_t> FieldPixels() {
    std::vector<uint32_t> pixels;
    auto* window = VWindow::FromMacWindow(GetNativeWindow());
    if (!window) return pixels;
    int32_t x = 0, y = 0;
    window->GetScreenPosition(&x, &y);
    const TbRect r = GetObjectRect("udd_char");
    for (int32_t v = r.top + 2; v < r.bottom - 2; ++v)
      for (int32_t h = r.left + 2; h < r.right - 2; ++h) pixels.push_back(DisplayGetScreenPixel(x + h, y + v));
    return pixels;
  }
  void ChooseDialect(int32_t lcid, int16_t page) {
    for (int16_t i = 1; i <= GetArraySize("vpopdialect_code"); ++i)
      if (GetArrayElementNumber("vpopdialect_code", i) == lcid) SetVariableLong("vpopdialect", i);
    ClickObject("vpopdialect", page);
  }
  // Each step once the form has drawn what the one before changed.
  void TimerFired(int16_t page) override {
    switch (step++) {
      case 0:
        ClickObject("bBuild", page);
        ChooseDialect(0x0419, page);
        SetVariableText("udd_uni", "0x0416");
        ClickObject("udd_uni", page);
        shownForUnit = GetVariableText("udd_char");
        SetVariableText("udd_char", "\x99");
        ClickObject("udd_char", page);
        unitOfTyped = GetVariableText("udd_uni");
        macOfTyped = GetVariableText("udd_mac");
        SetVariableText("udd_char", "\x86");
        break;
      case 1:
        cyrillic = FieldPixels();
        ChooseDialect(0x0409, page);
        break;
      case 2:
        roman = FieldPixels();
        SetVariableText("udd_char", "A");
        break;
      case 3:
        letterRoman = FieldPixels();
        ChooseDialect(0x0419, page);
        break;
      case 4: {
        letterCyrillic = FieldPixels();
        SetVariableText("udd_char", "\x86");
        FocusObject("udd_char");
        auto* control = dynamic_cast<VFormObject_Control*>(GetContext()->form->GetFocusObject());
        if (control && control->GetTextEditor()) {
          VText text;
          control->GetTextEditor()->GetText(text, 0, -1);
          for (int32_t i = 1; i <= text.GetLength(); ++i) edited.push_back(text.GetUniChar(i));
        }
        if (TbHandle current = GetDialogCurrentText(GetContext())) {
          currentText.assign(*current, size_t(TbGetHandleSize(current)));
          TbDisposeHandle(current);
        }
        // A character the set lacks between two it has.
        if (control && control->GetTextEditor()) {
          VText mixed;
          mixed.FromUniCString(u"\u0416\u4E00\u0429");
          control->GetTextEditor()->SetText(mixed, kTextReplaceAll);
          if (TbHandle current = GetDialogCurrentText(GetContext())) {
            mixedText.assign(*current, size_t(TbGetHandleSize(current)));
            TbDisposeHandle(current);
          }
        }
        // The reverse table's listing keeps its characters in the dialect's set too.
        ClickObject("bPageReverse", page);
        for (int16_t row = 1; row <= GetArraySize("t_dump_umac"); ++row)
          if (GetArrayElementText("t_dump_umac", row) == "0x0416") listed = GetArrayElementText("t_dump_umac_char", row);
        ClickObject("bPageMain", GetCurrentPage());
        StopTimer();
        TbPostEvent(kTbKeyDown, 27);
        break;
      }
      default: break;
    }
  }
  int32_t step = 0;
  std::string shownForUnit, unitOfTyped, macOfTyped, currentText, listed, mixedText;
  std::u16string edited;
  std::vector<uint32_t> cyrillic, roman, letterRoman, letterCyrillic;
};

TEST_F(UnicodeDebugDialTest, TheCharacterFieldShowsAndEditsItsTextInTheChosenDialectsSet) {
  FreshIntlManagers managers(0x0409);
  const std::filesystem::path folder = managers.LanguageSupport();
  VSystem system;
  gVSystem = &system;
  RunWithEvents([&] {
    // The tables built and saved, so that the Cyrillic manager maps them.
    Type(" \t \x1B");
    UnicodeDebugDial dialog;
    dialog.SetTableFolder(folder.string());
    dialog.Open(0, 1);
  });
  managers.Start();
  VIntlMgr* russian = GetIntlManager(0x0419);
  ASSERT_NE(russian, nullptr);
  EXPECT_EQ(russian->MacCharToUni(0x86), u'\u0416') << "Mac Cyrillic maps from the saved file";
  russian->Release();
  RunWithEvents([&] {
    LanguageWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.Open(0, 1);
    EXPECT_EQ(dialog.step, 5) << "every step ran";
    EXPECT_EQ(dialog.shownForUnit, "\x86") << "U+0416 is kept as its Mac Cyrillic byte";
    EXPECT_EQ(dialog.unitOfTyped, "0x0429") << "the typed byte is read as a Cyrillic character";
    EXPECT_EQ(dialog.macOfTyped, "0x0099");
    ASSERT_FALSE(dialog.cyrillic.empty());
    ASSERT_EQ(dialog.cyrillic.size(), dialog.roman.size());
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
      size_t n = 0;
      for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
      return n;
    };
    EXPECT_GT(differing(dialog.cyrillic, dialog.roman), 0u) << "the same byte draws another character in the Western set";
    EXPECT_EQ(differing(dialog.letterCyrillic, dialog.letterRoman), 0u) << "a letter both sets share draws the same";
    EXPECT_EQ(dialog.edited, u"\u0416") << "the editor is given the Cyrillic character";
    EXPECT_EQ(dialog.currentText, "\x86") << "and its text is read back in the field's set";
    EXPECT_EQ(dialog.mixedText, "\x86?\x99") << "a character the set lacks keeps the text after it";
    EXPECT_EQ(dialog.listed, "\x86") << "the reverse table lists U+0416 as its Mac Cyrillic byte";
  });
  gVSystem = nullptr;
}

}  // namespace
