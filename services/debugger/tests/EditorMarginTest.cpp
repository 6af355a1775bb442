// The method editor's margin holds the debugger's breakpoints: a click there sets the breakpoint a run
// stops at, a breakpoint set or removed in the debugger shows in the open editor at once, and a second
// click takes the breakpoint away so that the run goes through.
#include <gtest/gtest.h>

#include <memory>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "language/core/MethodRunner.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/VWindow.h"

namespace {

class EditorMargin : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    gVSystem = &fSystem;
    TbForgetWindowEvents();
    // Numbered apart from its place in the method list, as the methods of a database are.
    AddMethod(2, "other", {"x:=1"});
    AddMethod(7, "test", {"a:=1", "b:=a+1", "c:=b*10", "done:=1"});
  }
  void TearDown() override {
    delete fWindow;
    fWindow = nullptr;
    fDocument.reset();
    TbForgetWindowEvents();
    gVSystem = nullptr;
    DebuggerFixture::TearDown();
  }

  ME_EditorView& Open(int16_t method) {
    fDocument = std::make_unique<ME_Document>(nullptr, nullptr, false);
    EXPECT_TRUE(fDocument->Load(method));
    fWindow = new VWindow(&fTask, kWindowDocument, true, true, true);
    fWindow->SetPosition(40, 60, kRedrawLater);
    fWindow->SetSize(500, 300, kRedrawLater);
    fWindow->SetVisible(true);
    auto* scroller = new VViewScroller(fWindow, true, true, false);
    scroller->SetSize(500, 300, kRedrawNone);
    const VRect whole(0, 0, 484, 284);
    fView = new ME_EditorView(scroller, &whole, *fDocument);
    scroller->SetScrolledView(fView, true);
    fDocument->Relayout(true, true);
    Deliver();
    return *fView;
  }
  // The editor's window belongs to the test's own task: its events are handed to it here, while no
  // method runs.
  void Deliver() {
    TbEventRecord event{};
    for (int guard = 0; guard < 10000 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(&fTask, event);
  }
  void ClickMargin(int32_t line) {
    int32_t sx = 0, sy = 0;
    fView->GetScreenPosition(&sx, &sy);
    const DisplayPoint at{.v = int16_t(sy + line * fView->LineHeight() + fView->LineHeight() / 2), .h = int16_t(sx + 4)};
    DisplayInjectMouseDown(at, 0);
    DisplayInjectMouseUp(at, 0);
    Deliver();
  }
  uint16_t MarkOf(int32_t line) const {
    const auto& marks = fDocument->BreakMarks();
    return size_t(line) < marks.size() ? marks[size_t(line)] : 0;
  }

  VSystem fSystem;
  PlainTask fTask;
  std::unique_ptr<ME_Document> fDocument;
  VWindow* fWindow = nullptr;
  ME_EditorView* fView = nullptr;
};

TEST_F(EditorMargin, AMarkClickedInTheMarginStopsTheRunAtItsLine) {
  Open(7);
  ClickMargin(2);
  ABreakDesc* set = TheBreakManager().FindBreakpointAt(7, 3);
  ASSERT_NE(set, nullptr) << "the click on line 3 sets the debugger's breakpoint there";
  EXPECT_EQ(MarkOf(2), set->GetSerial()) << "and the margin shows its mark";
  Outcome outcome;
  const int16_t n = Start("test", {"b", "c", "done"}, outcome);
  ADebugWindow* w = Stopped(n, 3);
  ASSERT_NE(w, nullptr) << "the run stops before line 3";
  EXPECT_EQ(w->ReasonCaption(), "Breakpoint");
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
  EXPECT_EQ(outcome.values["done"], "1");

  ClickMargin(2);
  EXPECT_EQ(TheBreakManager().FindBreakpointAt(7, 3), nullptr) << "a second click removes it";
  EXPECT_EQ(MarkOf(2), 0);
  Outcome again;
  const int16_t m = Start("test", {"done"}, again);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(m); }));
  EXPECT_EQ(ShownDebugWindow(m), nullptr) << "the run goes through";
  EXPECT_EQ(again.values["done"], "1");
}

TEST_F(EditorMargin, TheMarkHoldsThroughASaveOfTheMethod) {
  Open(7);
  ClickMargin(2);
  ASSERT_TRUE(fDocument->IsEditable());
  fDocument->SetSelection(int32_t(fDocument->Text().size()), int32_t(fDocument->Text().size()));
  fDocument->InsertTyped(u" ");
  fDocument->EndTypingRun();
  EXPECT_EQ(fDocument->Save(), kSaveDone);
  Outcome outcome;
  const int16_t n = Start("test", {"done"}, outcome);
  ASSERT_NE(Stopped(n, 3), nullptr) << "the saved method stops at the mark";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
}

// As File > Execute Method and the editor's run button run a method: by its number.
TEST_F(EditorMargin, AMethodRunByItsNumberStopsAtTheMarkToo) {
  Open(7);
  ClickMargin(1);
  Outcome outcome;
  const int16_t n = Spawn([&outcome](LanguageTask*) {
    RunProjectMethod(7, 0, nullptr);
    outcome.values["done"] = Read("done");
  });
  ADebugWindow* w = Stopped(n, 2);
  ASSERT_NE(w, nullptr) << "the run stops before the marked line";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["done"], "1");
}

TEST_F(EditorMargin, BreakpointsChangedInTheDebuggerShowInTheOpenEditor) {
  Open(7);
  EXPECT_EQ(MarkOf(1), 0);
  const int32_t serial = Break(7, 2);
  ASSERT_GT(serial, 0);
  EXPECT_EQ(MarkOf(1), serial) << "the editor hears of the new breakpoint";
  TheBreakManager().RemoveBreakpoint(serial);
  EXPECT_EQ(MarkOf(1), 0) << "and of its removal";
  // The window and its view go before their document, as the editor closes them.
  delete fWindow;
  fWindow = nullptr;
  fView = nullptr;
  fDocument.reset();
  EXPECT_GT(Break(7, 4), 0) << "a document gone is no longer told";
}

TEST_F(EditorMargin, AMethodOpenedShowsTheBreakpointsItAlreadyHas) {
  const int32_t serial = Break(7, 4);
  Open(7);
  EXPECT_EQ(MarkOf(3), serial);
}

}  // namespace
