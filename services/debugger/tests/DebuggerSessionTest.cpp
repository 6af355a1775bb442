// The debugger driven as a user drives it: a method stops at a breakpoint, the window shows its line,
// a typed expression is watched in the stopped level, step over, into and out and go continue it,
// and what the method computed afterwards is what it computes without the debugger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "language/core/ArrayValues.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/NamedVariables.h"
#include "language/core/tests/MethodAssembler.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/views/HelpTip.h"

namespace {

// Holds a small library of language methods that the tests start by name and break in by number:
// the number given to AddMethod is the one Break and FindBreakpointAt take, and lines count from 1
// in the order of the texts. Inserting a line or renumbering a method therefore shifts the
// breakpoints, expected stops and line numbers of each test that uses it.
class DebuggerSession : public DebuggerFixture {
 protected:
  void SetUp() override {
    // The base has to run first: it clears leftover input, starts the window framework and
    // installs the services that permit debugging. The methods below are added on top of that,
    // afresh for each test.
    DebuggerFixture::SetUp();
    // A recursion through calls of numbers inside an expression, traced at its deepest level.
    AddMethod(40, "descend", {"If ($1>0)", "$0:=M:descend($1-1)+1", "Else", "#157", "$0:=0", "End if"});
    // descend(3) calls itself with 2, 1 and 0, so its deepest stop has four levels of descend
    // under this caller, five in all. Each return adds 1 to the 0 of the innermost, which gives
    // b=3. The second call, descend(1), gives two levels, three with the caller, and c=1.
    AddMethod(41, "descendtwice", {"b:=M:descend(3)", "c:=M:descend(1)", "done:=1"});
    // The same recursion busy at its deepest level.
    AddMethod(42, "deep", {"If ($1>0)", "$0:=M:deep($1-1)+1", "Else", "For (i;1;20000000)", "a:=i", "End for",
                           "$0:=0", "End if"});
    // Needs the same depth as descend(3): four levels of deep and this caller make the five
    // entries the chain test waits for. The twenty million passes at the bottom keep the process
    // busy while the test reads its chain from outside.
    AddMethod(43, "startdeep", {"b:=M:deep(3)", "done:=1"});
    AddMethod(1, "test", {"a:=1", "b:=a+1", "M:callee", "c:=b*10", "done:=1"});
    AddMethod(2, "callee", {"<>inside:=7", "<>inside:=<>inside+1"});
    AddMethod(3, "loop", {"For (i;1;5)", "n:=i", "End for", "done:=1"});
    AddMethod(4, "traced", {"a:=1", "#157", "b:=2", "done:=1"});
    AddMethod(5, "jump", {"a:=1", "b:=2", "c:=3", "done:=1"});
    // Written as the method editor tokenises it, whose locals are named without their "$".
    std::vector<std::vector<uint8_t>> lines;
    for (const char* text : {"For ($i;1;3)", "$n:=$i", "End for", "c:=$i", "done:=1"}) {
      TbHandle line = TokeniseDebugText(text, nullptr);
      ASSERT_NE(line, nullptr) << text;
      // The bytes are copied out before the handle is disposed, since the vector must outlive it.
      // A handle points to a pointer, hence the single dereference for the start of the block and
      // the size asked of the handle itself.
      lines.emplace_back(*line, *line + TbGetHandleSize(line));
      TbDisposeHandle(line);
    }
    AddMethod(6, "locals", {});
    AddCode(6, MethodResource(lines, -int16_t(lines.size())));
    AddMethod(7, "seven", {"$0:=7"});
    // Eighty equal lines, more than the code pane shows at once, so there is room to scroll; the
    // scroll test relies on the last first-visible line staying under 81.
    AddMethod(8, "long", std::vector<std::string>(80, "a:=a+1"));
    // Calls that return before the next are made, so later calls take the entries they left.
    AddMethod(9, "chain", {"For (i;1;50)", "M:seven", "M:callee", "End for", "M:middle", "done:=1"});
    AddMethod(10, "middle", {"M:seven", "M:inner", "b:=2"});
    AddMethod(11, "inner", {"a:=1", "c:=3"});
    AddMethod(13, "calltrace", {"For (i;1;3)", "M:inner", "End for", "M:traced", "c:=5"});
    // The pass count is large so that the process is still looping after a single scheduler pass,
    // when the test sets its breakpoint. A short loop could end first and leave nothing to stop.
    AddMethod(12, "spin", {"For (i;1;20000000)", "M:inner", "End for", "done:=1"});
    AddMethod(14, "errchain", {"$x:=5", "M:failing", "done:=$x"});
    AddMethod(15, "failing", {"a:=1", "c:=zzz+1", "b:=2"});
    // Tokenised as typed: an element chosen by reading, then one chosen through a command that
    // tips may not run.
    lines.clear();
    for (const char* text : {"a:=1", "c:=1+<>arr{1+2}", "c:=1+<>arr{Length(Error method name)+3}", "done:=1"}) {
      TbHandle line = TokeniseDebugText(text, nullptr);
      ASSERT_NE(line, nullptr) << text;
      lines.emplace_back(*line, *line + TbGetHandleSize(line));
      TbDisposeHandle(line);
    }
    AddMethod(16, "hover", {});
    AddCode(16, MethodResource(lines, -int16_t(lines.size())));
    AddMethod(17, "twice", {"M:traced", "M:traced", "e:=1"});
    // The call is the last line, so a step out of inner has no following line in the caller to
    // stop at. The position reported is then 3 in a method of two lines.
    AddMethod(18, "lastcall", {"a:=1", "M:inner"});
    AddMethod(19, "doubler", {"a:=1", "$0:=$1*2"});
    // Left alone, the results would be 10 and 20. The second call takes the first one's result, so
    // a parameter retyped in the first call shows in both b and c.
    AddMethod(20, "callsdoubler", {"b:=M:doubler(5)", "c:=M:doubler(b)"});
    AddMethod(21, "greeter", {"a:=1", "$0:=$1+\"!\""});
    AddMethod(22, "callsgreeter", {"c:=\"hi\"", "b:=M:greeter(c)", "done:=1"});
    // A recursion whose levels are callees of numbers calling two others on one line.
    AddMethod(23, "callsdown", {"a:=0", "t:=3", "e:=0", "r:=M:down(2)", "done:=1"});
    AddMethod(24, "down", {"If ($1<1)", "$0:=M:leaf($1)+M:leaf($1)", "Else", "$0:=M:down($1-1)+M:down($1-1)",
                           "End if"});
    AddMethod(25, "leaf", {"a:=a+1", "If (a=e)", "c:=zzz+1", "End if", "If (a=t)", "#157", "End if", "$0:=$1+1"});
    AddMethod(26, "errsdown", {"a:=0", "t:=0", "e:=3", "r:=M:down(2)", "done:=1"});
  }
  // Start reads these variables after the method has returned or been aborted, as texts; one that
  // was never assigned is expected as "undefined". The tests use that to prove that a line did not
  // run.
  const std::vector<std::string> kRead{"a", "b", "c", "done"};
  // The call chain's levels as the window lists them, innermost first, without their parameter rows.
  static std::vector<std::string> Levels(ADebugWindow* w) {
    // A row with a negative parameter number stands for a call, any other for one of its
    // parameters. Leaving the latter out lets the tests compare the depth and order of the chain
    // whatever the calls were passed.
    std::vector<std::string> levels;
    for (const auto& row : w->GetStackView()->Rows())
      if (row.parameter < 0) levels.push_back(row.text);
    return levels;
  }
};

// Walks one process through a stop by breakpoint, a step over, a trace into a call, a step out and
// a go. Each step waits for a different line or method than the last, so the previous stop cannot
// be taken for the new one.
TEST_F(DebuggerSession, ABreakpointStopsTheLineAndTheStepsWalkTheCalls) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr) << "the breakpoint on line 2 stops the method before the line";
  EXPECT_EQ(w->MethodCaption(), "test");
  EXPECT_EQ(w->ReasonCaption(), "Breakpoint");
  EXPECT_EQ(w->GetCodeView()->MarkOf(2), TheBreakManager().Breakpoints().Break(0)->GetSerial());
  // A search backwards that may start only at position 0 is a test for a prefix. What follows the
  // plus sign in the displayed text is left unchecked.
  EXPECT_EQ(w->GetCodeView()->LineText(2).rfind("b:=a+", 0), 0u) << "the code is shown in the language's layout";
  Watch(w, "a+100");
  // Watch merely queues a click and keys; the row appears once the scheduler has run the process
  // that handles them. The top-level rows are the children of row -1, and the test waits for one
  // before reading its value, 1+100=101.
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; }));
  EXPECT_EQ(ShownDebugWindow(n)->GetWatchView()->ValueOfRow(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).at(0)), "101") << "the watch is evaluated in the stopped level";

  EXPECT_TRUE(ShownDebugWindow(n)->GetWatchView()->InExpressionMode()) << "the expression pane is a watch tree the user adds to";

  Command('s');
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "step over stops at the next line of the same method";
  EXPECT_EQ(w->GetWatchView()->NameOfRow(w->GetWatchView()->ChildRows(-1).at(0)), "a+100") << "the expression list is kept from one stop to the next";

  Command('t');
  w = Stopped(n, 1, "callee");
  ASSERT_NE(w, nullptr) << "trace at a call stops at the first line of the called method";
  ASSERT_GE(w->GetStackView()->Rows().size(), 2u);
  EXPECT_EQ(w->GetStackView()->Rows()[0].text, "callee") << "the innermost call comes first";

  Command('u');
  w = Stopped(n, 4, "test");
  ASSERT_NE(w, nullptr) << "step out stops at the caller's next line";

  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
  EXPECT_EQ(outcome.values["done"], "1");
}

