// The debugger window's own parts driven as a user drives them at a real stop: the picture buttons
// of the bar with their tips, the code's scroll bars and the cursor over its margin.
#include <gtest/gtest.h>

#include <string>

#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandProcessState.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/ProcessEndServices.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbResources.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "services/debugger/AWatch.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/DebugEvaluation.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VCursor.h"

namespace {

class DebuggerWindow : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    AddMethod(1, "test", {"a:=1", "b:=a+1", "c:=b*10", "done:=1"});
    AddMethod(2, "long", std::vector<std::string>(80, "a:=a+1"));
    // Stops, ends the trace (which takes the window from the screen), waits for the test, stops again.
    AddMethod(3, "pending", {"#157", "a:=1", "#158", "While (<>wait=1)", "End while", "#157", "c:=3", "done:=1"});
    // Waits with the window left up after its stop; an expression calling the second ends the trace,
    // which takes the window from the screen.
    AddMethod(4, "waits", {"a:=1", "While (<>wait=1)", "End while", "done:=1"});
    AddMethod(5, "hider", {"$0:=5", "#158"});
  }
  // Set by a process of its own: the interprocess variables are the language processes'.
  void SetWait(int32_t value) {
    RunInProcess([value](LanguageTask*) {
      LangValue v;
      v.tag = kLangReal;
      v.real = value;
      SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x06" "<>wait"), v, 0);
    });
  }
  void TearDown() override {
    HideHelpTip(false);
    DebuggerFixture::TearDown();
  }
  const std::vector<std::string> kRead{"a", "b", "c", "done"};

  // The screen's pixel at a point of the window, once the window has drawn.
  uint32_t PixelAt(ADebugWindow* w, TbPoint local) {
    const DisplayPoint p = Global(w, local);
    return DisplayGetScreenPixel(p.h, p.v);
  }
  void Finish(int16_t n) {
    Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  }
};

struct Rgb {
  int r, g, b;
};
Rgb Split(uint32_t pixel) { return Rgb{int(pixel >> 16) & 0xFF, int(pixel >> 8) & 0xFF, int(pixel) & 0xFF}; }

