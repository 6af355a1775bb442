// File > Import and File > Export on the headless screen, driven by injected clicks and keys: a CSV
// typed into the import dialog is imported into the people's table by the mapping the dialog
// proposes, or with a column mapped again by a double-click or by a drag of a field onto it, and the
// records are read back; the export dialog writes the fields double-clicked into a file read back;
// the settings of both are saved in a settings file and loaded by the next run; in form mode a
// form's objects give the columns their fields;
// the data-source dialogs import a table of the SQLite driver's data source and export into one;
// form mode draws the chosen form small, the pane scrolls to its current column, the current
// column's format is chosen under the pane, and OK takes what is still being typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/connection/RecordFormCodec.h"
#include "app/shell/AppShellState.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "language/commands/DisplayLists.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/porting/TbWindows.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_ItemView.h"
#include "services/importexport/IE_PaneWidths.h"
#include "services/importexport/IE_PaneViews.h"
#include "services/importexport/IE_PlugIn.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportCommands.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ODBCImportExportCommands.h"
#include "toolbox/system/ProgramKind.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VFileDialogFilter.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VCursor.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include <cstring>

namespace {

namespace fs = std::filesystem;

class ImportExportDialogTest : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    CurrentAppShellState().inputForm.table = kPeople;
  }
  void TearDown() override {
    fScript.reset();
    CurrentAppShellState().inputForm.table = 0;
    ShellCommandFixture::TearDown();
  }

  using Step = std::function<bool()>;

  static IE_Dialog* Dialog() { return OpenImportExportDialog(); }
  static VFormObject* Object(const char* variable) {
    return static_cast<VFormContext*>(Dialog()->GetContext()->form)->FindFormObjectByVariable(variable);
  }
  static DisplayPoint Global(int16_t v, int16_t h) {
    TbRect content{};
    TbGetWindowContentRect(TbGetWindowList(), &content);
    return DisplayPoint{.v = int16_t(content.top + v), .h = int16_t(content.left + h)};
  }
  static Step Click(const char* variable) {
    return [variable] {
      VFormObject* object = Object(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // The entry that has the focus emptied (forward, then back over it), the text typed and Tab to leave.
  static Step Type(const std::string& text) {
    return [text] {
      for (int n = 0; n < 80; ++n) DisplayInjectKeyDown(0x7F, 0x75);
      for (int n = 0; n < 80; ++n) DisplayInjectKeyDown(8, 0x33);
      for (char c : text) {
        DisplayInjectKeyDown(uint8_t(c), 0);
      }
      DisplayInjectKeyDown('\t', 0x30);
      return true;
    };
  }
  static HierList* FieldsList() {
    return HierListFromReference(uint32_t(GetDialogVariableLong(Dialog()->GetContext(), "l_Fields")));
  }
  // The line of "l_Fields" that shows the name.
  static TbRect FieldLine(const std::string& name) {
    HierList* list = FieldsList();
    TbRect row{};
    if (!list) return row;
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      unsigned char text[256] = {0};
      if (HierItem item = GetHierListLineItem(list, line)) GetHierListItemText(item, text);
      if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == name &&
          GetHierListLineGeometry(list, line, &row, nullptr))
        return row;
    }
    return TbRect{};
  }
  static Step DoubleClickField(const std::string& name) {
    return [name] {
      const TbRect row = FieldLine(name);
      if (row.bottom <= row.top) return false;
      InjectClickInFrontWindow(row);
      InjectClickInFrontWindow(row);
      return true;
    };
  }
  static TbRect PaneColumn(int32_t column) {
    const ObjectRect pane = Object(Dialog()->PaneName())->GetRecord()->rect;
    const int16_t left = int16_t(pane.left + column * kPaneColumnWidth);
    return TbRect{pane.top, left, int16_t(pane.top + kPaneHeaderHeight), int16_t(left + kPaneColumnWidth)};
  }
  // A click at a point of a column's header (its name at (55, 17), its menu button at (98, 10)), with
  // the keys held.
  static Step ClickColumnAt(int32_t column, int16_t x, int16_t y, uint16_t modifiers = 0) {
    return [column, x, y, modifiers] {
      if (Dialog()->ColumnCount() <= column) return false;
      const TbRect r = PaneColumn(column);
      const DisplayPoint at = Global(int16_t(r.top + y), int16_t(r.left + x));
      DisplayInjectMouseDown(at, modifiers);
      DisplayInjectMouseUp(at, modifiers);
      return true;
    };
  }
  static Step ClickColumn(int32_t column) {
    return [column] {
      if (Dialog()->ColumnCount() <= column) return false;
      InjectClickInFrontWindow(PaneColumn(column));
      return true;
    };
  }
 public:
  // A press on the field's line, the mouse carried with the button down onto the column and released.
  Step DragFieldOntoColumn(const std::string& name, int32_t column) {
    return [this, name, column] {
      const TbRect row = FieldLine(name);
      if (row.bottom <= row.top || Dialog()->ColumnCount() <= column) return false;
      const TbRect to = PaneColumn(column);
      const DisplayPoint from = Global(int16_t((row.top + row.bottom) / 2), int16_t(row.left + 20));
      const DisplayPoint at = Global(int16_t((to.top + to.bottom) / 2), int16_t((to.left + to.right) / 2));
      std::deque<DisplayPoint> path;
      for (int i = 0; i < 4; ++i) path.push_back(from);
      for (int i = 1; i <= 8; ++i)
        path.push_back(DisplayPoint{.v = int16_t(from.v + (at.v - from.v) * i / 8), .h = int16_t(from.h + (at.h - from.h) * i / 8)});
      for (int i = 0; i < 6; ++i) path.push_back(at);
      DisplayMoveMouse(from);
      DisplayInjectMouseDown(from);
      fScript.emplace(std::move(path));
      return true;
    };
  }
  // The header of a column as the pane shows it now, in the form's coordinates.
  static TbRect ShownColumn(int32_t column) {
    const ObjectRect pane = Object(Dialog()->PaneName())->GetRecord()->rect;
    const int16_t left = int16_t(pane.left + Dialog()->ColumnLeft(column) - Dialog()->PaneScroll());
    return TbRect{pane.top, left, int16_t(pane.top + Dialog()->HeaderHeight()),
                  int16_t(left + Dialog()->ColumnWidth(column))};
  }
  // A press at (x, y) of a column's header (x from its left, or from its right when negative), the
  // mouse carried by dx with the button down in small steps, then released.
  Step DragInHeader(int32_t column, int16_t x, int16_t y, int16_t dx) {
    return [this, column, x, y, dx] {
      if (Dialog()->ColumnCount() <= column) return false;
      const TbRect r = ShownColumn(column);
      const DisplayPoint from = Global(int16_t(r.top + y), int16_t(x >= 0 ? r.left + x : r.right + x));
      std::deque<DisplayPoint> path;
      for (int i = 0; i < 3; ++i) path.push_back(from);
      for (int i = 1; i <= 6; ++i) path.push_back(DisplayPoint{.v = from.v, .h = int16_t(from.h + dx * i / 6)});
      for (int i = 0; i < 3; ++i) path.push_back(path.back());
      DisplayMoveMouse(from);
      DisplayInjectMouseDown(from);
      fScript.emplace(std::move(path));
      return true;
    };
  }
  // The width typed into a column's box, ended by Return.
  static Step TypeWidth(int32_t column, const std::string& digits) {
    return [column, digits] {
      if (Dialog()->ColumnCount() <= column || !Dialog()->FixedWidthMode()) return false;
      const TbRect r = ShownColumn(column), box = Dialog()->WidthBoxRect(column);
      const DisplayPoint at = Global(int16_t(r.top + (box.top + box.bottom) / 2), int16_t(r.left + (box.left + box.right) / 2));
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      for (int n = 0; n < 6; ++n) DisplayInjectKeyDown(8, 0x33);
      for (char c : digits) DisplayInjectKeyDown(uint8_t(c), 0);
      DisplayInjectKeyDown('\r', 0x24);
      return true;
    };
  }
  static std::vector<int16_t> ColumnChars() {
    std::vector<int16_t> chars;
    for (int32_t c = 0; c < Dialog()->ColumnCount(); ++c) chars.push_back(Dialog()->Columns()[size_t(c)]->width);
    return chars;
  }
  static Step Expect(std::function<bool()> condition) { return condition; }
  // Answers the file dialog that opens next with the path, typed over what it offers.
  static Step AnswerPath(const std::string& path) {
    return [path] {
      if (TbGetWindowList() == Dialog()->GetNativeWindow()) return false;
      for (int n = 0; n < 300; ++n) DisplayInjectKeyDown(8, 0x33);
      for (char k : path) DisplayInjectKeyDown(uint8_t(k), 0);
      DisplayInjectKeyDown('\r', 0x24);
      return true;
    };
  }

 protected:

  // The dialog an entry opens in a process of its own, after the method of those lines ran there.
  void RunEntry(const std::vector<std::string>& before, std::function<void()> entry, std::vector<Step> steps) {
    Method("before", before, 2);
    RunProcess([entry] {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "before"), &started);
      entry();
    }, std::move(steps));
  }
  void RunMenu(int16_t item, std::vector<Step> steps) {
    RunProcess([item] { DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | item); }, std::move(steps));
  }
  // The menu's item chosen in a process of its own; the steps run in turn once the dialog is open
  // (the import or export dialog, or the one `open` tells) and the screen has no input left, each
  // again until it answers true.
  void RunProcess(std::function<void()> body, std::vector<Step> steps, std::function<bool()> open = {}) {
    const int16_t n = Spawn([body](LanguageTask*) { body(); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (fScript && !DisplayIsButtonDown() && DisplayPendingInputCount() == 0) fScript.reset();
      const bool shown = open ? open() : Dialog() && Dialog()->IsOpen();
      if (next < steps.size() && !fScript && shown && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the dialog did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(Dialog(), nullptr);
  }

  // The people's names, ages, cities and notes, ordered by name, one line each.
  std::string People() {
    Outcome o = RunLines({"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:1];>)", "%SELECTION TO FIRST%([1])",
                          "t:=\"\"", "For($i;1;%SELECTION SIZE%([1]))",
                          "t:=t+[1:1]+\"|\"+%TO TEXT%([1:2])+\"|\"+[1:5]+\"|\"+[1:7]+\";\"",
                          "%SELECTION STEP FORWARD%([1])", "End for"},
                         {"t"});
    EXPECT_EQ(o.error, 0);
    return o.values["t"];
  }

  std::string Csv(const std::string& contents) {
    const fs::path file = fFolder / "people.csv";
    std::ofstream(file, std::ios::binary) << contents;
    return file.string();
  }

  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  std::optional<InputScript> fScript;
};

// The columns as the dialog proposes them, then each way of mapping one again.
TEST_F(ImportExportDialogTest, ImportTakesTheFileByTheColumnsMapping) {
  struct Case {
    const char* what;
    std::function<std::vector<Step>(ImportExportDialogTest*)> remap;
    const char* people;
  };
  const Case cases[] = {
      {"first fit: the text column takes Name, the number Age", [](ImportExportDialogTest*) { return std::vector<Step>{}; },
       "Ann|31|Oslo|;Bob|7|Rome|;"},
      {"a double-click puts Notes in the current column",
       [](ImportExportDialogTest*) { return std::vector<Step>{ClickColumn(2), DoubleClickField("Notes")}; },
       "Ann|31||Oslo;Bob|7||Rome;"},
      {"a field dropped on a column leaves the column that held it",
       [](ImportExportDialogTest* t) { return std::vector<Step>{t->DragFieldOntoColumn("Name", 2)}; },
       "Oslo|31||;Rome|7||;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
    const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
    std::vector<Step> steps{Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                            Expect([] { return Dialog()->ColumnCount() == 3 && Dialog()->Preview().size() == 2; })};
    for (Step& s : c.remap(this)) steps.push_back(std::move(s));
    steps.push_back(Click("b_OK"));
    RunMenu(kApplicationImportItem, std::move(steps));
    EXPECT_EQ(People(), c.people);
  }
}

// The settings saved with a column mapped again are loaded by the next import, which maps it so.
TEST_F(ImportExportDialogTest, SettingsSavedInAFileAreLoadedByTheNextImport) {
  const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
  const std::string settings = fFolder / "mapping.q9si";
  SetAlertsAllowed(true);  // the file dialogs show on the screen
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                                   Expect([] { return Dialog()->ColumnCount() == 3; }), ClickColumn(2),
                                   DoubleClickField("Notes"), Click("b_Save"), AnswerPath(settings),
                                   Expect([settings] { return fs::exists(settings); }), Click("b_Cancel")});
  EXPECT_EQ(People(), "") << "a cancelled dialog imports nothing";
  EXPECT_FALSE(fs::exists(settings + ".saving")) << "the file is written under a passing name, then renamed";
  std::string loadedTitle;
  RunMenu(kApplicationImportItem, {Click("b_Load"), AnswerPath(settings), Expect([&loadedTitle] {
                                     if (Dialog()->ColumnCount() != 3 || Dialog()->Preview().size() != 2) return false;
                                     loadedTitle = Dialog()->ColumnTitle(2);
                                     return true;
                                   }),
                                   Click("b_OK")});
  SetAlertsAllowed(false);
  EXPECT_EQ(loadedTitle, "Notes");
  EXPECT_EQ(People(), "Ann|31||Oslo;Bob|7||Rome;");
  // Each of the two dialogs remembers the folder it chose, under its own key.
  const auto& folders = CurrentImportExportState().rememberedFolders;
  EXPECT_EQ(folders.count(TbFourCC("SSei")) ? folders.at(TbFourCC("SSei")) : "", fFolder.Path());
  EXPECT_EQ(folders.count(TbFourCC("LIei")) ? folders.at(TbFourCC("LIei")) : "", fFolder.Path());
}

// People's form "Entry": City above Name, then the variable vNote and a button, which holds no value.
class FormModeDialogTest : public ImportExportDialogTest {
 protected:
  static constexpr int16_t kFormList = 7, kEntryForm = 50;
  void SetUp() override {
    ImportExportDialogTest::SetUp();
    std::memcpy(*fDescriptors[0] + kDescriptorFieldListNumber, &kFormList, 2);
    TableFormEntry e;
    e.name = "Entry";
    e.formNumber = kEntryForm;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    std::vector<uint8_t> list{1, 0, 1, 0, 1, 0};  // one form, the input and the output form
    list.insert(list.end(), bytes, bytes + kFormListEntrySize);
    Replace(kTableFormListType, kFormList, list);
    FormBytes f;
    f.Head(1);
    f.Field(10, 10, 30, 200, 0, kCity);
    f.Field(40, 10, 60, 200, 0, kName);
    f.Active(kActiveEnterable, 70, 10, 90, 200, "vNote", "");
    f.Active(kActiveButton, 100, 10, 120, 100, "bGo", "Go");
    f.End();
    Replace(kFormResourceType, kEntryForm, f.bytes);
  }
  // The form's method: those lines, run for the form's events.
  void GiveFormMethod(const std::vector<std::string>& lines) {
    static constexpr int16_t kFormMethod = 60;
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(Commands(l));
    AddCode(kFormMethod, AssembleMethod(assembled));
    TableFormEntry e;
    e.name = "Entry";
    e.formNumber = kEntryForm;
    e.methodNumber = kFormMethod;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    std::vector<uint8_t> list{1, 0, 1, 0, 1, 0};
    list.insert(list.end(), bytes, bytes + kFormListEntrySize);
    Replace(kTableFormListType, kFormList, list);
  }
  // A click on the second tab of "t_Mode", right of the first.
  static Step ClickFormTab() {
    return [] {
      VFormObject* tabs = Object("t_Mode");
      if (!tabs) return false;
      const ObjectRect r = tabs->GetRecord()->rect;
      InjectClickInFrontWindow(ObjectRect{r.top, int16_t(r.left + 80), r.bottom, int16_t(r.left + 110)});
      return true;
    };
  }
  static Step ClickFormLine(int32_t line) {
    return [line] {
      HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(Dialog()->GetContext(), "l_Form")));
      TbRect row{};
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      return true;
    };
  }
};

