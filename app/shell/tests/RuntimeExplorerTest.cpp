// The runtime explorer in its own process, driven by clicks: it lists the running processes and
// aborts the one chosen, shows the persistent breakpoints and toggles them, and its counters read
// what the engine and the debugger count themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/network/NetworkCounters.h"

#include "server/engine/EngineStatistics.h"
#include "language/core/MethodEditorServices.h"
#include "platform/porting/TbMenus.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/views/FrameMessages.h"
#include "platform/porting/TbUserSettings.h"
#include "services/debugger/ABreakListView.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/AWatchCache.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/ActivityGauges.h"
#include "services/debugger/TRPlugIn.h"
#include "app/shell/tests/ExplorerTabs.h"
#include "toolbox/looks/VI_Manager.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "app/shell/tests/RuntimeExplorerFixture.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/WindowTraps.h"
#include "platform/porting/TbTime.h"

namespace {

// Adds two methods to the fixture for the tests to run and break in: method 1, spin, which counts
// n up without end, and method 2, short, whose two lines carry the breakpoints set with Break(2,
// line).
class RuntimeExplorer : public RuntimeExplorerFixture {
 protected:
  void SetUp() override {
    RuntimeExplorerFixture::SetUp();
    // The condition 1=1 stays true, so a process running spin ends only by being aborted, and a
    // test that starts it has to see to that. The growing n lets a test tell that the process
    // runs.
    AddMethod(1, "spin", {"n:=0", "While (1=1)", "n:=n+1", "End while"});
    AddMethod(2, "short", {"a:=1", "b:=2"});
  }
  // The explorer open on its process page (it opens on its watch page, or where the user left it).
  ARuntimeExplorer* Opened() {
    // The window comes up through scheduler passes, so the explorer is looked up only after
    // ExplorerShown has driven them. The result is null when none came up, and callers assert on
    // it before using it.
    OpenRuntimeExplorerWindow(true);
    ExplorerShown();
    ARuntimeExplorer* e = OpenExplorer();
    if (!e) return nullptr;
    Click(e, TabPoint(e, kExplorerPageProcesses));
    // A click is only injected input: the page changes when the program takes it during a later
    // scheduler pass. Waiting here means that the caller's next click meets the process page and
    // not the page shown before.
    Drive([e] { return e->Page() == kExplorerPageProcesses; });
    return e;
  }
  // Takes a point in the window's own coordinates, and returns with the press and release still
  // queued, so a test follows it with Drive or with scheduler passes before it checks the effect.
  void Click(ARuntimeExplorer* e, TbPoint local, uint16_t modifiers = 0) { ClickIn(e, local, modifiers); }
};

// Takes one process through the page's whole path: listed by a refresh, chosen by a click on its
// row, aborted by the button. It then asks for the explorer a second time, to check that the one
// already open answers.
TEST_F(RuntimeExplorer, ItListsTheProcessesAndAbortsTheOneChosen) {
  // Process 1 is the design process, which the explorer never stops: one that waits takes its place.
  bool release = false;
  // The process holds a reference to the local flag, so it must have ended before the test
  // returns. That is why the test sets release and then waits for the process to die as its last
  // step.
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ASSERT_EQ(first, 1);
  EXPECT_FALSE(ARuntimeExplorer::CanApplyProcessAction(first, kProcessAbort));
  EXPECT_FALSE(ARuntimeExplorer::CanApplyProcessAction(first, kProcessHide));
  EXPECT_FALSE(ARuntimeExplorer::CanApplyProcessAction(first, kProcessShow));
  EXPECT_TRUE(ARuntimeExplorer::CanApplyProcessAction(first, kProcessToFront));
  Outcome outcome;
  const int16_t spinning = Start("spin", {"n"}, outcome);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // The process list is filled as the explorer refreshes, some passes after the window opens. This
  // wait also guards the search below, which has no end test of its own and relies on the row
  // being there.
  ASSERT_TRUE(Drive([&] {
    for (const ExplorerProcessRow& r : e->Processes())
      if (r.process == spinning) return true;
    return false;
  }));
  size_t row = 0;
  while (e->Processes()[row].process != spinning) ++row;
  // PointOfRow takes a place in the list, not a process number. The rows stand in the order of
  // Processes(), so the index found there serves for both.
  Click(e, e->ProcessView()->PointOfRow(int32_t(row)));
  ASSERT_TRUE(Drive([&] { return e->SelectedProcess() == spinning; }));
  EXPECT_TRUE(ARuntimeExplorer::CanApplyProcessAction(spinning, kProcessAbort));
  EXPECT_FALSE(ARuntimeExplorer::CanApplyProcessAction(spinning, 40)) << "no such action";
  ASSERT_TRUE(Drive([&] { return e->ButtonEnabled(kProcessAbort); })) << "the button follows the row chosen";
  Click(e, e->ButtonPoint(kProcessAbort));
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(spinning); })) << "the abort ends the chosen process";
  // Start was asked to keep n for the outcome. A value other than "undefined" shows that spin had
  // run at least its first line, so that the abort ended a running method and not one that had yet
  // to begin.
  EXPECT_NE(outcome.values["n"], "undefined");

  // Counted after the abort and with the explorer already running, so that only a process started
  // by the second request could change the number.
  const int16_t processes = ProcessCount();
  OpenRuntimeExplorerWindow(true);
  // Nothing is expected to change here, so there is no condition for Drive to wait on. A fixed
  // twenty passes give a second explorer the time to appear if one had been started.
  for (int i = 0; i < 20; ++i) RunSchedulerPass(true);
  EXPECT_EQ(OpenExplorer(), e) << "a second request brings the open explorer forward";
  EXPECT_EQ(ProcessCount(), processes) << "and starts no other process";
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first); }));
}

// The process list and the gauges draw in a small text of their own; the window's buttons, drawn in
// the port's text afterwards, keep the window's (they came out smaller on the process page).
TEST_F(RuntimeExplorer, TheProcessPagesDrawingLeavesTheWindowsTextAsItWas) {
  // Opened() is not used here, because it goes to the process page at once, and the window's text
  // has to be read before that page has drawn for the first time.
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  ARuntimeExplorer* e = OpenExplorer();
  for (int i = 0; i < 15; ++i) RunSchedulerPass(true);
  int16_t font = 0, size = 0, shownFont = 0, shownSize = 0;
  uint8_t face = 0, shownFace = 0;
  TbGetPortText(&e->GetWindowRecord()->port, &font, &size, &face);
  Click(e, TabPoint(e, kExplorerPageProcesses));
  ASSERT_TRUE(Drive([e] { return e->Page() == kExplorerPageProcesses; }));
  // The page number changes before the page need have drawn. These passes let its list, gauges and
  // buttons draw, so that the port's text read next is what the drawing left behind.
  for (int i = 0; i < 15; ++i) RunSchedulerPass(true);
  TbGetPortText(&e->GetWindowRecord()->port, &shownFont, &shownSize, &shownFace);
  EXPECT_EQ(shownFont, font);
  EXPECT_EQ(shownSize, size);
  EXPECT_EQ(shownFace, face);
}

// Starts the trace from the explorer and ends the process from the debugger: the window that opens
// for the traced process has an abort button of its own, and that one is clicked here.
TEST_F(RuntimeExplorer, TheTraceActionStopsTheChosenProcessInTheDebugger) {
  bool release = false;
  // Spawned before spin so that it takes process number 1, for which the explorer refuses most
  // actions. The spinning process then gets a number that may be traced.
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  Outcome outcome;
  const int16_t spinning = Start("spin", {"n"}, outcome);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Lists(e, spinning));
  // Chosen by its number, without a click on its row. The button follows at a later pass, hence
  // the wait before it is clicked.
  e->SelectProcess(spinning);
  ASSERT_TRUE(Drive([&] { return e->ButtonEnabled(kProcessTrace); })) << "the chosen process may be traced";
  Click(e, e->ButtonPoint(kProcessTrace));
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(spinning) != nullptr; })) << "the process stops at its next line";
  EXPECT_EQ(ShownDebugWindow(spinning)->ReasonCaption(), "Trace after an error");
  ADebugWindow* w = ShownDebugWindow(spinning);
  TbPoint abort = w->ButtonPoint(kDebugAbort);
  TbPort* saved = TbGetPort();
  // TbLocalToGlobal converts in the current port, so the debug window's port is made current for
  // the conversion alone and the former one is put back before any input is injected.
  TbSetPort(&w->GetWindowRecord()->port);
  TbLocalToGlobal(&abort);
  TbSetPort(saved);
  DisplayInjectMouseDown(DisplayPoint{.v = abort.v, .h = abort.h});
  DisplayInjectMouseUp(DisplayPoint{.v = abort.v, .h = abort.h});
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(spinning); })) << "the debugger's abort ends it";
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first); }));
}