TEST_F(DebuggerWindow, TheButtonsShowTheirPicturesAndTheirTipsAndAClickStepsOn) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  // A point of each picture (the icon 3 pixels inside the button, as the bar draws it), with the
  // colour its picture has there.
  const struct {
    int32_t command;
    int16_t row, column;
    bool (*colour)(Rgb);
    const char* what;
  } kCases[] = {
      {kDebugGo, 8, 8, [](Rgb c) { return c.g > 0x80 && c.r < 0x40 && c.b < 0x40; }, "the go button's green triangle"},
      {kDebugAbort, 3, 8, [](Rgb c) { return c.r > 0x80 && c.g < 0x40 && c.b < 0x40; }, "the abort button's red sign"},
      {kDebugEdit, 6, 9, [](Rgb c) { return c.r > 0x80 && c.g > 0x80 && c.b < 0x80; }, "the edit button's pencil"},
      {kDebugStepOver, 1, 7, [](Rgb c) { return c.b > 0x80 && c.r < 0x40 && c.g < 0x40; }, "the step over arrow"},
      {kDebugSaveLayout, 4, 6, [](Rgb c) { return c.r > 0xE0 && c.g > 0xE0 && c.b > 0xE0; }, "the save picture's label"},
  };
  for (const auto& c : kCases) {
    const TbPoint centre = w->ButtonPoint(c.command);
    ASSERT_NE(centre.h, 0) << c.what;
    // The button is 22 pixels square round its centre; its picture starts 3 pixels in.
    const TbPoint at{.v = int16_t(centre.v - 11 + 3 + c.row), .h = int16_t(centre.h - 11 + 3 + c.column)};
    EXPECT_TRUE(Drive([&] { return c.colour(Split(PixelAt(w, at))); }, 200))
        << c.what << ": " << std::hex << PixelAt(w, at);
  }
  // The bar's pictures lie left to right in the bar's order, the steps after a gap.
  EXPECT_LT(w->ButtonPoint(kDebugGo).h, w->ButtonPoint(kDebugAbort).h);
  EXPECT_LT(w->ButtonPoint(kDebugSaveLayout).h + 22 + 5, w->ButtonPoint(kDebugStepOver).h + 1);
  EXPECT_LT(w->ButtonPoint(kDebugTraceNextMethod).h, w->ButtonPoint(kDebugStepOut).h);

  // The mouse resting on a button shows what it does.
  SetHelpTipsEnabled(true);
  const struct {
    int32_t command;
    const char* tip;
  } kTips[] = {{kDebugStepOver, "Step over"}, {kDebugTraceNextMethod, "Trace the next started method"}, {kDebugGo, "Go on without trace"}};
  for (const auto& t : kTips) {
    HideHelpTip(false);
    DisplayMoveMouse(Global(w, w->ButtonPoint(t.command)));
    ASSERT_TRUE(Drive([&] { return HelpTipShown(); }, 300)) << t.tip;
    const HelpTipState& tip = CurrentHelpTipState();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tip.text + 1), tip.text[0]), t.tip);
  }
  HideHelpTip(false);

  ClickAt(w, w->ButtonPoint(kDebugStepOver));
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "the step over button stops at the next line";
  ClickAt(w, w->ButtonPoint(kDebugGo));
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerWindow, TheCodesScrollBarsMoveTheLinesAndFollowTheWheel) {
  Break(2, 1);
  Outcome outcome;
  const int16_t n = Start("long", kRead, outcome);
  ADebugWindow* w = Stopped(n, 1);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  AScrollerView* vertical = code->GetVerticalBar();
  AScrollerView* horizontal = code->GetHorizontalBar();
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  const TbRect view = code->GetBounds(), down = vertical->GetBounds(), across = horizontal->GetBounds();
  EXPECT_EQ(down.left, view.right) << "the vertical bar at the code's right";
  EXPECT_EQ(down.right - down.left, 16);
  EXPECT_EQ(across.top, view.bottom) << "the horizontal bar below the code";
  EXPECT_EQ(across.bottom - across.top, 16);
  EXPECT_EQ(vertical->GetValue(), 0);
  EXPECT_EQ(vertical->GetMaximum(), 81 - (view.bottom - view.top) / 14) << "the last page is full";
  EXPECT_EQ(horizontal->GetMaximum(), 15000);

  // The lower arrow: one line down.
  ClickAt(w, TbPoint{.v = int16_t(down.bottom - 8), .h = int16_t(down.left + 8)});
  ASSERT_TRUE(Drive([&] { return code->FirstVisible() == 1; }, 300));
  EXPECT_EQ(vertical->GetValue(), 1);
  // The track below the thumb: a page down.
  const TbRect thumb = vertical->ThumbRect();
  ClickAt(w, TbPoint{.v = int16_t(thumb.bottom + 4), .h = int16_t(down.left + 8)});
  const int16_t page = int16_t((view.bottom - view.top) / 14);
  ASSERT_TRUE(Drive([&] { return code->FirstVisible() == 1 + page; }, 300)) << code->FirstVisible();
  EXPECT_EQ(vertical->GetValue(), 1 + page);
  // The right arrow: 10 pixels sideways.
  ClickAt(w, TbPoint{.v = int16_t(across.top + 8), .h = int16_t(across.right - 8)});
  ASSERT_TRUE(Drive([&] { return code->HorizontalPosition() == 10; }, 300));
  EXPECT_EQ(horizontal->GetValue(), 10);
  // The wheel moves the lines and the bar shows where they stand.
  DisplayInjectWheel(Global(w, code->PointOfLine(int16_t(code->FirstVisible() + 2), false)), -1);
  ASSERT_TRUE(Drive([&] { return code->FirstVisible() == page; }, 300));
  EXPECT_EQ(vertical->GetValue(), page);
  Finish(n);
}

TEST_F(DebuggerWindow, TheCursorOverTheMarginIsTheBreakpointsAndOverTheTextTheBeam) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  TbCursor margin{};
  TbHandle resource = TbGetResource(TbFourCC("CURS"), 851);
  ASSERT_TRUE(ReadCursorResource(resource, &margin)) << "the margin's cursor is the program's own resource";
  TbReleaseResource(resource);
  ACodeView* code = w->GetCodeView();
  DisplayMoveMouse(Global(w, code->PointOfLine(3, true)));
  EXPECT_TRUE(Drive([&] {
    const TbCursor* now = TbGetCurrentCursor();
    return now && std::equal(std::begin(now->data), std::end(now->data), std::begin(margin.data));
  }, 300)) << "over the margin";
  const TbPoint text{.v = code->PointOfLine(3, false).v, .h = int16_t(code->GetBounds().left + 60)};
  DisplayMoveMouse(Global(w, text));
  EXPECT_TRUE(Drive([&] {
    const TbCursor* now = TbGetCurrentCursor();
    return now && std::equal(std::begin(now->data), std::end(now->data), std::begin(TbGetCursor(1)->data));
  }, 300)) << "over the text";
  Finish(n);
}