// In form mode the columns take the form's values in order: City, Name, the variable.
TEST_F(FormModeDialogTest, TheFormsObjectsGiveTheColumnsTheirFields) {
  const std::string path = Csv("Ann,Oslo,x\r\nBob,Rome,y\r\n");
  std::vector<std::string> titles;
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                                   Expect([] { return Dialog()->ColumnCount() == 3; }), ClickFormTab(),
                                   ClickFormLine(1), Expect([&titles] {
                                     if (Dialog()->ColumnTitle(0) != "City") return false;
                                     for (int32_t c = 0; c < 3; ++c) titles.push_back(Dialog()->ColumnTitle(c));
                                     return true;
                                   }),
                                   Click("b_OK")});
  EXPECT_EQ(titles, (std::vector<std::string>{"City", "Name", "vNote"}));
  EXPECT_EQ(People(), "Oslo|0|Ann|;Rome|0|Bob|;");
}

// An export in form mode writes the form's fields and variables, in the form's order.
TEST_F(FormModeDialogTest, AnExportWritesTheFormsValues) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:5]:=\"Oslo\"", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "form.txt";
  RunMenu(kApplicationExportItem, {Click("r_All"), ClickFormTab(), ClickFormLine(1),
                                   Expect([] { return Dialog()->ColumnCount() == 3; }), Click("v_FileName"),
                                   Type(file.string()), Click("b_OK")});
  EXPECT_EQ(Contents(file), "Oslo\tAnn\t\r\n");
}

// Every record passes through the form: its method runs as an export loads each record, so that
// what it computes is written, and as an import saves each one, so that what it sets is kept.
TEST_F(FormModeDialogTest, RecordsPassThroughTheFormsMethod) {
  GiveFormMethod({"vNote:=[1:1]+\"!\""});
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:5]:=\"Oslo\"", "%STORE CURRENT RECORD%([1])",
            "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"", "[1:5]:=\"Rome\"", "%STORE CURRENT RECORD%([1])"},
           {});
  const fs::path file = fFolder / "form.txt";
  RunMenu(kApplicationExportItem, {Click("r_All"), ClickFormTab(), ClickFormLine(1),
                                   Expect([] { return Dialog()->ColumnCount() == 3; }), Click("v_FileName"),
                                   Type(file.string()), Click("b_OK")});
  const std::string written = Contents(file);
  EXPECT_NE(written.find("Oslo\tAnn\tAnn!\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Rome\tBob\tBob!\r\n"), std::string::npos) << written;

  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  GiveFormMethod({"[1:7]:=vNote+\" checked\""});
  const std::string path = Csv("Ann,Oslo,x\r\nBob,Rome,y\r\n");
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                                   Expect([] { return Dialog()->ColumnCount() == 3; }), ClickFormTab(),
                                   ClickFormLine(1), Expect([] { return Dialog()->ColumnTitle(0) == "City"; }),
                                   Click("b_OK")});
  EXPECT_EQ(People(), "Oslo|0|Ann|x checked;Rome|0|Bob|y checked;");
}

// A file that is no data leaves OK disabled and Cancel imports nothing.
TEST_F(ImportExportDialogTest, CancelImportsNothing) {
  const std::string path = Csv("Ann,31\r\n");
  bool okEnabled = true;
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path + ".missing"), Expect([&okEnabled] {
                                     okEnabled = Dialog()->IsObjectEnabled("b_OK");
                                     return true;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(People(), "");
}

// The mouse resting over a column's name shows the whole title of the column's field, its table with
// it; a click goes on reaching the dialog after the tip, and the tip goes with it.
TEST_F(ImportExportDialogTest, AColumnsTipIsItsFieldsWholeTitle) {
  const std::string path = Csv("Ann,31\r\n");
  std::string tip;
  bool titlesOn = false;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->ColumnTitle(0) == "Name"; }),
           [] {
             CurrentHelpTipState().delay = 0;
             const TbRect r = PaneColumn(0);
             DisplayMoveMouse(Global(int16_t(r.top + 17), int16_t(r.left + 55)));
             return true;
           },
           Expect([&tip] {
             if (!HelpTipShown()) return false;
             const unsigned char* t = CurrentHelpTipState().text;
             tip.assign(reinterpret_cast<const char*>(t + 1), t[0]);
             return true;
           }),
           // Clicked where the dialog shows the box: the tip is the screen's front window now.
           [] {
             TbRect content{};
             TbGetWindowContentRect(Dialog()->GetNativeWindow(), &content);
             const ObjectRect r = Object("ck_ColumnTitle")->GetRecord()->rect;
             const DisplayPoint at{.v = int16_t(content.top + (r.top + r.bottom) / 2),
                                   .h = int16_t(content.left + (r.left + r.right) / 2)};
             DisplayInjectMouseDown(at);
             DisplayInjectMouseUp(at);
             return true;
           },
           Expect([&titlesOn] {
             titlesOn = GetDialogVariableLong(Dialog()->GetContext(), "ck_ColumnTitle") != 0;
             return !HelpTipShown();
           }),
           Click("b_Cancel")});
  EXPECT_EQ(tip, "[People]Name");
  EXPECT_TRUE(titlesOn) << "the click after the tip reached the dialog";
  EXPECT_EQ(People(), "");
}

// A column's header shows its field's type at its left and its menu button at its right; over an
// edge that a drag moves the cursor is the edge's, elsewhere the arrow.
TEST_F(ImportExportDialogTest, ColumnsShowTheirTypeAndMenuButtonAndTheEdgeCursor) {
  const std::string path = Csv("Ann,31\r\n");
  std::vector<COLORREF> typePixels, buttonPixels;
  std::vector<int16_t> icons;
  std::optional<TbCursor> overEdge;
  const void* overName = nullptr;
  const void* overFirstLeft = nullptr;
  auto pixel = [](int32_t column, int16_t x, int16_t y) {
    const TbRect r = PaneColumn(column);
    return GetPixel(TbGetPortHDCOf(&Dialog()->GetNativeWindow()->port), r.left + x, r.top + y);
  };
  auto moveTo = [](int32_t column, int16_t x, int16_t y) {
    return [column, x, y] {
      const TbRect r = PaneColumn(column);
      DisplayMoveMouse(Global(int16_t(r.top + y), int16_t(r.left + x)));
      return true;
    };
  };
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->ColumnTitle(0) == "Name"; }),
           Expect([&] {
             for (int32_t c = 0; c < 2; ++c) icons.push_back(Dialog()->ColumnTypeIcon(c));
             // The alphanumeric icon's "A": blue at (5, 8) of the icon, white at (3, 8); the menu
             // button's black arrow at (7, 5).
             typePixels = {pixel(0, 4 + 5, 4 + 8), pixel(0, 4 + 3, 4 + 8)};
             buttonPixels = {pixel(0, kPaneColumnWidth - 20 + 7, 4 + 5), pixel(1, kPaneColumnWidth - 20 + 7, 4 + 5)};
             return true;
           }),
           moveTo(0, kPaneColumnWidth - 2, 20), Expect([&] {
             // The shape is the dialog's: copied while it is open.
             if (const void* shown = DisplayGetCursor(); shown && shown != TbArrowCursor())
               overEdge = *static_cast<const TbCursor*>(shown);
             return true;
           }),
           moveTo(0, 55, 17), Expect([&] {
             overName = DisplayGetCursor();
             return true;
           }),
           moveTo(0, 1, 20), Expect([&] {
             overFirstLeft = DisplayGetCursor();
             return true;
           }),
           Click("b_Cancel")});
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0], 1150 + kFieldAlpha);
  EXPECT_GE(icons[1], 1150);
  // The first column is the current one, its header shown inverted.
  auto inverted = [](COLORREF c) { return COLORREF(c ^ 0xFFFFFF); };
  EXPECT_EQ(typePixels, (std::vector<COLORREF>{inverted(RGB(0x20, 0x40, 0xC0)), inverted(RGB(255, 255, 255))}));
  EXPECT_EQ(buttonPixels, (std::vector<COLORREF>{inverted(RGB(0, 0, 0)), RGB(0, 0, 0)}));
  // The edge's cursor is the 'CURS' 9008 of the program's resources.
  TbHandle resource = TbGetResource(TbFourCC("CURS"), 9008);
  TbCursor edge{};
  ASSERT_TRUE(ReadCursorResource(resource, &edge));
  ASSERT_TRUE(overEdge.has_value()) << "the cursor over the edge is not the arrow";
  EXPECT_EQ(std::memcmp(overEdge->data, edge.data, sizeof edge.data), 0);
  EXPECT_EQ(std::memcmp(overEdge->mask, edge.mask, sizeof edge.mask), 0);
  EXPECT_EQ(overName, static_cast<const void*>(TbArrowCursor())) << "the name's cursor is the arrow";
  EXPECT_EQ(overFirstLeft, static_cast<const void*>(TbArrowCursor())) << "the pane's own left edge does not move";
}

// Records in the form the programs keep them, which a table made during the test has too.
class NewTableDialogTest : public ImportExportDialogTest {
 protected:
  void InstallRecordForm() override { InstallHook<RecordFormServices>(RecordFormCodec()); }
};

// "New table" names the new fields by the columns' titles when the file's first line holds them
// ("Field" and the number otherwise): a name that a table has already is refused and the dialog
// stays open; another is taken and the run starts.
TEST_F(NewTableDialogTest, ANewTableIsNamedByTheFilesColumns) {
  const std::string path = Csv("Nickname,Years\r\nAnn,31\r\nBob,7\r\n");
  std::string untitled;
  bool stayedOpen = false;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 3; }), Click("ck_Create"),
           Expect([&untitled] {
             untitled = Dialog()->ColumnTitle(0);
             return true;
           }),
           Click("ck_ColumnTitle"), Expect([] { return Dialog()->Preview().size() == 2; }), Click("v_TableName"),
           Type("people"), Click("b_OK"), Expect([&stayedOpen] {
             stayedOpen = Dialog() != nullptr && Dialog()->ColumnTitle(0) == "Nickname";
             return true;
           }),
           Click("v_TableName"), Type("Guests"), Click("b_OK")});
  EXPECT_EQ(untitled, "Field1");
  EXPECT_TRUE(stayedOpen) << "a table is named People already";
  // This fixture's program is the server, which makes no table: a client's run makes it.
  Outcome o = RunLines({"n:=%TABLE NAME%(4)"}, {"n"});
  EXPECT_EQ(o.values["n"], "undefined");
}

TEST_F(ImportExportDialogTest, ExportWritesTheFieldsChosenInTheirOrder) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])",
            "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"", "[1:2]:=7", "%STORE CURRENT RECORD%([1])"},
           {});
  const fs::path file = fFolder / "out.txt";
  const std::string settings = fFolder / "export.q9si";
  SetAlertsAllowed(true);  // the file dialogs show on the screen
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Age"), DoubleClickField("Name"), Click("v_FileName"), Type(file.string()),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 2; }), Click("b_Save"),
           AnswerPath(settings), Click("b_OK")});
  const std::string text = Contents(file);
  EXPECT_TRUE(text == "31\tAnn\r\n7\tBob\r\n" || text == "7\tBob\r\n31\tAnn\r\n") << text;

  // The settings saved on the way are loaded by the next export, which writes the same file again.
  fs::remove(file);
  RunMenu(kApplicationExportItem, {Click("b_Load"), AnswerPath(settings),
                                   Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->ColumnTitle(0) == "Age"; }),
                                   Click("b_OK")});
  SetAlertsAllowed(false);
  EXPECT_EQ(Contents(file), text);
}

// With display settings for the table, the export's field list holds only the fields they list.
TEST_F(ImportExportDialogTest, TheFieldListHoldsTheFieldsTheDisplaySettingsList) {
  auto lines = [] {
    std::vector<std::string> texts;
    HierList* list = FieldsList();
    if (!list) return texts;
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      unsigned char text[256] = {0};
      if (HierItem item = GetHierListLineItem(list, line)) GetHierListItemText(item, text);
      texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return texts;
  };
  std::vector<std::string> before, titled;
  RunMenu(kApplicationExportItem, {Expect([&] { return !(before = lines()).empty(); }), Click("b_Cancel")});
  ASSERT_GT(before.size(), 3u);
  EXPECT_NE(std::find(before.begin(), before.end(), "Salary"), before.end()) << "every field without settings";
  ASSERT_EQ(RunLines({"%DECLARE TEXT ARRAY%(f;2)", "f{1}:=\"Years\"", "f{2}:=\"Who\"", "%DECLARE LONG ARRAY%(g;2)",
                      "g{1}:=2", "g{2}:=1", "%SET FIELD TITLES%([1];f;g)"},
                     {})
                .error,
            0);
  RunMenu(kApplicationExportItem, {Expect([&] { return !(titled = lines()).empty(); }), Click("b_Cancel")});
  DisposeDisplayLists();
  EXPECT_EQ(titled, (std::vector<std::string>{before[0], "Age", "Name"})) << "the table and the fields listed, sorted";
}

// The box holds the language's characters (Mac Roman), the file system takes UTF-8: a name with
// accents typed in the box, and the same name shown again from saved settings, is the file's own.
TEST_F(ImportExportDialogTest, AFileNameWithAccentsNamesTheFileAsTyped) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "caf\u00e9 \u00e9t\u00e9.txt";
  const std::string settings = fFolder / "r\u00e9glages.q9si";
  std::string typed;
  ASSERT_TRUE(TbUtf8ToMacRoman(file.string(), &typed));
  SetAlertsAllowed(true);
  RunMenu(kApplicationExportItem, {Click("r_All"), DoubleClickField("Name"), Click("v_FileName"), Type(typed),
                                   Expect([] { return Dialog()->ColumnCount() == 1; }), Click("b_Save"),
                                   AnswerPath(settings), Click("b_OK")});
  EXPECT_EQ(Contents(file), "Ann\r\n");

  fs::remove(file);
  std::string shown;
  RunMenu(kApplicationExportItem, {Click("b_Load"), AnswerPath(settings), Expect([&shown] {
                                     shown = Dialog()->GetVariableText("v_FileName");
                                     return Dialog()->ColumnCount() == 1;
                                   }),
                                   Click("b_OK")});
  SetAlertsAllowed(false);
  EXPECT_EQ(shown.find("\xC3"), std::string::npos) << "the box shows the path's UTF-8 bytes";
  EXPECT_EQ(Contents(file), "Ann\r\n");
}