// Follows one breakpoint by its serial number through the list, the toggle button and the typing
// of its condition, comparing the row with what the break manager holds after each change.
TEST_F(RuntimeExplorer, TheBreakPageListsThePersistentBreakpointsAndTogglesTheChosenOne) {
  const int32_t kept = Break(2, 1);
  // The third argument makes this breakpoint a temporary one. Its serial number is checked because
  // a breakpoint that was never set would be missing from the list as well, and the test below
  // would then prove nothing.
  ASSERT_GT(Break(2, 2, false), 0);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageBreakpoints));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageBreakpoints; }));
  ABreakListView* list = e->Breaks();
  // The whole list of serial numbers is compared, so an extra row fails the test just as a missing
  // one does.
  ASSERT_EQ(list->RowSerials(), std::vector<int32_t>{kept}) << "a temporary breakpoint is not listed";
  EXPECT_EQ(list->RowText(kept), "short line 1");
  EXPECT_EQ(list->RowCondition(kept), "");
  EXPECT_EQ(list->RowPicture(kept), kPictureBreakpoint);
  EXPECT_FALSE(e->ButtonEnabled(kListToggle)) << "toggle and delete wait for a chosen row";
  EXPECT_FALSE(e->ButtonEnabled(kListDelete));
  EXPECT_TRUE(Drive([&] { return e->ButtonEnabled(kListClear); })) << "clear waits for a row";
  TbPoint picture{}, text{};
  // Gives two points of the row that act differently: a click on the text chooses the row, a click
  // on the picture toggles the breakpoint at once. The text is clicked here so that the toggling
  // is left to the button.
  ASSERT_TRUE(list->PointsOfSerial(kept, &picture, &text));
  Click(e, text);
  ASSERT_TRUE(Drive([&] { return e->ButtonEnabled(kListToggle); }));
  Click(e, e->ButtonPoint(kListToggle));
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindBreakpoint(kept)->IsDisabled(); }));
  EXPECT_EQ(list->RowPicture(kept), kPictureBreakpointDisabled);
  EXPECT_EQ(list->SelectedSerial(), kept) << "the row stays chosen";
  // The chosen row's condition typed in place; its text is not retyped. The clicks come apart, as
  // two clicks that are no double click (which opens the method).
  TbSelectWindow(e->GetWindowRecord());
  const uint32_t toggled = TbTickCount();
  // The unsigned difference stays right even if the tick count wraps between the two readings.
  Drive([&] { return TbTickCount() - toggled > TbGetDoubleClickTime(); });
  Click(e, text);
  // A fixed number of passes, since the expected result is that no editing starts. EditedSerial()
  // is 0 while no row is being typed in.
  for (int i = 0; i < 20; ++i) RunSchedulerPass(true);
  EXPECT_EQ(list->EditedSerial(), 0) << "a breakpoint's place is not typed";
  // Same height as the row's text, but 40 in from the list's right edge, where the condition
  // stands. The row is already chosen, so this one click starts the typing.
  Click(e, TbPoint{.v = text.v, .h = int16_t(list->GetBounds().right - 40)});
  ASSERT_TRUE(Drive([&] { return list->EditedSerial() == kept; }));
  for (char c : std::string("1=1")) DisplayInjectKeyDown(uint8_t(c), 0);
  // The Return character ends the typing and stores the condition; EditedSerial() going back to 0
  // is the sign that it was taken.
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return list->EditedSerial() == 0; }));
  EXPECT_NE(TheBreakManager().FindBreakpoint(kept)->GetConditionText(), "");
  // Compared with the manager's own text and not with the characters typed, so the test does not
  // depend on how the manager spells a condition it has stored.
  EXPECT_EQ(list->RowCondition(kept), TheBreakManager().FindBreakpoint(kept)->GetConditionText());
}

// Method and line that the replaced openMethodAtLine was last asked for. It is a global so that
// the lambda needs no capture; a method number of 0 means that it has not been called.
std::pair<int16_t, int32_t> gOpenedAt;

// A click on a row's picture enables or disables its breakpoint in place, without a refill; a
// breakpoint set elsewhere shows up at the list's next idle time, and Delete removes the chosen one.
TEST_F(RuntimeExplorer, TheBreakListFollowsTheManagerAndTogglesOnItsPicture) {
  // Set before the explorer opens, so it is in the list from its first fill. The second breakpoint
  // is set with the page already showing, which tests the other way into the list.
  const int32_t first = Break(2, 1);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageBreakpoints));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageBreakpoints; }));
  ABreakListView* list = e->Breaks();
  TbPoint picture{}, text{};
  ASSERT_TRUE(list->PointsOfSerial(first, &picture, &text));
  Click(e, picture);
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindBreakpoint(first)->IsDisabled(); }));
  EXPECT_EQ(list->RowPicture(first), kPictureBreakpointDisabled);
  EXPECT_FALSE(list->RefillPending()) << "its own change is not heard back";
  Click(e, picture);
  ASSERT_TRUE(Drive([&] { return !TheBreakManager().FindBreakpoint(first)->IsDisabled(); }));
  EXPECT_EQ(list->RowPicture(first), kPictureBreakpoint);

  const int32_t second = Break(2, 2);
  ASSERT_TRUE(Drive([&] { return list->RowSerials().size() == 2; })) << "set in the method editor, listed at the next idle";
  EXPECT_EQ(list->RowText(second), "short line 2");
  // A double click opens the method editor at the breakpoint.
  const MethodEditorServices saved = Installed<MethodEditorServices>();
  // A copy of the installed services with one member replaced, so the other services go on working
  // as before while the hook is in place.
  MethodEditorServices editor = saved;
  editor.openMethodAtLine = [](int16_t method, int32_t line, const unsigned char*, bool) {
    gOpenedAt = {method, line};
    return true;
  };
  InstallHook<MethodEditorServices>(editor);
  gOpenedAt = {};
  ASSERT_TRUE(list->PointsOfSerial(second, &picture, &text));
  // The first click only chooses the row. The second, at the same point and soon after, makes the
  // double click; the wait between them checks that the choice came first.
  Click(e, text);
  ASSERT_TRUE(Drive([&] { return list->SelectedSerial() == second; }));
  Click(e, text);
  // The result is kept instead of asserted at once: a failed ASSERT leaves the test immediately,
  // and the replaced hook would then stay installed for the tests that follow.
  const bool opened = Drive([&] { return gOpenedAt.first != 0; });
  InstallHook<MethodEditorServices>(saved);
  ASSERT_TRUE(opened);
  EXPECT_EQ(gOpenedAt, (std::pair<int16_t, int32_t>{2, 2}));
  TbWindowPtr w = e->GetWindowRecord();
  // Brings the explorer to the front so that the key goes to its list and not to another window.
  TbSelectWindow(w);
  DisplayInjectKeyDown(8, 0x33);  // Backspace
  DisplayInjectKeyUp(8, 0x33);
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindBreakpoint(second) == nullptr; })) << "Delete removes the chosen one";
  // The manager loses the breakpoint first and the list follows at a later pass, so the rows get a
  // wait of their own.
  ASSERT_TRUE(Drive([&] { return list->RowSerials() == std::vector<int32_t>{first}; }));
  Click(e, e->ButtonPoint(kListClear));
  ASSERT_TRUE(Drive([&] { return list->RowSerials().empty(); }));
  EXPECT_EQ(TheBreakManager().FindBreakpoint(first), nullptr);
}