// The margin draws the program's pictures: each line's breakpoint (red, a disabled one a ring with
// its inside blank) and the arrow at the line that runs next (green), which follows a step.
TEST_F(DebuggerWindow, TheMarginShowsEachBreakpointsPictureAndTheArrowAtTheNextLine) {
  Break(1, 2);
  TheBreakManager().ToggleBreakpoint(Break(1, 3));
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  const auto red = [](Rgb c) { return c.r > 0xC0 && c.g < 0x40 && c.b < 0x40; };
  const auto green = [](Rgb c) { return c.g > 0x80 && c.r < 0x40 && c.b < 0x40; };
  const auto blank = [](Rgb c) { return c.r > 0xE0 && c.g > 0xE0 && c.b > 0xE0; };
  // A picture's middle, and a point of the disabled one's outline (its left edge, 5 pixels in).
  const auto mark = [&](int16_t line) { return code->PointOfLine(line, true); };
  const auto arrow = [&](int16_t line) { return code->PointOfLine(line, false); };
  const auto outline = [&](int16_t line) {
    return TbPoint{.v = mark(line).v, .h = int16_t(code->GetBounds().left + 1)};
  };
  ASSERT_TRUE(Drive([&] { return red(Split(PixelAt(w, mark(2)))); }, 300)) << std::hex << PixelAt(w, mark(2));
  EXPECT_TRUE(blank(Split(PixelAt(w, mark(3))))) << "a disabled breakpoint's ring is blank inside";
  const Rgb ring = Split(PixelAt(w, outline(3)));
  EXPECT_TRUE(ring.r > 0x60 && ring.g < 0x20 && ring.b < 0x20) << "and dark red round";
  EXPECT_TRUE(blank(Split(PixelAt(w, mark(1))))) << "a line without a breakpoint has no picture";
  EXPECT_TRUE(green(Split(PixelAt(w, arrow(2))))) << std::hex << PixelAt(w, arrow(2));
  EXPECT_TRUE(blank(Split(PixelAt(w, arrow(3)))));
  Command('s');
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Drive([&] { return green(Split(PixelAt(w, arrow(3)))); }, 300)) << "the arrow moves to the next line";
  EXPECT_TRUE(blank(Split(PixelAt(w, arrow(2)))));
  Finish(n);
}

// The keys no view takes: Escape leaves the stop as it is, Return goes on with the trace on (the next
// line stops), Tab moves the keyboard to the next view.
TEST_F(DebuggerWindow, EscapeLeavesTheStopReturnTracesOnAndTabMovesTheKeyboard) {
  TheBreakManager().AddBreakpoint(AProcDesc(1, true), 2, true);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  DisplayInjectKeyDown(27, 0x35);
  for (int i = 0; i < 40; ++i) RunSchedulerPass(true);
  EXPECT_EQ(ShownDebugWindow(n), w) << "Escape does not end the stop";
  EXPECT_EQ(w->GetCodeView()->NextLine(), 2);
  // From the call chain, which takes no Tab of its own, Tab moves the keyboard on.
  w->SetFocus(w->GetStackView());
  DisplayInjectKeyDown(9, 0x30);
  EXPECT_TRUE(Drive([&] { return w->GetFocusedItem() != w->GetStackView(); }, 200)) << "Tab moves the keyboard";
  // Return, with the keyboard in the code, ends the run with the trace left on.
  w->SetFocus(w->GetCodeView());
  DisplayInjectKeyDown(13, 0x24);
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "Return traces on to the next line";
  Finish(n);
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerWindow, OneWindowServesEveryStopOfAProcessHiddenBetweenAndClosedAtItsEnd) {
  SetWait(1);
  Outcome outcome;
  const int16_t n = Start("pending", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  TbWindowPtr record = w->GetWindowRecord();
  // Made smaller by the user: the next stop shows it so.
  TbSizeWindow(record, 420, 380, true);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !TbIsWindowVisible(record) && !ShownDebugWindow(n); }, 500))
      << "the end of the trace takes the window left up from the screen";
  EXPECT_TRUE(ProcessIsAlive(n)) << outcome.error << " a=" << outcome.values["a"] << " c=" << outcome.values["c"];
  ASSERT_TRUE(TbIsWindow(record)) << "hidden, not closed";
  EXPECT_EQ(OwnDebuggerWindow(n), w);
  SetWait(0);
  w = Stopped(n, 7);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowRecord(), record) << "the same window shows the next stop";
  EXPECT_TRUE(TbIsWindowVisible(record));
  EXPECT_EQ(record->port.portRect.right - record->port.portRect.left, 420);
  EXPECT_EQ(w->GetCodeView()->NextLine(), 7);
  EXPECT_EQ(DebugStops(n), 2);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
  EXPECT_FALSE(TbIsWindow(record)) << "the process's end closes its window";
  // What the debugger kept of it goes when the process's record ends.
  ReleaseDebuggerWindowOfProcess(n);
  EXPECT_EQ(OwnDebuggerWindow(n), nullptr);
}