// The method editor as the design environment installs it, reduced to what it was asked to open.
struct OpenedMethod {
  // Zero means that nothing has been opened yet; the waits below end as soon as this is nonzero.
  int16_t method = 0;
  int32_t line = 0;
};
// Shared between the replaced editor service, which writes it, and the test, which polls it. It
// has to be cleared before each command, or the method left by the previous one would end the next
// wait at once.
OpenedMethod gOpened;

TEST_F(DebuggerSession, EditOpensTheShownMethodAtItsLineAndTheWindowStays) {
  const MethodEditorServices saved = Installed<MethodEditorServices>();
  // Starts from a copy of the installed services, so that openMethodAtLine alone is replaced and
  // the other entries stay as they were; the saved set is put back at the end.
  MethodEditorServices editor = saved;
  editor.openMethodAtLine = [](int16_t method, int32_t line, const unsigned char*, bool) {
    gOpened = {method, line};
    return true;
  };
  InstallHook<MethodEditorServices>(editor);
  gOpened = {};
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ClickAt(w, w->ButtonPoint(kDebugEdit));
  EXPECT_TRUE(Drive([&] { return gOpened.method != 0; }));
  EXPECT_EQ(gOpened.method, 1);
  EXPECT_EQ(gOpened.line, 2);
  EXPECT_EQ(ShownDebugWindow(n), w) << "the window stays";
  gOpened = {};
  Command('e');
  EXPECT_TRUE(Drive([&] { return gOpened.method != 0; })) << "Command-E edits too";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");

  // Abort and edit: the method editor opens at the line and the process leaves its methods.
  gOpened = {};
  Outcome aborted;
  const int16_t m = Start("test", kRead, aborted);
  w = Stopped(m, 2);
  ASSERT_NE(w, nullptr);
  ClickAt(w, w->ButtonPoint(kDebugAbortAndEdit));
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(m); }));
  EXPECT_EQ(gOpened.method, 1);
  EXPECT_EQ(gOpened.line, 2);
  EXPECT_EQ(aborted.values["b"], "undefined") << "the line it stopped at never ran";
  InstallHook<MethodEditorServices>(saved);
}

// Every key sent by FunctionKey carries the same character, 16, so the window can tell them apart
// by key code alone. The last key lets callee and the rest of test run through, as no further
// breakpoint is set.
TEST_F(DebuggerSession, TheFunctionKeysStepAsTheirLetters) {
  Break(1, 1);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ASSERT_NE(Stopped(n, 1), nullptr);
  FunctionKey(0x6D);  // F10: step over
  ASSERT_NE(Stopped(n, 2), nullptr);
  FunctionKey(0x76);  // F4: step over
  ASSERT_NE(Stopped(n, 3), nullptr);
  FunctionKey(0x64);  // F8: trace
  ASSERT_NE(Stopped(n, 1, "callee"), nullptr);
  FunctionKey(0x60);  // F5: go
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

// Each case stops the loop's line 2 at the passes listed, going on after each stop.
TEST_F(DebuggerSession, SkipCountsConditionsAndTheDisabledFlagChooseThePassesThatStop) {
  // One row is one run of the loop: how the breakpoint is set up, and the values of i at which it
  // has to stop. An empty list means the process must end without stopping.
  struct Case {
    int16_t skip;
    const char* condition;
    bool disabled;
    std::vector<std::string> stops;  // i at each stop
    const char* why;
  };
  // In the first row the passes with i=1, 2 and 3 use up the three skips, so 4 and 5 stop. In the
  // third the condition is false at i=1 and leaves both skips untouched; 2 and 3 use them, and
  // again 4 and 5 stop.
  const Case kCases[] = {
      {3, "", false, {"4", "5"}, "three passes let go, then every pass stops"},
      {0, "i>3", false, {"4", "5"}, "a Boolean condition decides"},
      {2, "i>1", false, {"4", "5"}, "a false condition does not use up the skips"},
      {0, "\"text\"", false, {"1", "2", "3", "4", "5"}, "a condition of another kind stops"},
      {0, "", true, {}, "a disabled breakpoint never stops"},
  };
  for (const Case& c : kCases) {
    // Each case starts without the previous case's breakpoint, which would otherwise stop the same
    // line by its own rules. Break returns an identifier, through which the new breakpoint is
    // looked up to set its skip count, condition and flag.
    TheBreakManager().ClearBreakpoints();
    ABreakDesc* b = TheBreakManager().FindBreakpoint(Break(3, 2));
    ASSERT_NE(b, nullptr);
    b->SetSkipCount(c.skip);
    b->SetCondition(c.condition);
    b->SetDisabled(c.disabled);
    Outcome outcome;
    const int16_t n = Start("loop", {"done"}, outcome);
    std::vector<std::string> stops;
    // Stopped gives null once the process has ended, which is the normal way out of this loop; for
    // the disabled breakpoint that happens on the first round.
    for (;;) {
      ADebugWindow* w = Stopped(n);
      if (!w) break;
      // The expression is entered at the first stop of each process only. The list is carried over
      // to later stops, so adding it again would give a second row.
      if (int32_t(w->GetWatchView()->ChildRows(-1).size()) == 0) {
        Watch(w, "i");
        ASSERT_TRUE(Drive([&] { return int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; })) << c.why;
      }
      stops.push_back(ShownDebugWindow(n)->GetWatchView()->ValueOfRow(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).at(0)));
      // Every stop is on the same line of the same method, so the line cannot show that a new stop
      // has been reached. The count of stops is taken before going on and has to change, or the
      // process end, before the next value is read.
      const int32_t stopped = DebugStops(n);
      Command('r');
      ASSERT_TRUE(Drive([&] { return DebugStops(n) != stopped || !ProcessIsAlive(n); })) << c.why;
    }
    EXPECT_EQ(stops, c.stops) << c.why;
    EXPECT_EQ(outcome.values["done"], "1") << c.why;
  }
}

// Works on a method that is already stopped and running its loaded code: the breakpoint added by
// the click must take effect in this very run, and the second click must remove it again. The true
// passed to PointOfLine asks for the point in the margin; false gives one in the text.
TEST_F(DebuggerSession, AClickInTheMarginSetsABreakpointTheMethodStopsAtAndASecondRemovesIt) {
  Break(1, 1);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 1);
  ASSERT_NE(w, nullptr);
  ClickAt(w, w->GetCodeView()->PointOfLine(4, true));
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindBreakpointAt(1, 4) != nullptr; }));
  EXPECT_GT(w->GetCodeView()->MarkOf(4), 0) << "the running code is marked at once";
  Command('r');
  w = Stopped(n, 4);
  ASSERT_NE(w, nullptr) << "the method stops at the breakpoint set while it was stopped";
  ClickAt(w, w->GetCodeView()->PointOfLine(4, true));
  ASSERT_TRUE(Drive([&] { return TheBreakManager().FindBreakpointAt(1, 4) == nullptr; }));
  EXPECT_EQ(w->GetCodeView()->MarkOf(4), 0);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerSession, ACatchOnAMethodStopsTheLineThatCallsItUnderAnyCase) {
  TheBreakManager().AddCatch(new ACatchMethod("CALLEE"));
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "the line calling the method stops before it runs";
  EXPECT_EQ(w->ReasonCaption(), "Catch: CALLEE");
  TheBreakManager().ClearCatches();
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerSession, AbortLeavesTheMethodsOfTheProcess) {
  Break(1, 4);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ASSERT_NE(Stopped(n, 4), nullptr);
  Command('k');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "2");
  EXPECT_EQ(outcome.values["c"], "undefined") << "the line the method stopped at never ran";
}

