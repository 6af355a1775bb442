// The watch views typed into as a user does: the runtime explorer's watch page takes new expressions
// from its menu, evaluated in the watched process at each refresh, and renamed in place; a variable's
// value typed over in the debugger's category pane is what the stopped method goes on with.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/core/ArrayValues.h"
#include "language/core/CommandCatalogue.h"
#include "design/methods/MethodTexts.h"
#include "language/core/CommandMenus.h"
#include "language/core/NamedVariables.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTime.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "app/shell/tests/ExplorerTabs.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint8_t kReturnKey = 13, kReturnCode = 0x24, kBackspaceKey = 8, kBackspaceCode = 0x33, kEscapeKey = 27;

class WatchViewEditing : public RuntimeExplorerFixture {
 protected:
  void SetUp() override {
    RuntimeExplorerFixture::SetUp();
    AddMethod(1, "spin", {"n:=0", "While (1=1)", "n:=n+1", "End while"});
    AddMethod(2, "test", {"a:=1", "b:=a+1", "c:=b*10", "done:=1"});
  }
  static void Type(const std::string& text) {
    for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
  }
  // The view's menu opened by a control-click at the point, the entry under the mouse chosen.
  void ChooseFromMenu(AWindowDesc* window, AWatchView* tree, TbPoint at, int16_t entry) {
    const DisplayPoint p = GlobalOf(window, at);
    const DisplayPoint item{.v = int16_t(p.v + 2 + (entry - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                            .h = int16_t(p.h + 20)};
    DisplayMoveMouse(item);
    TbPort* saved = TbGetPort();
    TbSetPort(&window->GetWindowRecord()->port);
    tree->ContextClick(at);
    TbSetPort(saved);
    // The explorer's dialog takes the focus asked from here at its next step, before the keys typed.
    auto* explorer = dynamic_cast<ARuntimeExplorer*>(window);
    Drive([&] { return !explorer || explorer->AreaFocused(); }, 200);
  }
  // A click on the row, then on its value (or name) once it is selected: the row opened for typing.
  bool OpenForTyping(AWindowDesc* window, AWatchView* tree, int32_t row, bool value) {
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return false;
    ClickIn(window, text);
    if (!Drive([&] { return tree->GetTreeView()->GetNextItem(-1, kTreeSelected) == row; }, 200)) return false;
    int16_t first = 0, divider = 0, second = 0, right = 0;
    tree->GetTreeView()->GetColumnPositions(&first, &divider, &second, &right);
    ClickIn(window, value ? TbPoint{text.v, int16_t(second + 4)} : text);
    return Drive([&] { return tree->EditedRow() == row; }, 200);
  }
  std::vector<int32_t> Open(AWindowDesc* window, AWatchView* tree, int32_t row) {
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return {};
    ClickIn(window, box);
    Drive([&] { return !tree->ChildRows(row).empty(); }, 200);
    return tree->ChildRows(row);
  }
  ARuntimeExplorer* ExplorerOnWatchPage() {
    OpenRuntimeExplorerWindow(true);
    Drive([] { return OpenExplorer() && TabPoint(OpenExplorer(), kExplorerPageWatches).h != 0; });
    ARuntimeExplorer* e = OpenExplorer();
    if (!e) return nullptr;
    ClickIn(e, TabPoint(e, kExplorerPageWatches));
    Drive([e] { return e->Page() == kExplorerPageWatches; });
    return e->Page() == kExplorerPageWatches ? e : nullptr;
  }
};

TEST_F(WatchViewEditing, TheExplorersNewExpressionIsTypedInPlaceAndEvaluatedInTheWatchedProcess) {
  bool release = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  Outcome outcome;
  const int16_t spinning = Start("spin", {"n"}, outcome);
  // The process chosen on the process page is the one the watch page reads.
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(Drive([] { return OpenExplorer() && TabPoint(OpenExplorer(), kExplorerPageWatches).h != 0; }));
  ARuntimeExplorer* e = OpenExplorer();
  ClickIn(e, TabPoint(e, kExplorerPageProcesses));
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return e->Page() == kExplorerPageProcesses &&
           std::any_of(e->Processes().begin(), e->Processes().end(),
                       [&](const ExplorerProcessRow& r) { return r.process == spinning; });
  }));
  size_t chosen = 0;
  while (e->Processes()[chosen].process != spinning) ++chosen;
  ClickIn(e, e->ProcessView()->PointOfRow(int32_t(chosen)));
  ASSERT_TRUE(Drive([&] { return e->Watches()->WatchedProcess() == spinning; }));
  ASSERT_EQ(ExplorerOnWatchPage(), e);
  AWatchView* tree = e->Watches();
  ASSERT_TRUE(tree->InExpressionMode());
  const size_t categories = tree->ChildRows(-1).size();
  const TbRect area = tree->TreeArea();
  const TbPoint inside{int16_t(area.top + 30), int16_t(area.left + 40)};

  ChooseFromMenu(e, tree, inside, 2);  // "New expression"
  ASSERT_TRUE(Drive([&] { return tree->ChildRows(-1).size() == categories + 1; }, 200)) << "a new first row";
  const int32_t added = tree->ChildRows(-1)[0];
  ASSERT_EQ(tree->EditedRow(), added) << "its name open for typing";
  Type("2*n");  // the first key replaces the proposed text
  DisplayInjectKeyDown(kReturnKey, kReturnCode);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }, 200));
  EXPECT_EQ(tree->NameOfRow(added), "2*n");
  const long before = std::stol(tree->ValueOfRow(added));
  EXPECT_EQ(before % 2, 0) << "twice the spinning process's counter";
  EXPECT_TRUE(Drive([&] {
    tree->UpdateRows();
    return std::stol(tree->ValueOfRow(added)) > before;
  }, 50)) << "evaluated afresh at each refresh";

  // A name that makes no expression (all of it erased) leaves the row as it was; Escape leaves it too.
  ASSERT_TRUE(OpenForTyping(e, tree, added, false));
  DisplayInjectKeyDown(kBackspaceKey, kBackspaceCode);
  DisplayInjectKeyDown(kReturnKey, kReturnCode);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }, 200));
  EXPECT_EQ(tree->NameOfRow(added), "2*n");
  ASSERT_TRUE(OpenForTyping(e, tree, added, false));
  Type("n+1");
  DisplayInjectKeyDown(kEscapeKey, 0x35);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }, 200));
  EXPECT_EQ(tree->NameOfRow(added), "2*n");

  // The categories' rows are not renamed; "Delete all" then "Show categories" leave only them.
  EXPECT_FALSE(tree->MayEditName(tree->FindRow(AWatchProcesses())));
  ChooseFromMenu(e, tree, inside, 4);
  ASSERT_TRUE(Drive([&] { return tree->ChildRows(-1).empty(); }, 200));
  ChooseFromMenu(e, tree, inside, 5);
  ASSERT_TRUE(Drive([&] { return tree->ChildRows(-1).size() == categories; }, 200));
  EXPECT_EQ(tree->FindRow(AWatchExpression("2*n")), -1);

  e->SelectProcess(spinning);
  e->ApplyProcessAction(kProcessAbort);
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(spinning); }, 50));
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first); }, 50));
}