TEST_F(DebuggerWindow, AWindowLeftUpAfterAStopTakesNoInputAndTheNextStopUsesIt) {
  Break(1, 2);
  Break(1, 4);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  TbWindowPtr record = w->GetWindowRecord();
  Command('r');
  w = Stopped(n, 4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowRecord(), record) << "a window left up is reused";
  EXPECT_EQ(w->GetCodeView()->MarkOf(4), TheBreakManager().Breakpoints().Break(1)->GetSerial());
  // Left up while the method goes on, the window shows what it showed and takes no command.
  w->Leave();
  EXPECT_FALSE(w->IsRunning());
  EXPECT_EQ(w->GetCodeView()->MarkOf(4), TheBreakManager().Breakpoints().Break(1)->GetSerial()) << "the marks kept";
  EXPECT_TRUE(w->KeyDown(TbEventRecord{.what = kTbKeyDown, .message = 'r', .modifiers = kTbCmdKey}));
  EXPECT_EQ(w->GetDismissCode(), 0) << "no command while the levels run";
  w->ShowFrame(StackOfProcess(n)->Top()->frame, 4);
  EXPECT_TRUE(w->IsRunning());
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerWindow, AStopOverAWindowOfAnotherLayerOpensTheWindowAgainInThatLayer) {
  SetWait(1);
  Outcome outcome;
  const int16_t n = Start("pending", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  TbWindowPtr first = w->GetWindowRecord();
  EXPECT_EQ(FindWindowEntry(first), kLayerDocument);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !TbIsWindowVisible(first) && !ShownDebugWindow(n); }, 500));
  // A modal window comes up in front before the next stop.
  const TbRect box{100, 100, 200, 300};
  TbWindowPtr modal = TbNewWindow(nullptr, &box, reinterpret_cast<const unsigned char*>("\x05" "Modal"), true, 0,
                                  kTbInFrontOfAll, false, 0);
  ASSERT_NE(modal, nullptr);
  RegisterWindow(kLayerModal, modal, 0, false);
  ASSERT_EQ(GetFrontLayeredKind(nullptr), kLayerModal);
  SetWait(0);
  w = Stopped(n, 7);
  ASSERT_NE(w, nullptr);
  int debuggers = 0;
  for (TbWindowPtr x = TbGetWindowList(); x; x = TbGetNextWindow(x))
    if (dynamic_cast<ADebugWindow*>(WindowDescOfRecord(x))) ++debuggers;
  EXPECT_EQ(debuggers, 1) << "the window of the other layer is closed";
  EXPECT_EQ(FindWindowEntry(w->GetWindowRecord()), kLayerModal) << "the new one lies in the modal window's layer";
  EXPECT_TRUE(IsWindowReachable(w->GetWindowRecord())) << "and can be used";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  UnregisterWindow(modal);
  TbDisposeWindow(modal);
}

