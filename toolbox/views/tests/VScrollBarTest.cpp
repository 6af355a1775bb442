/*
 * Checks scroll bars alone and as part of a scroller: the geometry of thumb and parts, the
 * tracking of arrows, pages and thumb, the navigation keys, and the limits of the scroll origin.
 * Most tests build the same scroller, drag on its bar with a scripted mouse or call the view
 * directly, and then read the view's origin. The bar's value and the origin have to agree after a
 * drag. Expected numbers follow from a view 100 high over a content 400 high, which leaves 300 to
 * scroll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// Rounded up, so that two pauses of 5 ticks last 166666670 nanoseconds and cannot end before ten
// sixtieths of a second have passed.
constexpr uint64_t kTick = 1000000000ull / 60 + 1;

// The looks of these tests give no metrics: bars are 16 pixels thick with a thumb of 16.
class VScrollBarTest : public ControlScreen {
 protected:
  // A scroller of 116 x 100 with a vertical bar over a view whose content is 400 high.
  VViewScroller* Scroller() {
    auto* scroller = new VViewScroller(host, true, false, false);
    scroller->SetPosition(10, 10, kRedrawNone);
    auto* view = new VScrolledView(scroller, nullptr);
    view->SetContentSize(100, 400);
    scroller->SetScrolledView(view, false);
    // The size is set last, when the view is already in place, so that it is shared out between
    // both: 16 of the 116 go to the bar and 100 to the view.
    scroller->SetSize(116, 100, kRedrawNone);
    return scroller;
  }
  static int32_t OriginY(const VViewScroller& scroller) {
    int32_t x = 0, y = 0;
    scroller.GetScrolledView(false)->GetScrollOrigin(&x, &y);
    return y;
  }
  void Drag(const VFrame& bar, int32_t x, int32_t y, const std::vector<std::pair<int32_t, int32_t>>& path,
            uint64_t pause) {
    std::vector<DisplayPoint> points;
    for (const auto& [px, py] : path) points.push_back(At(bar, px, py));
    // Set up before the press and alive until Deliver returns, since the bar tracks the mouse
    // within that call.
    ScriptedMouse mouse(points, pause);
    DisplayInjectMouseDown(At(bar, x, y));
    Deliver();
  }
};

TEST_F(VScrollBarTest, TheThumbFollowsTheValueAndThePartsLieAlongTheBar) {
  VScrollBar bar(host, false, false);
  bar.SetSize(99, 100, kRedrawNone);
  EXPECT_EQ(bar.GetWidth(), 16) << "the thickness is the look's";
  bar.SetActive(true, kRedrawNone);
  bar.SetPage(50, kRedrawNone);
  bar.SetMaximum(150, kRedrawNone);
  bar.SetValue(75, kRedrawNone);
  EXPECT_EQ(bar.GetThumbLength(), 16);
  // The track overlaps each 16-pixel arrow by one pixel: 100 - 32 + 2 = 70, and 70 - 16 = 54
  // pixels remain for the thumb to move in.
  EXPECT_EQ(bar.GetFreeTrack(), 54) << "100 - 32 + 2 less the thumb";
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bar.GetThumbBounds(&left, &top, &right, &bottom);
  // Value 75 of 150 moves the thumb half of the 54 free pixels, 27, from the start of the track at
  // 15. It therefore covers 42 to 58.
  EXPECT_EQ(top, 27 + 15);
  EXPECT_EQ(bottom, 58);
  EXPECT_EQ(right, 16);

  struct Case {
    int32_t x, y, part;
  };
  // The far edges belong to the bar: x 16 and y 100 still hit a part, x 17 and y -1 do not. Along
  // y the parts are 0 to 16, 17 to 41, 42 to 58, 59 to 83 and 84 to 100.
  const Case cases[] = {{8, -1, kBarNone}, {17, 50, kBarNone}, {8, 100, kBarForwardArrow}, {8, 84, kBarForwardArrow},
                        {8, 16, kBarBackwardArrow}, {8, 17, kBarPageBackward}, {8, 41, kBarPageBackward},
                        {8, 42, kBarThumb}, {8, 58, kBarThumb}, {8, 59, kBarPageForward}, {16, 83, kBarPageForward}};
  for (const Case& c : cases) EXPECT_EQ(bar.HitPart(c.x, c.y), c.part) << c.x << "," << c.y;

  bar.SetValue(-3, kRedrawNone);
  EXPECT_EQ(bar.GetValue(), 0);
  bar.SetValue(1000, kRedrawNone);
  EXPECT_EQ(bar.GetValue(), 150);
  bar.SetMaximum(-10, kRedrawNone);
  EXPECT_EQ(bar.GetMaximum(), 0);
  // The bar is a local object, so it is taken out of the host before it goes out of scope.
  host->RemoveChild(&bar);
}

TEST_F(VScrollBarTest, TheScrollerLaysItsBarOutFromTheView) {
  VViewScroller* scroller = Scroller();
  VScrollBar* bar = scroller->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(scroller->GetHorizontalScrollBar(), nullptr);
  EXPECT_EQ(bar->GetX(), 100);
  EXPECT_EQ(bar->GetHeight(), 100);
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(bar->GetMaximum(), 300);
  EXPECT_EQ(bar->GetPage(), 100);
  EXPECT_EQ(scroller->GetScrolledView(false)->GetWidth(), 100);
  scroller->GetScrolledView(false)->SetContentSize(100, 80);
  // The bar is brought up to date explicitly after the content has changed; 80 fits into the
  // view's 100, so the bar turns inactive.
  scroller->UpdateScrollBars(kRedrawNone);
  EXPECT_FALSE(bar->IsActive()) << "nothing to scroll";
}

TEST_F(VScrollBarTest, AnArrowScrollsAtOnceThenAfterTheRepeatDelayThenEveryPass) {
  VViewScroller* scroller = Scroller();
  VScrollBar* bar = scroller->GetVerticalScrollBar();
  // A pass every 5 ticks: at once, not 5 ticks later, then at 10, 15 and 20.
  Drag(*bar, 8, 92, {{8, 92}, {8, 93}, {8, 94}, {8, 95}}, 5 * kTick);
  // Four steps of 20, one for each of the times 0, 10, 15 and 20.
  EXPECT_EQ(OriginY(*scroller), 80);
  EXPECT_EQ(bar->GetValue(), 80);
  EXPECT_EQ(bar->GetPressedPart(), kBarNone);
  Drag(*bar, 8, 5, {{8, 5}}, 20 * kTick);
  // Two steps back, one at once and one after the 20 ticks, take 80 to 40.
  EXPECT_EQ(OriginY(*scroller), 40) << "the up arrow";
}

TEST_F(VScrollBarTest, ThePageStopsWhenTheThumbReachesTheMouse) {
  VViewScroller* scroller = Scroller();
  VScrollBar* bar = scroller->GetVerticalScrollBar();
  // Each page is 90; the thumb moves 16 pixels a page and reaches the mouse at 60 after two.
  Drag(*bar, 8, 60, {{8, 60}, {8, 60}, {8, 60}, {8, 60}, {8, 60}}, 20 * kTick);
  // The thumb starts at 15 to 31. Origin 90 moves it by 54 * 90 / 300 = 16 to 31 to 47, and origin
  // 180 by 32 to 47 to 63, which covers 60. The remaining passes scroll no further, although 300
  // could be reached.
  EXPECT_EQ(OriginY(*scroller), 180);
}

TEST_F(VScrollBarTest, TheThumbFollowsTheMouseAndStopsOffTheBar) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> path;
    int32_t origin;
  };
  // The press is at y 20, so a mouse at 60 has moved 40 pixels and gives 40 * 300 / 54 = 222,
  // rounded down; at 70 it is 50 pixels and 277. Off the bar the last origin stays, it does not
  // return to the start.
  const Case cases[] = {
      {{{8, 60}}, 222},               // 40 pixels of the 54 free ones
      {{{8, 60}, {58, 80}}, 222},     // 50 pixels sideways: off the bar
      {{{8, 60}, {58, 80}, {40, 70}}, 277},  // back within 32 pixels
      {{{8, 200}}, 300},              // clamped to the maximum
  };
  for (const Case& c : cases) {
    VViewScroller* scroller = Scroller();
    VScrollBar* bar = scroller->GetVerticalScrollBar();
    Drag(*bar, 8, 20, c.path, kTick);
    EXPECT_EQ(OriginY(*scroller), c.origin);
    EXPECT_EQ(bar->GetValue(), c.origin);
    // Every case starts with a new scroller at origin 0, so the old one is removed before another
    // takes the same place.
    delete scroller;
  }
}

TEST_F(VScrollBarTest, ABarWithoutRoomForItsThumbTakesNoClicks) {
  VViewScroller* scroller = Scroller();
  scroller->SetSize(116, 40, kRedrawNone);
  VScrollBar* bar = scroller->GetVerticalScrollBar();
  // With a height of 40 the track is 40 - 32 + 2 = 10 pixels, less than the thumb's 16. The press
  // at y 35 would otherwise be on the forward arrow and scroll.
  EXPECT_FALSE(bar->HasRoomForThumb());
  Drag(*bar, 8, 35, {{8, 35}, {8, 35}}, 20 * kTick);
  EXPECT_EQ(OriginY(*scroller), 0);
}

TEST_F(VScrollBarTest, TheNavigationKeysScrollTheView) {
  struct Case {
    int16_t key;
    int32_t origin;
  };
  const Case cases[] = {{139, 300}, {141, 90}, {145, 20}, {138, 0}, {140, 0}, {144, 0}};
  VViewScroller* scroller = Scroller();
  VScrolledView* view = scroller->GetScrolledView(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Back to the top for each key, so that the distances do not add up. Three of the keys leave
    // the origin at 0 there and still count as handled.
    view->SetOrigin(0, 0, true, kRedrawNone);
    const VKeySwitch key(0, c.key, false, false, false);
    EXPECT_TRUE(view->HandleScrollKey(key));
    EXPECT_EQ(OriginY(*scroller), c.origin);
  }
  const VKeySwitch letter('a', 'a', false, false, false);
  EXPECT_FALSE(view->HandleScrollKey(letter));
}

}  // namespace

namespace {

TEST_F(VScrollBarTest, TheOriginStaysInsideTheContent) {
  VViewScroller* scroller = Scroller();
  VScrolledView* view = scroller->GetScrolledView(false);
  view->SetContentSize(500, 300);
  // The origin may go to the full content height of 300, beyond the last full page; the scroll
  // information then reports 300 - 100 = 200 as value and maximum.
  view->SetOrigin(-5, 10000, false, kRedrawNone);
  int32_t x = 0, y = 0;
  view->GetScrollOrigin(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 300) << "clamped to the content size";
  int32_t value = 0, maximum = 0, page = 0;
  view->GetVerticalScrollInfo(&value, &maximum, &page);
  EXPECT_EQ(value, 200) << "back to the last full page";
  EXPECT_EQ(maximum, 200);
  EXPECT_EQ(page, 100);
  view->SetContentSize(50, 60);
  view->GetHorizontalScrollInfo(&value, &maximum, &page);
  EXPECT_EQ(maximum, 0) << "content smaller than the view";
  view->GetVerticalScrollInfo(&value, &maximum, &page);
  EXPECT_EQ(value, 0);
  view->GetScrollOrigin(&x, &y);
  EXPECT_EQ(y, 0);
}

TEST_F(VScrollBarTest, BothAxesScrollByOneMessageAndAFollowingHeightScrollsNot) {
  auto* scroller = new VViewScroller(host, true, true, false);
  auto* view = new VScrolledView(scroller, nullptr);
  view->SetContentSize(400, 400);
  scroller->SetScrolledView(view, false);
  scroller->SetSize(116, 116, kRedrawNone);
  view->SetOrigin(10, 10, true, kRedrawNone);
  // The upper 16 bits carry the horizontal distance, the lower 16 the vertical one as a signed
  // number. The cast to uint16_t turns -5 into 0xFFFB; without it the sign bits would overwrite
  // the 5 above.
  scroller->SendMessage(view, kMsgScrollBoth, intptr_t(uint32_t(5) << 16 | uint16_t(-5)));
  int32_t x = 0, y = 0;
  view->GetScrollOrigin(&x, &y);
  EXPECT_EQ(x, 15) << "5 right";
  EXPECT_EQ(y, 5) << "5 up";
  EXPECT_EQ(scroller->GetHorizontalScrollBar()->GetValue(), 15);

  view->SetHeightFollowsView(true);
  EXPECT_EQ(view->GetContentHeight(), view->GetHeight());
  EXPECT_FALSE(scroller->GetVerticalScrollBar()->IsActive()) << "nothing left to scroll along the height";
  // A height of -1 keeps the content following the view, while a real height such as 800 ends
  // that.
  view->SetContentSize(400, -1, true, kRedrawNone);
  EXPECT_TRUE(view->GetHeightFollowsView());
  view->SetContentSize(400, 800, true, kRedrawNone);
  EXPECT_FALSE(view->GetHeightFollowsView());
  EXPECT_TRUE(scroller->GetVerticalScrollBar()->IsActive()) << "the scroller heard of the new content";
  EXPECT_EQ(scroller->GetVerticalScrollBar()->GetMaximum(), 800 - view->GetHeight());
}

}  // namespace