// The catch page's Add button adds a catch on command 41; a double click below the rows adds
// another; the picture disables one, Delete on the button removes the chosen one.
TEST_F(RuntimeExplorer, TheCatchPageAddsTogglesAndDeletesCatchCommands) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageCatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageCatches; }));
  ACatchListView* list = e->Catches();
  // The catch page starts with no rows at all, and Clear is off as long as that is so. Add needs
  // no row and works from the start.
  EXPECT_TRUE(list->RowSerials().empty());
  EXPECT_FALSE(e->ButtonEnabled(kListClear));
  Click(e, e->ButtonPoint(kListAddCatch));
  ASSERT_TRUE(Drive([&] { return list->RowSerials().size() == 1; }));
  const int32_t added = list->RowSerials()[0];
  // The pointer is used until the catch is deleted. After that the test goes by the serial number
  // alone, as the object can no longer be read.
  ACatchDesc* c = TheBreakManager().FindCatch(added);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetKind(), kCatchKindCommand);
  EXPECT_EQ(list->RowText(added), c->GetText());
  EXPECT_EQ(list->SelectedSerial(), added) << "a new row is chosen";
  // Two clicks below the last row.
  TbPoint picture{}, text{};
  ASSERT_TRUE(list->PointsOfSerial(added, &picture, &text));
  const TbPoint below{.v = int16_t(text.v + 60), .h = text.h};
  Click(e, below);
  Click(e, below);
  ASSERT_TRUE(Drive([&] { return list->RowSerials().size() == 2; })) << "a double click away from the rows";
  // Asked for again because the list has been filled with one more row since the points were last
  // taken.
  ASSERT_TRUE(list->PointsOfSerial(added, &picture, &text));
  Click(e, picture);
  ASSERT_TRUE(Drive([&] { return c->IsDisabled(); }));
  EXPECT_EQ(list->RowPicture(added), kPictureBreakpointDisabled);
  // Adding the second catch moved the choice to the new row. The first is chosen again here, as
  // Delete works on the chosen row and the test expects this one to go.
  Click(e, text);
  ASSERT_TRUE(Drive([&] { return list->SelectedSerial() == added && e->ButtonEnabled(kListDelete); }));
  Click(e, e->ButtonPoint(kListDelete));
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindCatch(added) == nullptr; }));
  // Both the list and the manager must be down to one: the catch added by the double click, which
  // the delete has to leave alone.
  EXPECT_EQ(list->RowSerials().size(), 1u);
  EXPECT_EQ(TheBreakManager().Catches().GetCount(), 1);
}

// A catch's name retyped in place becomes the catch the text names, keeping its serial number: a
// process variable's name a variable catch, several tokens an expression catch; a text that names
// nothing leaves it as it was; a condition typed is the catch's condition.
TEST_F(RuntimeExplorer, ACatchRetypedInPlaceBecomesWhatItsTextNames) {
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageCatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageCatches; }));
  ACatchListView* list = e->Catches();
  Click(e, e->ButtonPoint(kListAddCatch));
  ASSERT_TRUE(Drive([&] { return list->RowSerials().size() == 1; }));
  const int32_t serial = list->RowSerials()[0];
  // The typed characters go to the window in front, so the explorer is brought there before the
  // first retyping.
  TbSelectWindow(e->GetWindowRecord());
  // Types a new text into the row's name, or into its condition when asked, and returns true once
  // the typing has started on this row and ended again. It returns false if the row cannot be
  // found or the editing never opens or never closes.
  auto retype = [&](bool condition, const std::string& text) {
    TbPoint picture{}, name{};
    if (!list->PointsOfSerial(serial, &picture, &name)) return false;
    TbPoint at = name;
    if (condition) {
      const TbRect b = list->GetBounds();
      at.h = int16_t(b.right - 40);
    }
    // One click is enough to start the typing, since the row was chosen when it was added and
    // stays so.
    Click(e, at);
    if (!Drive([&] { return list->EditedSerial() == serial; })) return false;
    for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
    DisplayInjectKeyDown(13, 0x24);
    return Drive([&] { return list->EditedSerial() == 0; });
  };
  // The cases build on each other and their order matters. The catch starts as a command catch,
  // "total" makes it a variable catch and "1+2" an expression catch; ")" names nothing, so the
  // expression kind expected there is the one left by "1+2". The last case types a condition and
  // leaves the kind alone.
  const struct {
    bool condition;
    const char* typed;
    TbTypeCode kind;
  } kCases[] = {{false, "total", kCatchKindVariable},
                {false, "1+2", kCatchKindExpression},
                {false, ")", kCatchKindExpression},
                {true, "1=1", kCatchKindExpression}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(retype(c.condition, c.typed)) << c.typed;
    // Looked up by serial number in each round and not kept as a pointer from before, because the
    // number is what a retyping promises to keep.
    ACatchDesc* now = TheBreakManager().FindCatch(serial);
    ASSERT_NE(now, nullptr) << c.typed << ": the serial number is kept";
    EXPECT_EQ(now->GetKind(), c.kind) << c.typed;
    EXPECT_EQ(list->RowText(serial), now->GetText()) << c.typed;
    EXPECT_EQ(list->RowCondition(serial), now->GetConditionText()) << c.typed;
  }
  EXPECT_NE(TheBreakManager().FindCatch(serial)->GetConditionText(), "") << "the condition typed";
  EXPECT_EQ(TheBreakManager().Catches().GetCount(), 1);
}

// The lists' menus: on the catch list Add, Delete all and Enable or disable, on the break list
// Delete all and Enable or disable, each the button's command.
TEST_F(RuntimeExplorer, TheListsMenusGiveTheButtonsCommands) {
  const int32_t kept = Break(2, 1);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // Chooses an entry of a list's menu, counted from 1. The mouse is put over the entry before the
  // menu opens, as the choice is made inside ContextClick: the callers check its effect directly,
  // without a scheduler pass.
  auto choose = [&](ATraceListView* list, int16_t entry) {
    const TbRect b = list->GetBounds();
    TbPoint at{.v = int16_t(b.top + 40), .h = int16_t(b.left + 60)};
    TbPort* saved = TbGetPort();
    // Stays the current port through the context click as well as the conversion, and is put back
    // once the menu is done.
    TbSetPort(&e->GetWindowRecord()->port);
    TbPoint global = at;
    TbLocalToGlobal(&global);
    // The middle of the entry: 2 below the click for the menu's top, then a full item height for
    // each entry before it and half of one more. Entry 3 thus lies at 2 plus two and a half item
    // heights.
    DisplayMoveMouse(DisplayPoint{.v = int16_t(global.v + 2 + (entry - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                                  .h = int16_t(global.h + 20)});
    list->ContextClick(at);
    TbSetPort(saved);
  };
  Click(e, TabPoint(e, kExplorerPageCatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageCatches; }));
  // The three choices depend on one another: entry 1 adds a row and leaves it chosen, entry 3
  // toggles the chosen row, and entry 2 then empties the list.
  choose(e->Catches(), 1);
  ASSERT_EQ(e->Catches()->RowSerials().size(), 1u) << "Add catch command";
  const int32_t added = e->Catches()->RowSerials()[0];
  choose(e->Catches(), 3);
  EXPECT_TRUE(TheBreakManager().FindCatch(added)->IsDisabled()) << "the new row is chosen: enabled or disabled";
  choose(e->Catches(), 2);
  EXPECT_TRUE(e->Catches()->RowSerials().empty()) << "Delete all";
  EXPECT_EQ(TheBreakManager().Catches().GetCount(), 0);

  Click(e, TabPoint(e, kExplorerPageBreakpoints));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageBreakpoints; }));
  ABreakListView* breaks = e->Breaks();
  // The break list's menu has no Add, so its entries stand one place earlier than on the catch
  // list: 1 is Delete all and 2 is Enable or disable.
  choose(breaks, 2);
  EXPECT_FALSE(TheBreakManager().FindBreakpoint(kept)->IsDisabled()) << "nothing chosen: nothing toggled";
  ASSERT_TRUE(breaks->SelectSerial(kept));
  choose(breaks, 2);
  EXPECT_TRUE(TheBreakManager().FindBreakpoint(kept)->IsDisabled());
  choose(breaks, 1);
  EXPECT_EQ(TheBreakManager().FindBreakpoint(kept), nullptr) << "Delete all";
  // The manager has dropped the breakpoint when the menu call returns, but the list's rows may
  // follow only at its next refill.
  EXPECT_TRUE(Drive([&] { return breaks->RowSerials().empty(); }));
}