TEST_F(DebuggerWindow, TheBandHoldsTheEditMenuWhileTheWindowRunsAndItsItemsActOnThePaneWithTheKeyboard) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Drive([&] { return TbGetMenuHandle(1701) != nullptr; }, 200)) << "the edit menu in the band";
  // Typed into the expression entry, then chosen by the edit menu's keys: Select All, then Copy.
  const TbRect entry = w->GetWatchEntry()->GetBounds();
  ClickAt(w, TbPoint{.v = int16_t((entry.top + entry.bottom) / 2), .h = int16_t(entry.left + 5)});
  for (char c : std::string("a+1")) DisplayInjectKeyDown(uint8_t(c), 0);
  TbZeroScrap();
  Command('a');
  Command('c');
  int32_t offset = 0;
  ASSERT_TRUE(Drive([&] { return TbGetScrap(nullptr, TbFourCC("TEXT"), &offset) == 3; }, 300)) << "copied";
  TbHandle text = TbNewHandle(0);
  TbGetScrap(text, TbFourCC("TEXT"), &offset);
  EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), "a+1");
  TbDisposeHandle(text);
  EXPECT_TRUE(w->MenuCommand(128, 1, 0)) << "another menu is taken without effect";
  EXPECT_EQ(w->GetDismissCode(), 0);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(TbGetMenuHandle(1701), nullptr) << "the band given back";
}

// The form printing's end of a job, as the abort asks it; counted here, where nothing prints.
int gPrintJobsEnded = 0;

TEST_F(DebuggerWindow, AbortingEndsThePrintJobAndGoingOnDoesNot) {
  const CommandHostServices saved = Installed<CommandHostServices>();
  CommandHostServices host = saved;
  host.endPrintJobWithOpenPage = [] { ++gPrintJobsEnded; };
  InstallHook<CommandHostServices>(host);
  gPrintJobsEnded = 0;
  const struct {
    int32_t command;
    int ended;
    const char* what;
  } kCases[] = {{kDebugGo, 0, "go"}, {kDebugStepOver, 0, "step over"}, {kDebugAbort, 1, "abort"}};
  for (const auto& c : kCases) {
    gPrintJobsEnded = 0;
    Break(1, 2);
    Outcome outcome;
    const int16_t n = Start("test", kRead, outcome);
    ADebugWindow* w = Stopped(n, 2);
    ASSERT_NE(w, nullptr) << c.what;
    ClickAt(w, w->ButtonPoint(c.command));
    ASSERT_TRUE(Drive([&] { return !ShownDebugWindow(n) || ShownDebugWindow(n)->GetCodeView()->NextLine() != 2; }));
    if (ShownDebugWindow(n)) Command('r');
    ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); })) << c.what;
    EXPECT_EQ(gPrintJobsEnded, c.ended) << c.what;
    TheBreakManager().RemoveBreakpointsAt(AProcDesc(1, true), 2);
  }
  InstallHook<CommandHostServices>(saved);
}

// Edit ends a job printed to the preview before the method editor opens, and leaves a job printed
// to the printer alone; either way the window stays.
TEST_F(DebuggerWindow, EditEndsAJobPrintedToThePreviewFirst) {
  const CommandHostServices saved = Installed<CommandHostServices>();
  CommandHostServices host = saved;
  host.endPrintJobWithOpenPage = [] { ++gPrintJobsEnded; };
  InstallHook<CommandHostServices>(host);
  for (const bool preview : {false, true}) {
    gPrintJobsEnded = 0;
    Break(1, 2);
    Outcome outcome;
    const int16_t n = Start("test", kRead, outcome);
    ADebugWindow* w = Stopped(n, 2);
    ASSERT_NE(w, nullptr);
    CommandStateOf(LanguageTaskOfProcess(n))->printPreview = preview;
    ClickAt(w, w->ButtonPoint(kDebugEdit));
    EXPECT_TRUE(Drive([&] { return gPrintJobsEnded == (preview ? 1 : 0); }, 100)) << "preview " << preview;
    EXPECT_EQ(gPrintJobsEnded, preview ? 1 : 0) << "preview " << preview;
    EXPECT_EQ(ShownDebugWindow(n), w) << "the window stays";
    Finish(n);
    EXPECT_EQ(outcome.values["done"], "1");
    TheBreakManager().RemoveBreakpointsAt(AProcDesc(1, true), 2);
  }
  InstallHook<CommandHostServices>(saved);
}