// A process stopped at a breakpoint, chosen on the explorer's process page: an expression typed on
// the watch page reads its variables as they stand at the stopped line, and again after a step on.
TEST_F(WatchViewEditing, TheExplorersExpressionReadsAMethodStoppedInTheDebugger) {
  bool release = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  Break(2, 3);
  Outcome outcome;
  const int16_t n = Start("test", {"a", "b", "c"}, outcome);
  ADebugWindow* w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "stopped before c:=b*10";
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(Drive([] { return OpenExplorer() && TabPoint(OpenExplorer(), kExplorerPageWatches).h != 0; }));
  ARuntimeExplorer* e = OpenExplorer();
  ClickIn(e, TabPoint(e, kExplorerPageProcesses));
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return e->Page() == kExplorerPageProcesses &&
           std::any_of(e->Processes().begin(), e->Processes().end(), [&](const ExplorerProcessRow& r) { return r.process == n; });
  }));
  size_t chosen = 0;
  while (e->Processes()[chosen].process != n) ++chosen;
  ClickIn(e, e->ProcessView()->PointOfRow(int32_t(chosen)));
  ASSERT_TRUE(Drive([&] { return e->Watches()->WatchedProcess() == n; }));
  ASSERT_EQ(ExplorerOnWatchPage(), e);
  AWatchView* tree = e->Watches();
  const size_t categories = tree->ChildRows(-1).size();
  const TbRect area = tree->TreeArea();
  ChooseFromMenu(e, tree, TbPoint{int16_t(area.top + 30), int16_t(area.left + 40)}, 2);  // "New expression"
  ASSERT_TRUE(Drive([&] { return tree->ChildRows(-1).size() == categories + 1; }, 200));
  const int32_t added = tree->ChildRows(-1)[0];
  ASSERT_EQ(tree->EditedRow(), added);
  Type("b*100+a");
  DisplayInjectKeyDown(kReturnKey, kReturnCode);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }, 200));
  tree->UpdateRows();
  EXPECT_EQ(tree->ValueOfRow(added), "201") << "a and b as the stopped method left them";
  EXPECT_EQ(ShownDebugWindow(n), w) << "reading it does not move it on";
  // The debugger's step over runs c:=b*10; the expression's value stays what a and b are.
  TbSelectWindow(w->GetWindowRecord());
  for (int i = 0; i < 10; ++i) RunSchedulerPass(true);
  ClickAt(w, w->ButtonPoint(kDebugStepOver));
  // Each stop has a window of its own: the step's comes in place of the first.
  ASSERT_TRUE(Drive([&] {
    w = ShownDebugWindow(n);
    return w && w->GetCodeView()->NextLine() == 4;
  }));
  tree->UpdateRows();
  EXPECT_EQ(tree->ValueOfRow(added), "201");
  ClickAt(w, w->ButtonPoint(kDebugGo));
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first); }, 50));
}