// An XML export with each choice of document type, by clicks: none, generated inside the document,
// generated into a file beside it, or a reference to a DTD chosen with its button.
TEST_F(ImportExportDialogTest, AnXMLExportWritesTheDocumentTypeChosen) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path known = fFolder / "known.dtd";
  std::ofstream(known) << "<!ELEMENT People ANY>\n";
  // The format pop-up: a click opens its list, the down arrow goes to the seventh element, Return takes it.
  const Step chooseXML = [] {
    InjectClickInFrontWindow(Object("a_Format")->GetRecord()->rect);
    for (int n = 0; n < 6; ++n) DisplayInjectKeyDown(0x1F, 0x7D);
    DisplayInjectKeyDown('\r', 0x24);
    return true;
  };
  struct Case {
    const char* name;
    std::vector<Step> choice;
    std::string doctype;  // the document's DOCTYPE, empty for none
    bool dtdFile;         // a generated DTD beside the document
  };
  const fs::path file = fFolder / "people.xml", beside = fFolder / "people.dtd";
  const Case cases[] = {
      {"no document type", {Click("r_NoDTD")}, "", false},
      {"generated inside", {Click("r_GenerateDTD"), Click("r_InsideDTD")}, "<!DOCTYPE People [", false},
      {"generated beside", {Click("r_GenerateDTD"), Click("r_OutsideDTD")},
       "<!DOCTYPE People SYSTEM \"" + beside.string() + "\">", true},
      {"an existing one", {Click("r_ReferExternalDTD"), Click("b_BrowseExternalDTD"), AnswerPath(known.string())},
       "<!DOCTYPE People SYSTEM \"" + known.string() + "\">", false},
  };
  SetAlertsAllowed(true);  // the file dialogs show on the screen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    fs::remove(beside);
    std::vector<Step> steps{Click("r_All"), chooseXML,
                            Expect([] { return Dialog()->Settings().format == 6; }), DoubleClickField("Name"),
                            DoubleClickField("Age")};
    steps.insert(steps.end(), c.choice.begin(), c.choice.end());
    steps.insert(steps.end(), {Click("v_FileName"), Type(file.string()), Click("b_OK")});
    RunMenu(kApplicationExportItem, steps);
    const std::string text = Contents(file);
    EXPECT_EQ(text.find("<!DOCTYPE") != std::string::npos, !c.doctype.empty()) << text;
    if (!c.doctype.empty()) EXPECT_NE(text.find(c.doctype), std::string::npos) << text;
    EXPECT_NE(text.find("<People>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Name>Ann</Name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Age>31</Age>"), std::string::npos) << text;
    const std::string declarations = c.dtdFile ? Contents(beside) : text;
    if (c.dtdFile || c.doctype.find('[') != std::string::npos) {
      EXPECT_NE(declarations.find("<!ELEMENT Name (#PCDATA)>"), std::string::npos) << declarations;
      EXPECT_NE(declarations.find("<!ELEMENT People (People*, Name?, Age?)>"), std::string::npos) << declarations;
    }
    EXPECT_EQ(fs::exists(beside), c.dtdFile);
  }
  SetAlertsAllowed(false);
}

// A validated XML import by clicks: the DTD the document names elsewhere is never read, and the
// alternate DTD chosen in the dialog is read in its place.
TEST_F(ImportExportDialogTest, AValidatedXMLImportReadsTheAlternateDTDChosen) {
  const std::string declarations = "<!ELEMENT c (r*)><!ELEMENT r (a, b)><!ELEMENT a (#PCDATA)><!ELEMENT b (#PCDATA)>";
  const fs::path named = fFolder / "named.dtd", alternate = fFolder / "alternate.dtd", file = fFolder / "people.xml";
  std::ofstream(named) << "<!ELEMENT c EMPTY>";  // the document would not be valid by it
  std::ofstream(alternate) << declarations;
  std::ofstream(file) << "<?xml version=\"1.0\"?><!DOCTYPE c SYSTEM \"file://" << named.string()
                      << "\"><c><r><a>Ann</a><b>31</b></r><r><a>Bob</a><b>7</b></r></c>";
  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  SetAlertsAllowed(true);  // the file dialog shows on the screen
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(file.string()), Expect([] { return Dialog()->ColumnCount() == 2; }),
           Click("ck_Validation"), Click("ck_ReferAlternalDTD"), Click("b_BrowseAlternalDTD"), AnswerPath(alternate.string()),
           Expect([] {
             const IE_Settings& s = Dialog()->Settings();
             return s.validation && s.alternateDtd && !s.alternateDtdPath.empty();
           }),
           Click("b_OK")});
  SetAlertsAllowed(false);
  EXPECT_EQ(People(), "Ann|31||;Bob|7||;");
}

// IMPORT DATA asking for its dialog opens it on the command's document; accepted, the import runs
// as mapped there and the BLOB keeps the settings, by which the next call runs without the dialog;
// a dialog opened on the BLOB's settings shows their columns as they were mapped, and cancelled
// imports nothing and leaves the BLOB as it was.
TEST_F(ImportExportDialogTest, TheImportCommandsDialogKeepsItsSettingsInTheBlob) {
  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
  std::vector<uint8_t> blob;
  auto import = [&blob, &path](bool dialog) {
    return [&blob, &path, dialog] {
      ImportExportCommandArguments arguments;
      arguments.document = path;
      arguments.settings = &blob;
      arguments.showDialog = dialog;
      RunImportCommand(kPeople, arguments);
    };
  };
  RunEntry({"$x:=1"}, import(true),
           {Click("v_EndField"), Type("44"),
            Expect([] { return Dialog()->ColumnCount() == 3 && Dialog()->Preview().size() == 2; }), ClickColumn(2),
            DoubleClickField("Notes"), Click("b_OK")});
  EXPECT_EQ(People(), "Ann|31||Oslo;Bob|7||Rome;");
  EXPECT_FALSE(blob.empty());

  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  RunEntry({"$x:=1"}, import(false), {});
  EXPECT_EQ(People(), "Ann|31||Oslo;Bob|7||Rome;");

  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  const std::vector<uint8_t> kept = blob;
  std::string third;
  RunEntry({"$x:=1"}, import(true),
           {Expect([&third] {
              if (Dialog()->ColumnCount() != 3) return false;
              third = Dialog()->ColumnTitle(2);
              return true;
            }),
            Click("b_Cancel")});
  EXPECT_EQ(third, "Notes");
  EXPECT_EQ(People(), "");
  EXPECT_EQ(blob, kept);
}

// EXPORT DATA asking for its dialog writes the command's document with the fields chosen there.
TEST_F(ImportExportDialogTest, TheExportCommandsDialogWritesTheDocument) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "command.txt";
  RunEntry({"$x:=1"},
           [&file] {
             ImportExportCommandArguments arguments;
             arguments.document = file.string();
             arguments.showDialog = true;
             RunExportCommand(kPeople, arguments);
           },
           {Click("r_All"), DoubleClickField("Age"), DoubleClickField("Name"), Click("b_OK")});
  EXPECT_EQ(Contents(file), "31\tAnn\r\n");
}

// While a command's dialog is open the menus of the menu bar are dimmed; when it closes the menus
// come back as they were (one dimmed before stays dimmed).
TEST_F(ImportExportDialogTest, TheMenusAreDimmedWhileTheCommandsDialogIsOpen) {
  const std::string path = Csv("Ann\t31\r\n");
  const int16_t first = TbCountMenuBarMenus() > 0 ? TbGetMenuID(TbGetIndMenuBarMenu(1)) : 0;
  TbMenuHandle file = TbNewMenu(31001, reinterpret_cast<const unsigned char*>("\x04" "Data"));
  TbMenuHandle tools = TbNewMenu(31002, reinterpret_cast<const unsigned char*>("\x05" "Tools"));
  TbAppendMenu(file, reinterpret_cast<const unsigned char*>("\x04" "Sort"));
  TbAppendMenu(tools, reinterpret_cast<const unsigned char*>("\x04" "Tidy"));
  TbInsertMenu(tools, first);
  TbInsertMenu(file, 31002);
  TbDisableMenuItem(tools, 0);
  std::vector<bool> whileOpen;
  for (const bool import : {true, false}) {
    RunEntry({"$x:=1"},
             [&path, import] {
               ImportExportCommandArguments arguments;
               arguments.document = path;
               arguments.showDialog = true;
               import ? RunImportCommand(kPeople, arguments) : RunExportCommand(kPeople, arguments);
             },
             {[&whileOpen, file, tools] {
                whileOpen = {TbIsMenuEnabled(file), TbIsMenuEnabled(tools)};
                return true;
              },
              Click("b_Cancel")});
    EXPECT_EQ(whileOpen, (std::vector<bool>{false, false})) << import;
    EXPECT_TRUE(TbIsMenuEnabled(file)) << import;
    EXPECT_FALSE(TbIsMenuEnabled(tools)) << "dimmed before, it stays so";
  }
  TbDeleteMenu(31001);
  TbDeleteMenu(31002);
  TbDisposeMenu(file);
  TbDisposeMenu(tools);
}

// Without a document the commands ask for the file: the export's save dialog is titled by the
// format the settings give, and the file chosen is written; the import reads the file chosen.
TEST_F(ImportExportDialogTest, TheCommandsWithoutADocumentAskForTheFile) {
  static FileDialogRequest asked;
  static std::string answer;
  const FileDialogServices before = Installed<FileDialogServices>();
  auto choose = [](const FileDialogRequest& request, FileDialogAnswer* chosen) -> TbOSErr {
    asked = request;
    chosen->path = answer;
    return 0;
  };
  InstallHook<FileDialogServices>({.runSaveDialog = choose, .runOpenDialog = choose, .runFolderDialog = choose});
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  IE_Settings dbf(kPeople, false);
  dbf.format = kFormatDbf;
  dbf.DefaultDelimiters();
  dbf.CreateEngine();
  dbf.ExportAllFields();
  SettingsBytes out;
  dbf.Save(out);
  std::vector<uint8_t> blob = out.Bytes();
  answer = fFolder / "chosen.dbf";
  RunEntry({"%SELECT WHOLE TABLE%([1])"},
           [&blob] {
             ImportExportCommandArguments arguments;
             arguments.settings = &blob;
             RunExportCommand(kPeople, arguments);
           },
           {});
  EXPECT_EQ(asked.prompt, "Export DBF");
  const std::string written = Contents(answer);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written[0], 3) << "a DBF file";

  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  answer = Csv("Bob\t7\r\n");
  RunEntry({"$x:=1"},
           [] {
             ImportExportCommandArguments arguments;
             RunImportCommand(kPeople, arguments);
           },
           {});
  EXPECT_EQ(asked.prompt, "Import data ( Show all files )") << "every file is offered";
  EXPECT_EQ(asked.initialFolder, "") << "the import's dialog keeps its own folder, not the export's";
  EXPECT_EQ(People(), "Bob|7||;");
  // The next import's dialog starts in the folder the last one chose.
  const fs::path other = fFolder / "other";
  fs::create_directories(other);
  answer = (other / "more.txt").string();
  { std::ofstream(answer) << "Cid\t9\r\n"; }
  RunEntry({"$x:=1"},
           [] {
             ImportExportCommandArguments arguments;
             RunImportCommand(kPeople, arguments);
           },
           {});
  EXPECT_EQ(fs::path(asked.initialFolder), fs::path(fFolder.Path()));
  RunEntry({"$x:=1"},
           [] {
             ImportExportCommandArguments arguments;
             RunImportCommand(kPeople, arguments);
           },
           {});
  InstallHook<FileDialogServices>(before);
  EXPECT_EQ(fs::path(asked.initialFolder), other);
}