// An expression watched in a process whose window is up runs code that takes the window from the
// screen: the window comes back once the expression's value is had.
TEST_F(DebuggerWindow, AnExpressionThatTakesTheWindowFromTheScreenBringsItBack) {
  SetWait(1);
  Break(4, 1);
  Outcome outcome;
  const int16_t n = Start("waits", kRead, outcome);
  ADebugWindow* w = Stopped(n, 1);
  ASSERT_NE(w, nullptr);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ShownDebugWindow(n); }));
  ASSERT_EQ(OwnDebuggerWindow(n), w);
  ASSERT_TRUE(TbIsWindowVisible(w->GetWindowRecord())) << "left up after the stop";
  {
    ATaskSwitcher watched(n);
    ASSERT_TRUE(watched.IsValid());
    AWatchExpression expression("hider");
    std::string text;
    ASSERT_TRUE(expression.GetValueText(StackOfProcess(n), nullptr, &text));
    EXPECT_EQ(text, "5");
  }
  EXPECT_TRUE(TbIsWindowVisible(w->GetWindowRecord())) << "the window is back";
  // Taken away by the process itself, outside an evaluation, it stays away.
  {
    ATaskSwitcher watched(n);
    HideDebugWindow();
  }
  EXPECT_FALSE(TbIsWindowVisible(w->GetWindowRecord()));
  SetWait(0);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerWindow, AClickOnATokenSelectsItAndATokenHeldDownIsDraggedToTheExpressionList) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("test", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  // The point over the name's first character in line 2 ("b:=a+1").
  auto over = [&](const std::string& name) {
    const std::string text = code->LineText(2);
    TbTextFont(0);
    TbTextSize(10);
    return TbPoint{.v = code->PointOfLine(2, false).v,
                   .h = int16_t(code->TextLeft(2) + TbTextWidth(text.data(), 0, int16_t(text.find(name))) + 2)};
  };
  // How much of the rectangle is dark on the screen.
  auto darkShare = [&](const TbRect& r) {
    int dark = 0, all = 0;
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h, ++all)
        if (const Rgb c = Split(PixelAt(w, TbPoint{.v = v, .h = h})); c.r < 0x40 && c.g < 0x40 && c.b < 0x40) ++dark;
    return all ? dark * 100 / all : 0;
  };
  ClickAt(w, over("a"));
  ASSERT_TRUE(Drive([&] { return code->SelectedText() == "a"; }, 300)) << "the token clicked is selected";
  const TbRect selected = code->SelectionRect();
  ASSERT_FALSE(TbEmptyRect(&selected));
  EXPECT_TRUE(Drive([&] { return darkShare(selected) > 50; }, 300)) << "and shown inverted: " << darkShare(selected);
  Command('d');
  AWatchView* expressions = w->GetWatchView();
  ASSERT_TRUE(Drive([&] { return expressions->ChildRows(-1).size() == 1; }, 300)) << "Command-D watches it";
  EXPECT_EQ(expressions->NameOfRow(expressions->ChildRows(-1).at(0)), "a");
  EXPECT_EQ(expressions->ValueOfRow(expressions->ChildRows(-1).at(0)), "1");

  // Held down on "b" for more than half a second, the token leaves the code with the mouse.
  const DisplayPoint press = Global(w, over("b"));
  DisplayInjectMouseDown(press);
  ASSERT_TRUE(Drive([&] { return w->IsTracking(); }, 300));
  const uint32_t pressed = TbTickCount();
  ASSERT_TRUE(Drive([&] { return TbTickCount() - pressed > 40; }, 100000));
  const TbRect list = expressions->GetBounds();
  const DisplayPoint into = Global(w, TbPoint{.v = int16_t((list.top + list.bottom) / 2), .h = int16_t((list.left + list.right) / 2)});
  DisplayMoveMouse(into);
  for (int i = 0; i < 20; ++i) RunSchedulerPass(true);
  DisplayInjectMouseUp(into);
  ASSERT_TRUE(Drive([&] { return expressions->ChildRows(-1).size() == 2; }, 300)) << "dropped on the expression list";
  EXPECT_EQ(expressions->NameOfRow(expressions->ChildRows(-1).at(0)), "b");
  EXPECT_EQ(code->SelectedText(), "a") << "a drag selects nothing";
  Finish(n);
  EXPECT_EQ(outcome.values["c"], "20");
}