TEST_F(WatchViewEditing, TheMenusEntriesGiveTheirCommandsAndTheTogglesFlipTheirOptions) {
  ARuntimeExplorer* e = ExplorerOnWatchPage();
  ASSERT_NE(e, nullptr);
  AWatchView* tree = e->Watches();
  const int32_t row = tree->AddItemFromText("255");
  ASSERT_NE(row, -1);
  EXPECT_EQ(tree->ValueOfRow(row), "255");
  struct Case {
    int32_t command;
    uint32_t option;
  };
  for (const Case& c : {Case{kWatchToggleTypes, kWatchShowTypes}, Case{kWatchToggleNumbers, kWatchShowNumbers},
                        Case{kWatchToggleIcons, kWatchShowIcons}, Case{kWatchToggleHexadecimal, kWatchHexadecimal}}) {
    const uint32_t was = tree->Options() & c.option;
    tree->DoCommand(c.command, 0, 0);
    EXPECT_NE(tree->Options() & c.option, was) << c.command;
  }
  EXPECT_TRUE(tree->InExpressionMode()) << "the mode is the view's own";
  // Each entry of the two menus and its command.
  EXPECT_EQ(tree->CommandOfMenuEntry(1), kWatchNewExpressionWithEditor);
  EXPECT_EQ(tree->CommandOfMenuEntry(3), 0) << "a separator";
  EXPECT_EQ(tree->CommandOfMenuEntry(14), kWatchToggleDetailedCounters);
  EXPECT_EQ(tree->CommandOfMenuEntry(15), 0);
}