// A data source of the SQLite driver, named in files of the test's own folder.
class ODBCDialogTest : public ImportExportDialogTest {
 protected:
  static constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
  void SetUp() override {
    ImportExportDialogTest::SetUp();
    if (!fs::exists(kDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    std::ofstream(fFolder / "odbcinst.ini") << "[SQLite3]\nDriver=" << kDriver << "\n";
    std::ofstream(fFolder / "odbc.ini") << "[Q9Test]\nDriver=SQLite3\nDatabase=" << (fFolder / "test.db") << "\n";
    setenv("ODBCSYSINI", fFolder.Path().c_str(), 1);
    setenv("ODBCINI", (fFolder / "odbc.ini").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
    ImportExportDialogTest::TearDown();
  }
  static std::vector<std::string> Sql(const std::vector<std::string>& statements) {
    std::vector<std::string> lines{"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")"};
    for (const std::string& sql : statements) {
      lines.push_back("%EXECUTE SQL STATEMENT%(\"" + sql + "\")");
      lines.push_back("%CANCEL ODBC LOAD%");
    }
    return lines;
  }
};

// The source's table, chosen by the entry, lists its columns over its rows; first fit gives the
// number to Population, and the city's name (a text column, which no alphanumeric field suits by
// itself) takes CityName by a drag onto it.
TEST_F(ODBCDialogTest, ImportTakesTheRowsOfTheDataSourcesTable) {
  std::vector<std::string> tables;
  RunEntry(Sql({"CREATE TABLE city (name TEXT, people INTEGER)", "INSERT INTO city VALUES ('Lyon', 513275)",
                "INSERT INTO city VALUES ('O''Hare', 12)", "CREATE TABLE other (x INTEGER)"}),
           [] { RunODBCImportDialog(kCities, "city"); },
           {Expect([&tables] {
              if (Dialog()->ColumnCount() != 2 || Dialog()->Preview().size() != 2) return false;
              for (int16_t e = 1; e <= Dialog()->GetArraySize("a_TableName"); ++e)
                tables.push_back(Dialog()->GetArrayElementText("a_TableName", e));
              return true;
            }),
            DragFieldOntoColumn("CityName", 0), Click("b_OK")});
  EXPECT_EQ(tables, (std::vector<std::string>{"Choose a table", "city", "other"}));
  Outcome o = RunLines({"%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])",
                        "t:=\"\"", "For($i;1;%SELECTION SIZE%([2]))", "t:=t+[2:1]+\"=\"+%TO TEXT%([2:2])+\";\"",
                        "%SELECTION STEP FORWARD%([2])", "End for"},
                       {"t"});
  EXPECT_EQ(o.values["t"], "O'Hare=12;Lyon=513275;");
}

// "Log in..." connects through the login dialog, with the data source chosen there and the user
// and password typed: the data source's tables are offered, and the password is shown nowhere.
TEST_F(ODBCDialogTest, TheLoginDialogConnectsToTheDataSourceChosen) {
  RunLines(Sql({"CREATE TABLE city (name TEXT, people INTEGER)", "INSERT INTO city VALUES ('Lyon', 513275)"}), {});
  static std::string loginTitle;
  loginTitle.clear();
  auto login = [](const char* variable) -> Step {
    return [variable] {
      VDialQ9* d = OpenODBCLoginDialog();
      if (!d || !d->IsOpen() || TbGetWindowList() != d->GetNativeWindow()) return false;
      unsigned char title[256] = {0};
      TbGetWTitle(d->GetNativeWindow(), title);
      loginTitle.assign(reinterpret_cast<const char*>(title + 1), title[0]);
      VFormObject* object = static_cast<VFormContext*>(d->GetContext()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  };
  std::vector<std::string> tables;
  std::string shown;
  RunEntry({}, [] { RunODBCImportDialog(kCities, ""); },
           {Click("b_BrowseDataSource"), login("vODBCLogUserName"), Type("ann"), login("vODBCLogPassword"), Type("s3cret}x"),
            login("bOk"), Expect([&tables, &shown] {
              if (OpenODBCLoginDialog() || Dialog()->GetArraySize("a_TableName") < 2) return false;
              for (int16_t e = 1; e <= Dialog()->GetArraySize("a_TableName"); ++e)
                tables.push_back(Dialog()->GetArrayElementText("a_TableName", e));
              shown = Dialog()->GetVariableText("v_DataSourceName");
              return true;
            }),
            Click("b_Cancel")});
  EXPECT_EQ(tables, (std::vector<std::string>{"Choose a table", "city"}));
  EXPECT_NE(shown.find("Q9Test"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ann"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("s3cret"), std::string::npos) << "the password is never shown";
  EXPECT_EQ(loginTitle, "Log In to a Data Source");
}

// IMPORT ODBC asking for its dialog with a BLOB: accepted, the BLOB keeps the columns as mapped
// there, by which the next call runs without the dialog; the dialog opened on the BLOB shows its
// table and mapping, and cancelled imports nothing and leaves the BLOB as it was.
TEST_F(ODBCDialogTest, TheImportCommandsDialogKeepsItsSettingsInTheBlob) {
  std::vector<uint8_t> blob;
  const std::vector<std::string> connect{"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")"};
  auto cities = [this] {
    Outcome o = RunLines({"%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])", "t:=\"\"",
                          "For($i;1;%SELECTION SIZE%([2]))", "t:=t+[2:1]+\"=\"+%TO TEXT%([2:2])+\";\"",
                          "%SELECTION STEP FORWARD%([2])", "End for", "%SELECT WHOLE TABLE%([2])",
                          "%REMOVE SELECTION RECORDS%([2])"},
                         {"t"});
    return o.values["t"];
  };
  // The columns in the other order than the fields: a mapping by place would be wrong.
  RunEntry(Sql({"CREATE TABLE city (people INTEGER, name TEXT)", "INSERT INTO city VALUES (513275, 'Lyon')",
                "INSERT INTO city VALUES (342669, 'Nice')"}),
           [&blob] { RunODBCImportDialog(kCities, "city", &blob); },
           {Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 2; }),
            DragFieldOntoColumn("Population", 0), DragFieldOntoColumn("CityName", 1), Click("b_OK")});
  EXPECT_EQ(cities(), "Nice=342669;Lyon=513275;");
  ASSERT_FALSE(blob.empty());

  RunEntry(connect, [&blob] { RunODBCImportCommand(kCities, "", &blob); }, {});
  EXPECT_EQ(cities(), "Nice=342669;Lyon=513275;") << "the name went to CityName by the BLOB's settings";

  const std::vector<uint8_t> kept = blob;
  std::string first, table;
  RunEntry(connect, [&blob] { RunODBCImportDialog(kCities, "", &blob); },
           {Expect([&first, &table] {
              if (Dialog()->ColumnCount() != 2) return false;
              first = Dialog()->ColumnTitle(0);
              table = Dialog()->GetArrayElementText("a_TableName", int16_t(Dialog()->GetVariableLong("a_TableName")));
              return true;
            }),
            Click("b_Cancel")});
  EXPECT_EQ(first, "Population");
  EXPECT_EQ(table, "city");
  EXPECT_EQ(cities(), "");
  EXPECT_EQ(blob, kept);
}

// EXPORT ODBC asking for its dialog with a BLOB: accepted, the BLOB keeps the data source's table
// and each column's field in its place (a column left without one too); the dialog opened on the
// BLOB shows them so, and cancelled leaves the BLOB as it was.
TEST_F(ODBCDialogTest, TheExportCommandsDialogKeepsItsColumnsInTheBlob) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  std::vector<uint8_t> blob;
  RunEntry(Sql({"CREATE TABLE people (who TEXT, years INTEGER, place TEXT)"}),
           [&blob] { RunODBCExportDialog(kPeople, "people", &blob); },
           {Click("r_All"), Expect([] { return Dialog()->ColumnCount() == 3; }), DragFieldOntoColumn("Age", 1),
            Expect([] { return Dialog()->ColumnTitle(1) == "Age"; }), Click("b_OK")});
  ASSERT_FALSE(blob.empty());
  const std::vector<uint8_t> kept = blob;
  std::vector<std::string> titles;
  RunEntry({"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")"}, [&blob] { RunODBCExportDialog(kPeople, "", &blob); },
           {Expect([&titles] {
              if (Dialog()->ColumnCount() != 3) return false;
              for (int32_t c = 0; c < 3; ++c) titles.push_back(Dialog()->ColumnTitle(c));
              return true;
            }),
            Click("b_Cancel")});
  EXPECT_EQ(titles, (std::vector<std::string>{"Not exported", "Age", "Not exported"}));
  EXPECT_EQ(blob, kept);
  Outcome o = RunLines({"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")", "$n:=0",
                        "%EXECUTE SQL STATEMENT%(\"SELECT years FROM people WHERE who IS NULL\";$n)", "%LOAD ODBC RECORDS%",
                        "n:=%TO TEXT%($n)", "%CLOSE ODBC CONNECTION%"},
                       {"n"});
  EXPECT_EQ(o.values["n"], "31") << "one export, of the first dialog";
}

// On a client, IMPORT ODBC and EXPORT ODBC without a connection of the ODBC commands ask for the
// data source in the login dialog: connected there, the run goes on by the call's table; a cancelled
// login runs nothing and leaves OK 0.
TEST_F(ODBCDialogTest, AClientsCommandWithoutAConnectionAsksForTheDataSource) {
  std::vector<std::string> made = Sql({"CREATE TABLE town (name TEXT, people INTEGER)", "INSERT INTO town VALUES ('Lyon', 513275)",
                                        "INSERT INTO town VALUES ('Nice', 342669)",
                                        "CREATE TABLE copy (CityName TEXT, Population INTEGER)"});
  made.push_back("%CLOSE ODBC CONNECTION%");
  RunLines(made, {});
  auto login = [](const char* variable) -> Step {
    return [variable] {
      VDialQ9* d = OpenODBCLoginDialog();
      if (!d || !d->IsOpen() || TbGetWindowList() != d->GetNativeWindow()) return false;
      VFormObject* object = static_cast<VFormContext*>(d->GetContext()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  };
  auto loginOpen = [] { return OpenODBCLoginDialog() != nullptr && OpenODBCLoginDialog()->IsOpen(); };
  struct Run {
    bool import;
    const char* button;
    bool ok;
  } const kRuns[] = {{true, "bCancel", false}, {true, "bOk", true}, {false, "bOk", true}};
  for (const Run& r : kRuns) {
    bool ok = true;
    Method("before", {"%SELECT WHOLE TABLE%([2])"}, 2);
    RunProcess([&ok, r] {
                 bool started = false;
                 RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "before"), &started);
                 // A client while it asks for the data source; once the login dialog is answered
                 // the records go to the test's own data file, as the server program's do.
                 SetProgramIsServer(false);
                 r.import ? RunODBCImportCommand(kCities, "town", nullptr) : RunODBCExportCommand(kCities, "copy", nullptr);
                 SetProgramIsServer(true);
                 ok = CurrentLanguageTask()->okFlag != 0;
               },
               {[step = login(r.button)] {
                 if (!step()) return false;
                 SetProgramIsServer(true);
                 return true;
               }},
               loginOpen);
    EXPECT_EQ(ok, r.ok) << r.import << r.button;
  }
  Outcome o = RunLines({"%SELECT WHOLE TABLE%([2])", "%ORDER BY%([2];[2:2];>)", "%SELECTION TO FIRST%([2])", "t:=\"\"",
                        "For($i;1;%SELECTION SIZE%([2]))", "t:=t+[2:1]+\"=\"+%TO TEXT%([2:2])+\";\"",
                        "%SELECTION STEP FORWARD%([2])", "End for", "%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")",
                        "$total:=0", "%EXECUTE SQL STATEMENT%(\"SELECT SUM(Population) FROM copy\";$total)",
                        "%LOAD ODBC RECORDS%", "total:=%TO TEXT%($total)", "%CLOSE ODBC CONNECTION%"},
                       {"t", "total"});
  EXPECT_EQ(o.values["t"], "Nice=342669;Lyon=513275;") << "one import: the cancelled login imported nothing";
  EXPECT_EQ(o.values["total"], "855944");
}

// For a new table a column's menu button gives the types of its field: the column's own under the
// mouse, the one released on taken.
TEST_F(NewTableDialogTest, AColumnsMenuChoosesItsNewFieldsType) {
  const std::string path = Csv("Nickname,Years\r\nAnn,31\r\nBob,7\r\n");
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"), Click("ck_ColumnTitle"),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 2; }), Click("ck_Create"),
           [] {
             // The menu lists Alpha, Text, Real, Integer, Long Integer, Date, Time, Boolean, Picture, BLOB.
             static constexpr uint8_t kOrder[] = {0, 2, 1, 8, 9, 4, 11, 6, 3, 30};
             const uint8_t kind = Dialog()->Columns()[1]->kind;
             int marked = 0;
             for (int i = 0; i < 10; ++i)
               if (kOrder[i] == kind) marked = i;
             const TbRect r = PaneColumn(1);
             DisplayInjectMouseDown(Global(int16_t(r.top + 10), int16_t(r.left + 98)));
             DisplayInjectMouseUp(Global(int16_t(r.top + 10 + (1 - marked) * 16), int16_t(r.left + 98)));
             return true;
           },
           Expect([] { return Dialog()->Columns()[1]->kind == 2; }), Click("v_TableName"), Type("Guests"),
           Click("b_OK")});
}

// The records of the selection go into the data source's table, each field into the column of its name.
TEST_F(ODBCDialogTest, ExportWritesTheRecordsIntoTheDataSourcesTable) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])",
            "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Bob\"", "[1:2]:=7", "%STORE CURRENT RECORD%([1])"},
           {});
  RunEntry(Sql({"CREATE TABLE people (Name TEXT, Age INTEGER)"}), [] { RunODBCExportDialog(kPeople, "people"); },
           {Click("r_All"), DoubleClickField("Name"), DoubleClickField("Age"),
            Expect([] { return Dialog()->Preview().size() == 2; }), Click("b_OK")});
  Outcome o = RunLines({"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")", "%DECLARE TEXT ARRAY%($names;0)",
                        "%DECLARE LONG ARRAY%($ages;0)",
                        "%EXECUTE SQL STATEMENT%(\"SELECT Name, Age FROM people ORDER BY Age\";$names;$ages)",
                        "%LOAD ODBC RECORDS%(-1)", "t:=\"\"", "For($i;1;%ARRAY SIZE%($names))",
                        "t:=t+$names{$i}+\"=\"+%TO TEXT%($ages{$i})+\";\"", "End for", "%CLOSE ODBC CONNECTION%"},
                       {"t"});
  EXPECT_EQ(o.values["t"], "Bob=7;Ann=31;");
}

}  // namespace