TEST_F(DebuggerSession, DraggingTheArrowChoosesTheLineTheMethodGoesOnFrom) {
  Break(5, 2);
  Outcome outcome;
  const int16_t n = Start("jump", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  DisplayInjectMouseDown(Global(w, w->GetCodeView()->PointOfLine(2, false)));
  ASSERT_TRUE(Drive([&] { return w->IsTracking(); })) << "a press on the arrow takes it";
  DisplayMoveMouse(Global(w, w->GetCodeView()->PointOfLine(4, false)));
  // The next line changes while the button is still down. Moving from 2 to 4 leaves out b:=2 and
  // c:=3, so only a and done have values at the end.
  ASSERT_TRUE(Drive([&] { return w->GetCodeView()->NextLine() == 4; })) << "the arrow follows the mouse";
  DisplayInjectMouseUp(Global(w, w->GetCodeView()->PointOfLine(4, false)));
  ASSERT_TRUE(Drive([&] { return !w->IsTracking(); }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["a"], "1");
  EXPECT_EQ(outcome.values["b"], "undefined") << "the lines the arrow passed over did not run";
  EXPECT_EQ(outcome.values["c"], "undefined");
  EXPECT_EQ(outcome.values["done"], "1");
}

// The expression pane is a watch tree: its rows keep their order from one stop to the next, and a
// row of the category pane dragged onto it is watched there; the category pane takes no drop.
TEST_F(DebuggerSession, TheExpressionPaneKeepsItsRowsAndTakesRowsDraggedFromTheCategoryPane) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->GetWatchView()->ChildRows(-1).empty()) << "no categories in the expression pane";
  Watch(w, "a+100");
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size() == 1; }));
  Watch(w, "a*2");
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size() == 2; }));
  // Fetches the pane of the currently shown window on each call, so the same lambda can be used
  // before and after the step. Each new expression goes to the top, hence a*2 before a+100; with
  // a=1 they read 2 and 101.
  const auto names = [&] {
    std::vector<std::string> out;
    AWatchView* pane = ShownDebugWindow(n)->GetWatchView();
    for (int32_t row : pane->ChildRows(-1)) out.push_back(pane->NameOfRow(row) + "=" + pane->ValueOfRow(row));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a*2=2", "a+100=101"}));
  Command('s');
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr);
  // The step runs b:=a+1, which leaves a alone, so names, order and values must all be the same as
  // at the previous stop.
  EXPECT_EQ(names(), (std::vector<std::string>{"a*2=2", "a+100=101"})) << "the same rows in the same order";

  AWatchView* categories = w->GetCategoryView();
  AWatchView* expressions = w->GetWatchView();
  const int32_t processes = categories->FindRow(AWatchProcesses());
  ASSERT_NE(processes, -1);
  TbPoint box{}, text{};
  // The row is brought into view before its points are asked for, since the click that follows
  // needs a position on the screen.
  categories->GetTreeView()->EnsureVisible(processes, false);
  ASSERT_TRUE(categories->PointsOfRow(processes, &box, &text));
  ClickAt(w, text);
  ASSERT_TRUE(Drive([&] { return categories->GetTreeView()->GetNextItem(-1, kTreeSelected) == processes; }));
  const TbRect target = expressions->GetBounds();
  const TbPoint into{int16_t((target.top + target.bottom) / 2), int16_t((target.left + target.right) / 2)};
  AEventHandler* handler = w->GetEventHandler();
  // The drag is driven by calling the handler directly instead of injecting mouse input. The test
  // therefore makes the window's port current itself, as the points are local to that window, and
  // puts the previous port back afterwards.
  TbPort* saved = TbGetPort();
  TbSetPort(&w->GetWindowRecord()->port);
  handler->StartDrag(text, categories);
  handler->TrackDrag(into);
  handler->EndDrag(into);
  // The second drag goes the other way, from the expression pane to the category pane, and must
  // leave the categories without the expression a*2. The first one added a row, so the expression
  // pane holds three, with the dropped one on top.
  handler->StartDrag(into, expressions);
  handler->TrackDrag(text);
  handler->EndDrag(text);
  TbSetPort(saved);
  ASSERT_EQ(expressions->ChildRows(-1).size(), 3u);
  EXPECT_NE(dynamic_cast<AWatchProcesses*>(expressions->ItemOfRow(expressions->ChildRows(-1).at(0))), nullptr);
  EXPECT_EQ(categories->FindRow(AWatchExpression("a*2")), -1) << "a drop on the category pane is refused";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// The second process has its own window and its own variables: the saved text a*3 comes back, and
// its value is worked out again at the new stop, where a is 1.
TEST_F(DebuggerSession, SavedExpressionsComeBackAtTheFirstStopOfTheNextProcess) {
  Break(1, 2);
  Outcome first;
  const int16_t n = Start("test", kRead, first);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  Watch(w, "a*3");
  ASSERT_TRUE(Drive([&] { return int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; }));
  FunctionKey(0x63);  // F3: save the layout
  // The key is handled in a later pass, so the test waits for the saved resource to exist before
  // it lets the process go on and end.
  ASSERT_TRUE(Drive([&] { return GetPseudoResource(TbFourCC("dbws"), -1, false) != nullptr; }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));

  Outcome second;
  const int16_t m = Start("test", kRead, second);
  w = Stopped(m, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(int32_t(w->GetWatchView()->ChildRows(-1).size()), 1) << "the user's saved expressions fill the list of a new process";
  EXPECT_EQ(w->GetWatchView()->NameOfRow(w->GetWatchView()->ChildRows(-1).at(0)), "a*3");
  EXPECT_EQ(w->GetWatchView()->ValueOfRow(w->GetWatchView()->ChildRows(-1).at(0)), "3");
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(m); }));
}

