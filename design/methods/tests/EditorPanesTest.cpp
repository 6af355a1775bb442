// The method editor's splitter on the headless screen: its split box dragged by injected events cuts it
// into two panes that show the same document, each with its own scroll position, a line typed in one shows
// in the other, and the bar dragged back to the edge leaves one view of the document.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "design/methods/tests/EditorScreen.h"
#include "toolbox/views/VViewSplitter.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

class EditorPanesTest : public EditorScreen {
 protected:
  // The method in a view splitter like the editor window's panel.
  void OpenInSplitter(int16_t number) {
    fDocument = std::make_unique<ME_Document>(nullptr, nullptr, false);
    ASSERT_TRUE(fDocument->Load(number));
    fWindow = new VWindow(&fTask, kWindowDocument, true, true, true);
    fWindow->SetPosition(kLeftEdge, kTopEdge, kRedrawLater);
    fWindow->SetSize(kWidth, kHeight, kRedrawLater);
    fWindow->SetVisible(true);
    splitter = new VViewSplitter(fWindow, true, true, true, true);
    splitter->SetSize(kWidth, kHeight, kRedrawNone);
    const VRect whole(0, 0, kWidth - 16, kHeight - 16);
    fView = new ME_EditorView(splitter, &whole, *fDocument);
    splitter->SetScrolledView(fView, true);
    fDocument->Relayout(true, true);
    fView->RequestFocus();
    Deliver();
  }
  DisplayPoint OnScreen(const VFrame* frame, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    frame->GetScreenPosition(&sx, &sy);
    return {.v = int16_t(sy + y), .h = int16_t(sx + x)};
  }
  void Drag(DisplayPoint at, std::vector<DisplayPoint> path) {
    std::vector<std::function<void()>> steps;
    for (const DisplayPoint& point : path) steps.push_back([point] { DisplayMoveMouse(point); });
    steps.push_back([] { DisplayInjectMouseUp(DisplayGetMouse()); });
    ScriptedInput input(steps);
    DisplayInjectMouseDown(at);
    Deliver();
  }
  VViewSplitter* splitter = nullptr;
};

TEST_F(EditorPanesTest, TheSplitBoxCutsTheEditorIntoTwoViewsOfOneDocument) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("v" + std::to_string(i) + ":=" + std::to_string(i));
  TokenisedMethod(3, "panes", lines);
  OpenInSplitter(3);
  const VFrame* box = splitter->GetVerticalSplitArea();
  ASSERT_NE(box, nullptr);
  Drag(OnScreen(box, 3, 2), {OnScreen(box, 3, 80), OnScreen(box, 3, 152)});
  ASSERT_TRUE(splitter->IsSplit());
  EXPECT_EQ(splitter->GetSplitBar()->GetY(), 150);
  ASSERT_EQ(fDocument->Views().size(), 2u) << "the lower pane is a second view of the document";
  auto* lower = dynamic_cast<ME_EditorView*>(splitter->GetSecondPane()->GetScrolledView(false));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(splitter->GetFirstPane()->GetScrolledView(false), fView);
  int32_t ox = 0, upperY = 0, lowerY = 0;
  fView->GetScrollOrigin(&ox, &upperY);
  lower->GetScrollOrigin(&ox, &lowerY);
  EXPECT_EQ(upperY, 0);
  EXPECT_GT(lowerY, 0) << "the lower view goes on where the upper one ends";
  // Typed in the upper view, the line is the document's: both views show it.
  Type("vNew:=0\n");
  EXPECT_EQ(Lines().front(), "vNew:=0");
  // The bar dragged to the top: the lower view is kept, the upper one leaves the document.
  const VFrame* bar = splitter->GetSplitBar();
  Drag(OnScreen(bar, 100, 2), {OnScreen(bar, 100, -60), OnScreen(bar, 100, -140)});
  EXPECT_FALSE(splitter->IsSplit());
  EXPECT_EQ(fDocument->Views().size(), 1u);
  EXPECT_EQ(splitter->GetScrolledView(false), lower);
  fView = lower;
}

}  // namespace
