/*
 * Runs whole drags with a scripted mouse and checks the frames, distances and scroll requests they
 * produce. Track drives everything: the feedback methods it calls move the mouse to the next point
 * of the path, so that the following step sees it, and release the button when the path is used
 * up. A press must be injected before each Track, at the screen point that matches the starting
 * click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A scrolled view that keeps the scroll requests it gets.
class Scrolled : public VScrolledView {
 public:
  Scrolled(VFrame* parent, const VShape* shape) : VScrolledView(parent, shape) {}
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    // Other messages take the normal way. The scroll request is recorded and answered but not
    // carried out, so the view stays where the test put it during a drag.
    if (code != kMsgScrollBoth) return VScrolledView::SendMessage(sender, code, parameter);
    // The horizontal amount is in the upper 16 bits and the vertical one in the lower. The casts
    // bring back the sign: an upper half of 0xFFEC becomes -20.
    requests.push_back(int16_t(parameter >> 16));
    requests.push_back(int16_t(parameter & 0xFFFF));
    return 1;
  }
  std::vector<int16_t> requests;
};

// A dragger that moves the mouse through the points given, one per step, and lets the button go
// after the last; it keeps the frames it saw and the moves.
class ScriptedDragger : public VDragger {
 public:
  ScriptedDragger(VFrame* source, const VClic& clic, std::vector<DisplayPoint> path)
      : VDragger(source, clic), fPath(std::move(path)) {}
  // Starts the result at 7 and moves to the first point; each tracking step then adds 1. Two
  // points give two steps and 7 + 2 = 9.
  void BeginFeedback(VPainter&, int32_t* result) override {
    *result = 7;
    NextPoint();
  }
  void TrackFeedback(VPainter&, VFrame*, VFrame* now, int32_t dx, int32_t dy, int32_t* result) override {
    targets.push_back(now);
    moves.push_back(std::to_string(dx) + "," + std::to_string(dy));
    ++*result;
    NextPoint();
  }
  void EndFeedback(VPainter&, VFrame* drop, int32_t*) override { ended = drop; }

  std::vector<VFrame*> targets;
  std::vector<std::string> moves;
  // A value that no real frame has, so that a null drop target can be told from EndFeedback never
  // being called.
  VFrame* ended = reinterpret_cast<VFrame*>(1);

 private:
  void NextPoint() {
    if (fNext < fPath.size()) {
      DisplayMoveMouse(fPath[fNext++]);
      return;
    }
    // Released where the mouse already is, so the drop happens at the last point of the path.
    DisplayInjectMouseUp(DisplayGetMouse());
  }
  std::vector<DisplayPoint> fPath;
  size_t fNext = 0;
};

class VDraggerTest : public WindowScreen {};

TEST_F(VDraggerTest, ADragFollowsTheMouseOverTheFramesUnderIt) {
  VWindow* window = Shown(100, 100, 300, 200);
  const VRect sourcePlace(10, 10, 50, 50);
  auto* source = new VFrame(window, &sourcePlace);
  const VRect targetPlace(200, 10, 50, 50);
  auto* target = new VFrame(window, &targetPlace);
  // The same point as the click: window 100 + frame 10 + local 10 = 120 both ways.
  DisplayInjectMouseDown({.v = 120, .h = 120});
  const VClic start(10, 10, 0, false, false, false, false, false, 1, 0);
  ScriptedDragger dragger(source, start, {{.v = 125, .h = 310}, {.v = 126, .h = 312}});
  EXPECT_EQ(dragger.Track(), 7 + 2) << "the result the feedback left";
  EXPECT_EQ(dragger.targets, (std::vector<VFrame*>{target, target}));
  // Distances are from step to step: 310 - 120 = 190 and 125 - 120 = 5, then 2 and 1.
  // GetMoveSinceStart gives their sums, 192 and 6.
  EXPECT_EQ(dragger.moves, (std::vector<std::string>{"190,5", "2,1"}));
  EXPECT_EQ(dragger.ended, target);
  VPoint drop;
  EXPECT_EQ(dragger.GetDropPoint(drop), target);
  // Local to the target, whose corner is at 300, 110 on the screen: 312 - 300 = 12 and 126 - 110 =
  // 16.
  EXPECT_EQ(drop.GetX(), 12);
  EXPECT_EQ(drop.GetY(), 16);
  int32_t dx = 0, dy = 0;
  dragger.GetMoveSinceStart(&dx, &dy);
  EXPECT_EQ(dx, 192);
  EXPECT_EQ(dy, 6);
  VPoint startPoint;
  dragger.GetStartPoint(startPoint, kDragInWindow);
  // In window coordinates the start is the frame's 10 plus the click's 10.
  EXPECT_EQ(startPoint.GetX(), 20);
  delete window;
}

TEST_F(VDraggerTest, LeavingAScrolledViewScrollsItByLinesNearAndPagesFarther) {
  VWindow* window = Shown(100, 100, 400, 200);
  const VRect place(100, 20, 200, 150);
  auto* view = new Scrolled(window, &place);
  // The content is as high as the view, so there is only horizontal scrolling to do.
  view->SetContentSize(2000, 150);
  view->SetScrollPosition(500, 0);
  const VRect sourcePlace(0, 0, 50, 50);
  auto* source = new VFrame(view, &sourcePlace);
  DisplayInjectMouseDown({.v = 130, .h = 210});
  const VClic start(10, 10, 0, false, false, false, false, false, 1, 0);
  // The view's left edge lies at 200 on the screen.
  ScriptedDragger dragger(source, start, {{.v = 130, .h = 160}, {.v = 130, .h = 190}, {.v = 130, .h = 250}});
  dragger.SetAutoScroll(view, false, true);
  dragger.Track();
  // Requests come in pairs, horizontal first. A page is 190, slightly less than the view's width
  // of 200, and a line is 20; negative amounts go left.
  EXPECT_EQ(view->requests, (std::vector<int16_t>{-190, 0, -20, 0})) << "40 left: a page; 10 left: a line; inside: none";
  view->requests.clear();
  // The same 40 to the left asked for a page before. At position 0 there is nothing further left,
  // so no request may be sent.
  view->SetScrollPosition(0, 0);
  // The first drag ended by releasing the button, so it has to be pressed again.
  DisplayInjectMouseDown({.v = 130, .h = 210});
  ScriptedDragger atOrigin(source, start, {{.v = 130, .h = 160}});
  atOrigin.SetAutoScroll(view, false, true);
  atOrigin.Track();
  EXPECT_TRUE(view->requests.empty()) << "at the origin nothing scrolls back";
  delete window;
}

}  // namespace