namespace {

// Lets the double-click time pass, so that the next click on the same object is a click of its own.
std::function<bool()> Pause() {
  auto until = std::make_shared<std::chrono::steady_clock::time_point>();
  return [until] {
    const auto now = std::chrono::steady_clock::now();
    if (*until == std::chrono::steady_clock::time_point{})
      *until = now + std::chrono::milliseconds(TbGetDoubleClickTime() * 1000 / 60 + 100);
    return now >= *until;
  };
}

// A click on the delimiters' tab of "t_Page", right of the columns' tab; done once that page shows.
std::function<bool()> DelimitersPage() {
  auto clicked = std::make_shared<bool>(false);
  return [clicked] {
    IE_Dialog* dialog = OpenImportExportDialog();
    if (*clicked) return dialog->GetCurrentPage() == 2;
    VFormObject* tabs = static_cast<VFormContext*>(dialog->GetContext()->form)->FindFormObjectByVariable("t_Page");
    if (!tabs) return false;
    const ObjectRect r = tabs->GetRecord()->rect;
    InjectClickInFrontWindow(ObjectRect{r.top, int16_t(r.left + 80), r.bottom, int16_t(r.left + 110)});
    *clicked = true;
    return false;
  };
}

// A pop-up chosen by the keyboard: a click opens its list, the arrows move by the count (down when
// positive), Return takes the element.
std::function<bool()> ChooseInPopup(const char* variable, int moves) {
  return [variable, moves] {
    VFormObject* popup = static_cast<VFormContext*>(OpenImportExportDialog()->GetContext()->form)->FindFormObjectByVariable(variable);
    if (!popup) return false;
    InjectClickInFrontWindow(popup->GetRecord()->rect);
    for (int n = 0; n < std::abs(moves); ++n)
      moves > 0 ? DisplayInjectKeyDown(0x1F, 0x7D) : DisplayInjectKeyDown(0x1E, 0x7E);
    DisplayInjectKeyDown('\r', 0x24);
    return true;
  };
}

// Another export format takes no pictures or BLOBs: their items go, the others stay in order.
TEST_F(ImportExportDialogTest, AnotherExportFormatDropsPicturesAndBlobs) {
  std::vector<std::string> before, after;
  auto titles = [](std::vector<std::string>* into) {
    into->clear();
    for (int32_t c = 0; c < Dialog()->ColumnCount(); ++c) into->push_back(Dialog()->ColumnTitle(c));
  };
  RunMenu(kApplicationExportItem,
          {DoubleClickField("Name"), Expect([] { return Dialog()->ColumnCount() == 1; }),
           [] {
             // A picture and a BLOB variable among the items, as settings loaded may hold them.
             for (uint8_t kind : {kFieldPicture, kFieldBlob}) {
               auto item = std::make_unique<IE_Field>(kind, "");
               item->item = std::make_unique<IE_Item>(IE_Item{0, 0, kind == kFieldPicture ? "vPhoto" : "vBytes"});
               Dialog()->Columns().push_back(std::move(item));
             }
             return true;
           },
           // The field added goes after the current column: the last.
           ClickColumn(2), Expect([] { return Dialog()->CurrentColumn() == 2; }),
           DoubleClickField("City"), Expect([&] {
             if (Dialog()->ColumnCount() != 4) return false;
             titles(&before);
             return true;
           }),
           ChooseInPopup("a_Format", 2), Expect([&] {
             if (Dialog()->Settings().format == kFormatDelimited) return false;
             titles(&after);
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(before, (std::vector<std::string>{"Name", "vPhoto", "vBytes", "City"}));
  EXPECT_EQ(after, (std::vector<std::string>{"Name", "City"}));
}

// The texts of a delimiter in each display form, read back as the codes they name.
TEST_F(ImportExportDialogTest, DelimiterTextsAreReadInTheirDisplayForm) {
  struct Case {
    const char* text;
    uint8_t form;
    std::array<uint8_t, 4> value;
  };
  const Case cases[] = {
      {"13,10", 2, {13, 10, 0, 0}},  {"13/10", 2, {13, 10, 0, 0}}, {"0D", 3, {13, 0, 0, 0}},
      {"0d", 3, {0, 0, 0, 0}},       {"0D/0A", 3, {13, 10, 0, 0}}, {"1,2,3,4", 2, {1, 2, 3, 0}},
      {";", 1, {';', 0, 0, 0}},       {"abcd", 1, {'a', 'b', 'c', 0}}, {"", 2, {0, 0, 0, 0}},
      {"300", 2, {44, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDelimiterText(c.text, c.form), c.value);
  }
  EXPECT_EQ(DelimiterText({13, 10, 0, 0}, 2), "13/10");
  EXPECT_EQ(DelimiterText({13, 10, 0, 0}, 3), "0D/0A");
  EXPECT_EQ(DelimiterText({';', 0, 0, 0}, 1), ";");
}

// Typed by the keyboard: the end of record in decimal codes, then the display form changed to
// hexadecimal by its pop-up, which shows every value again, and the end of file typed so.
TEST_F(ImportExportDialogTest, DelimitersTypedInTheDialogGoIntoTheSettings) {
  std::array<uint8_t, 4> record{}, endOfFile{};
  std::string shownRecord, shownPadding;
  RunMenu(kApplicationExportItem,
          {DelimitersPage(), Click("v_EndRec"), Type("13,10"), Expect([] { return Dialog()->GetVariableText("v_EndRec") == "13/10"; }),
           ChooseInPopup("a_FormDel", 1), Expect([&shownRecord, &shownPadding] {
             if (Dialog()->Settings().codeDisplay != 3) return false;
             shownRecord = Dialog()->GetVariableText("v_EndRec");
             shownPadding = Dialog()->GetVariableLong("a_FormPad") == 3 ? Dialog()->GetVariableText("v_PadAlpha") : "";
             return true;
           }),
           Click("v_EndFile"), Type("1A"), Expect([&record, &endOfFile] {
             record = Dialog()->Settings().recordDelimiter;
             endOfFile = Dialog()->Settings().endOfFile;
             return endOfFile[0] != 0;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(record, (std::array<uint8_t, 4>{13, 10, 0, 0}));
  EXPECT_EQ(shownRecord, "0D/0A");
  EXPECT_EQ(shownPadding, "20") << "the padding's text follows the same display form";
  EXPECT_EQ(endOfFile, (std::array<uint8_t, 4>{26, 0, 0, 0}));
}

// Unchecking the title keeps what was typed while the entry is emptied; checking it shows it again.
TEST_F(ImportExportDialogTest, TheTitleIsKeptWhileUnchecked) {
  std::string kept, shownOff, shownAgain;
  bool visibleOff = true;
  RunMenu(kApplicationExportItem, {DelimitersPage(), Click("ck_Title"), Click("v_Title"), Type("People list"), Pause(), Click("ck_Title"),
                                   Expect([&kept, &shownOff, &visibleOff] {
                                     kept = Dialog()->Settings().titleText;
                                     shownOff = Dialog()->GetVariableText("v_Title");
                                     visibleOff = Dialog()->Settings().title != 0;
                                     return !visibleOff;
                                   }),
                                   Pause(), Click("ck_Title"), Expect([&shownAgain] {
                                     shownAgain = Dialog()->GetVariableText("v_Title");
                                     return Dialog()->Settings().title != 0;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_EQ(kept, "People list");
  EXPECT_EQ(shownOff, "");
  EXPECT_FALSE(visibleOff);
  EXPECT_EQ(shownAgain, "People list");
}

// Column titles move an import's first line by one each time, never an export's.
TEST_F(ImportExportDialogTest, ColumnTitlesMoveTheFirstLineOfAnImportOnly) {
  const std::string path = Csv("Name,Age\r\nAnn,31\r\nBob,7\r\n");
  int32_t first = 0;
  const auto shows = [&first](int32_t by) {
    return Expect([&first, by] {
      const int32_t line = first + by;
      return Dialog()->Settings().firstLine == line && Dialog()->GetVariableText("v_FirstLine") == std::to_string(line);
    });
  };
  const Step note = [&first] {
    first = Dialog()->Settings().firstLine;
    return true;
  };
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                                   Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 3; }),
                                   note, Click("ck_ColumnTitle"), shows(1),
                                   Expect([] { return Dialog()->Preview().size() == 2; }), Pause(),
                                   Click("ck_ColumnTitle"), shows(0),
                                   Expect([] { return Dialog()->Preview().size() == 3; }), Pause(), Click("ck_ColumnTitle"), shows(1), Click("b_Cancel")});
  bool titles = false;
  RunMenu(kApplicationExportItem, {note, DelimitersPage(), Click("ck_ColumnTitle"), Expect([&titles] {
                                     titles = Dialog()->Settings().columnTitles != 0;
                                     return titles;
                                   }),
                                   shows(0), Click("b_Cancel")});
  EXPECT_TRUE(titles);
}

// A path too wide loses its folders from the left, then its end; a width of one character per pixel.
TEST(ShortenedPathTest, FoldersGoFirstThenTheEnd) {
  const auto count = [](const std::string& t) { return int32_t(t.size()); };
  struct Case {
    const char* path;
    int32_t width;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/ann/data.csv", 40, "/home/ann/data.csv"},
      {"/home/ann/data.csv", 16, "/../ann/data.csv"},
      {"/home/ann/data.csv", 15, "/../../data.csv"},
      {"/home/ann/a-very-long-name.csv", 12, "/../../a-..."},
      {"name-only-and-long.csv", 10, "name-on..."},
      {"abcdef", 2, "ab..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenedPath(c.path, c.width, count), c.shown) << c.path << " " << c.width;
}

// A path wider than "v_FileName" shows shortened, and the file it names is still the one imported.
TEST_F(ImportExportDialogTest, ALongPathShowsShortenedAndStillNamesTheFile) {
  const fs::path folder = fs::path(fFolder / std::string(60, 'f')) / std::string(60, 'g');
  fs::create_directories(folder);
  const fs::path file = folder / "people.csv";
  std::ofstream(file, std::ios::binary) << "Ann,31\r\n";
  RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"}, {});
  std::string shown;
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(file.string()), Click("v_EndField"), Type("44"),
                                   Expect([&shown] {
                                     shown = Dialog()->GetVariableText("v_FileName");
                                     return Dialog()->ColumnCount() == 2;
                                   }),
                                   Click("b_OK")});
  EXPECT_NE(shown, file.string());
  EXPECT_NE(shown.find("/../"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 10), "people.csv");
  EXPECT_EQ(People(), "Ann|31||;");
}

// An invisible table is not offered; the elements after it still choose their own tables.
TEST_F(ImportExportDialogTest, TheTablePopupLeavesInvisibleTablesOut) {
  TbHandle properties = StructureProperties();
  ASSERT_TRUE(properties && *properties);
  reinterpret_cast<uint8_t*>(*properties)[kPropertiesTableEntries + kPropertiesTableEntrySize * kCities + 12] = 1;
  std::vector<std::string> offered;
  RunMenu(kApplicationExportItem, {Expect([&offered] {
                                     for (int16_t e = 1; e <= Dialog()->GetArraySize("a_Table"); ++e)
                                       offered.push_back(Dialog()->GetArrayElementText("a_Table", e));
                                     return true;
                                   }),
                                   ChooseInPopup("a_Table", 1), Expect([] { return Dialog()->Settings().table == kLog; }),
                                   ChooseInPopup("a_Table", -1),
                                   Expect([] { return Dialog()->Settings().table == kPeople; }), Click("b_Cancel")});
  EXPECT_EQ(offered, (std::vector<std::string>{"People", "Log"}));
}

// Another format chosen reads the file again in it; one the file does not fit leaves the format
// and the columns as they were.
TEST_F(ImportExportDialogTest, AnotherFormatReadsTheFileAgain) {
  // Fixed width takes lines of one length, more than a hundred of them.
  std::string lines;
  for (int n = 0; n < 110; ++n) lines += n % 2 ? "Ann,31\r\n" : "Bob,07\r\n";
  const std::string path = Csv(lines);
  int32_t fixedColumns = -1, difColumns = -1;
  uint8_t afterDif = 255;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 50; }),
           ChooseInPopup("a_Format", 1), Expect([&fixedColumns] {
             if (Dialog()->Settings().format != kFormatFixedWidth) return false;
             fixedColumns = Dialog()->ColumnCount();
             return true;
           }),
           ChooseInPopup("a_Format", 1), Expect([&afterDif, &difColumns] {
             if (Dialog()->GetVariableLong("a_Format") != kFormatFixedWidth + 1) return false;
             afterDif = Dialog()->Settings().format;
             difColumns = Dialog()->ColumnCount();
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_GE(fixedColumns, 1);
  EXPECT_EQ(afterDif, kFormatFixedWidth) << "DIF does not fit a text file";
  EXPECT_EQ(difColumns, fixedColumns);
}

// A platform chosen resets the delimiters to its defaults and reads an import's file again with them:
// Macintosh ends records with CR alone, Windows with CR LF, and the field delimiter typed goes back
// to the tab, which leaves the comma-separated lines one column each.
TEST_F(ImportExportDialogTest, APlatformChosenResetsTheDelimitersAndRereadsTheFile) {
  const std::string path = Csv("Ann,31\r\nBob,7\r\n");
  struct Seen {
    uint8_t platform = 0;
    std::array<uint8_t, 4> field{}, record{};
    std::string recordText;
    int32_t columns = -1;
  };
  const auto note = [](Seen* seen, uint8_t platform) {
    return Expect([seen, platform] {
      if (Dialog()->Settings().platform != platform) return false;
      seen->platform = platform;
      seen->field = Dialog()->Settings().fieldDelimiter;
      seen->record = Dialog()->Settings().recordDelimiter;
      seen->recordText = Dialog()->GetVariableText("v_EndRec");
      seen->columns = Dialog()->ColumnCount();
      return true;
    });
  };
  Seen mac, windows;
  std::vector<std::string> platforms;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([&platforms] {
             if (Dialog()->ColumnCount() != 2 || Dialog()->GetVariableLong("a_Platform") != 2) return false;
             for (int16_t e = 1; e <= Dialog()->GetArraySize("a_Platform"); ++e)
               platforms.push_back(Dialog()->GetArrayElementText("a_Platform", e));
             return true;
           }),
           DelimitersPage(), ChooseInPopup("a_Platform", -1), note(&mac, 1), ChooseInPopup("a_Platform", 1), note(&windows, 2),
           Click("b_Cancel")});
  EXPECT_EQ(platforms, (std::vector<std::string>{"Macintosh", "Windows"}));
  EXPECT_EQ(mac.record, (std::array<uint8_t, 4>{13, 0, 0, 0}));
  EXPECT_EQ(mac.recordText, "13");
  EXPECT_EQ(mac.field, (std::array<uint8_t, 4>{9, 0, 0, 0}));
  EXPECT_EQ(mac.columns, 1) << "the file read again with the tab between its fields";
  EXPECT_EQ(windows.record, (std::array<uint8_t, 4>{13, 10, 0, 0}));
  EXPECT_EQ(windows.recordText, "13/10");
  EXPECT_EQ(windows.columns, 1);
}

// The encodings offered are those the export writes, named without their parenthesised note; the one
// chosen is the XML export's, and the conversion chosen is kept in the settings.
TEST_F(ImportExportDialogTest, TheEncodingChosenIsTheXMLExports) {
  EXPECT_EQ(TrimAtParenthesis("UTF-16 (Unicode)"), "UTF-16");
  EXPECT_EQ(TrimAtParenthesis("US-ASCII"), "US-ASCII");
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "people.xml";
  const Step chooseXML = [] {
    InjectClickInFrontWindow(Object("a_Format")->GetRecord()->rect);
    for (int n = 0; n < 6; ++n) DisplayInjectKeyDown(0x1F, 0x7D);
    DisplayInjectKeyDown('\r', 0x24);
    return true;
  };
  std::vector<std::string> offered;
  std::string chosen;
  uint8_t convert = 0;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), chooseXML, Expect([] { return Dialog()->Settings().format == 6; }), DoubleClickField("Name"),
           Click("v_FileName"), Type(file.string()), DelimitersPage(), Expect([&offered] {
             for (int16_t e = 1; e <= Dialog()->GetArraySize("a_Encode"); ++e)
               offered.push_back(Dialog()->GetArrayElementText("a_Encode", e));
             // The default, ISO-8859-1, is the third listed.
             return Dialog()->GetVariableLong("a_Encode") == 3;
           }),
           ChooseInPopup("a_Encode", -2), Expect([&chosen] {
             chosen = Dialog()->Settings().encoding;
             return chosen != "ISO-8859-1";
           }),
           ChooseInPopup("a_Convert", 1), Expect([&convert] {
             convert = Dialog()->Settings().convert;
             return convert == 2;
           }),
           Click("b_OK")});
  EXPECT_EQ(offered, (std::vector<std::string>{"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"}));
  EXPECT_EQ(chosen, "UTF-8");
  EXPECT_EQ(convert, 2);
  const std::string text = Contents(file);
  EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos) << text;
  EXPECT_NE(text.find("Ann"), std::string::npos) << text;
}

// "Advanced" off leaves the columns' page alone among the tabs; on again, the delimiters' page comes back.
TEST_F(ImportExportDialogTest, TheDelimitersPageIsOfferedToTheAdvancedUser) {
  int16_t tabsOff = -1, pageOff = -1;
  RunMenu(kApplicationExportItem, {Click("ck_Advanced"), Expect([&tabsOff, &pageOff] {
                                     if (Dialog()->Settings().advanced != 0) return false;
                                     tabsOff = Dialog()->GetArraySize("t_Page");
                                     pageOff = Dialog()->GetCurrentPage();
                                     return true;
                                   }),
                                   Pause(), Click("ck_Advanced"),
                                   Expect([] { return Dialog()->GetArraySize("t_Page") == 2; }), DelimitersPage(),
                                   Click("b_Cancel")});
  EXPECT_EQ(tabsOff, 1);
  EXPECT_EQ(pageOff, 1);
}

bool Hidden(const char* variable) {
  VFormObject* object =
      static_cast<VFormContext*>(OpenImportExportDialog()->GetContext()->form)->FindFormObjectByVariable(variable);
  return !object || object->GetRecord()->IsHidden();
}

// Form mode shows the forms and the chosen form drawn small in place of the fields and their
// buttons; field mode gives them back.
TEST_F(FormModeDialogTest, FormModeShowsTheChosenFormInPlaceOfTheFields) {
  const std::string path = Csv("Ann,Oslo,x\r\n");
  size_t before = 99, after = 0;
  TbRect bounds{};
  const Step fieldTab = [] {
    const ObjectRect r = Object("t_Mode")->GetRecord()->rect;
    InjectClickInFrontWindow(ObjectRect{r.top, int16_t(r.left + 10), r.bottom, int16_t(r.left + 40)});
    return true;
  };
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 3 && Hidden("Preview") && !Hidden("b_DefaultFields"); }),
           ClickFormTab(), Expect([&before] {
             before = Dialog()->FormPreviewObjects().size();
             return Hidden("l_Fields") && Hidden("b_DefaultFields") && !Hidden("Preview") && !Hidden("l_Form");
           }),
           ClickFormLine(1), Expect([&after, &bounds] {
             after = Dialog()->FormPreviewObjects().size();
             bounds = Dialog()->FormPreviewBounds();
             return after > 0;
           }),
           fieldTab, Expect([] { return !Hidden("l_Fields") && Hidden("Preview") && Hidden("l_Form"); }),
           Click("b_Cancel")});
  EXPECT_EQ(before, 0u) << "no form chosen, nothing drawn";
  EXPECT_EQ(after, 4u) << "the form's two fields, its variable and its button";
  EXPECT_EQ(bounds.bottom, 120);
  EXPECT_EQ(bounds.right, 200);
}

// "New table" is offered only to a user who may change the structure.
TEST_F(ImportExportDialogTest, ANewTableIsOfferedOnlyToAUserWhoMayChangeTheStructure) {
  static bool designer = false;
  const ApplicationServices kept = Installed<ApplicationServices>();
  for (const bool may : {false, true}) {
    SCOPED_TRACE(may);
    designer = may;
    ApplicationServices app = kept;
    app.hasDesignAccess = [] { return designer; };
    InstallHook<ApplicationServices>(app);
    bool hidden = !may;
    RunMenu(kApplicationImportItem, {Expect([&hidden] {
                                       hidden = Hidden("ck_Create");
                                       return true;
                                     }),
                                     Click("b_Cancel")});
    EXPECT_EQ(hidden, !may);
  }
  InstallHook<ApplicationServices>(kept);
}