// Checks the state texts without any window first, then opens the explorer for the refresh speed,
// set by a call, by the ruler and by the button beside it.
TEST_F(RuntimeExplorer, ProcessStatesHaveTheirTextsAndColours) {
  bool release = false;
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  TbRGBColor colour{};
  // The same waiting process is used with states it is not in, as the text comes from the state
  // passed. The last case passes a number one above the process count: with no such process even
  // state 0, otherwise "Executing", gives an empty text.
  const struct {
    int16_t state, process;
    const char* text;
  } kStates[] = {{0, waiting, "Executing"},           {5, waiting, "Paused"},
                 {6, waiting, "Hidden"},              {kProcessStateNotAlive, waiting, "Ended"},
                 {42, waiting, "Not created yet"},    {kNoProcessState, waiting, ""},
                 {0, int16_t(ProcessCount() + 1), ""}};
  for (const auto& c : kStates) EXPECT_EQ(ProcessStateText(c.state, c.process, &colour, true), c.text) << c.state;
  // The last argument asks for the text as well as the colour. With false the colour is still
  // filled in and the text comes back empty.
  ProcessStateText(5, waiting, &colour, true);
  EXPECT_EQ(colour.red, ProcessStateColor(5).red);
  EXPECT_EQ(ProcessStateText(0, waiting, &colour, false), "") << "the colour alone";
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // Ticks run at 60 a second, so the speeds 0, 1 and 2 refresh every three, two and one seconds. A
  // speed above the range, such as 7, gives the same 60 ticks as the fastest.
  const struct {
    int16_t speed;
    uint32_t ticks;
  } kSpeeds[] = {{0, 180}, {1, 120}, {2, 60}, {7, 60}};
  for (const auto& s : kSpeeds) {
    e->SetRefreshSpeed(s.speed);
    EXPECT_EQ(e->RefreshTicks(), s.ticks) << s.speed;
  }
  // The speed's ruler: its right end speeds the refresh up, its left end slows it down.
  e->SetRefreshSpeed(1);
  // The speed was just set to the middle one, 120 ticks, so that a click at either end has to
  // change it. The clicks land 3 inside the ruler's edges to be sure of hitting it.
  const TbRect r = e->Dialog()->ObjectRect("thSpeed");
  const int16_t middle = int16_t((r.top + r.bottom) / 2);
  Click(e, TbPoint{.v = middle, .h = int16_t(r.right - 3)});
  ASSERT_TRUE(Drive([&] { return e->RefreshTicks() == 60; }, 200));
  Click(e, TbPoint{.v = middle, .h = int16_t(r.left + 3)});
  ASSERT_TRUE(Drive([&] { return e->RefreshTicks() == 180; }, 200));
  // Its button applies the ruler's value again, whatever set the speed since.
  e->SetRefreshSpeed(2);
  const TbRect b = e->Dialog()->ObjectRect("bSpeed");
  ASSERT_GT(b.right, b.left) << "the button shows with the ruler";
  EXPECT_GT(b.left, r.right) << "beside it";
  // The ruler still stands at its left end from the last click while the speed has been set to 60
  // ticks by a call. Going back to 180 shows that the button takes the ruler's value and not the
  // current speed.
  Click(e, TbPoint{.v = int16_t((b.top + b.bottom) / 2), .h = int16_t((b.left + b.right) / 2)});
  ASSERT_TRUE(Drive([&] { return e->RefreshTicks() == 180; }, 200));
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(waiting); }));
}

// Walks the tree by clicks on its opening boxes: the top categories, the two that the detailed
// counters add, and the Processes category with one row for each process.
TEST_F(RuntimeExplorer, TheWatchPageOpensTheCategoriesOfTheRuntimeObjects) {
  bool release = false;
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageWatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageWatches; }));
  AWatchView* tree = e->Watches();
  std::vector<std::string> names;
  // The parent -1 stands for the top level of the tree, and FindRow also uses -1 to say that it
  // has found no row.
  for (int32_t row : tree->ChildRows(-1)) names.push_back(tree->NameOfRow(row));
  EXPECT_EQ(names, (std::vector<std::string>{"Variables", "Constants", "Tables", "Semaphores", "Sets", "Processes", "Named selections",
                                              "General information", "Client/server", "Web server"}));
  EXPECT_EQ(tree->FindRow(AWatchInfoCategory(27)), -1) << "the scheduler's times need the detailed counters";
  tree->ToggleDetailedCounters();
  names.clear();
  for (int32_t row : tree->ChildRows(-1)) names.push_back(tree->NameOfRow(row));
  ASSERT_GE(names.size(), 2u);
  // Only the last two names are compared, since the detailed counters add their categories behind
  // the ones already checked.
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"Scheduler time", "Network time"}));
  // The scheduler's times as the scheduler published them: its rows are there from the start.
  const int32_t times = tree->FindRow(AWatchInfoCategory(27));
  ASSERT_EQ(tree->ChildRows(times).size(), size_t(kSchedulerCategories));
  TbPoint timesBox{}, timesText{};
  // PointsOfRow fails for a row that is not in view, so the row is scrolled into view before its
  // points are asked for.
  tree->GetTreeView()->EnsureVisible(times, false);
  ASSERT_TRUE(tree->PointsOfRow(times, &timesBox, &timesText));
  Click(e, timesBox);
  // Only the returned value counts here: it is true once the first child row can be seen, which
  // shows that the category has opened. Its points are not used, so one variable takes both.
  ASSERT_TRUE(Drive([&] { return tree->PointsOfRow(tree->ChildRows(times)[0], &timesText, &timesText); }));
  const int32_t runningRow = tree->ChildRows(times)[kSchedulerCategoryProcess];
  EXPECT_EQ(tree->NameOfRow(runningRow), "Time in: sch_Process");
  // The snapshot may still be empty at the start. The wait goes on until the scheduler has
  // published a count for this category, so that the row is checked against real figures and not
  // against zeros.
  ASSERT_TRUE(Drive([&] { return PublishedSchedulerTimes().counts[kSchedulerCategoryProcess] != 0; }, 10));
  tree->UpdateRows();
  const SchedulerTimeSnapshot& published = PublishedSchedulerTimes();
  // No scheduler pass runs between UpdateRows and this reading, so the row and the expected text
  // come from the same snapshot. The divisions drop their remainders: a total of 6500 and a count
  // of 10 read as "2 ms/s (3 calls)".
  EXPECT_EQ(tree->ValueOfRow(runningRow), std::to_string(published.totals[kSchedulerCategoryProcess] / 3000) + " ms/s (" +
                                              std::to_string(published.counts[kSchedulerCategoryProcess] / 3) + " calls)");
  Click(e, timesBox);
  ASSERT_TRUE(Drive([&] { return !tree->PointsOfRow(tree->ChildRows(times)[0], &timesText, &timesText); }));
  EXPECT_EQ(tree->ChildRows(times).size(), size_t(kSchedulerCategories)) << "collapsed, its fixed rows stay";
  const int32_t processes = tree->FindRow(AWatchProcesses());
  TbPoint box{}, text{};
  tree->GetTreeView()->EnsureVisible(processes, false);
  ASSERT_TRUE(tree->PointsOfRow(processes, &box, &text));
  Click(e, box);
  ASSERT_TRUE(Drive([&] { return tree->ChildRows(processes).size() == size_t(ProcessCount()); }));
  // The rows start with process 1, so process number n is child n - 1. The spawned process has no
  // name, so nothing follows the colon.
  EXPECT_EQ(tree->NameOfRow(tree->ChildRows(processes)[size_t(waiting - 1)]), std::to_string(waiting) + ": ");
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(waiting); }));
}