TEST_F(DebuggerWindow, CharactersDraggedOverInALineAreSelectedAndTheirTipIsTheirValue) {
  // Tokenised as the method editor tokenises what is typed.
  std::vector<std::vector<uint8_t>> lines;
  for (const char* typed : {"a:=1", "c:=(a+1)*2", "done:=1"}) {
    TbHandle line = TokeniseDebugText(typed, nullptr);
    ASSERT_NE(line, nullptr) << typed;
    lines.emplace_back(*line, *line + TbGetHandleSize(line));
    TbDisposeHandle(line);
  }
  AddMethod(4, "paren", {});
  AddCode(4, MethodResource(lines, -int16_t(lines.size())));
  Break(4, 2);
  Outcome outcome;
  const int16_t n = Start("paren", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  const std::string text = code->LineText(2);
  const size_t open = text.find('('), close = text.find(')');
  ASSERT_NE(close, std::string::npos) << text;
  const int16_t v = code->PointOfLine(2, false).v;
  auto x = [&](size_t at, int16_t into) { return int16_t(code->CharacterLeft(2, int16_t(at)) + into); };
  // Pressed on the right half of the parenthesis, which names nothing, released on the left half of
  // the other: the characters between them.
  const int16_t half = int16_t((x(open + 1, 0) - x(open, 0)) * 3 / 4);
  DisplayInjectMouseDown(Global(w, TbPoint{.v = v, .h = x(open, half)}));
  ASSERT_TRUE(Drive([&] { return w->IsTracking(); }, 300));
  DisplayMoveMouse(Global(w, TbPoint{.v = v, .h = x(close, 1)}));
  for (int i = 0; i < 10; ++i) RunSchedulerPass(true);
  DisplayInjectMouseUp(Global(w, TbPoint{.v = v, .h = x(close, 1)}));
  ASSERT_TRUE(Drive([&] { return !w->IsTracking(); }, 300));
  const std::string inside = text.substr(open + 1, close - open - 1);
  EXPECT_EQ(code->SelectedText(), inside);
  // Over the selection the tip reads it as an expression.
  const TbRect selected = code->SelectionRect();
  const TbPoint middle{.v = int16_t((selected.top + selected.bottom) / 2), .h = int16_t((selected.left + selected.right) / 2)};
  SetHelpTipsEnabled(true);
  HideHelpTip(false);
  DisplayMoveMouse(Global(w, middle));
  ASSERT_TRUE(Drive([&] { return HelpTipShown(); }, 300)) << "the tip comes once the mouse rests";
  const HelpTipState& tip = CurrentHelpTipState();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tip.text + 1), tip.text[0]), inside + " = 2");
  HideHelpTip(false);
  Finish(n);
  EXPECT_EQ(outcome.values["c"], "4");
}