// The pane scrolls to the current column once the columns are wider than it; a click then names the
// column under it.
TEST_F(ImportExportDialogTest, ThePaneScrollsToItsCurrentColumn) {
  const std::string path = Csv("a,b,c,d,e,f,g,h\r\n1,2,3,4,5,6,7,8\r\n");
  int32_t width = 0, scrolled = -1, clicked = -1;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([&width] {
             width = Dialog()->PreviewWidth();
             return Dialog()->ColumnCount() == 8 && Dialog()->PaneScroll() == 0;
           }),
           ClickColumn(3), Expect([] { return Dialog()->CurrentColumn() == 3; }), DoubleClickField("Notes"),
           Expect([&scrolled] {
             scrolled = Dialog()->PaneScroll();
             return Dialog()->CurrentColumn() == 4;
           }),
           ClickColumn(0), Expect([&clicked] {
             clicked = Dialog()->CurrentColumn();
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(width, 8 * kPaneColumnWidth);
  EXPECT_EQ(scrolled, kPaneColumnWidth) << "column 5 of 8 brought into a pane four columns wide";
  EXPECT_EQ(clicked, 1) << "the first column shown is the second";
}

// The current column's format popup is the one enabled; a format chosen there is the exported text's.
TEST_F(ImportExportDialogTest, TheCurrentColumnsFormatIsChosenUnderThePane) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "[1:8]:=(1=1)", "%STORE CURRENT RECORD%([1])"},
           {});
  const fs::path file = fFolder / "formats.txt";
  bool numberOnly = false, booleanOnly = false;
  std::string numberFormat, booleanFormat;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Age"), DoubleClickField("Active"),
           Expect([] { return Dialog()->ColumnCount() == 2; }),
           ClickColumn(0), Expect([&numberOnly] {
             numberOnly = Dialog()->IsObjectEnabled("a_FormNum") && !Dialog()->IsObjectEnabled("a_FormBool") &&
                          !Dialog()->IsObjectEnabled("a_FormDate");
             return Dialog()->CurrentColumn() == 0;
           }),
           ChooseInPopup("a_FormNum", 2), Expect([&numberFormat] {
             numberFormat = Dialog()->Settings().items[0]->format;
             return !numberFormat.empty();
           }),
           ClickColumn(1), Expect([&booleanOnly] {
             booleanOnly = Dialog()->IsObjectEnabled("a_FormBool") && !Dialog()->IsObjectEnabled("a_FormNum");
             return Dialog()->CurrentColumn() == 1;
           }),
           ChooseInPopup("a_FormBool", 2), Expect([&booleanFormat] {
             booleanFormat = Dialog()->Settings().items[1]->format;
             return !booleanFormat.empty();
           }),
           Click("v_FileName"), Type(file.string()), Click("b_OK")});
  EXPECT_TRUE(numberOnly);
  EXPECT_TRUE(booleanOnly);
  ASSERT_NE(booleanFormat.find(';'), std::string::npos) << booleanFormat;
  const std::string text = Contents(file);
  EXPECT_NE(text.substr(0, text.find('\t')), "31") << numberFormat << " " << text;
  EXPECT_NE(text.find("31"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find('\t') + 1), booleanFormat.substr(0, booleanFormat.find(';')) + "\r\n") << text;
}

// A field added to an export goes after the current column, or first when none is current, and is
// then the one column selected and current.
TEST_F(ImportExportDialogTest, AnExportsFieldGoesAfterTheCurrentColumn) {
  std::vector<std::string> titles;
  std::vector<int32_t> current;
  auto note = [&titles, &current] {
    std::string shown;
    for (int32_t c = 0; c < Dialog()->ColumnCount(); ++c) shown += (c ? "," : "") + Dialog()->ColumnTitle(c);
    titles.push_back(shown);
    current.push_back(Dialog()->CurrentColumn());
    return true;
  };
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Name"), DoubleClickField("City"),
           Expect([] { return Dialog()->ColumnCount() == 2; }), note, ClickColumn(0),
           Expect([] { return Dialog()->CurrentColumn() == 0; }), DoubleClickField("Age"),
           Expect([] { return Dialog()->ColumnCount() == 3; }), note, ClickColumnAt(1, 55, 17, kTbCmdKey),
           Expect([] { return Dialog()->CurrentColumn() == -1; }), DoubleClickField("Notes"),
           Expect([] { return Dialog()->ColumnCount() == 4; }), note, Click("b_Cancel")});
  EXPECT_EQ(titles, (std::vector<std::string>{"Name,City", "Name,Age,City", "Notes,Name,Age,City"}));
  EXPECT_EQ(current, (std::vector<int32_t>{1, 1, 0}));
}

// "Remove All" empties the export: in fixed-width text the next field's width box is numbered from the
// first command again, and no column is left as the anchor of a Shift-click.
TEST_F(ImportExportDialogTest, RemoveAllNumbersTheNextWidthBoxFromTheFirstAgain) {
  std::vector<int16_t> commands;
  int32_t anchor = 0;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), ChooseInPopup("a_Format", 1), Expect([] { return Dialog()->FixedWidthMode(); }),
           DoubleClickField("Name"), DoubleClickField("City"), Expect([] { return Dialog()->ColumnCount() == 2; }),
           ClickColumnAt(0, 55, 17), Expect([&commands] {
             commands.push_back(Dialog()->WidthCommandOf(0));
             commands.push_back(Dialog()->WidthCommandOf(1));
             return Dialog()->AnchorColumn() == 0;
           }),
           Click("b_DelAll"), Expect([&anchor] {
             anchor = Dialog()->AnchorColumn();
             return Dialog()->ColumnCount() == 0;
           }),
           DoubleClickField("Age"), Expect([&commands] {
             if (Dialog()->ColumnCount() != 1) return false;
             commands.push_back(Dialog()->WidthCommandOf(0));
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(commands, (std::vector<int16_t>{1000, 1001, 1000}));
  EXPECT_EQ(anchor, -1);
}

// The format popups serve every selected column: two alpha columns of different formats show none,
// a format chosen goes to both, and with a Boolean column added to the selection its popup is
// enabled beside the alpha one while the number and date popups stay off.
TEST_F(ImportExportDialogTest, AFormatChosenGoesToEverySelectedColumnOfItsKind) {
  std::string first, shownWhenTheyDiffer, nameFormat, cityFormat;
  int32_t shown = -1;
  bool alphaAndBoolean = false;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Name"), DoubleClickField("City"), DoubleClickField("Active"),
           Expect([] { return Dialog()->ColumnCount() == 3; }), ClickColumnAt(0, 55, 17),
           Expect([] { return Dialog()->CurrentColumn() == 0; }), ChooseInPopup("a_FormAlpha", 2), Expect([&first] {
             first = Dialog()->Settings().items[0]->format;
             return !first.empty();
           }),
           ClickColumnAt(1, 55, 17), ClickColumnAt(0, 55, 17, kTbShiftKey), Expect([&shown] {
             if (!Dialog()->IsSelected(0) || !Dialog()->IsSelected(1)) return false;
             shown = Dialog()->GetVariableLong("a_FormAlpha");
             return Dialog()->IsObjectEnabled("a_FormAlpha");
           }),
           ChooseInPopup("a_FormAlpha", 3), Expect([&nameFormat, &cityFormat] {
             nameFormat = Dialog()->Settings().items[0]->format;
             cityFormat = Dialog()->Settings().items[1]->format;
             return !cityFormat.empty();
           }),
           ClickColumnAt(2, 55, 17, kTbShiftKey), Expect([&alphaAndBoolean] {
             if (!Dialog()->IsSelected(2)) return false;
             alphaAndBoolean = Dialog()->IsObjectEnabled("a_FormAlpha") && Dialog()->IsObjectEnabled("a_FormBool") &&
                               !Dialog()->IsObjectEnabled("a_FormNum") && !Dialog()->IsObjectEnabled("a_FormDate");
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(shown, 0) << "two columns of different formats show none";
  EXPECT_EQ(nameFormat, cityFormat) << "the format chosen went to both";
  EXPECT_NE(nameFormat, first);
  EXPECT_TRUE(alphaAndBoolean);
}

// A format the file's shape tells is named, not offered; "Default fields" maps the columns afresh.
TEST_F(ImportExportDialogTest, AFoundFormatIsNamedAndDefaultFieldsMapAfresh) {
  const fs::path xml = fFolder / "people.xml";
  std::ofstream(xml, std::ios::binary) << "<?xml version=\"1.0\"?><p><r><n>Ann</n><a>31</a></r></p>";
  std::string named;
  bool popupHidden = false;
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(xml.string()), Expect([&named, &popupHidden] {
                                     named = Dialog()->GetVariableText("v_Format");
                                     popupHidden = Hidden("a_Format") && !Hidden("v_Format") && Hidden("a_Platform");
                                     return Dialog()->ColumnCount() == 2;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_EQ(named, "XML");
  EXPECT_TRUE(popupHidden);
  const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
  std::string remapped, again;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 3 && !Hidden("a_Format") && Hidden("v_Format"); }),
           ClickColumn(2), DoubleClickField("Notes"), Expect([&remapped] {
             remapped = Dialog()->ColumnTitle(2);
             return true;
           }),
           Click("b_DefaultFields"), Expect([&again] {
             again = Dialog()->ColumnTitle(2);
             return Dialog()->ColumnCount() == 3;
           }),
           Click("b_OK")});
  EXPECT_EQ(remapped, "Notes");
  EXPECT_EQ(again, "City");
  EXPECT_EQ(People(), "Ann|31|Oslo|;Bob|7|Rome|;");
}

// A new table's name typed and not left is the one OK takes (a table's name already: refused, the
// dialog stays); "Replace spaces" is the XML setting's.
TEST_F(NewTableDialogTest, WhatIsStillBeingTypedIsTakenByOK) {
  const std::string path = Csv("Ann,31\r\n");
  const Step typeWithoutLeaving = [] {
    for (int n = 0; n < 80; ++n) DisplayInjectKeyDown(8, 0x33);
    for (char c : std::string("People")) DisplayInjectKeyDown(uint8_t(c), 0);
    return true;
  };
  bool stayedOpen = false;
  RunMenu(kApplicationImportItem, {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
                                   Expect([] { return Dialog()->ColumnCount() == 2; }), Click("ck_Create"),
                                   Click("v_TableName"), typeWithoutLeaving, Click("b_OK"), Expect([&stayedOpen] {
                                     stayedOpen = Dialog() != nullptr && Dialog()->IsOpen();
                                     return true;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_TRUE(stayedOpen) << "the name being typed was taken, and refused";
  uint8_t replaced = 9;
  RunMenu(kApplicationExportItem, {Click("ck_ReplaceSP"), Expect([&replaced] {
                                     replaced = Dialog()->Settings().xmlOptions[1];
                                     return replaced == 0;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_EQ(replaced, 0) << "on by default, off once clicked";
}

// The settings files, the DTD and the style sheet are chosen in the dialogs the program's
// resources describe by name, each listing its kind of file.
TEST_F(ImportExportDialogTest, TheFileDialogsAreThoseTheirDescriptionsName) {
  VResourceFile* program = ProgramResourceFile();
  ASSERT_NE(program, nullptr);
  struct Case {
    const char* name;
    bool save;
    const char* title;
    const char* patterns;
  };
  const Case kCases[] = {{"Export Settings", true, "Save the settings as:", "*.Q9SI"},
                         {"Import Settings", false, "Settings to load:", "*.Q9SI"},
                         {"ChooseDTD", false, "Document type (DTD):", "*.DTD"},
                         {"ChooseXSL", false, "Style sheet (XSL):", "*.XSL"}};
  for (const Case& c : kCases) {
    const int16_t id = program->GetNamedResourceIDC(c.save ? kFileDialogSaveResource : kFileDialogOpenResource, c.name);
    ASSERT_GT(id, 0) << c.name;
    std::unique_ptr<VFileDialogFilter> settings;
    if (c.save) settings = std::make_unique<VPutFileDialogFilter>(*program, id);
    else settings = std::make_unique<VGetFileDialogFilter>(*program, id);
    char title[256] = {0};
    settings->GetTitle().ToCString(title, sizeof title, kCharSetMac);
    EXPECT_STREQ(title, c.title) << c.name;
    EXPECT_EQ(settings->GetPatterns(1, !c.save), c.patterns) << c.name;
  }
}


// The pane's columns are selected by clicks (Ctrl inverts one, Shift extends from the anchor), the
// forward-delete key removes the selected ones, and a column's menu button chooses its field again.
TEST_F(ImportExportDialogTest, ThePanesColumnsAreSelectedRemovedAndChosenAgain) {
  const std::string path = Csv("Ann,31,Oslo,x\r\nBob,7,Rome,y\r\n");
  std::vector<std::string> before;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([&before] {
             if (Dialog()->ColumnCount() != 4) return false;
             for (int32_t c = 0; c < 4; ++c) before.push_back(Dialog()->ColumnTitle(c));
             return true;
           }),
           ClickColumnAt(3, 55, 17), ClickColumnAt(1, 55, 17, kTbCmdKey),
           Expect([] { return Dialog()->IsSelected(1) && Dialog()->IsSelected(3) && !Dialog()->IsSelected(2); }),
           ClickColumnAt(1, 55, 17, kTbCmdKey),
           Expect([] { return !Dialog()->IsSelected(1) && Dialog()->CurrentColumn() == -1; }),
           ClickColumnAt(3, 55, 17), ClickColumnAt(1, 55, 17, kTbShiftKey),
           Expect([] {
             return Dialog()->IsSelected(1) && Dialog()->IsSelected(2) && Dialog()->IsSelected(3) &&
                    !Dialog()->IsSelected(0) && Dialog()->CurrentColumn() == 3;
           }),
           ClickColumnAt(1, 55, 17), [] { return DisplayInjectKeyDown(0x7F, 0x75), true; },
           Expect([&before] {
             return Dialog()->ColumnTitle(0) == before[0] && Dialog()->ColumnTitle(1) == before[2] &&
                    Dialog()->ColumnTitle(2) == before[3] && Dialog()->ColumnTitle(3) == "Not imported";
           }),
           [] {
             // Pressed on the menu button, released one item lower: the menu opened with the column's
             // field under the mouse.
             const TbRect r = PaneColumn(0);
             DisplayInjectMouseDown(Global(int16_t(r.top + 10), int16_t(r.left + 98)));
             DisplayInjectMouseUp(Global(int16_t(r.top + 10 + 16), int16_t(r.left + 98)));
             return true;
           },
           // The list is in name order: Notes follows Name, and leaves the column that held it.
           Expect([] { return Dialog()->ColumnTitle(0) == "Notes" && Dialog()->ColumnTitle(2) == "Not imported"; }),
           Click("b_Cancel")});
  ASSERT_EQ(before.size(), 4u);
  EXPECT_NE(before[0], "Not imported") << "the first column was mapped to begin with";
}

TEST(ImportExportPaneText, NamesAreFittedAndTrimmed) {
  const auto measure = [](const std::string& t) { return int32_t(t.size()) * 6; };
  EXPECT_EQ(FitTextToWidth("Name", 60, measure), "Name");
  EXPECT_EQ(FitTextToWidth("A long field name", 60, measure), "A long ...");
  EXPECT_EQ(FitTextToWidth("Wide", 6, measure), "Wi...") << "two characters are kept";
  EXPECT_EQ(TrimAtParenthesis("UTF-16 (Unicode)"), "UTF-16");
  EXPECT_EQ(TrimAtParenthesis("US-ASCII "), "US-ASCII ");
  EXPECT_EQ(FieldTypeFromTypeMenuItem(11), 30);
  EXPECT_EQ(FieldTypeFromTypeMenuItem(2), 2);
  EXPECT_EQ(FieldTypeFromTypeMenuItem(12), 0);
  EXPECT_EQ(IE_Dialog::HitTestPart(2, 10, 110), 0);
  EXPECT_EQ(IE_Dialog::HitTestPart(108, 10, 110), 1);
  EXPECT_EQ(IE_Dialog::HitTestPart(55, 10, 110), 2);
  EXPECT_EQ(IE_Dialog::HitTestPart(98, 10, 110), 3);
  EXPECT_EQ(IE_Dialog::HitTestPart(55, 28, 110), 4);
}

// The export pane has a column for each of the data source table's columns, whatever their names:
// fields double-clicked fill them in turn from the first current one, going back to the first after
// the last; a field dropped on a column goes there; a column given back is not written.
TEST_F(ODBCDialogTest, ExportColumnsAreTheDataSourcesColumnsFilledInTurn) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "[1:5]:=\"Oslo\"", "%STORE CURRENT RECORD%([1])"},
           {});
  std::vector<std::string> names;
  int32_t firstCurrent = -1, afterLast = -1;
  RunEntry(Sql({"CREATE TABLE people (who TEXT, years INTEGER, place TEXT)"}),
           [] { RunODBCExportDialog(kPeople, "people"); },
           {Click("r_All"), Expect([&] {
              if (Dialog()->ColumnCount() != 3) return false;
              for (int32_t c = 0; c < 3; ++c) names.push_back(Dialog()->ColumnName(c) + "=" + Dialog()->ColumnTitle(c));
              firstCurrent = Dialog()->CurrentColumn();
              return true;
            }),
            DoubleClickField("Name"), DoubleClickField("Age"), DoubleClickField("City"),
            Expect([&afterLast] {
              afterLast = Dialog()->CurrentColumn();
              return Dialog()->ColumnTitle(2) == "City";
            }),
            DoubleClickField("Notes"), Expect([] { return Dialog()->ColumnTitle(0) == "Notes"; }),
            DragFieldOntoColumn("Name", 0), Expect([] { return Dialog()->ColumnTitle(0) == "Name"; }),
            ClickColumn(2), Click("b_DelField"), Expect([] { return Dialog()->ColumnTitle(2) == "Not exported"; }),
            Click("b_OK")});
  EXPECT_EQ(names, (std::vector<std::string>{"who=Not exported", "years=Not exported", "place=Not exported"}));
  EXPECT_EQ(firstCurrent, 0);
  EXPECT_EQ(afterLast, 0) << "the first column is current again after the last";
  Outcome o = RunLines({"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")", "%DECLARE TEXT ARRAY%($who;0)",
                        "%DECLARE LONG ARRAY%($years;0)", "%DECLARE TEXT ARRAY%($place;0)",
                        "%EXECUTE SQL STATEMENT%(\"SELECT who, years, coalesce(place, '-') FROM people\";$who;$years;$place)",
                        "%LOAD ODBC RECORDS%(-1)", "t:=\"\"", "For($i;1;%ARRAY SIZE%($who))",
                        "t:=t+$who{$i}+\"=\"+%TO TEXT%($years{$i})+\"@\"+$place{$i}+\";\"", "End for",
                        "%CLOSE ODBC CONNECTION%"},
                       {"t"});
  EXPECT_EQ(o.values["t"], "Ann=31@-;");
}

// A data source column keeps the width dragged for it when a field fills it and when the field is
// given back; the column a field fills keeps its data source column's name.
TEST_F(ODBCDialogTest, AnExportColumnKeepsItsWidthWhenAFieldFillsIt) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  std::vector<int32_t> widths;
  std::string name;
  auto width = [&widths](int32_t column) -> Step {
    return [&widths, column] {
      widths.push_back(Dialog()->ColumnWidth(column));
      return true;
    };
  };
  RunEntry(Sql({"CREATE TABLE people (who TEXT, years INTEGER)"}), [] { RunODBCExportDialog(kPeople, "people"); },
           {Click("r_All"), Expect([] { return Dialog()->ColumnCount() == 2; }), DragInHeader(1, -2, 20, 30),
            width(1), DragFieldOntoColumn("Age", 1), Expect([&name] {
              name = Dialog()->ColumnName(1);
              return Dialog()->ColumnTitle(1) == "Age";
            }),
            width(1), ClickColumn(1), Click("b_DelField"),
            Expect([] { return Dialog()->ColumnTitle(1) == "Not exported"; }), width(1), Click("b_Cancel")});
  EXPECT_EQ(widths, (std::vector<int32_t>{kPaneColumnWidth + 30, kPaneColumnWidth + 30, kPaneColumnWidth + 30}));
  EXPECT_EQ(name, "years");
}

// Over a data source column's name its tip tells the name, with the size of a character column;
// over the field's name the field's whole title.
TEST_F(ODBCDialogTest, AnExportColumnsTipsTellTheDataSourceColumnAndTheField) {
  std::vector<std::string> tips;
  auto tipAt = [&tips](int32_t column, int16_t y) -> Step {
    return [&tips, column, y] {
      if (Dialog()->ColumnCount() <= column) return false;
      CurrentHelpTipState().delay = 0;
      const TbRect r = PaneColumn(column);
      DisplayMoveMouse(Global(int16_t(r.top + y), int16_t(r.left + 55)));
      tips.push_back("");
      return true;
    };
  };
  auto readTip = [&tips]() -> Step {
    return [&tips] {
      if (!HelpTipShown()) return false;
      const unsigned char* t = CurrentHelpTipState().text;
      tips.back().assign(reinterpret_cast<const char*>(t + 1), t[0]);
      HideHelpTip(false);
      return true;
    };
  };
  RunEntry(Sql({"CREATE TABLE people (who VARCHAR(20), years INTEGER)"}), [] { RunODBCExportDialog(kPeople, "people"); },
           {Expect([] { return Dialog()->ColumnCount() == 2; }), DoubleClickField("Name"),
            Expect([] { return Dialog()->ColumnTitle(0) == "Name"; }), tipAt(0, kPaneHeaderHeight - 8), readTip(),
            tipAt(1, kPaneHeaderHeight - 8), readTip(), tipAt(0, 10), readTip(), Click("b_Cancel")});
  EXPECT_EQ(tips, (std::vector<std::string>{"who (20)", "years", "[People]Name"}));
}

// The right button on an export column pops up the formats of its kind, the default first: the
// format chosen is the column's and the file's.
TEST_F(ImportExportDialogTest, TheRightButtonChoosesAnExportColumnsFormat) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=1234", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "out.txt";
  std::string offered, chosen, cleared, selectedAfter;
  // Pressed with the right button on the column's name, released on the menu's item (from 1).
  const auto rightChoose = [](int32_t column, int item) {
    return [column, item] {
      const TbRect r = PaneColumn(column);
      const DisplayPoint at = Global(int16_t(r.top + 10), int16_t(r.left + 55));
      DisplayInjectMouseDown(at, kTbControlKey);
      DisplayInjectMouseUp(DisplayPoint{.v = int16_t(at.v + 16 * (item - 1) + 8), .h = int16_t(at.h + 10)}, kTbControlKey);
      return true;
    };
  };
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Name"), DoubleClickField("Age"), Click("v_FileName"), Type(file.string()),
           Expect([] { return Dialog()->ColumnCount() == 2 && Dialog()->Preview().size() == 1; }), rightChoose(1, 3),
           Expect([&] {
             offered = Dialog()->GetArrayElementText("a_FormNum", 1);
             chosen = Dialog()->Columns()[1]->format;
             return !chosen.empty();
           }),
           rightChoose(1, 1), Expect([&] {
             cleared = Dialog()->Columns()[1]->format.empty() ? "empty" : Dialog()->Columns()[1]->format;
             return cleared == "empty";
           }),
           rightChoose(1, 3), Expect([] { return !Dialog()->Columns()[1]->format.empty(); }), Click("b_OK")});
  EXPECT_EQ(chosen, offered) << "the first format after the default and the separator";
  EXPECT_EQ(cleared, "empty") << "the default format is none";
  EXPECT_EQ(Contents(file), "Ann\t1,234\r\n") << "the number is written in the format chosen";
}