TEST_F(DebuggerSession, TheSplittersAndTheListsOptionsAreKeptBetweenStopsAndInTheSavedLayout) {
  // A splitter let go at a new place, as the splitter's own drag ends (its drag is the framework's):
  // the window lays its panes out again around it.
  auto drag = [&](ADebugWindow* w, ASliderView* splitter, int16_t down, int16_t right) {
    // Moves the splitter's bounds, has the window lay itself out and reports whether the splitter
    // is still where it was put. A layout that pushed it back within a limit would give false and
    // fail the assertion around the call.
    TbRect r = splitter->GetBounds();
    TbOffsetRect(&r, right, down);
    splitter->SetBounds(r, false);
    w->Layout();
    return splitter->GetBounds().top == r.top && splitter->GetBounds().left == r.left;
  };
  // Gathers the three split positions into a vector so that they can be compared as a whole; they
  // are percentages, 50 standing for a splitter in the middle.
  auto splits = [](ADebugWindow* w) {
    const DebuggerSplits s = w->MeasureSplits();
    return std::vector<int>{s.first, s.middle, s.upper};
  };
  Break(3, 2);
  Outcome first;
  const int16_t n = Start("loop", kRead, first);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(splits(w), (std::vector<int>{50, 50, 50})) << "without a saved layout every splitter halves its pane";
  EXPECT_EQ(w->GetWindowRecord() ? w->ScreenRect().bottom - w->ScreenRect().top : 0, 550);
  // Moving the first splitter 80 pixels down raises its share above 50, and moving the middle one
  // 100 pixels left lowers its share below 50. The exact numbers depend on rounding, so they are
  // measured and remembered, not written out.
  ASSERT_TRUE(drag(w, w->FirstSplitter(), 80, 0));
  ASSERT_TRUE(drag(w, w->MiddleSplitter(), 0, -100));
  const std::vector<int> moved = splits(w);
  EXPECT_GT(moved[0], 50);
  EXPECT_LT(moved[1], 50);
  EXPECT_LT(w->GetCategoryView()->GetBounds().right, w->MiddleSplitter()->GetBounds().left)
      << "the category pane ends left of the middle splitter";
  EXPECT_GT(w->GetCodeView()->GetBounds().top, w->FirstSplitter()->GetBounds().bottom) << "the code lies below the first";
  // Show numbers in the category tree, as its menu does.
  const uint32_t options = w->GetCategoryView()->Options() ^ kWatchShowNumbers;
  // The new value differs from the old in one bit, so a later comparison of the whole options
  // shows both that this setting was kept and that no other one changed.
  w->GetCategoryView()->SetOptions(options);
  Command('r');
  w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(splits(w), moved) << "the process's next stop opens as the last was left";
  EXPECT_EQ(w->GetCategoryView()->Options(), options);
  FunctionKey(0x63);  // F3: save the layout
  ASSERT_TRUE(Drive([&] { return GetPseudoResource(TbFourCC("dbpr"), -1, false) != nullptr; }));
  // The breakpoint would stop each remaining pass of the loop. Without it one go is enough to
  // reach the end of the process.
  TheBreakManager().ClearBreakpoints();
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));

  Break(3, 2);
  Outcome second;
  const int16_t m = Start("loop", kRead, second);
  w = Stopped(m, 2);
  ASSERT_NE(w, nullptr);
  // Stored as whole percents, each placed and measured again by whole pixels.
  for (size_t i = 0; i < moved.size(); ++i)
    EXPECT_NEAR(splits(w)[i], moved[i], 2) << "a new process opens on the user's saved layout: splitter " << i;
  EXPECT_EQ(w->GetCategoryView()->Options(), options);
  // The category pane's options were changed and saved; this checks that restoring the layout did
  // not turn the expression pane into a category tree.
  EXPECT_TRUE(w->GetWatchView()->InExpressionMode()) << "the expression list stays one";
  TheBreakManager().ClearBreakpoints();
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(m); }));

  Break(3, 2);
  // Shift has to be down before the process starts, because it matters at the first stop. It is
  // released as soon as that stop is there, so that the keys sent afterwards come without it.
  DisplaySetModifiers(kDisplayShiftKey);
  Outcome third;
  const int16_t k = Start("loop", kRead, third);
  w = Stopped(k, 2);
  DisplaySetModifiers(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(splits(w), (std::vector<int>{50, 50, 50})) << "Shift held at the first stop leaves the saved layout";
  TheBreakManager().ClearBreakpoints();
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(k); }));
}

TEST_F(DebuggerSession, CommandCCopiesTheCodeLineChosen) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  // The clipboard is emptied first, so that a nonzero length of text later can only come from the
  // copy made here.
  TbZeroScrap();
  ClickAt(w, w->GetCodeView()->PointOfLine(4, false));
  // The click and the key are separate events; waiting until the line is selected makes sure that
  // the copy finds something to copy.
  ASSERT_TRUE(Drive([&] { return !w->GetCodeView()->SelectedText().empty(); }));
  Command('c');
  ASSERT_TRUE(Drive([] { return TbGetScrap(nullptr, TbFourCC("TEXT"), nullptr) > 0; }));
  TbHandle copied = TbNewHandle(0);
  // The first calls with a null handle ask for the length alone; this one fills the empty handle.
  // The text is then built with that explicit length, because clipboard text carries no
  // terminating zero.
  const int32_t length = TbGetScrap(copied, TbFourCC("TEXT"), nullptr);
  EXPECT_EQ(std::string(*copied, size_t(length)), w->GetCodeView()->LineText(4));
  EXPECT_EQ(w->GetCodeView()->LineText(4).rfind("c:=b", 0), 0u);
  TbDisposeHandle(copied);
  EXPECT_EQ(ShownDebugWindow(n), w) << "copying leaves the method stopped";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// Both the window title and the process name are Pascal strings: the first byte is the length and
// the characters start at index 1. The 256 byte buffer has room for the length byte and the
// longest possible title, 255 characters.
TEST_F(DebuggerSession, TheTitleNamesTheStoppedProcess) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  unsigned char title[256] = {0};
  TbGetWTitle(w->GetWindowRecord(), title);
  const TaskUserBasic* record = GetProcessRecord(n);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]),
            "Debugger - " + std::string(reinterpret_cast<const char*>(record->fName + 1), record->fName[0]));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

TEST_F(DebuggerSession, WatchedExpressionsAreEvaluatedAsTheStoppedMethodStandsAndLeaveItAsItWas) {
  Break(1, 4);
  // A breakpoint in the method that one of the expressions calls. Evaluating seven+b must run
  // straight through it, giving 7+2=9, and must not move the stop out of test.
  Break(7, 1);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 4);
  ASSERT_NE(w, nullptr);
  const struct {
    const char* expression;
    const char* shown;
  } cases[] = {
      {"a+100", "101"},
      {"b=2", "True"},
      {"b>5", "False"},
      {"seven+b", "9"},  // the method's breakpoint does not stop inside the evaluation
      {"Substring(\"abcdef\";2;3)", "\"bcd\""},  // a text between the language's quotes
      {"zzz+1", "Error 15"},  // an evaluation that fails (an undefined variable) shows its error
  };
  for (const auto& c : cases) Watch(w, c.expression);
  const int32_t count = int32_t(std::size(cases));
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == count; }));
  // Each expression added comes first.
  const std::vector<int32_t> rows = ShownDebugWindow(n)->GetWatchView()->ChildRows(-1);
  // New rows go on top, so the rows are in the opposite order to the cases: with six of them, case
  // 0 is at index 5 and case 5 at index 0.
  for (int32_t i = 0; i < count; ++i)
    EXPECT_EQ(ShownDebugWindow(n)->GetWatchView()->ValueOfRow(rows.at(size_t(count - 1 - i))), cases[i].shown) << cases[i].expression;
  EXPECT_EQ(ShownDebugWindow(n)->MethodCaption(), "test") << "still stopped in the method, not in the called one";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20") << "the method goes on as if nothing had been evaluated";
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerSession, AWatchedLocalReadsTheValueTheMethodSees) {
  Break(6, 4);
  Outcome outcome;
  const int16_t n = Start("locals", kRead, outcome);
  ADebugWindow* w = Stopped(n, 4);
  ASSERT_NE(w, nullptr);
  Watch(w, "$i*10");
  ASSERT_TRUE(Drive([&] { return int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; }));
  const std::string watched = ShownDebugWindow(n)->GetWatchView()->ValueOfRow(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).at(0));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(watched, std::to_string(std::stoi(outcome.values["c"]) * 10));
}

TEST_F(DebuggerSession, TheVariablesCategoryOpensOnTheLocalsOfTheStoppedLevel) {
  Break(6, 4);
  Outcome outcome;
  const int16_t n = Start("locals", kRead, outcome);
  ADebugWindow* w = Stopped(n, 4);
  ASSERT_NE(w, nullptr);
  AWatchView* tree = w->GetCategoryView();
  // Opened by clicks on the expand boxes, the variables and then their locals.
  auto open = [&](int32_t row) {
    // Clicks the expand box of a row and gives its children once they have appeared. When the row
    // has no position to click, the list returned is empty, which the size check on the scopes
    // then catches.
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return std::vector<int32_t>{};
    ClickAt(w, box);
    Drive([&] { return !tree->ChildRows(row).empty(); });
    return tree->ChildRows(row);
  };
  const std::vector<int32_t> scopes = open(tree->FindRow(AWatchVariables()));
  ASSERT_EQ(scopes.size(), 5u);
  EXPECT_EQ(tree->NameOfRow(scopes[0]), "Interprocess variables");
  EXPECT_EQ(tree->NameOfRow(scopes[1]), "Process variables");
  EXPECT_EQ(tree->NameOfRow(scopes[2]), "Local variables");
  EXPECT_EQ(tree->NameOfRow(scopes[3]), "Parameters");
  EXPECT_EQ(tree->NameOfRow(scopes[4]), "Current object");
  // Names and values are read from the tree while the method is still stopped; the comparison
  // waits until the process has ended, because c gets its value only after the go.
  std::vector<std::string> locals;
  for (int32_t row : open(scopes[2])) locals.push_back(tree->NameOfRow(row) + "=" + tree->ValueOfRow(row));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_NE(std::find(locals.begin(), locals.end(), "$i=" + outcome.values["c"]), locals.end())
      << "the loop's local as the method left it for the next line";
}