// The menu's command part: its last entry opens the themes, each theme its commands; the command
// chosen becomes a new expression of its name, open for typing.
TEST_F(WatchViewEditing, ACommandChosenFromTheMenusCommandPartBecomesANewExpression) {
  ARuntimeExplorer* e = ExplorerOnWatchPage();
  ASSERT_NE(e, nullptr);
  AWatchView* tree = e->Watches();
  CommandMenus commands;
  BuildCommandMenus(commands);
  int16_t theme = 0;
  for (int16_t p = 1; theme == 0 && p <= int16_t(TheCommandCatalogue().themeOrder.size()); ++p) {
    const int16_t t = ThemeAtPosition(p);
    if (t >= 1 && size_t(t) <= commands.Menus().size() && commands.Menus()[size_t(t - 1)]) theme = t;
  }
  ASSERT_GT(theme, 0) << "the catalogue has themes of commands";
  const int16_t command = CommandOfMenuItem(true, int16_t(theme + kThemeMenuOffset), 1);
  unsigned char name[256] = {0};
  CommandName(command, name);
  const std::string expected(reinterpret_cast<const char*>(name + 1), name[0]);
  ASSERT_FALSE(expected.empty());
  const size_t before = tree->ChildRows(-1).size();
  // The mouse on the first theme's first command: the themes open beside the menu's last entry, a
  // theme's commands beside the theme.
  const TbRect area = tree->TreeArea();
  const TbPoint at{int16_t(area.top + 30), int16_t(area.left + 40)};
  const DisplayPoint p = GlobalOf(e, at);
  DisplayMoveMouse(DisplayPoint{.v = int16_t(p.v + 2 + 15 * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                                .h = int16_t(p.h + 2 + 2 * kTbPopUpWidth + 20)});
  TbPort* saved = TbGetPort();
  TbSetPort(&e->GetWindowRecord()->port);
  tree->ContextClick(at);
  TbSetPort(saved);
  ASSERT_EQ(tree->ChildRows(-1).size(), before + 1);
  const int32_t added = tree->ChildRows(-1)[0];
  EXPECT_EQ(tree->EditedRow(), added);
  EXPECT_EQ(tree->EditedText(), expected);
  tree->EndEdit(false);
  // The category pane has no command part.
  AWatchView categories(nullptr, false, false);
  ASSERT_TRUE(categories.InitFromAttributes(nullptr, nullptr));
  const size_t rows = categories.ChildRows(-1).size();
  EXPECT_FALSE(categories.TakeMenuChoice((int32_t(theme + kThemeMenuOffset) << 16) | 1));
  EXPECT_EQ(categories.ChildRows(-1).size(), rows);
}

// The view reads its rows afresh once its interval has passed, not before; the explorer's page
// refreshes at the explorer's rate.
TEST_F(WatchViewEditing, TheTimedRefreshComesAfterItsIntervalAndNotBefore) {
  AddMethod(3, "one", {"<>w:=1"});
  AddMethod(4, "two", {"<>w:=2"});
  ASSERT_EQ(Run("one").error, 0);
  AWatchView view(nullptr, false, true);
  ASSERT_TRUE(view.InitFromAttributes(nullptr, nullptr));
  const int32_t row = view.AddItem(AWatchVariable(2, "w"));
  ASSERT_NE(row, -1);
  EXPECT_EQ(view.ValueOfRow(row), "1");
  view.SetRefreshInterval(30);
  ASSERT_EQ(Run("two").error, 0);
  view.Idle();
  EXPECT_EQ(view.ValueOfRow(row), "1") << "within the interval";
  const uint32_t start = TbTickCount();
  while (TbTickCount() - start <= 31) usleep(5000);
  view.Idle();
  EXPECT_EQ(view.ValueOfRow(row), "2") << "after it";
  ARuntimeExplorer* e = ExplorerOnWatchPage();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Watches()->RefreshInterval(), uint32_t(e->RefreshRate()) * 60);
  e->SetRefreshRate(1);
  EXPECT_EQ(e->Watches()->RefreshInterval(), 60u);
  e->SetRefreshSpeed(0);
  EXPECT_EQ(e->Watches()->RefreshInterval(), 60u) << "the process page's speed is its own";
}