TEST_F(DebuggerWindow, AKeyTypedOverASelectionEditsTheLineInPlaceAndTheMethodRunsTheNewText) {
  std::vector<std::vector<uint8_t>> lines;
  for (const char* typed : {"a:=1", "b:=a+1", "c:=b*10", "done:=1"}) {
    TbHandle line = TokeniseDebugText(typed, nullptr);
    ASSERT_NE(line, nullptr) << typed;
    lines.emplace_back(*line, *line + TbGetHandleSize(line));
    TbDisposeHandle(line);
  }
  AddMethod(5, "edited", {});
  AddCode(5, MethodResource(lines, -int16_t(lines.size())));
  Break(5, 2);
  Break(5, 3);
  Outcome outcome;
  const int16_t n = Start("edited", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  ACodeView* code = w->GetCodeView();
  const std::string before = code->LineText(2);
  const auto at = [&](int16_t line, char c) {
    const std::string text = code->LineText(line);
    return TbPoint{.v = code->PointOfLine(line, false).v, .h = int16_t(code->CharacterLeft(line, int16_t(text.find(c))) + 1)};
  };
  ClickAt(w, at(2, 'a'));
  ASSERT_TRUE(Drive([&] { return code->SelectedText() == "a"; }, 300));
  DisplayInjectKeyDown('7', 0);
  ASSERT_TRUE(Drive([&] { return code->EditingLine(); }, 300)) << "the key opens the line";
  ATextEditView* entry = w->GetLineEntry();
  EXPECT_TRUE(entry->IsVisible());
  EXPECT_EQ(entry->GetBounds().top, code->GetBounds().top + (2 - code->FirstVisible() - 1) * 14) << "over the line";
  EXPECT_EQ(entry->GetText(), std::string(before).replace(before.find('a'), 1, "7"));
  DisplayInjectKeyDown('0', 0);
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return !code->EditingLine(); }, 300)) << "Return puts the line in the method";
  EXPECT_EQ(code->LineText(2).rfind("b:=70+", 0), 0u) << code->LineText(2);
  EXPECT_EQ(code->MarkOf(2), TheBreakManager().Breakpoints().Break(0)->GetSerial()) << "the line keeps its breakpoint";

  Command('r');
  w = Stopped(n, 3);
  ASSERT_NE(w, nullptr);
  // A line that would change the method's statements is refused, and Escape leaves the line as it was.
  const int beeps = DisplayBeepCount();
  ClickAt(w, at(3, 'b'));
  ASSERT_TRUE(Drive([&] { return code->SelectedText() == "b"; }, 300));
  DisplayInjectKeyDown('x', 0);
  ASSERT_TRUE(Drive([&] { return code->EditingLine(); }, 300));
  // The field now reads "c:=x*10": made an If line it would open a block.
  const std::string was = code->LineText(3);
  TbEditField* field = w->GetLineEntry()->GetEditRecord();
  ASSERT_NE(field, nullptr);
  field->SelectAll();
  for (char c : std::string("If (a=1)")) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(Drive([&] { return DisplayBeepCount() > beeps; }, 300)) << "refused";
  EXPECT_TRUE(code->EditingLine()) << "the field stays for another try";
  DisplayInjectKeyDown(27, 0x35);
  ASSERT_TRUE(Drive([&] { return !code->EditingLine(); }, 300));
  EXPECT_EQ(code->LineText(3), was);
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "71") << "the method ran the edited line";
  EXPECT_EQ(outcome.values["c"], "710");
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(DebuggerWindow, OnlyTheInnermostLevelsLinesAreEdited) {
  AddMethod(6, "outer", {"a:=1", "M:inner", "done:=1"});
  AddMethod(7, "inner", {"x:=1", "y:=2"});
  Break(7, 1);
  Outcome outcome;
  const int16_t n = Start("outer", kRead, outcome);
  ADebugWindow* w = Stopped(n, 1, "inner");
  ASSERT_NE(w, nullptr);
  // The caller's level shown by a double click on its row of the call chain.
  AStackView* calls = w->GetStackView();
  int32_t row = -1;
  for (const AStackView::Row& r : calls->Rows())
    if (r.parameter < 0 && r.text == "outer") row = r.item;
  ASSERT_NE(row, -1);
  calls->GetTreeView()->EnsureVisible(row, false);
  ClickAt(w, calls->PointOfRow(row));
  ClickAt(w, calls->PointOfRow(row));
  ACodeView* code = w->GetCodeView();
  ASSERT_TRUE(Drive([&] { return w->MethodCaption() == "outer"; }, 300));
  const std::string text = code->LineText(1);
  ClickAt(w, TbPoint{.v = code->PointOfLine(1, false).v, .h = int16_t(code->CharacterLeft(1, int16_t(text.find('a'))) + 1)});
  ASSERT_TRUE(Drive([&] { return code->SelectedText() == "a"; }, 300));
  const int beeps = DisplayBeepCount();
  DisplayInjectKeyDown('b', 0);
  ASSERT_TRUE(Drive([&] { return DisplayBeepCount() > beeps; }, 300)) << "a caller's line is not edited";
  EXPECT_FALSE(code->EditingLine());
  Finish(n);
  EXPECT_EQ(outcome.values["a"], "1");
}

TEST_F(DebuggerWindow, TheEndOfAProcessClosesTheWindowItLeftUp) {
  AddMethod(8, "leftup", {"#157", "a:=1", "While (<>wait=1)", "End while", "done:=1"});
  SetWait(1);
  Outcome outcome;
  const int16_t n = Start("leftup", kRead, outcome);
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr);
  TbWindowPtr record = w->GetWindowRecord();
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ShownDebugWindow(n); }, 300));
  EXPECT_TRUE(TbIsWindowVisible(record)) << "left up while the method goes on";
  // A breakpoint set while the process was debugged is stored when the process ends.
  ASSERT_EQ(GetPseudoResource(kBreakpointsType, 1, false), nullptr);
  Break(1, 1);
  // What the record's end asks of the debugger (the test's processes end without it).
  ReleaseDebuggerWindowOfProcess(n);
  EXPECT_EQ(OwnDebuggerWindow(n), nullptr);
  EXPECT_NE(GetPseudoResource(kBreakpointsType, 1, false), nullptr) << "the breakpoints are stored";
  int debuggers = 0;
  for (TbWindowPtr x = TbGetWindowList(); x; x = TbGetNextWindow(x))
    if (dynamic_cast<ADebugWindow*>(WindowDescOfRecord(x))) ++debuggers;
  EXPECT_EQ(debuggers, 0) << "the window closed";
  SetWait(0);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

}  // namespace