// Chooses a process on one page and reads its variables on another, then watches n grow while the
// process runs, to show that the values are read from the live process.
TEST_F(RuntimeExplorer, TheWatchPageReadsTheVariablesOfTheProcessChosenOnTheProcessPage) {
  // Process 1, which the explorer never aborts, is one that waits.
  bool release = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  Outcome outcome;
  const int16_t spinning = Start("spin", {"n"}, outcome);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Lists(e, spinning));
  size_t chosen = 0;
  while (e->Processes()[chosen].process != spinning) ++chosen;
  Click(e, e->ProcessView()->PointOfRow(int32_t(chosen)));
  // The choice has to reach the watch view before the page is changed, as the tree reads the
  // variables of the process it holds as watched.
  ASSERT_TRUE(Drive([&] { return e->Watches()->WatchedProcess() == spinning; }));
  Click(e, TabPoint(e, kExplorerPageWatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageWatches; }));
  AWatchView* tree = e->Watches();
  // Opens a row by a click on its box and returns its child rows. The result is empty when the row
  // cannot be brought into view or nothing appears under it, which the callers' checks then
  // report.
  auto open = [&](int32_t row) {
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return std::vector<int32_t>{};
    Click(e, box);
    Drive([&] { return !tree->ChildRows(row).empty(); }, 200);
    return tree->ChildRows(row);
  };
  const std::vector<int32_t> scopes = open(tree->FindRow(AWatchVariables(false)));
  ASSERT_EQ(scopes.size(), 2u) << "without a stopped level: the interprocess and process variables";
  int32_t counter = -1;
  for (int32_t row : open(scopes[1]))
    if (tree->NameOfRow(row) == "n") counter = row;
  ASSERT_NE(counter, -1) << "the spinning process's own variable";
  const int counted = std::stoi(tree->ValueOfRow(counter));
  // Each poll calls UpdateRows itself, so the test does not wait for the page's own refresh
  // interval. It is enough that n is larger once, as spin only ever counts upwards.
  EXPECT_TRUE(Drive([&] {
    tree->UpdateRows();
    return std::stoi(tree->ValueOfRow(counter)) > counted;
  }, 50)) << "read afresh as the process counts";
  // ApplyProcessAction acts on the chosen process, so the selection is set just before it. The
  // abort is needed because spin would not end by itself.
  e->SelectProcess(spinning);
  e->ApplyProcessAction(kProcessAbort);
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(spinning); }, 50));
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first); }, 50));
}

// Opens the explorer twice in one test, changing page and place in between, so that the second
// opening can only get them from what the first left stored.
TEST_F(RuntimeExplorer, ItReopensWhereTheUserLeftItAndOnItsWatchPageTheFirstTime) {
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  ARuntimeExplorer* e = OpenExplorer();
  EXPECT_EQ(e->Page(), kExplorerPageWatches) << "nothing stored for the user yet";
  Click(e, TabPoint(e, kExplorerPageBreakpoints));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageBreakpoints; }));
  TbWindowPtr w = e->GetWindowRecord();
  TbMoveWindow(w, 140, 90, false);
  // Gives the top left corner of the window's content in screen coordinates, converting in the
  // window's own port and then restoring the one that was current.
  auto topLeft = [](TbWindowPtr window) {
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbPoint p{.v = window->port.portRect.top, .h = window->port.portRect.left};
    TbLocalToGlobal(&p);
    TbSetPort(saved);
    return p;
  };
  const TbPoint before = topLeft(w);
  e->Close(TbEventRecord{});  // the close box
  // The first explorer must be gone before the next request, which would otherwise bring it
  // forward instead of opening a new one, and nothing stored would be read.
  ASSERT_TRUE(Drive([] { return OpenExplorer() == nullptr; }));
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  // The pointer from before the close is no longer valid, so the new explorer and its window
  // record are fetched again.
  e = OpenExplorer();
  EXPECT_EQ(e->Page(), kExplorerPageBreakpoints);
  const TbPoint after = topLeft(e->GetWindowRecord());
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.v, before.v);
}

// Feeds known figures into the cache counters and the shortage counter, then compares the
// explorer's texts with what the same sources answer, and not with fixed percentages.
TEST_F(RuntimeExplorer, TheCountersReadWhatTheEngineAndTheDebuggerCount) {
  // The program kind is set for the whole program, so it is put back at the end of the test for
  // those that run after it.
  SetProgramIsServer(true);
  ResetCacheCounters();
  // The numbers are look-ups first and hits second: 7 hits in 10 look-ups of records here, 1 in 3
  // of index pages below.
  CountCacheLookUps(kCacheKindRecords, 10, 7);
  CountCacheLookUps(kCacheKindIndexPages, 3, 1);
  for (int i = 0; i < 3; ++i) TheBreakManager().CountMemoryShortage();
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // The rows are gathered by name, so the test does not depend on their order. A counter that is
  // missing reads as an empty text and fails its comparison.
  std::map<std::string, std::string> counters;
  for (const auto& [name, value] : e->Counters()) counters[name] = value;
  struct Case {
    const char* name;
    EngineCacheKind kind;
  };
  const Case kCases[] = {{"Cache: hits", kCacheKindAll},
                         {"Cache: records", kCacheKindRecords},
                         {"Cache: index pages", kCacheKindIndexPages},
                         {"Cache: bit tables", kCacheKindBitTables}};
  for (const Case& c : kCases) {
    const int32_t lookUps = CacheCounters().lookUps[c.kind];
    // A kind with no look-ups is expected to read 0%, without a ratio being asked for. The
    // conversion to int drops any fraction of a percent.
    const std::string own = std::to_string(lookUps ? int(CacheHitPercent(c.kind)) : 0) + "%";
    EXPECT_EQ(counters[c.name], own) << c.name << " against the engine's own ratio";
  }
  EXPECT_EQ(counters["Memory shortages of the last minute"],
            std::to_string(TheBreakManager().GetShortagesOfLastMinute()));
  SetProgramIsServer(false);
}

// On the server the watch page has the cache's category; clicked open it shows the hit ratio of all
// look-ups first, and the detail switch adds the expert rows when the category is opened again.
TEST_F(RuntimeExplorer, TheServersWatchPageOpensTheCacheCategory) {
  SetProgramIsServer(true);
  // Switched off explicitly, so that the first opening of the category shows its short form
  // whatever the switch was before.
  SetDetailedCounters(false);
  ResetCacheCounters();
  CountCacheLookUps(kCacheKindRecords, 4, 3);
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  Click(e, TabPoint(e, kExplorerPageWatches));
  ASSERT_TRUE(Drive([&] { return e->Page() == kExplorerPageWatches; }));
  AWatchView* tree = e->Watches();
  const int32_t cache = tree->FindRow(AWC_Cache());
  ASSERT_NE(cache, -1);
  EXPECT_EQ(tree->NameOfRow(cache), "Cache");
  // Clicks the category's box and waits for its state to flip, so the same helper opens and closes
  // it. On a closed category open is false, and the wait ends when the child rows are no longer
  // empty.
  auto toggle = [&] {
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(cache, false);
    ASSERT_TRUE(tree->PointsOfRow(cache, &box, &text));
    const bool open = !tree->ChildRows(cache).empty();
    Click(e, box);
    ASSERT_TRUE(Drive([&] { return tree->ChildRows(cache).empty() == open; }));
  };
  auto names = [&] {
    std::vector<std::string> shown;
    for (int32_t row : tree->ChildRows(cache)) shown.push_back(tree->NameOfRow(row) + "=" + tree->ValueOfRow(row));
    return shown;
  };
  toggle();
  // The 3 hits in 4 look-ups counted above give the 75% of the first row. The same figures read "3
  // / 4 (75%)" once the detailed counters are on.
  EXPECT_EQ(names(), (std::vector<std::string>{"Cache hits=75%", "Records=0%", "Index pages=0%", "Transactions="}));
  toggle();
  SetDetailedCounters(true);
  toggle();
  const std::vector<std::string> detailed = names();
  ASSERT_EQ(detailed.size(), 10u);
  EXPECT_EQ(detailed[0], "Cache hits=3 / 4 (75%)");
  // Only the row's name is checked, as the value shown for the blocks is not something this test
  // sets.
  EXPECT_EQ(detailed[1].substr(0, 7), "Blocks=");
  EXPECT_EQ(detailed.back(), "Selections=0 bytes (0%), 0 handles") << "the engine's selections, none here";
  SetDetailedCounters(false);
  SetProgramIsServer(false);
}

}  // namespace