// Numbers and types in the rows' names, as the options ask.
TEST_F(WatchViewEditing, TheNameOptionsAddNumbersAndTypesToTheRowsNames) {
  AddMethod(3, "set", {"<>w:=7", "<>t:=\"x\""});
  ASSERT_EQ(Run("set").error, 0);
  AWatchView view(nullptr, false, true);
  ASSERT_TRUE(view.InitFromAttributes(nullptr, nullptr));
  view.ClearRows();
  const int32_t number = view.AddItem(AWatchVariable(2, "w"));
  const int32_t text = view.AddItem(AWatchVariable(2, "t"));
  const int32_t table = view.AddItem(AWatchFile(3));
  const std::string tableName = view.NameOfRow(table);
  EXPECT_EQ(view.NameOfRow(number), "<>w");
  view.DoCommand(kWatchToggleTypes, 0, 0);
  EXPECT_EQ(view.NameOfRow(number), "<>w : Longint");
  EXPECT_EQ(view.NameOfRow(text), "<>t : Text");
  EXPECT_EQ(view.NameOfRow(table), tableName) << "a table has no type";
  view.DoCommand(kWatchToggleTypes, 0, 0);
  view.DoCommand(kWatchToggleNumbers, 0, 0);
  EXPECT_EQ(view.NameOfRow(table), tableName + " : [3]");
  EXPECT_EQ(view.NameOfRow(number), "<>w");
}

TEST_F(WatchViewEditing, AVariablesValueTypedInTheCategoryPaneIsWhatTheMethodGoesOnWith) {
  Break(2, 2);
  Outcome outcome;
  const int16_t n = Start("test", {"a", "b", "c", "done"}, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  AWatchView* tree = w->GetCategoryView();
  ASSERT_FALSE(tree->InExpressionMode());
  const std::vector<int32_t> scopes = Open(w, tree, tree->FindRow(AWatchVariables()));
  ASSERT_GE(scopes.size(), 2u);
  int32_t a = -1;
  for (int32_t row : Open(w, tree, scopes[1]))
    if (tree->NameOfRow(row) == "a") a = row;
  ASSERT_NE(a, -1);
  EXPECT_EQ(tree->ValueOfRow(a), "1");
  EXPECT_FALSE(tree->MayEditName(a)) << "names are retyped only in an expression list";
  ASSERT_TRUE(OpenForTyping(w, tree, a, true));
  EXPECT_EQ(tree->EditedText(), "1");
  DisplayInjectKeyDown(kBackspaceKey, kBackspaceCode);
  Type("41");
  DisplayInjectKeyDown(kReturnKey, kReturnCode);
  ASSERT_TRUE(Drive([&] { return tree->EditedRow() == -1; }, 200));
  EXPECT_EQ(tree->ValueOfRow(a), "41") << "read back from the stopped process";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["a"], "41");
  EXPECT_EQ(outcome.values["b"], "42");
  EXPECT_EQ(outcome.values["c"], "420");
}

TEST_F(WatchViewEditing, OnlyTheKindsTheUserCanTypeAreOpenedForTyping) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 5, true, 0, true));
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x03" "arr"), array, 0);
  LangValue number;
  number.tag = kLangLong;
  const int32_t seven = 7;
  std::memcpy(number.bytes, &seven, 4);
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x03" "num"), number, 0);
  struct Case {
    int32_t index;
    const char* name;
    bool editable;
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{-1, "num", true, "12", "12"}, Case{-1, "arr", false, "3", ""},
                        Case{2, "arr", true, "33", "33"}, Case{-2, "arr", true, "5", "5"}, Case{-1, "none", false, "1", ""}}) {
    AWatchVariable item(2, c.name);
    item.SetIndex(c.index);
    EXPECT_EQ(item.IsValueEditableIn(nullptr, nullptr), c.editable) << c.name << c.index;
    EXPECT_EQ(item.SetValueFromTextIn(nullptr, nullptr, c.typed), c.editable) << c.name << c.index;
    std::string text;
    if (c.editable) {
      ASSERT_TRUE(item.GetValueText(nullptr, nullptr, &text));
      EXPECT_EQ(text, c.shown) << c.name << c.index;
    }
  }
  // The hexadecimal option writes the numbers so.
  AWatchVariable shown(2, "num");
  shown.SetValueTextFlags(kValueTextHexadecimal);
  std::string text;
  ASSERT_TRUE(shown.GetValueText(nullptr, nullptr, &text));
  EXPECT_EQ(text.rfind("0x", 0), 0u) << text;
  {
  }
}

}  // namespace