// Outside fixed-width text a column's right edge is dragged for display only, never narrower than
// 25 pixels; the columns after it follow.
TEST_F(ImportExportDialogTest, AColumnsEdgeIsDraggedNoNarrowerThan25Pixels) {
  const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
  int32_t wider = 0, secondLeft = 0, narrowest = 0;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 3; }), DragInHeader(0, -2, 20, 40), Expect([&] {
             wider = Dialog()->ColumnWidth(0);
             secondLeft = Dialog()->ColumnLeft(1);
             return true;
           }),
           DragInHeader(0, -2, 20, -200), Expect([&] {
             narrowest = Dialog()->ColumnWidth(0);
             return true;
           }),
           Click("b_OK")});
  EXPECT_EQ(wider, kPaneColumnWidth + 40);
  EXPECT_EQ(secondLeft, wider) << "the next column touches the dragged one";
  EXPECT_EQ(narrowest, 25);
  EXPECT_EQ(People(), "Ann|31|Oslo|;Bob|7|Rome|;") << "a width on screen changes nothing imported";
}

// A fixed-width file's columns are cut by the widths typed in their boxes: a boundary moves between
// two columns, a width that leaves the next column nothing is refused, the last column splits, and 0
// removes a column, its characters going to its neighbour.
TEST_F(ImportExportDialogTest, FixedWidthImportColumnsTakeTheWidthsTyped) {
  std::string lines;
  for (int n = 0; n < 55; ++n) lines += "Ann   Oslo   Main St\r\nBob   Rome   High St\r\n";
  const std::string path = Csv(lines);
  std::vector<int16_t> found, moved, refused, split, removed;
  std::vector<int16_t> commands;
  std::string cut;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), ChooseInPopup("a_Format", 1), Expect([&] {
             if (!Dialog()->FixedWidthMode() || Dialog()->ColumnCount() != 3) return false;
             found = ColumnChars();
             for (int32_t c = 0; c < 3; ++c) commands.push_back(Dialog()->WidthCommandOf(c));
             return true;
           }),
           TypeWidth(0, "2"), Expect([&] {
             if (ColumnChars()[0] != 2) return false;
             moved = ColumnChars();
             cut = Dialog()->Preview()[0][0] + "|" + Dialog()->Preview()[0][1];
             return true;
           }),
           TypeWidth(0, "15"), Expect([&] { return (refused = ColumnChars()).size() == 3; }),
           TypeWidth(2, "3"), Expect([&] {
             if (Dialog()->ColumnCount() != 4) return false;
             split = ColumnChars();
             return true;
           }),
           TypeWidth(3, "0"), Expect([&] {
             if (Dialog()->ColumnCount() != 3) return false;
             removed = ColumnChars();
             return true;
           }),
           Click("b_OK")});
  EXPECT_EQ(found, (std::vector<int16_t>{6, 7, 7}));
  EXPECT_EQ(commands, (std::vector<int16_t>{1000, 1001, 1002})) << "numbered from 1000 in column order";
  EXPECT_EQ(moved, (std::vector<int16_t>{2, 11, 7}));
  EXPECT_EQ(cut, "An|n   Oslo   ") << "the preview shows the new cut, each cell at its width";
  EXPECT_EQ(refused, moved) << "15 leaves the next column nothing";
  EXPECT_EQ(split, (std::vector<int16_t>{2, 11, 3, 4}));
  EXPECT_EQ(removed, moved);
  const std::string people = People();
  EXPECT_EQ(people.substr(0, 22), "An|0|n   Oslo|Main St;") << people;
}

// Dragged in a fixed-width import, a boundary carried across the whole next column merges the two on
// release; a press carried inside a column splits it under the mouse.
TEST_F(ImportExportDialogTest, FixedWidthImportColumnsAreMergedAndSplitByDrags) {
  std::string lines;
  for (int n = 0; n < 55; ++n) lines += "Ann   Oslo   31\r\nBob   Rome   07\r\n";
  const std::string path = Csv(lines);
  std::vector<int16_t> merged, split, last;
  std::string cells;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), ChooseInPopup("a_Format", 1),
           Expect([] { return Dialog()->FixedWidthMode() && Dialog()->ColumnCount() == 3; }),
           [this] { return DragInHeader(0, -2, 4, int16_t(Dialog()->ColumnWidth(1) + 12))(); }, Expect([&] {
             if (Dialog()->ColumnCount() != 2) return false;
             merged = ColumnChars();
             return true;
           }),
           // Pressed three characters into the first column, carried one character to the left.
           [this] {
             const int16_t x = int16_t(PixelsOfChars(Dialog()->CharWidth(), 3) + 2);
             return DragInHeader(0, x, 4, int16_t(-Dialog()->CharWidth() - 1))();
           },
           Expect([&] {
             if (Dialog()->ColumnCount() != 3) return false;
             split = ColumnChars();
             cells = Dialog()->Preview()[0][0] + "|" + Dialog()->Preview()[0][1];
             return true;
           }),
           // 0 typed removes the column with the others selected (the split left its new column
           // selected), their characters going to their neighbours, but never the last column.
           TypeWidth(0, "0"), Expect([] { return Dialog()->ColumnCount() == 1; }), TypeWidth(0, "0"), Expect([&last] {
             last = ColumnChars();
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(merged, (std::vector<int16_t>{13, 2}));
  EXPECT_EQ(split, (std::vector<int16_t>{2, 11, 2}));
  EXPECT_EQ(cells, "An|n   Oslo   ") << "each cell at its width";
  EXPECT_EQ(last, (std::vector<int16_t>{15})) << "the last column stays, holding the whole line";
}

// In a fixed-width export the item's width is typed in its box or dragged, in whole characters; the
// lines written take it.
TEST_F(ImportExportDialogTest, FixedWidthExportItemsTakeTheWidthsTypedAndDragged) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Annabel\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "out.txt";
  int16_t dragged = 0;
  float charWidth = 0;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Name"), DoubleClickField("Age"), Click("v_FileName"), Type(file.string()),
           ChooseInPopup("a_Format", 1), Expect([] { return Dialog()->FixedWidthMode() && Dialog()->ColumnCount() == 2; }),
           TypeWidth(0, "4"), Expect([] { return Dialog()->Columns()[0]->width == 4; }),
           DragInHeader(1, -2, 4, -200), Expect([&dragged, &charWidth] {
             dragged = Dialog()->Columns()[1]->width;
             charWidth = Dialog()->CharWidth();
             return Dialog()->ColumnWidth(1) == PixelsOfChars(Dialog()->CharWidth(), dragged);
           }),
           Click("b_OK")});
  ASSERT_GT(dragged, 0);
  EXPECT_EQ(dragged, CharsOfPixels(charWidth, 25)) << "held at 25 pixels";
  const std::string text = Contents(file);
  const std::string age = std::string("31").substr(0, size_t(dragged));
  EXPECT_EQ(text, "Anna" + std::string(size_t(dragged) - age.size(), ' ') + age + "\r\n") << text;
}