// The process in front with a modal dialog may be aborted, never paused, resumed or traced; with no
// row chosen, the process page chooses its first process, so that an action never goes to one the
// page does not show chosen.
TEST_F(RuntimeExplorer, TheProcessInFrontMayOnlyBeAbortedAndTheFirstRowIsChosenWhenNoneIs) {
  bool release = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  // The expected answers for one process in two situations. Pause goes from allowed to refused
  // when the process is in front, while Abort is allowed in both.
  const struct {
    int32_t action;
    bool behind, inFront;
  } kActions[] = {{kProcessPause, true, false}, {kProcessResume, true, false}, {kProcessTrace, true, false},
                  {kProcessAbort, true, true},  {kProcessHide, true, true},    {kProcessToFront, true, true}};
  for (const auto& c : kActions) EXPECT_EQ(ARuntimeExplorer::CanApplyProcessAction(waiting, c.action), c.behind) << c.action;
  // The number is set directly, so no dialog has to be opened for the rule to see the process as
  // the one in front. It is set back to 0 before the explorer opens, as the steps below do not
  // want it.
  SetFrontmostProcessNumber(waiting);
  for (const auto& c : kActions) EXPECT_EQ(ARuntimeExplorer::CanApplyProcessAction(waiting, c.action), c.inFront) << c.action;
  SetFrontmostProcessNumber(0);

  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return e->Processes().size() >= 2;
  }));
  EXPECT_EQ(e->ProcessView()->Selected(), 0) << "the page opens with its first process chosen";
  Click(e, e->ProcessView()->PointOfRow(1));
  ASSERT_TRUE(Drive([&] { return e->ProcessView()->Selected() == 1; }));
  // A click below the rows chooses none: the page goes back to its first process.
  Click(e, e->ProcessView()->PointOfRow(int32_t(e->Processes().size()) + 2));
  // The click went two rows past the last one, where there is no process. Row 1 was chosen before
  // it, so ending on row 0 shows that the choice was made anew and not merely kept.
  ASSERT_TRUE(Drive([&] { return e->ProcessView()->Selected() == 0; }));
  EXPECT_EQ(e->SelectedProcess(), e->Processes()[0].process);
  // The first row may be a process that refuses the abort, so the button is compared with the rule
  // for that process and not with a fixed answer.
  EXPECT_EQ(e->ButtonEnabled(kProcessAbort), ARuntimeExplorer::CanApplyProcessAction(e->Processes()[0].process, kProcessAbort));
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first) && !ProcessIsAlive(waiting); }));
}

// The watch page's pop-up names the processes to watch; one created later is added, one that ended
// is said in an alert and the first is chosen again.
TEST_F(RuntimeExplorer, TheWatchPagesPopUpChoosesTheWatchedProcessAndSaysWhenOneEnded) {
  // Two flags, so that the second process can end while the first goes on waiting.
  bool release = false, releaseSecond = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  const int16_t second = Spawn([&releaseSecond](LanguageTask*) {
    while (!releaseSecond) YieldToScheduler();
  });
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  ARuntimeExplorer* e = OpenExplorer();
  Click(e, TabPoint(e, kExplorerPageWatches));
  ASSERT_TRUE(Drive([e] { return e->Page() == kExplorerPageWatches; }));
  const std::vector<int16_t> numbers = e->ProcessNumbers();
  ASSERT_EQ(numbers.size(), 2u) << "the two processes, never the explorer's own";
  EXPECT_EQ(numbers[0], first);
  EXPECT_EQ(numbers[1], second);
  // Elements of the pop-up count from 1 while ProcessNumbers() counts from 0: element 1 is
  // numbers[0] and element 2 is numbers[1].
  EXPECT_EQ(e->ChosenProcessElement(), 1);
  EXPECT_EQ(e->Watches()->WatchedProcess(), first) << "the first process is watched from the start";

  // The element chosen in the pop-up, as the form hands the dialog its change.
  auto choose = [&](int32_t element) { e->Dialog()->ChooseProcessElement(element); };
  EXPECT_EQ(e->Dialog()->GetArraySize("ar_ProcessName"), 2) << "the pop-up's names";
  choose(2);
  EXPECT_EQ(e->ChosenProcessElement(), 2);
  EXPECT_EQ(e->Watches()->WatchedProcess(), second);

  bool releaseThird = false;
  const int16_t third = Spawn([&releaseThird](LanguageTask*) {
    while (!releaseThird) YieldToScheduler();
  });
  // The list held two processes when the page was opened. Element 3 can be chosen because the
  // choice itself brings the list up to date before the element is looked up.
  choose(3);
  ASSERT_EQ(e->ProcessNumbers().size(), 3u) << "a process created since is added at the end";
  EXPECT_EQ(e->ProcessNumbers()[2], third);
  EXPECT_EQ(e->Watches()->WatchedProcess(), third);

  releaseSecond = true;
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(second); }));
  // The alert's text is written to the standard error stream in this test program. The capture
  // encloses the one call that should raise it, so no other output can satisfy the check.
  testing::internal::CaptureStderr();
  // Element 2 still stands for the second process although that one has ended, which is how a user
  // could come to choose it.
  choose(2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("This process no longer exists."), std::string::npos) << said;
  EXPECT_EQ(e->ChosenProcessElement(), 1) << "back to the first process";
  EXPECT_EQ(e->Watches()->WatchedProcess(), first);
  release = releaseThird = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first) && !ProcessIsAlive(third); }));
}

// The refresh rate typed in its box sets how often the watch page reads its rows, at least every
// second; what is no number leaves it as it was.
TEST_F(RuntimeExplorer, TheRefreshRateTypedSetsTheWatchPagesInterval) {
  OpenRuntimeExplorerWindow(true);
  ASSERT_TRUE(ExplorerShown());
  ARuntimeExplorer* e = OpenExplorer();
  Click(e, TabPoint(e, kExplorerPageWatches));
  ASSERT_TRUE(Drive([e] { return e->Page() == kExplorerPageWatches; }));
  // The rate is in seconds and the interval in ticks, 60 to the second: the starting rate of 2
  // gives 120.
  EXPECT_EQ(e->RefreshRate(), 2);
  EXPECT_EQ(e->Watches()->RefreshInterval(), 120u);
  // The cases run in order on the same box. "0" is raised to the least rate, 1, and "x" then
  // leaves that 1 as it was; "12" gives an interval of 720 ticks.
  const struct {
    const char* typed;
    int32_t rate;
  } kTyped[] = {{"5", 5}, {"0", 1}, {"x", 1}, {"12", 12}};
  for (const auto& c : kTyped) {
    const TbRect r = e->Dialog()->ObjectRect("vRefreshRate");
    // Clicks near the box's right end, so that the caret comes after the text and the four
    // Backspaces below remove it. No rate here has more than two digits.
    Click(e, TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t(r.right - 3)});
    for (int i = 0; i < 4; ++i) DisplayInjectKeyDown(8, 0x33);
    for (const char* p = c.typed; *p; ++p) DisplayInjectKeyDown(uint8_t(*p), 0);
    // Tab leaves the box, and it is on leaving that the typed text is taken.
    DisplayInjectKeyDown(9, 0x30);
    // Waits for the rate and for the value shown in the box, because after "0" and "x" the box
    // itself has to be corrected to 1 as well.
    ASSERT_TRUE(Drive([&] { return e->RefreshRate() == c.rate && e->Dialog()->GetVariableLong("vRefreshRate") == c.rate; }, 300))
        << c.typed << " gave " << e->RefreshRate() << " shown " << e->Dialog()->GetVariableLong("vRefreshRate");
    EXPECT_EQ(e->Watches()->RefreshInterval(), uint32_t(c.rate) * 60) << c.typed;
  }
}

// The program's own system processes may be hidden, shown and brought to the front, never paused,
// resumed or aborted from the explorer.
TEST_F(RuntimeExplorer, TheProgramsSystemProcessesAreNeverStoppedFromThePage) {
  bool release = false;
  const int16_t first = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  const int16_t system = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  // The same process is asked about twice, as an ordinary one and then marked as a system process,
  // so that any difference can only come from its kind.
  const struct {
    int32_t action;
    bool before, after;
  } kActions[] = {{kProcessPause, true, false}, {kProcessResume, true, false}, {kProcessAbort, true, false},
                  {kProcessHide, true, true},   {kProcessShow, true, true},    {kProcessToFront, true, true}};
  for (const auto& c : kActions) EXPECT_EQ(ARuntimeExplorer::CanApplyProcessAction(system, c.action), c.before) << c.action;
  TaskUserBasic* record = GetProcessRecord(system);
  // The cast below to taskuser is valid only for a full record, so this is checked before the kind
  // code is written.
  ASSERT_TRUE(record && record->IsFullRecord());
  static_cast<taskuser*>(record)->fKindCode = kProcessKindSystemA;
  for (const auto& c : kActions) EXPECT_EQ(ARuntimeExplorer::CanApplyProcessAction(system, c.action), c.after) << c.action;
  // The kind is put back before the process is released, so that it ends as the ordinary process
  // it was spawned as.
  static_cast<taskuser*>(record)->fKindCode = 0;
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(first) && !ProcessIsAlive(system); }));
}