TEST_F(DebuggerSession, AnArrayOpensOnItsCurrentElementAndAtMostItsFirstHundredAndOneElements) {
  // An interprocess array of 250 long integers, element 3 set.
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 250, true, 0, true));
  // The array's data begins with element 0, so index 3 of the raw block is element 3 as the
  // language counts it. That is the element expected to read 33 below.
  reinterpret_cast<int32_t*>(*array.array.handle)[3] = 33;
  // The name is a Pascal string with its length, 3, in front. The literal is in two pieces on
  // purpose: written as one, the hexadecimal escape would take in the letter a that follows and
  // change both length and name.
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x03" "arr"), array, 0);
  Break(5, 2);
  Outcome outcome;
  const int16_t n = Start("jump", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  AWatchView* tree = w->GetCategoryView();
  auto open = [&](int32_t row) {
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(row, false);
    if (!tree->PointsOfRow(row, &box, &text)) return std::vector<int32_t>{};
    ClickAt(w, box);
    Drive([&] { return !tree->ChildRows(row).empty(); }, 200);
    return tree->ChildRows(row);
  };
  const std::vector<int32_t> scopes = open(tree->FindRow(AWatchVariables()));
  ASSERT_EQ(scopes.size(), 5u);
  int32_t shared = -1;
  // Collects the names of all rows seen, so that a failed search for the array shows in its
  // message what was listed instead.
  std::string names;
  for (int32_t row : open(scopes[0])) {
    names += tree->NameOfRow(row) + " ";
    if (tree->NameOfRow(row) == "<>arr") shared = row;
  }
  ASSERT_NE(shared, -1) << names;
  const std::vector<int32_t> elements = open(shared);
  std::vector<std::string> shown;
  for (int32_t row : elements) shown.push_back(tree->NameOfRow(row) + "=" + tree->ValueOfRow(row));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  // One row for the current element plus elements 0 to 100 makes 102. Element k is therefore at
  // index k+1: element 3 at 4 and element 100 at 101, the last one.
  ASSERT_EQ(shown.size(), 102u) << "the current element, then elements 0 to 100 of 250";
  EXPECT_EQ(shown[0], "<>arr=0");
  EXPECT_EQ(shown[1], "<>arr{0}=0");
  EXPECT_EQ(shown[4], "<>arr{3}=33");
  EXPECT_EQ(shown[101], "<>arr{100}=0");
}

TEST_F(DebuggerSession, TheMouseRestingOnANameOfTheCodeShowsItsValueInATip) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  // The point over the character of line 2 ("b:=a+1") at the index.
  auto over = [&](const std::string& name) {
    // Finds the character's position by measuring the text before it. The font and size are set
    // first because TbTextWidth measures in the port's current ones, which have to match the code
    // pane's. The extra pixel puts the point inside the character, not on its edge.
    const std::string text = code->LineText(2);
    const size_t at = text.find(name);
    TbTextFont(0);
    TbTextSize(10);
    const TbPoint line = code->PointOfLine(2, false);
    const int16_t left = int16_t(line.h - 18 + 27);
    return TbPoint{.v = line.v, .h = int16_t(left + TbTextWidth(text.data(), 0, int16_t(at)) + 1)};
  };
  EXPECT_EQ(code->TipTextAt(over("1")), "") << "a number is no object";
  EXPECT_EQ(code->TipTextAt(over("=")), "") << "nor a sign";
  SetHelpTipsEnabled(true);
  // The click puts the mouse over the name and no movement follows, so the passes run by Drive let
  // it rest there until the tip appears. The tip's text is a Pascal string.
  ClickAt(w, over("a"));
  EXPECT_TRUE(Drive([&] { return HelpTipShown(); }, 200)) << "the tip comes once the mouse rests";
  const HelpTipState& tip = CurrentHelpTipState();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tip.text + 1), tip.text[0]), "a = 1");
  HideHelpTip(false);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// The table sets expressions that merely read against those that assign, call a method or control
// the flow. The call inside an index is the case that needs the whole line examined: its outermost
// form is an ordinary element access. A null handle must give false.
TEST_F(DebuggerSession, OnlyLinesThatReadAreSafe) {
  const struct {
    const char* text;
    bool safe;
  } kCases[] = {
      {"a+1", true},      {"<>arr{a+2}", true},     {"#16(a)", true},  {"a:=1", false},
      {"M:bump", false},  {"<>arr{M:bump}", false}, {"#157", false},   {"If (a=1)", false},
  };
  for (const auto& c : kCases) {
    const std::vector<uint8_t> bytes = AssembleLine(c.text);
    TbHandle line = TbNewHandle(int32_t(bytes.size()));
    ASSERT_NE(line, nullptr);
    // The assembled bytes are copied into a handle of exactly their size, the form in which
    // IsSafeFormula takes a line; each one is disposed before the next case.
    std::memcpy(*line, bytes.data(), bytes.size());
    EXPECT_EQ(IsSafeFormula(line), c.safe) << c.text;
    TbDisposeHandle(line);
  }
  EXPECT_FALSE(IsSafeFormula(nullptr));
}