// Each column keeps its own width box: a width typed in the middle column's box changes that column
// alone, and the box, its command and its width go with the column when the one before it is removed.
TEST_F(ImportExportDialogTest, AWidthTypedInOneColumnsBoxChangesThatColumnAlone) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Annabel\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  const fs::path file = fFolder / "out.txt";
  std::vector<int16_t> chars, commands;
  std::vector<int32_t> pixels;
  auto record = [&] {
    chars = ColumnChars();
    commands.clear();
    pixels.clear();
    for (int32_t c = 0; c < Dialog()->ColumnCount(); ++c) {
      commands.push_back(Dialog()->WidthCommandOf(c));
      pixels.push_back(Dialog()->ColumnWidth(c));
    }
    return true;
  };
  const IE_Field* typed = nullptr;
  RunMenu(kApplicationExportItem,
          {Click("r_All"), DoubleClickField("Name"), DoubleClickField("Age"), DoubleClickField("Notes"), Click("v_FileName"),
           Type(file.string()), ChooseInPopup("a_Format", 1),
           Expect([] { return Dialog()->FixedWidthMode() && Dialog()->ColumnCount() == 3; }), record,
           Expect([&] { return commands == std::vector<int16_t>{1000, 1001, 1002} && chars[1] != 7; }),
           TypeWidth(1, "7"), Expect([] { return Dialog()->Columns()[1]->width == 7; }),
           Expect([&] {
             const std::vector<int16_t> before = chars;
             const std::vector<int32_t> wide = pixels;
             record();
             EXPECT_EQ(chars[0], before[0]);
             EXPECT_EQ(chars[2], before[2]);
             EXPECT_EQ(pixels[0], wide[0]);
             EXPECT_EQ(pixels[2], wide[2]);
             EXPECT_EQ(pixels[1], PixelsOfChars(Dialog()->CharWidth(), 7));
             EXPECT_EQ(commands, (std::vector<int16_t>{1000, 1001, 1002}));
             typed = Dialog()->Columns()[1].get();
             return true;
           }),
           ClickColumn(0), Click("b_DelField"), Expect([] { return Dialog()->ColumnCount() == 2; }),
           Expect([&] {
             EXPECT_EQ(Dialog()->Columns()[0].get(), typed);
             EXPECT_EQ(Dialog()->ItemView(0)->Descriptor(), typed);
             EXPECT_EQ(Dialog()->Columns()[0]->width, 7);
             EXPECT_EQ(Dialog()->ColumnWidth(0), PixelsOfChars(Dialog()->CharWidth(), 7));
             EXPECT_EQ(Dialog()->WidthCommandOf(0), 1001) << "the box keeps its command";
             EXPECT_EQ(Dialog()->WidthCommandOf(1), 1002);
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_NE(typed, nullptr);
}

// A quick click on a column's name selects it alone; one held there selects it and opens the
// column's menu (its field under the mouse): the field released on, two items above, is the column's.
TEST_F(ImportExportDialogTest, AClickHeldOnAColumnsNameOpensItsMenu) {
  const std::string path = Csv("Ann,31,Oslo\r\nBob,7,Rome\r\n");
  // Held still, then released at (dv, dh) from the press.
  auto hold = [this](int32_t column, int16_t dv, int16_t dh) -> Step {
    return [this, column, dv, dh] {
      if (Dialog()->ColumnCount() <= column) return false;
      const TbRect r = PaneColumn(column);
      const DisplayPoint at = Global(int16_t(r.top + 10), int16_t(r.left + 55));
      std::deque<DisplayPoint> path(30, at);
      for (int i = 0; i < 3; ++i) path.push_back(DisplayPoint{.v = int16_t(at.v + dv), .h = int16_t(at.h + dh)});
      DisplayMoveMouse(at);
      DisplayInjectMouseDown(at);
      fScript.emplace(std::move(path));
      return true;
    };
  };
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 3 && Dialog()->ColumnTitle(0) == "Name"; }), ClickColumnAt(1, 55, 10),
           Expect([] { return Dialog()->IsSelected(1) && !Dialog()->IsSelected(0) && Dialog()->ColumnTitle(1) == "Age"; }),
           hold(0, -34, 10), Expect([] { return Dialog()->ColumnTitle(0) != "Name"; }),
           Expect([] { return Dialog()->IsSelected(0) && !Dialog()->IsSelected(1) && Dialog()->ColumnTitle(1) == "Age"; }),
           Click("b_Cancel")});
}

// A data source chosen in the export dialog's popup, without a connection of the ODBC commands:
// its tables are offered, the columns of the one chosen take the fields, and OK writes the records.
TEST_F(ODBCDialogTest, ADataSourceChosenInTheExportDialogTakesTheRecords) {
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "[1:2]:=31", "%STORE CURRENT RECORD%([1])"}, {});
  std::vector<std::string> made = Sql({"CREATE TABLE people (Name TEXT, Age INTEGER)"});
  made.push_back("%CLOSE ODBC CONNECTION%");
  RunLines(made, {});
  RunEntry({"$x:=1"}, [] { RunODBCExportDialog(kPeople, ""); },
           {Click("r_All"), ChooseInPopup("a_DataSource", 1),
            Expect([] { return Dialog()->GetArraySize("a_TableName") == 2; }), ChooseInPopup("a_TableName", 1),
            Expect([] { return Dialog()->ColumnCount() == 2; }), DoubleClickField("Name"), DoubleClickField("Age"),
            Expect([] { return Dialog()->IsObjectEnabled("b_OK"); }), Click("b_OK")});
  Outcome o = RunLines({"%OPEN ODBC CONNECTION%(\"Q9Test\";\"\";\"\")", "$n:=0",
                        "%EXECUTE SQL STATEMENT%(\"SELECT Age FROM people WHERE Name = 'Ann'\";$n)", "%LOAD ODBC RECORDS%",
                        "n:=%TO TEXT%($n)", "%CLOSE ODBC CONNECTION%"},
                       {"n"});
  EXPECT_EQ(o.values["n"], "31");
}
}  // namespace

namespace {

// The preview's rows scrolled by the wheel over the pane and by the page keys once the pane was
// clicked, never past the first row nor the last one read.
TEST_F(ImportExportDialogTest, ThePreviewsRowsScrollByTheWheelAndThePageKeys) {
  std::string lines;
  for (int n = 1; n <= 40; ++n) lines += "Name" + std::to_string(n) + "," + std::to_string(n) + "\r\n";
  const std::string path = Csv(lines);
  auto pane = [] {
    const ObjectRect r = Object(Dialog()->PaneName())->GetRecord()->rect;
    return Global(int16_t((r.top + r.bottom) / 2), int16_t(r.left + 40));
  };
  int32_t shown = 0;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Expect([] { return Dialog()->Preview().size() == 40; }),
           [&] {
             shown = Dialog()->PaneRowsShown();
             EXPECT_LT(shown, 40) << "the pane shows fewer rows than were read";
             DisplayInjectWheel(pane(), -2);
             return true;
           },
           Expect([] { return Dialog()->PaneFirstRow() == 6; }),
           [&] {
             DisplayInjectWheel(pane(), 5);
             return true;
           },
           Expect([] { return Dialog()->PaneFirstRow() == 0; }),
           [&] {
             // A click among the rows, then the keys.
             const DisplayPoint at = pane();
             DisplayInjectMouseDown(at);
             DisplayInjectMouseUp(at);
             for (int n = 0; n < 5; ++n) DisplayInjectKeyDown(0x0C, 0x79);
             return true;
           },
           Expect([&] { return Dialog()->PaneFirstRow() == 40 - shown; }),
           [] {
             DisplayInjectKeyDown(0x1E, 0x7E);
             return true;
           },
           Expect([&] { return Dialog()->PaneFirstRow() == 40 - shown - 1; }), Click("b_Cancel")});
}

// The pane is the panel of the dialog's kind, made when the form opened its area; its keys go
// through it: the forward-delete key with no column selected leaves every column, and a width being
// typed is taken when the focus leaves the pane.
TEST_F(ImportExportDialogTest, ThePaneIsAPanelOfTheDialogsKind) {
  std::string lines;
  for (int n = 0; n < 55; ++n) lines += "Ann   Oslo   Main St\r\nBob   Rome   High St\r\n";
  const std::string path = Csv(lines);
  bool importPane = false, exportPane = false;
  std::vector<std::string> titles;
  std::vector<int16_t> typed;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Expect([&] {
             if (Dialog()->ColumnCount() != 1 || !Dialog()->Pane()) return false;
             importPane = dynamic_cast<IE_ImportPlugIn*>(Dialog()->Pane()) != nullptr &&
                          !dynamic_cast<IE_ODBCImportPlugIn*>(Dialog()->Pane());
             titles.push_back(Dialog()->ColumnTitle(0));
             return true;
           }),
           ClickColumn(0), ClickColumnAt(0, 55, 17, kTbCmdKey),
           Expect([] { return Dialog()->CurrentColumn() == -1 && !Dialog()->IsSelected(0); }),
           [] { return DisplayInjectKeyDown(0x7F, 0x75), true; },
           Expect([&] {
             if (Dialog()->ColumnCount() != 1) return false;
             titles.push_back(Dialog()->ColumnTitle(0));
             return true;
           }),
           ChooseInPopup("a_Format", 1), Expect([] { return Dialog()->FixedWidthMode() && Dialog()->ColumnCount() == 3; }),
           [] {
             // Digits typed into the first box, then a click on the file's entry.
             const TbRect r = ShownColumn(0), box = Dialog()->WidthBoxRect(0);
             const DisplayPoint at = Global(int16_t(r.top + (box.top + box.bottom) / 2), int16_t(r.left + (box.left + box.right) / 2));
             DisplayInjectMouseDown(at);
             DisplayInjectMouseUp(at);
             for (int n = 0; n < 6; ++n) DisplayInjectKeyDown(8, 0x33);
             DisplayInjectKeyDown('4', 0);
             return true;
           },
           Expect([] { return Dialog()->EditedWidthBox() == 0; }), Click("v_FileName"),
           Expect([&] {
             if (ColumnChars()[0] != 4) return false;
             typed = ColumnChars();
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_TRUE(importPane);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], titles[0]) << "nothing selected, nothing removed";
  EXPECT_EQ(typed, (std::vector<int16_t>{4, 9, 7}));
  RunMenu(kApplicationExportItem, {Expect([&] {
                                     exportPane = dynamic_cast<IE_ExportPlugIn*>(Dialog()->Pane()) != nullptr &&
                                                  !dynamic_cast<IE_ODBCExportPlugIn*>(Dialog()->Pane());
                                     return Dialog()->Pane() != nullptr;
                                   }),
                                   Click("b_Cancel")});
  EXPECT_TRUE(exportPane);
}

// The pane's scroll bars move its columns and its rows: a press on the horizontal bar's track
// scrolls the columns a page, one on the vertical bar's the rows; the bars follow the columns and
// the rows read (the preview's content).
TEST_F(ImportExportDialogTest, ThePanesBarsScrollItsColumnsAndRows) {
  std::string lines = "a,b,c,d,e,f,g,h\r\n";
  for (int n = 1; n <= 40; ++n) lines += std::to_string(n) + ",2,3,4,5,6,7,8\r\n";
  const std::string path = Csv(lines);
  int32_t contentWidth = 0, contentHeight = 0, rows = 0, scrolled = 0, firstRow = 0;
  auto press = [](int16_t fromRight, int16_t fromBottom) {
    return [fromRight, fromBottom] {
      const ObjectRect r = Object(Dialog()->PaneName())->GetRecord()->rect;
      const DisplayPoint at = Global(int16_t(r.bottom - fromBottom), int16_t(r.right - fromRight));
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      return true;
    };
  };
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([&] {
             if (Dialog()->ColumnCount() != 8 || Dialog()->Preview().size() < 40 || !Dialog()->Pane()) return false;
             contentWidth = Dialog()->Pane()->Preview()->GetContentWidth();
             contentHeight = Dialog()->Pane()->Preview()->GetContentHeight();
             rows = int32_t(Dialog()->Preview().size());
             return Dialog()->PaneScroll() == 0 && Dialog()->PaneFirstRow() == 0;
           }),
           // Each bar's track past its thumb, near its end.
           press(40, 7), Expect([&] { return (scrolled = Dialog()->PaneScroll()) > 0; }),
           press(7, 40), Expect([&] { return (firstRow = Dialog()->PaneFirstRow()) > 0; }),
           Click("b_Cancel")});
  EXPECT_EQ(contentWidth, 8 * kPaneColumnWidth);
  EXPECT_EQ(contentHeight / kPaneRowHeight, rows) << "a row's height each";
  EXPECT_GT(scrolled, kPaneColumnWidth) << "a page";
  EXPECT_GT(firstRow, 5) << "a page of rows";
}

// A column's edge dragged past the preview's right side scrolls the preview, and the column grows
// by what it scrolled: the edge stays under the mouse.
TEST_F(ImportExportDialogTest, AnEdgeDraggedPastThePreviewScrollsIt) {
  const std::string path = Csv("a,b,c,d,e,f,g,h\r\n1,2,3,4,5,6,7,8\r\n");
  int32_t scrolled = 0, width = 0, edge = 0, mouse = 0;
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), Click("v_EndField"), Type("44"),
           Expect([] { return Dialog()->ColumnCount() == 8 && Dialog()->PaneScroll() == 0; }),
           DragInHeader(3, -2, 20, 120), Expect([&] {
             scrolled = Dialog()->PaneScroll();
             width = Dialog()->ColumnWidth(3);
             edge = Dialog()->ColumnLeft(4) - scrolled;
             const ObjectRect pane = Object(Dialog()->PaneName())->GetRecord()->rect;
             mouse = DisplayGetMouse().h - Global(0, pane.left).h;
             return true;
           }),
           Click("b_Cancel")});
  EXPECT_GT(scrolled, 0) << "the preview scrolled";
  EXPECT_EQ(width, kPaneColumnWidth + 120 + scrolled);
  EXPECT_EQ(edge - 2, mouse) << "the edge stays under the mouse";
}

// In fixed-width text Tab takes the width typed and goes on to the next column's box, Shift-Tab to
// the previous one.
TEST_F(ImportExportDialogTest, TabGoesFromOneWidthBoxToTheNext) {
  std::string lines;
  for (int n = 0; n < 55; ++n) lines += "Ann   Oslo   Main St\r\nBob   Rome   High St\r\n";
  const std::string path = Csv(lines);
  std::vector<int16_t> typed;
  int32_t backTo = -1;
  auto pressBox = [](int32_t column) {
    return [column] {
      const TbRect r = ShownColumn(column), box = Dialog()->WidthBoxRect(column);
      const DisplayPoint at = Global(int16_t(r.top + (box.top + box.bottom) / 2), int16_t(r.left + (box.left + box.right) / 2));
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      return true;
    };
  };
  auto keys = [](const std::string& digits, bool shiftTab) {
    return [digits, shiftTab] {
      for (int n = 0; n < 6 && !digits.empty(); ++n) DisplayInjectKeyDown(8, 0x33);
      for (char c : digits) DisplayInjectKeyDown(uint8_t(c), 0);
      DisplayInjectKeyDown('\t', 0x30, shiftTab ? kTbShiftKey : 0);
      return true;
    };
  };
  RunMenu(kApplicationImportItem,
          {Click("v_FileName"), Type(path), ChooseInPopup("a_Format", 1),
           Expect([] { return Dialog()->FixedWidthMode() && Dialog()->ColumnCount() == 3; }), pressBox(0),
           Expect([] { return Dialog()->EditedWidthBox() == 0; }), keys("4", false),
           Expect([] { return Dialog()->EditedWidthBox() == 1; }), keys("5", false),
           Expect([&] {
             if (Dialog()->EditedWidthBox() != 2) return false;
             typed = ColumnChars();
             return true;
           }),
           keys("", true), Expect([&] {
             backTo = Dialog()->EditedWidthBox();
             return backTo == 1;
           }),
           Click("b_Cancel")});
  EXPECT_EQ(typed, (std::vector<int16_t>{4, 5, 11}));
  EXPECT_EQ(backTo, 1);
}

}  // namespace