// A click past a row's opening mark chooses the row, drawn across in the selection's colour; a double
// click there opens it too. The grid's activity column takes what the marks, the gauge and the scroll
// bar leave of the panel's width.
TEST_F(RuntimeExplorer, AClickChoosesARowAndADoubleClickOpensIt) {
  bool release = false;
  std::vector<int16_t> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  }));
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Lists(e, waiting.back()));
  TRCellView* cells = e->ProcessView();
  ASSERT_NE(cells, nullptr);
  const int32_t row = 1;
  // The colour check below needs a row after the chosen one to compare with, so there must be at
  // least three processes listed.
  ASSERT_LT(size_t(row) + 1, e->Processes().size());
  Click(e, cells->PointOfRow(row));
  ASSERT_TRUE(Drive([&] { return cells->Selected() == row; }, 300));
  EXPECT_EQ(e->SelectedProcess(), e->Processes()[row].process);
  // There are two records for each process, its own row and then its detail row, so row 1 has the
  // records 2 and 3 and the opened state is read at 2 * row.
  EXPECT_EQ(e->RowRecords()[2 * row].expanded, 0) << "a single click only chooses";
  // Draws at once, so that the pixels read below show the present choice and not an earlier
  // drawing.
  e->DrawItems();
  const int16_t blank = int16_t(cells->GetBounds().left + 200);
  // Reads the colour at the height of a row, at a place where its background is expected to show.
  // The mask keeps the three colour bytes, to compare with RGB.
  auto pixel = [&](int32_t r) {
    return GetPixel(TbGetPortHDCOf(&e->GetWindowRecord()->port), blank, cells->PointOfRow(r).v) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(row + 1), RGB(255, 255, 255)) << "a row not chosen";
  EXPECT_NE(pixel(row), RGB(255, 255, 255)) << "the chosen row highlighted";
  EXPECT_EQ(pixel(row), GetPixel(TbGetPortHDCOf(&e->GetWindowRecord()->port), int16_t(blank + 60), cells->PointOfRow(row).v) & 0xFFFFFF)
      << "across the row";

  // The double click comes as a user's next choice, apart from the click before. Its presses are
  // stamped when the program takes them: the first taken before the second comes, 0.1 s later on the
  // clock, so that neither a loaded machine's pace nor the click before makes or spoils it.
  const DisplayPoint p = GlobalOf(e, cells->PointOfRow(row));
  // The clock is moved in nanoseconds: two seconds here set the coming press apart from the click
  // that chose the row, and the 100 million below are a tenth of a second.
  HostClockAdvance(2000000000ull);
  DisplayInjectMouseDown(p);
  DisplayInjectMouseUp(p);
  ASSERT_TRUE(Drive([] { return DisplayPendingInputCount() == 0; }));
  HostClockAdvance(100000000ull);
  DisplayInjectMouseDown(p);
  DisplayInjectMouseUp(p);
  ASSERT_TRUE(Drive([&] { return e->RowRecords()[2 * row].expanded == 1; }, 300)) << "the double click opens the row";
  EXPECT_EQ(cells->Selected(), row);
  EXPECT_EQ(cells->DetailRect(row).bottom - cells->DetailRect(row).top, kDetailRowHeight);
  EXPECT_TRUE(e->DetailOscilloscope(row)->IsVisible());

  TRPlugIn* panel = e->Panel();
  ASSERT_NE(panel, nullptr);
  const int32_t width = panel->GetWidth();
  EXPECT_EQ(cells->GetColumnWidth(1, false), TRCellView::kMarksWidth);
  // The scroll bar takes 16 and the marks and gauge columns 85 together; the activity column gets
  // the rest. A panel 500 wide leaves 399 for it, and 349 once it is made 50 narrower.
  EXPECT_EQ(cells->GetColumnWidth(2, false), width - 16 - TRCellView::kMarksWidth - TRCellView::kGaugeColumnWidth);
  EXPECT_EQ(cells->GetColumnWidth(3, false), TRCellView::kGaugeColumnWidth);
  panel->SetSize(width - 50, panel->GetHeight(), kRedrawNone);
  EXPECT_EQ(cells->GetColumnWidth(2, false), width - 50 - 16 - 85) << "the activity column follows the width";
  panel->SetSize(width, panel->GetHeight(), kRedrawNone);
  release = true;
  EXPECT_TRUE(Drive([&] { return std::none_of(waiting.begin(), waiting.end(), [](int16_t n) { return ProcessIsAlive(n); }); }));
}

// The explorer's own process has its row, and no action applies to it.
TEST_F(RuntimeExplorer, TheExplorersOwnProcessIsListedWithNoActionForIt) {
  bool release = false;
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // The number of the process that runs the explorer's own dialog, which is the row this test has
  // to find.
  const int16_t own = e->Dialog()->Task();
  ASSERT_GT(own, 0);
  ASSERT_TRUE(Lists(e, own));
  ASSERT_TRUE(Lists(e, waiting));
  TRCellView* cells = e->ProcessView();
  ASSERT_NE(cells, nullptr);
  int32_t row = 0;
  while (e->Processes()[size_t(row)].process != own) ++row;
  Click(e, cells->PointOfRow(row));
  ASSERT_TRUE(Drive([&] { return cells->Selected() == row && e->SelectedProcess() == own; }, 300));
  // The loop covers the action codes from pause to abort, so it relies on these having consecutive
  // values. The buttons follow the chosen row at a later pass, hence the wait for all of them.
  EXPECT_TRUE(Drive([&] {
    for (int32_t action = kProcessPause; action <= kProcessAbort; ++action)
      if (e->ButtonEnabled(action)) return false;
    return true;
  }, 300)) << "every action button off";
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(waiting); }));
}

// The grid scrolls under the wheel: an open row below the view shows its activity only once it is
// scrolled into the view, where its detail row then is.
TEST_F(RuntimeExplorer, AnOpenRowScrolledIntoViewShowsItsActivityInItsDetailRow) {
  bool release = false;
  std::vector<int16_t> waiting;
  // Sixteen processes are meant to fill more than the view; the assertion on the last row's place
  // makes sure of it, since the test means nothing if every row fits.
  for (int i = 0; i < 16; ++i) waiting.push_back(Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  }));
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Lists(e, waiting.back()));
  TRCellView* cells = e->ProcessView();
  ASSERT_NE(cells, nullptr);
  const int32_t last = int32_t(e->Processes().size()) - 1;
  ASSERT_GT(cells->PointOfRow(last).v, cells->VisibleCellsRect().bottom) << "more rows than the view shows";
  // Opened by a call, because the row's mark lies below the view where no click can reach it.
  e->ToggleProcessRow(last, 0);
  ASSERT_NE(e->DetailOscilloscope(last), nullptr);
  EXPECT_FALSE(e->DetailOscilloscope(last)->IsVisible()) << "its detail row is below the view";
  const TbRect view = cells->VisibleCellsRect();
  const DisplayPoint middle = GlobalOf(e, TbPoint{.v = int16_t((view.top + view.bottom) / 2), .h = int16_t(view.left + 100)});
  // More wheel steps than the list should need. Those left over at the end change nothing, and the
  // row to look at is the last one.
  for (int i = 0; i < 40; ++i) DisplayInjectWheel(middle, -3);
  // Waits for the wheel input to be used up as well as for the row to show. A step still pending
  // could move the row after its rectangle has been read.
  ASSERT_TRUE(Drive([&] {
    const TbRect detail = cells->DetailRect(last);
    return e->DetailOscilloscope(last)->IsVisible() && detail.bottom <= cells->VisibleCellsRect().bottom &&
           DisplayPendingInputCount() == 0;
  }, 500)) << "scrolled down to the last row";
  for (int i = 0; i < 10; ++i) RunSchedulerPass(true);
  // Read only after the scrolling has stopped, as the rectangle follows the scroll position and an
  // earlier one would give the wrong place.
  const TbRect detail = cells->DetailRect(last);
  const TbRect shown = e->DetailOscilloscope(last)->GetBounds();
  EXPECT_EQ(shown.top, detail.top + 2) << "the activity stands in the detail row as it is now";
  EXPECT_EQ(e->DetailGauge(last)->GetBounds().top, detail.top + 2);
  EXPECT_EQ(shown.left, cells->DetailCellRect(last, 2).left);
  // A point 5 inside the oscilloscope's corner has to turn black, its background. This shows that
  // it was drawn at its new place and not only moved there.
  EXPECT_TRUE(Drive([&] {
    return (GetPixel(TbGetPortHDCOf(&e->GetWindowRecord()->port), int16_t(shown.left + 5), int16_t(shown.top + 5)) & 0xFFFFFF) ==
           RGB(0, 0, 0);
  }, 300)) << "the oscilloscope drawn there";
  release = true;
  EXPECT_TRUE(Drive([&] { return std::none_of(waiting.begin(), waiting.end(), [](int16_t n) { return ProcessIsAlive(n); }); }));
}