TEST_F(DebuggerSession, ATipNeverRunsCodeThatChangesSomething) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 10, true, 0, true));
  reinterpret_cast<int32_t*>(*array.array.handle)[3] = 33;
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x03" "arr"), array, 0);
  Break(16, 2);
  Outcome outcome;
  const int16_t n = Start("hover", {"done"}, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  auto over = [&](int16_t lineNumber) {
    const std::string text = code->LineText(lineNumber);
    const size_t at = text.find("arr");
    TbTextFont(0);
    TbTextSize(10);
    const TbPoint line = code->PointOfLine(lineNumber, false);
    const int16_t left = int16_t(line.h - 18 + 27);
    return TbPoint{.v = line.v, .h = int16_t(left + TbTextWidth(text.data(), 0, int16_t(at)) + 1)};
  };
  const std::string read = code->TipTextAt(over(2));
  // The index 1+2 gives element 3, which was set to 33. Only the end of the tip is looked for, so
  // the way the name and index are written out does not matter.
  EXPECT_NE(read.find("= 33"), std::string::npos) << read << ": an element chosen by a reading expression is shown";
  EXPECT_EQ(code->TipTextAt(over(3)), "") << "an element chosen through a command outside the reading ones gets no tip";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerSession, TheWheelAndTheScrollPartsMoveTheLinesShownWithinTheMethod) {
  Break(8, 1);
  Outcome outcome;
  const int16_t n = Start("long", kRead, outcome);
  ADebugWindow* w = Stopped(n, 1);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  // The wheel is checked relative to the first line shown at the stop, not to a fixed line: three
  // notches down give top+3, and one back gives top+2.
  const int16_t top = code->FirstVisible();
  const TbPoint over = code->PointOfLine(int16_t(top + 2), false);
  DisplayInjectWheel(Global(w, over), 3);
  ASSERT_TRUE(Drive([&] { return code->FirstVisible() == top + 3; }, 200)) << "three lines down";
  DisplayInjectWheel(Global(w, over), -1);
  ASSERT_TRUE(Drive([&] { return code->FirstVisible() == top + 2; }, 200));
  // HandleScroll returns the position it arrived at, so a thumb position far too large yields the
  // last one allowed. A further line down must then stay there, and a thumb position below zero
  // must come out as 0.
  const int16_t last = code->HandleScroll(kScrollThumb, 1000, false);
  EXPECT_LT(last, 81) << "no further than the last lines";
  EXPECT_EQ(code->HandleScroll(kScrollLineDown, 0, false), last);
  EXPECT_LT(code->HandleScroll(kScrollPageUp, 0, false), last);
  EXPECT_EQ(code->HandleScroll(kScrollThumb, -5, false), 0);
  EXPECT_EQ(code->HandleScroll(kScrollLineUp, 0, false), 0);
  // Sideways: the wheel with Shift, 10 pixels a notch, the text moving under the margin that stays.
  const int16_t left = code->TextLeft(2);
  // With Shift the same wheel scrolls sideways: three notches of 10 pixels make 30. The first
  // visible line stays at the 0 reached above, while the text's left edge moves by those 30
  // pixels. The last argument of HandleScroll chooses this direction.
  DisplayInjectWheel(Global(w, over), 3, kTbShiftKey);
  ASSERT_TRUE(Drive([&] { return code->HorizontalPosition() == 30; }, 200));
  EXPECT_EQ(code->FirstVisible(), 0) << "the lines shown stay";
  EXPECT_EQ(code->TextLeft(2), left - 30);
  EXPECT_EQ(code->HandleScroll(kScrollThumb, 20000, true), 15000) << "no further than the lines' extent";
  EXPECT_EQ(code->HandleScroll(kScrollLineDown, 0, true), 15000);
  EXPECT_EQ(code->HandleScroll(kScrollThumb, -5, true), 0);
  EXPECT_EQ(code->HandleScroll(kScrollLineUp, 0, true), 0);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

TEST_F(DebuggerSession, TheObjectsOfTheLineAreThoseOfTheLineBeforeAndOfTheShownLineEachOnce) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  // The category opened by a click on its box in the window of the stop, its rows read.
  auto objects = [&](ADebugWindow* w) {
    std::vector<std::string> rows;
    AWatchView* tree = w->GetCategoryView();
    const int32_t category = tree->FindRow(AWatchLineObjects());
    TbPoint box{}, text{};
    tree->GetTreeView()->EnsureVisible(category, false);
    if (!tree->PointsOfRow(category, &box, &text)) return rows;
    ClickAt(w, box);
    Drive([&] { return !tree->ChildRows(category).empty(); }, 200);
    for (int32_t row : tree->ChildRows(category)) rows.push_back(tree->NameOfRow(row) + "=" + tree->ValueOfRow(row));
    return rows;
  };
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(objects(w), (std::vector<std::string>{"a=1", "b="})) << "a:=1, then b:=a+1: a once, b not yet assigned";
  Command('s');
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(objects(w), (std::vector<std::string>{"b=2", "a=1"})) << "b:=a+1, then a call: the rows of the next stop";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

TEST_F(DebuggerSession, TheTraceCommandStopsBeforeTheNextLine) {
  Outcome outcome;
  const int16_t n = Start("traced", kRead, outcome);
  ADebugWindow* w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "the trace command stops before the line after it; error " << outcome.error;
  EXPECT_EQ(w->ReasonCaption(), "TRACE command");
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
  // A single stop in all: once let go, the process must not stop again on the lines after the
  // trace command.
  EXPECT_EQ(DebugStops(n), 1);
}

TEST_F(DebuggerSession, GoingOnWithShiftHeldIgnoresTheTraceCommandUntilTheNextMethodRunAnew) {
  // Both runs call traced twice and stop at the first trace command. They differ in the Shift held
  // with the go: without it the second command stops too, giving two stops, and with it there is
  // one and the process ends.
  for (const bool shift : {false, true}) {
    Outcome outcome;
    const int16_t n = Start("twice", {"e"}, outcome);
    ASSERT_NE(Stopped(n, 3, "traced"), nullptr) << "the first trace command stops";
    // Go, Command-R, with Shift held or not.
    DisplayInjectKeyDown('r', 0, uint16_t(kTbCmdKey | (shift ? kTbShiftKey : 0)));
    if (!shift) {
      // The second stop is at the same line of the same method as the first, so the wait is for
      // the stop count to reach 2, not for a line.
      ASSERT_TRUE(Drive([&] { return DebugStops(n) == 2 && ShownDebugWindow(n); }))
          << "without Shift the second trace command stops again";
      Command('r');
    }
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
    // The modifiers are cleared after each round so that no Shift is left held for the next
    // process, which must stop at its first trace command.
    DisplaySetModifiers(0);
    EXPECT_EQ(outcome.values["e"], "1");
    EXPECT_EQ(DebugStops(n), shift ? 1 : 2) << "with Shift held the process's later trace commands pass";
  }
  // A new run starts with an empty chain: its trace command stops again.
  Outcome again;
  const int16_t m = Start("twice", {"e"}, again);
  ASSERT_NE(Stopped(m, 3, "traced"), nullptr);
  Command('r');
  ASSERT_TRUE(Drive([&] { return DebugStops(m) == 2 && ShownDebugWindow(m); }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(m); }));
}

TEST_F(DebuggerSession, StepOutStopsAtTheCallersEndWhenTheCallWasItsLastLineAndRunsOnInTheOutermost) {
  Break(11, 1);
  Outcome outcome;
  const int16_t n = Start("lastcall", kRead, outcome);
  ASSERT_NE(Stopped(n, 1, "inner"), nullptr);
  Command('u');
  ADebugWindow* w = Stopped(n, 3, "lastcall");
  ASSERT_NE(w, nullptr) << "the caller stops at the position after its last line";
  EXPECT_EQ(w->GetCodeView()->LineCount(), 2);
  Command('u');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); })) << "stepping out of the outermost method runs it to its end";
  EXPECT_EQ(DebugStops(n), 2);
  EXPECT_EQ(outcome.values["c"], "3");
}

TEST_F(DebuggerSession, TheInnermostCallsParameterIsRetypedInTheCallChainAndTheCallersAreNot) {
  Break(19, 2);
  Outcome outcome;
  const int16_t n = Start("callsdoubler", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2, "doubler");
  ASSERT_NE(w, nullptr);
  AStackView* calls = w->GetStackView();
  // The row of the text (a parameter's with its value after a colon); -1 when none.
  auto rowOf = [&](const std::string& text) {
    // Writes a parameter row as it is looked for, such as "$1: 5", and a call row as its plain
    // name. The result is the tree's item number, which PointOfRow and MayRetype take.
    for (const AStackView::Row& r : calls->Rows())
      if ((r.parameter < 0 ? r.text : r.text + ": " + r.value) == text) return r.item;
    return -1;
  };
  const int32_t first = rowOf("$1: 5");
  ASSERT_NE(first, -1) << "the innermost call's parameter is listed with its value";
  EXPECT_TRUE(calls->MayRetype(first));
  const int32_t caller = rowOf("callsdoubler");
  ASSERT_NE(caller, -1);
  EXPECT_FALSE(calls->MayRetype(calls->GetTreeView()->GetNextItem(caller, kTreeFirstChild)))
      << "a caller's values are read, not typed over";
  // A click chooses the row, a second one (after the double click's time) opens its value.
  ClickAt(w, calls->PointOfRow(first));
  ASSERT_TRUE(Drive([&] { return calls->Selected() == first; }));
  // Two clicks close together would count as a double click, which shows a level instead of
  // opening the value. The double click time is in ticks of a sixtieth of a second: 30 ticks would
  // be 500 ms, and the further 100 ms put the second click safely outside it.
  std::this_thread::sleep_for(std::chrono::milliseconds(TbGetDoubleClickTime() * 1000 / 60 + 100));
  ClickAt(w, calls->PointOfRow(first));
  ASSERT_TRUE(Drive([&] { return w->GetParameterEntry()->IsVisible(); }));
  EXPECT_EQ(w->GetParameterEntry()->GetText(), "5");
  w->GetParameterEntry()->SetText(reinterpret_cast<const unsigned char*>("21"));
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return !w->GetParameterEntry()->IsVisible(); }));
  EXPECT_NE(rowOf("$1: 21"), -1) << "the chain shows the value typed";
  // A double click on a call shows its level.
  ClickAt(w, calls->PointOfRow(rowOf("callsdoubler")));
  ClickAt(w, calls->PointOfRow(rowOf("callsdoubler")));
  ASSERT_TRUE(Drive([&] { return w->MethodCaption() == "callsdoubler"; }));
  Command('r');
  // The second call of doubler meets the same breakpoint, so there is one more stop before the
  // end. Its parameter is left as it is: 21*2=42 goes in and 84 comes out, where the untouched run
  // would give 10 and 20.
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && DebugStops(n) == 2; }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "42") << "the method ran on with the value typed";
  EXPECT_EQ(outcome.values["c"], "84");
}

