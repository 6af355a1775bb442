/*
 * Checks a scroller's painting, coordinates and painter handling by reading back window pixels,
 * update regions and the effects of delivered mouse presses. The fixture builds a small scroller
 * over content whose colour depends on the row, so a pixel shows which part of the content was
 * drawn there. Tests move the content by messages, through the scroll bar or by setting the
 * origin, then compare the outcome with rows worked out from that origin. Tests that loop over
 * cases delete each scroller before they build the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Content 400 high: blue, with a red band from 100 to 120.
class BandedView : public VScrolledView {
 public:
  using VScrolledView::VScrolledView;
  // Paints the whole content in content coordinates and takes no notice of the scroll origin, so
  // the painter has to arrive already shifted. Blue goes first because it also covers the rows of
  // the red band.
  void Draw(VPainter& painter) override {
    painter.SetFillRGB(kBlue);
    painter.FillRectCoords(0, 0, GetContentWidth(), GetContentHeight());
    painter.SetFillRGB(kRed);
    painter.FillRectCoords(0, 100, GetContentWidth(), 20);
  }
};

// The scroller of 116 x 100 at (10, 10) in the host, with a vertical bar of 16.
class VViewScrollerTest : public ControlScreen {
 protected:
  // The bar leaves the view 100 of the 116 pixels, and 300 of the 400 content rows start out of
  // sight. Position and size are set with kRedrawNone, so tests that read pixels call
  // Invalidate(kRedrawNow) first. Each call overwrites view, which therefore belongs to the
  // scroller built last.
  VViewScroller* Scroller() {
    auto* scroller = new VViewScroller(host, true, false, false);
    scroller->SetPosition(10, 10, kRedrawNone);
    view = new BandedView(scroller, nullptr);
    view->SetContentSize(100, 400);
    scroller->SetScrolledView(view, false);
    scroller->SetSize(116, 100, kRedrawNone);
    return scroller;
  }
  // A pixel of the window's content, in window coordinates.
  COLORREF Pixel(int32_t x, int32_t y) const {
    return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), x, y);
  }
  int32_t OriginY() const {
    int32_t x = 0, y = 0;
    view->GetScrollOrigin(&x, &y);
    return y;
  }
  BandedView* view = nullptr;
};

TEST_F(VViewScrollerTest, EveryScrollStepRepaintsTheContentAtItsNewOrigin) {
  struct Case {
    bool children;    // scrolled by repainting the children only
    bool continuous;  // inside -972 .. -971
  };
  // The two flags are crossed because each combination has to give the same pixels, whichever way
  // the scroller moves or repaints its content.
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    VViewScroller* scroller = Scroller();
    scroller->SetRedrawChildrenOnScroll(c.children);
    scroller->Invalidate(kRedrawNow);
    // Window row 15 is row 5 of the view, since the scroller starts at 10. At origin 0 that is
    // content row 5, which is blue. An assertion stops here because the later colours mean nothing
    // without this first paint.
    ASSERT_EQ(Pixel(15, 15), kBlue) << "children " << c.children;
    if (c.continuous) scroller->SendMessage(scroller, kMsgBeginContinuousScroll, 0);
    // At origin 95, window row 15 shows content row 95 + 5 = 100, the first red one. Window row 36
    // shows 95 + 26 = 121, just past the band.
    scroller->SendMessage(scroller, kMsgScrollVertically, 95);
    EXPECT_EQ(OriginY(), 95);
    EXPECT_EQ(Pixel(15, 15), kRed) << "children " << c.children << " continuous " << c.continuous;
    EXPECT_EQ(Pixel(15, 36), kBlue) << "children " << c.children << " continuous " << c.continuous;
    // Back to origin 5: window row 15 shows content row 10, and row 107 shows 5 + 97 = 102. That
    // red row stood at view row 7 before this step, so it has to turn up 90 rows lower.
    scroller->SendMessage(scroller, kMsgScrollVertically, -90);
    EXPECT_EQ(Pixel(15, 15), kBlue) << "children " << c.children << " continuous " << c.continuous;
    EXPECT_EQ(Pixel(15, 107), kRed) << "children " << c.children << " continuous " << c.continuous;
    if (c.continuous) scroller->SendMessage(scroller, kMsgEndContinuousScroll, 0);
    EXPECT_FALSE(scroller->IsScrollingContinuously());
    delete scroller;
  }
}

TEST_F(VViewScrollerTest, AContinuousScrollHoldsOnePainterUntilItEnds) {
  struct Case {
    std::vector<int32_t> messages;
    bool holding;
  };
  // Begin and end do not nest: two begins are undone by a single end. An end without a begin is
  // accepted and changes nothing, and a new scroll can begin after an earlier one ended.
  const Case cases[] = {
      {{kMsgBeginContinuousScroll}, true},
      {{kMsgBeginContinuousScroll, kMsgBeginContinuousScroll, kMsgEndContinuousScroll}, false},
      {{kMsgEndContinuousScroll}, false},
      {{kMsgBeginContinuousScroll, kMsgEndContinuousScroll, kMsgBeginContinuousScroll}, true},
  };
  for (const Case& c : cases) {
    VViewScroller* scroller = Scroller();
    for (int32_t code : c.messages) EXPECT_EQ(scroller->SendMessage(scroller, code, 0), 1);
    EXPECT_EQ(scroller->IsScrollingContinuously(), c.holding) << c.messages.size() << " messages";
    // A null painter is the expected answer while the scroller holds it. When one is handed out it
    // must be released again before the scroller is used further.
    VPainter* lent = window->GetPainter();
    EXPECT_EQ(lent == nullptr, c.holding) << "the window's painter is the scroller's while it scrolls";
    if (lent) window->ReleasePainter();
    if (c.holding) {
      // The held painter comes back placed at the scroller however its users left it.
      VPainter* first = scroller->GetPainter();
      first->PushOrigin(7, 9);
      scroller->ReleasePainter();
      VPainter* again = scroller->GetPainter();
      EXPECT_EQ(again, first);
      EXPECT_EQ(again->GetOriginX(), first->GetOriginX());
      // The painter fetched last has not been released at this point. Closing must still end the
      // scroll and make the window's painter available again.
      scroller->PrepareToClose();
      EXPECT_FALSE(scroller->IsScrollingContinuously()) << "closing ends the continuous scroll";
      VPainter* back = window->GetPainter();
      EXPECT_NE(back, nullptr);
      window->ReleasePainter();
    }
    delete scroller;
  }
}

TEST_F(VViewScrollerTest, AnArrowHeldDownScrollsAndRepaintsThroughTheHeldPainter) {
  VViewScroller* scroller = Scroller();
  scroller->Invalidate(kRedrawNow);
  VScrollBar* bar = scroller->GetVerticalScrollBar();
  // Five equal points keep the mouse still on the bar's lower end, 8 pixels above the bottom of
  // its 100, so what moves the content is the time that passes and not a drag.
  std::vector<DisplayPoint> path(5, At(*bar, 8, 92));
  {
    // The step is one nanosecond over the whole-number part of a sixtieth of a second: 16,666,667.
    // Without the added one, the division's rounding would leave each step just short of a full
    // tick. The inner block ends the script before the checks.
    ScriptedMouse mouse(path, 1000000000ull / 60 + 1);
    DisplayInjectMouseDown(At(*bar, 8, 92));
    Deliver();
  }
  EXPECT_GT(OriginY(), 0);
  EXPECT_FALSE(scroller->IsScrollingContinuously());
  // Compares each of the 100 visible rows with the colour its content row should have, so a strip
  // left over from an earlier step shows up. The origin is read back instead of being fixed,
  // because it depends on how often the arrow repeated.
  for (int32_t row = 0; row < 100; ++row) {
    const int32_t content = OriginY() + row;
    ASSERT_EQ(Pixel(15, 10 + row), content >= 100 && content < 120 ? kRed : kBlue)
        << "row " << row << " at origin " << OriginY();
  }
  VPainter* lent = window->GetPainter();
  EXPECT_NE(lent, nullptr) << "the bar's tracking did not give the painter back";
  window->ReleasePainter();
}

TEST_F(VViewScrollerTest, AScrolledViewInvalidatesInContentCoordinates) {
  struct Case {
    int32_t x, y, width, height;
    bool touched;
    int16_t left, top, right, bottom;  // of the update, in window coordinates
  };
  // Window position is content position minus the origin of 100, plus the scroller's 10, clipped
  // to the view's 10 to 110. The second case covers 95 to 105, thus 5 to 15, and loses the part
  // above 10. The last covers 100 to 140 across and 90 to 130 down, and both ends are cut at 110.
  const Case cases[] = {
      {0, 100, 10, 10, true, 10, 10, 20, 20},  // at the origin: the view's corner
      {0, 95, 10, 10, true, 10, 10, 20, 15},   // half above the origin: clipped
      {0, 0, 10, 10, false, 0, 0, 0, 0},       // scrolled out of sight
      {90, 180, 40, 40, true, 100, 90, 110, 110},
  };
  VViewScroller* scroller = Scroller();
  view->SetOrigin(0, 100, false, 0);
  TbWindowPtr mac = window->GetMacWindow();
  for (const Case& c : cases) {
    // An empty begin and end pair clears the update region, so what is read below comes from this
    // case alone.
    TbBeginUpdate(mac);
    TbEndUpdate(mac);
    view->InvalidateRect(c.x, c.y, c.width, c.height, kRedrawLater);
    TbRegion* update = TbNewRgn();
    TbGetWindowUpdateRgn(mac, update);
    TbRect bounds{};
    TbGetRegionBounds(update, &bounds);
    TbDisposeRgn(update);
    if (!c.touched) {
      EXPECT_TRUE(bounds.right <= bounds.left) << "content at " << c.x << ", " << c.y;
      continue;
    }
    EXPECT_EQ(bounds.left, c.left) << "content at " << c.x << ", " << c.y;
    EXPECT_EQ(bounds.top, c.top) << "content at " << c.x << ", " << c.y;
    EXPECT_EQ(bounds.right, c.right) << "content at " << c.x << ", " << c.y;
    EXPECT_EQ(bounds.bottom, c.bottom) << "content at " << c.x << ", " << c.y;
  }
  delete scroller;
}

TEST_F(VViewScrollerTest, OneBarInTheWindowCornerLeavesTheSizeBoxFree) {
  struct Case {
    bool vertical, horizontal;
    int32_t barLength;  // of each bar shown
  };
  const Case cases[] = {
      {true, false, 300 - 16},  // shortened by the bar's thickness
      {false, true, 400 - 16},
      {true, true, 300 - 16 + 1},  // the bars meet and leave the corner between them
  };
  for (const Case& c : cases) {
    auto* scroller = new VViewScroller(host, c.vertical, c.horizontal, false);
    auto* content = new BandedView(scroller, nullptr);
    content->SetContentSize(800, 800);
    scroller->SetScrolledView(content, false);
    scroller->SetSize(400, 300, kRedrawNone);
    // The third case checks the vertical bar only, as barLength is worked out from the height of
    // 300 there. The width of 400 would need a second number.
    if (VScrollBar* bar = scroller->GetVerticalScrollBar(); c.vertical) {
      EXPECT_EQ(bar->GetHeight(), c.barLength) << "vertical " << c.vertical << " horizontal " << c.horizontal;
    }
    if (VScrollBar* bar = scroller->GetHorizontalScrollBar(); c.horizontal && !c.vertical) {
      EXPECT_EQ(bar->GetWidth(), c.barLength) << "horizontal only";
    }
    delete scroller;
  }
}

// A child that counts the presses it gets.
class Pressed : public VFrame {
 public:
  Pressed(VFrame* parent, int32_t top) : VFrame(parent) {
    SetPosition(0, top, kRedrawNone);
    SetSize(50, 50, kRedrawNone);
  }
  // Returns true to take the press, and keeps the point as this child sees it. Both coordinates
  // stay at -1 until a press arrives.
  bool MouseDown(VClic& clic) override {
    ++presses;
    x = clic.GetX();
    y = clic.GetY();
    return true;
  }
  int presses = 0;
  int32_t x = -1, y = -1;
};

TEST_F(VViewScrollerTest, PointsInAScrolledViewReachTheChildShownThere) {
  struct Case {
    int32_t origin;
    int first, second;  // presses each child got
  };
  // The point 5 below the view's top is content row 5, 105 or 125. The first child covers rows 0
  // to 50 and the second 100 to 150, so the last two cases both land in the second, at its rows 5
  // and 25.
  const Case cases[] = {{0, 1, 0}, {100, 0, 1}, {120, 0, 1}};
  for (const Case& c : cases) {
    VViewScroller* scroller = Scroller();
    auto* first = new Pressed(view, 0);
    auto* second = new Pressed(view, 100);
    view->SetOrigin(0, c.origin, false, 0);
    const VPoint corner(5, 5);
    EXPECT_EQ(view->HitTest(corner), c.first ? static_cast<VFrame*>(first) : second) << "origin " << c.origin;
    EXPECT_EQ(view->FindClickTarget(corner, false), c.first ? static_cast<VFrame*>(first) : second)
        << "origin " << c.origin;
    // The 100 is the window's place on the screen, the 10 the scroller's place in it and the 5 the
    // same corner point as above. The real event must reach the child that the direct hit tests
    // found.
    Click(int16_t(100 + 10 + 5), int16_t(100 + 10 + 5));
    EXPECT_EQ(first->presses, c.first) << "origin " << c.origin;
    EXPECT_EQ(second->presses, c.second) << "origin " << c.origin;
    Pressed* hit = c.first ? first : second;
    EXPECT_EQ(hit->y, 5 + c.origin - (c.first ? 0 : 100)) << "the point in the child's coordinates";
    EXPECT_EQ(view->HitTest(VPoint(5, 150)), nullptr) << "below what the view shows";
    delete scroller;
  }
}

TEST_F(VViewScrollerTest, ClonesKeepTheOriginTheContentAndTheScrollingWay) {
  VViewScroller* scroller = Scroller();
  scroller->SetRedrawChildrenOnScroll(true);
  // The two settings get opposite values, so a clone that mixed them up would fail.
  view->SetHeightFollowsView(false);
  view->SetWidthFollowsView(true);
  view->SetOrigin(0, 60, false, 0);
  VFrame* copy = view->Clone(host, 0);
  auto* scrolled = dynamic_cast<VScrolledView*>(copy);
  ASSERT_NE(scrolled, nullptr);
  int32_t x = 0, y = 0;
  scrolled->GetScrollOrigin(&x, &y);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(scrolled->GetContentHeight(), 400);
  EXPECT_TRUE(scrolled->GetWidthFollowsView());
  EXPECT_FALSE(scrolled->GetHeightFollowsView());
  // Built without bars and with its own defaults, so the scrolling way it reports at the end must
  // have come from CopyGeometry.
  VViewScroller other(host, false, false, false);
  other.CopyGeometry(host, *scroller, 0);
  EXPECT_TRUE(other.GetRedrawChildrenOnScroll());
  delete copy;
  delete scroller;
}

}  // namespace