// Each process has its row and a detail row below it: a click on the row's opening mark shows the
// process's own oscilloscope and gauge there, with the Option key every row opens or closes with it;
// a process created later gets its rows at the next refresh.
TEST_F(RuntimeExplorer, AProcessRowOpensOnItsOwnActivityAndOptionOpensOrClosesEveryRow) {
  bool release = false;
  std::vector<int16_t> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  }));
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return e->Processes().size() >= 3;
  }));
  const size_t shown = e->Processes().size();
  ASSERT_EQ(e->RowRecords().size(), 2 * shown);
  for (size_t i = 0; i < shown; ++i) {
    EXPECT_EQ(e->RowRecords()[2 * i].processRow, 1);
    EXPECT_EQ(e->RowRecords()[2 * i + 1].processRow, 0);
    // The detail record leads back to its process by index: records 4 and 5 both belong to process
    // row 2, and the second of them holds 2.
    EXPECT_EQ(e->RowRecords()[2 * i + 1].processIndex, int32_t(i));
    EXPECT_EQ(e->RowRecords()[2 * i].expanded, 0) << "closed at first";
  }
  // The point of a row's opening mark: the row's own height, but 8 from the left edge of the grid,
  // where a click opens the row instead of choosing it.
  auto mark = [&](int32_t row) {
    TbPoint p = e->ProcessView()->PointOfRow(row);
    p.h = int16_t(e->ProcessView()->GetBounds().left + 8);
    return p;
  };
  const int32_t chosen = e->ProcessView()->Selected();
  // Taken while the rows are closed. It serves twice: row 2 must move down by one detail row when
  // row 1 opens, and be back at this height once the rows are closed again.
  const TbPoint below = e->ProcessView()->PointOfRow(2);
  Click(e, mark(1));
  ASSERT_TRUE(Drive([&] { return e->RowRecords()[2].expanded == 1; }, 300));
  EXPECT_EQ(e->ProcessView()->Selected(), chosen) << "the mark opens the row without choosing it";
  EXPECT_EQ(e->ProcessView()->PointOfRow(2).v, below.v + kDetailRowHeight) << "the rows below make room";
  TROscilloscope* scope = e->DetailOscilloscope(1);
  ASSERT_NE(scope, nullptr);
  EXPECT_TRUE(scope->IsVisible());
  EXPECT_TRUE(e->DetailGauge(1)->IsVisible());
  const TbRect detail = e->ProcessView()->DetailRect(1);
  EXPECT_EQ(detail.bottom - detail.top, kDetailRowHeight);
  EXPECT_GE(scope->GetBounds().top, detail.top);
  EXPECT_LE(scope->GetBounds().bottom, detail.bottom);
  // A refresh ties the oscilloscope to the process its row now shows, so its process number is
  // checked only afterwards.
  e->Refresh();
  EXPECT_EQ(scope->Process(), e->Processes()[1].process) << "the row's own process";
  EXPECT_EQ(e->DetailOscilloscope(0), nullptr) << "a row never opened has none";

  // Option with a closed row: every row opens; again on an open one: every row closes.
  Click(e, mark(0), kTbOptionKey);
  // The row clicked decides for all of them. Row 0 was closed, so every row opens and row 1,
  // already open, stays open; the next click finds row 0 open and closes them all.
  ASSERT_TRUE(Drive([&] {
    for (size_t i = 0; i < shown; ++i)
      if (e->RowRecords()[2 * i].expanded != 1) return false;
    return true;
  }, 300));
  Click(e, mark(0), kTbOptionKey);
  ASSERT_TRUE(Drive([&] {
    for (size_t i = 0; i < shown; ++i)
      if (e->RowRecords()[2 * i].expanded != 0) return false;
    return true;
  }, 300));
  // Closing a row hides its oscilloscope and does not delete it, so the pointer from before can
  // still be asked.
  EXPECT_FALSE(scope->IsVisible()) << "a closed row shows no activity";
  EXPECT_EQ(e->ProcessView()->PointOfRow(2).v, below.v);

  const int16_t later = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ASSERT_TRUE(Lists(e, later));
  EXPECT_EQ(e->RowRecords().size(), 2 * e->Processes().size()) << "its two rows added";
  release = true;
  EXPECT_TRUE(Drive([&] {
    return std::none_of(waiting.begin(), waiting.end(), [](int16_t n) { return ProcessIsAlive(n); }) && !ProcessIsAlive(later);
  }));
}

// The activity keeps one sample a second: a refresh after two seconds or more records as many, and
// the history index wraps from its last sample to the first.
TEST_F(RuntimeExplorer, TheActivityKeepsOneSampleASecondAndItsIndexWraps) {
  bool release = false;
  const int16_t waiting = Spawn([&release](LanguageTask*) {
    while (!release) YieldToScheduler();
  });
  ARuntimeExplorer* e = Opened();
  ASSERT_NE(e, nullptr);
  // Finds the process's row afresh at each call, because a refresh may rebuild or reorder the list
  // and a pointer kept across it could point at the wrong row.
  auto row = [&]() -> const ExplorerProcessRow* {
    for (const ExplorerProcessRow& r : e->Processes())
      if (r.process == waiting) return &r;
    return nullptr;
  };
  ASSERT_TRUE(Drive([&] {
    e->Refresh();
    return row() != nullptr;
  }));
  // Refreshes just before the index is read, so that the time measured starts here and not at some
  // earlier refresh.
  e->Refresh();
  const int16_t before = row()->historyIndex;
  const uint32_t start = TbTickCount();
  // 150 ticks are two and a half seconds, so that two whole seconds have passed for certain by the
  // next refresh.
  ASSERT_TRUE(Drive([&] { return TbTickCount() - start >= 150; }));
  e->Refresh();
  // The index runs round a ring, and adding the length keeps the difference from going below zero.
  // With a history of 60, going from 58 to 0 would give (0 - 58 + 60) % 60 = 2 samples.
  const int32_t advanced = (row()->historyIndex - before + kActivityHistory) % kActivityHistory;
  EXPECT_GE(advanced, 2) << "two seconds or more, as many samples";
  // An upper bound with room for a slow machine, which may let more seconds pass before the
  // refresh.
  EXPECT_LE(advanced, 10);
  // Refreshes less than a second apart each take one sample, until the index wraps.
  bool wrapped = false;
  // A refresh takes at least one sample, so a full history's worth is enough to reach the wrap
  // from any starting index; the 5 more are a margin.
  for (int i = 0; i < kActivityHistory + 5 && !wrapped; ++i) {
    const int16_t was = row()->historyIndex;
    e->Refresh();
    // The index only grows until it starts again at the front, so a smaller value than before is
    // the sign of the wrap.
    wrapped = row()->historyIndex < was;
    // A slow pass may take a second's sample more.
    if (wrapped) EXPECT_LE(row()->historyIndex, 3) << "from the last samples to the first, from " << was;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(row()->recorded, kActivityHistory) << "the whole history recorded";
  release = true;
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(waiting); }));
}