// Texts are shown between the language's quotes, wherever the window shows a value: the call chain,
// the expression list; a text typed over a quoted value keeps no quotes.
TEST_F(DebuggerSession, TextsAreShownQuotedAndATextTypedOverOneIsStoredWithoutItsQuotes) {
  Break(21, 2);
  Outcome outcome;
  const int16_t n = Start("callsgreeter", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2, "greeter");
  ASSERT_NE(w, nullptr) << outcome.error;
  const struct {
    const char* expression;
    const char* shown;
  } cases[] = {{"c", "\"hi\""}, {"c+\"!\"", "\"hi!\""}, {"Length(c)", "2"}, {"a", "1"}};
  for (const auto& c : cases) Watch(w, c.expression);
  const int32_t count = int32_t(std::size(cases));
  ASSERT_TRUE(Drive([&] { return int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == count; }));
  const std::vector<int32_t> rows = ShownDebugWindow(n)->GetWatchView()->ChildRows(-1);
  // Rows are in the reverse of the order typed, as each new one goes on top. The expressions are
  // evaluated in greeter's level but read c, which its caller set, so process variables are seen
  // from any level.
  for (int32_t i = 0; i < count; ++i)
    EXPECT_EQ(w->GetWatchView()->ValueOfRow(rows.at(size_t(count - 1 - i))), cases[i].shown) << cases[i].expression;
  AStackView* calls = w->GetStackView();
  int32_t parameter = -1;
  // Entries count from the outermost call, so entry 1 is greeter, called by callsgreeter at entry
  // 0; parameter 1 is its $1.
  for (const AStackView::Row& r : calls->Rows())
    if (r.entry == 1 && r.parameter == 1) {
      parameter = r.item;
      EXPECT_EQ(r.value, "\"hi\"") << "the call chain's text parameter";
    }
  ASSERT_NE(parameter, -1);
  ClickAt(w, calls->PointOfRow(parameter));
  ASSERT_TRUE(Drive([&] { return calls->Selected() == parameter; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(TbGetDoubleClickTime() * 1000 / 60 + 100));
  ClickAt(w, calls->PointOfRow(parameter));
  ASSERT_TRUE(Drive([&] { return w->GetParameterEntry()->IsVisible(); }));
  EXPECT_EQ(w->GetParameterEntry()->GetText(), "\"hi\"") << "typing starts from the value shown";
  // The text is typed with its quotes, the way the field showed the old value. The result must be
  // hello! and not a text with quotes inside, so they are taken off before the parameter is
  // stored.
  w->GetParameterEntry()->SetText(reinterpret_cast<const unsigned char*>("\"hello\""));
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return !w->GetParameterEntry()->IsVisible(); }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "hello!") << "the quotes typed are not the text's";
}

// The chain shows each level by its own method though the calls before it left their entries behind.
TEST_F(DebuggerSession, TheCallsShownAtABreakAreTheRunningOnesAfterManyCallsReturned) {
  Break(11, 2);
  Outcome outcome;
  const int16_t n = Start("chain", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2, "inner");
  ASSERT_NE(w, nullptr) << "the breakpoint in the third level stops; error " << outcome.error;
  // Read from the window while the process is stopped. Middle has also called seven before inner,
  // so a finished call at the same depth as inner must not show up either.
  const std::vector<std::string> shown = Levels(w);
  EXPECT_EQ(shown, (std::vector<std::string>{"inner", "middle", "chain"}));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

// One pass starts the process and leaves it in its loop, with no breakpoint anywhere. The one set
// then lies in a method that has probably been called many times already, and the next call must
// still notice it. Abort ends the test, since each further pass would stop again.
TEST_F(DebuggerSession, ABreakpointSetWhileTheCallsRunStopsTheNextCall) {
  Outcome outcome;
  const int16_t n = Start("spin", kRead, outcome);
  RunSchedulerPass(true);
  ASSERT_TRUE(ProcessIsAlive(n)) << "the loop still runs when the breakpoint is set";
  Break(11, 1);
  ADebugWindow* w = Stopped(n, 1, "inner");
  ASSERT_NE(w, nullptr) << "the next call stops at the new breakpoint";
  const std::vector<std::string> shown = Levels(w);
  EXPECT_EQ(shown, (std::vector<std::string>{"inner", "spin"}));
  Command('k');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// A callee begun without the debugger's steps, stopped by its own trace command, is shown in its chain.
TEST_F(DebuggerSession, ACalleeThatStopsAfterItsStraightLinesIsShownUnderItsCaller) {
  Outcome outcome;
  const int16_t n = Start("calltrace", kRead, outcome);
  ADebugWindow* w = Stopped(n, 3, "traced");
  ASSERT_NE(w, nullptr) << "the trace command in the callee stops; error " << outcome.error;
  const std::vector<std::string> shown = Levels(w);
  EXPECT_EQ(shown, (std::vector<std::string>{"traced", "calltrace"}));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  // inner sets c to 3 in each of its three calls and the last line of calltrace sets it to 5, so
  // this value shows that the caller went on to its end after the stop.
  EXPECT_EQ(outcome.values["c"], "5");
}

// Each level of a recursion of calls of numbers, begun while the debugger has nothing to do, is in
// the chain when an inner call stops by its trace command, and the calls go on to their result.
TEST_F(DebuggerSession, EveryLevelOfARecursionOfCallsIsShownWhenTheInnermostStops) {
  Outcome outcome;
  const int16_t n = Start("callsdown", {"r", "done"}, outcome);
  // The third leaf call is the first one made by the second down(0): the first two belong to the
  // down(0) before it. At that moment the running calls are leaf, down(0), down(1), down(2) and
  // callsdown, which gives the five levels expected.
  ADebugWindow* w = Stopped(n, 7, "leaf");
  ASSERT_NE(w, nullptr) << "the trace command in the third innermost call stops; error " << outcome.error;
  EXPECT_EQ(Levels(w), (std::vector<std::string>{"leaf", "down", "down", "down", "callsdown"}));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["r"], "8");
  EXPECT_EQ(outcome.values["done"], "1");
}

// The error dialog answered by Trace for as long as it is held.
class TracedErrors {
 public:
  // Keeps the installed services, then installs a copy in which the error dialog is replaced by a
  // function that answers Trace without showing anything. It has to be created before the process
  // that errs is started.
  TracedErrors() : saved_(Installed<LanguageDialogServices>()) {
    LanguageDialogServices tracing = saved_;
    tracing.runRuntimeErrorDialog = [](const unsigned char*, const unsigned char*, bool, bool) -> int16_t {
      return kErrorDialogTrace;
    };
    InstallHook<LanguageDialogServices>(tracing);
  }
  // Restoring in the destructor means that the original services come back however the test is
  // left, including an early return from a failed assertion.
  ~TracedErrors() { InstallHook<LanguageDialogServices>(saved_); }

 private:
  const LanguageDialogServices saved_;
};

// A runtime error in a callee begun without the debugger's steps, traced from the error dialog: the
// debugger stops in the callee at the line after the error, shown under its caller, whose level
// keeps its locals.
TEST_F(DebuggerSession, AnErrorTracedInACalleeBegunLightShowsTheCalleeUnderItsCaller) {
  const TracedErrors traced;
  Outcome outcome;
  // Spawned directly and not through Start, because the task's interfaceFlag has to be set before
  // the method runs. The name is turned into a Pascal string, for which the 32 byte buffer allows
  // 31 characters.
  const int16_t n = Spawn([&outcome](LanguageTask* task) {
    task->interfaceFlag = 1;
    bool started = false;
    unsigned char name[32];
    CStringToPString("errchain", name);
    RunMethodByName(name, &started);
    outcome.error = PendingRuntimeError();
  });
  ADebugWindow* w = Stopped(n, 3, "failing");
  // A check that does not end the test, with the details guarded by the null test: without a
  // window the test still goes on to the abort and waits for the process, which writes into this
  // test's local outcome.
  EXPECT_NE(w, nullptr) << "the traced error stops before the callee's next line; error " << outcome.error;
  if (w) {
    EXPECT_EQ(Levels(w), (std::vector<std::string>{"failing", "errchain"}));
    const AStack* stack = StackOfProcess(n);
    ASSERT_NE(stack, nullptr);
    // Entry 0 is the outermost call and the highest entry the innermost, the reverse of the
    // window's list. So entry 0 is errchain, whose $x must still be held, and entry 1 is failing.
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_NE(stack->Entry(0)->locals, nullptr) << "the caller's level holds the locals it called with";
    EXPECT_NE(stack->Entry(1)->frame, nullptr) << "the callee's frame is entered";
  }
  Command('k');
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// Stepping out level after level from an inner call of the recursion stops in each caller, as it
// does when every level is a whole frame.
TEST_F(DebuggerSession, SteppingOutOfARecursionOfCallsStopsInEachCaller) {
  Outcome outcome;
  const int16_t n = Start("callsdown", {"r", "done"}, outcome);
  ASSERT_NE(Stopped(n, 7, "leaf"), nullptr) << "error " << outcome.error;
  std::vector<std::string> stops;
  for (int i = 0; i < 12 && ProcessIsAlive(n); ++i) {
    const int32_t before = DebugStops(n);
    Command('u');
    ASSERT_TRUE(Drive([&] { return DebugStops(n) > before || !ProcessIsAlive(n); }));
    ADebugWindow* w = Stopped(n);
    if (!w || !ProcessIsAlive(n)) break;
    stops.push_back(w->MethodCaption() + " line " + std::to_string(w->GetCodeView()->NextLine()) + " of " +
                    std::to_string(Levels(w).size()) + " levels");
  }
  // Each caller stops at the line after its call line: Else in the innermost, End if in the others.
  EXPECT_EQ(stops, (std::vector<std::string>{"down line 3 of 4 levels", "down line 5 of 3 levels",
                                             "down line 5 of 2 levels", "callsdown line 5 of 1 levels"}));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["r"], "8");
}

// The same chain when an inner call of the recursion errs and the error is traced from its dialog.
TEST_F(DebuggerSession, AnErrorTracedInARecursionOfCallsShowsEveryLevel) {
  const TracedErrors traced;
  Outcome outcome;
  const int16_t n = Spawn([&outcome](LanguageTask* task) {
    task->interfaceFlag = 1;
    bool started = false;
    unsigned char name[32];
    CStringToPString("errsdown", name);
    RunMethodByName(name, &started);
    outcome.error = PendingRuntimeError();
  });
  ADebugWindow* w = Stopped(n, 4, "leaf");
  EXPECT_NE(w, nullptr) << "the traced error stops before the callee's next line; error " << outcome.error;
  if (w) EXPECT_EQ(Levels(w), (std::vector<std::string>{"leaf", "down", "down", "down", "errsdown"}));
  Command('k');
  EXPECT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// The expression list's hexadecimal option, chosen from its menu at a stop: whole numbers are shown
// in hexadecimal (four digits up to 0xFFFF, else eight), reals and texts as they were; chosen again,
// in decimal.
TEST_F(DebuggerSession, TheHexadecimalOptionShowsWholeNumbersInHexadecimalAndOnlyThem) {
  AddMethod(23, "numbers", {"n:=300", "m:=70000", "k:=-1", "r:=1.5", "t:=\"ab\"", "a:=1", "b:=2", "done:=1"});
  Break(23, 6);
  Outcome outcome;
  const int16_t n = Start("numbers", kRead, outcome);
  ADebugWindow* w = Stopped(n, 6);
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> watched{"n", "m", "k", "r", "t"};
  for (const std::string& name : watched) Watch(w, name);
  AWatchView* view = nullptr;
  ASSERT_TRUE(Drive([&] {
    view = ShownDebugWindow(n) ? ShownDebugWindow(n)->GetWatchView() : nullptr;
    return view && view->ChildRows(-1).size() == watched.size();
  }));
  // Each watched name's value, in the order watched, as the rows show them once evaluated.
  const auto values = [&] {
    // Goes through the names in the order they were watched and picks the row of each, which
    // undoes the reversed order of the rows. A missing row makes the result shorter, so the
    // comparison fails instead of matching the wrong value.
    std::vector<std::string> shown;
    for (const std::string& name : watched)
      for (int32_t row : view->ChildRows(-1))
        if (view->NameOfRow(row) == name) shown.push_back(view->ValueOfRow(row));
    return shown;
  };
  const auto shows = [&](const std::vector<std::string>& expected) { return Drive([&] { return values() == expected; }, 300); };
  const std::vector<std::string> decimal{"300", "70000", "-1", "1.5", "\"ab\""};
  // 300 is 256+44, 0x012C, and fits in four digits. 70000 is 65536+4464, 0x00011170, and needs
  // eight. -1 is shown as its 32 bit pattern, all ones. The real and the text are the same in both
  // lists.
  const std::vector<std::string> hexadecimal{"0x012C", "0x00011170", "0xFFFFFFFF", "1.5", "\"ab\""};
  EXPECT_TRUE(shows(decimal)) << ::testing::PrintToString(values());
  // Looks for the menu entry by the command it stands for, not by a fixed position, so reordering
  // the menu does not break the test. The search gives up after 20 entries, which the assertion
  // below reports.
  int16_t entry = 1;
  while (entry <= 20 && view->CommandOfMenuEntry(entry) != kWatchToggleHexadecimal) ++entry;
  ASSERT_LE(entry, 20) << "the menu offers the option";
  ASSERT_TRUE(view->DoCommand(view->CommandOfMenuEntry(entry), 0, 0));
  // The values are evaluated again in the process at its next stop.
  Command('s');
  ASSERT_NE(Stopped(n, 7), nullptr);
  EXPECT_TRUE(shows(hexadecimal)) << ::testing::PrintToString(values());
  ASSERT_TRUE(view->DoCommand(kWatchToggleHexadecimal, 0, 0));
  Command('s');
  ASSERT_NE(Stopped(n, 8), nullptr);
  EXPECT_TRUE(shows(decimal)) << "chosen again: decimal " << ::testing::PrintToString(values());
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

// The calls of a recursion the debugger had nothing to do for while they began (no breakpoint, no
// window, no step), stopped at their deepest level: each level is shown under its caller, stepping
// out leaves one level at a time, and a later stop in the same process shows only its own calls.
TEST_F(DebuggerSession, ARecursionTracedAtItsDeepestLevelShowsEveryLevelAndStepsOutOfEachInTurn) {
  Outcome outcome;
  const int16_t n = Start("descendtwice", {"b", "c", "done"}, outcome);
  ADebugWindow* w = Stopped(n, 5, "descend");
  ASSERT_NE(w, nullptr) << "the trace command at the deepest level stops; error " << outcome.error;
  EXPECT_EQ(Levels(w), (std::vector<std::string>{"descend", "descend", "descend", "descend", "descendtwice"}));
  const AStack* stack = StackOfProcess(n);
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->Count(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_NE(stack->Entry(i)->frame, nullptr) << "level " << i << " is entered";
  // Entries 3 and 4 are the two innermost levels, both running descend. Comparing their frames
  // shows that they are separate calls and not one frame listed twice.
  EXPECT_NE(stack->Entry(3)->frame, stack->Entry(4)->frame) << "each level has its own frame";
  Command('u');
  // Waits for the chain to shrink from five to four entries: the callers are all descend, so its
  // name would not tell one level from the next.
  ASSERT_TRUE(Drive([&] { return StackOfProcess(n) && StackOfProcess(n)->Count() == 4 && ShownDebugWindow(n); }))
      << "step out stops in the caller";
  EXPECT_EQ(Levels(ShownDebugWindow(n)), (std::vector<std::string>{"descend", "descend", "descend", "descendtwice"}));
  Command('u');
  ASSERT_TRUE(Drive([&] { return StackOfProcess(n) && StackOfProcess(n)->Count() == 3 && ShownDebugWindow(n); }));
  EXPECT_EQ(Levels(ShownDebugWindow(n)), (std::vector<std::string>{"descend", "descend", "descendtwice"}));
  Command('r');
  // The fourth stop: one for the trace command, two for the steps out, and this one for the trace
  // command inside descend(1). The rest of the first recursion must pass without a stop.
  ASSERT_TRUE(Drive([&] { return DebugStops(n) == 4 && ShownDebugWindow(n); }))
      << "the second recursion's trace command stops too";
  w = Stopped(n, 5, "descend");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Levels(w), (std::vector<std::string>{"descend", "descend", "descendtwice"})) << "the first one's levels are gone";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "3");
  EXPECT_EQ(outcome.values["c"], "1");
  EXPECT_EQ(outcome.values["done"], "1");
}

// Another process reading the chain of one busy in such a recursion (the explorer's count of calls
// running) sees every level; a breakpoint set meanwhile then stops it with the same levels, each once.
TEST_F(DebuggerSession, TheChainOfAProcessBusyInARecursionReadFromOutsideHoldsEveryLevelOnce) {
  Outcome outcome;
  const int16_t n = Start("startdeep", kRead, outcome);
  // The chain is read from the test while the process is running and not stopped. Five entries
  // mean that deep has reached its innermost level: deep(3), deep(2), deep(1), deep(0) and
  // startdeep.
  ASSERT_TRUE(Drive([&] { return StackOfProcess(n) && StackOfProcess(n)->Count() == 5; }))
      << "the busy level and its callers, read while the loop runs";
  ASSERT_TRUE(ProcessIsAlive(n));
  Break(42, 5);
  ADebugWindow* w = Stopped(n, 5, "deep");
  ASSERT_NE(w, nullptr) << "the breakpoint set while the loop runs stops it";
  EXPECT_EQ(Levels(w), (std::vector<std::string>{"deep", "deep", "deep", "deep", "startdeep"}));
  Command('k');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

}  // namespace
