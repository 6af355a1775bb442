#include "toolbox/views/VViewScroller.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"

namespace {

constexpr int32_t kCornerColor = 18;
constexpr int16_t kCornerPattern = 6;

}  // namespace

VViewScroller::VViewScroller(VFrame* parent, bool verticalBar, bool horizontalBar, bool smallBars)
    : VView(parent, nullptr), fSmallBars(smallBars) {
  SetHorizontalScrollBar(horizontalBar, true);
  SetVerticalScrollBar(verticalBar, true);
}

void VViewScroller::SetBar(VScrollBar*& bar, bool horizontal, bool show) {
  if (show && !bar) {
    bar = new VScrollBar(this, horizontal, fSmallBars);
  } else if (!show && bar) {
    bar->PrepareToClose();
    delete bar;
    bar = nullptr;
  }
}

void VViewScroller::SetHorizontalScrollBar(bool show, bool relayout) {
  SetBar(fHorizontalBar, true, show);
  fWantsHorizontalBar = show;
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewScroller::SetVerticalScrollBar(bool show, bool relayout) {
  SetBar(fVerticalBar, false, show);
  fWantsVerticalBar = show;
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewScroller::SetScrolledView(VScrolledView* view, bool relayout) {
  if (fScrolledView && fScrolledView != view) {
    fScrolledView->PrepareToClose();
    delete fScrolledView;
  }
  fScrolledView = view;
  if (view && view->GetParent() != this) view->SetParent(this);
  if (relayout) UpdateScrollBars(kRedrawLater);
}

bool VViewScroller::IsHorizontalBarVisible() const { return fHorizontalBar && fHorizontalBar->IsVisible(); }

bool VViewScroller::IsVerticalBarVisible() const { return fVerticalBar && fVerticalBar->IsVisible(); }

void VViewScroller::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, kRedrawNone);
  UpdateScrollBars(mode);
}

void VViewScroller::Draw(VPainter& painter) {
  painter.SetFillColor(kCornerColor);
  painter.SetFillPattern(kCornerPattern);
  painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  if ((fHorizontalBar || fVerticalBar) && fCornerGap)
    SendMessage(this, kMsgDrawSizeBox, reinterpret_cast<intptr_t>(&painter));
}

namespace {

void LayOutBar(VScrollBar* bar, int32_t x, int32_t y, int32_t width, int32_t height, VScrolledView& view,
               bool horizontal) {
  int32_t value = 0;
  int32_t maximum = 0;
  int32_t page = 0;
  if (horizontal) {
    view.GetHorizontalScrollInfo(&value, &maximum, &page);
  } else {
    view.GetVerticalScrollInfo(&value, &maximum, &page);
  }
  if (!bar) return;
  bar->SetPosition(x, y, kRedrawLater);
  bar->SetSize(width, height, kRedrawLater);
  if (maximum == 0) {
    bar->SetActive(false, kRedrawLater);
    return;
  }
  bar->SetActive(true, kRedrawLater);
  bar->SetPage(page, kRedrawLater);
  bar->SetMaximum(maximum, kRedrawLater);
  bar->SetValue(value, kRedrawLater);
}

}  // namespace

void VViewScroller::UpdateScrollBars(int16_t mode) {
  if (!fScrolledView) return;
  const int32_t hb = fHorizontalBar ? fHorizontalBar->GetHeight() : 0;
  const int32_t vb = fVerticalBar ? fVerticalBar->GetWidth() : 0;
  fCornerGap = ReachesWindowCorner();
  const int32_t inset = fCornerGap && hb != vb ? std::max(hb, vb) : 0;
  const int32_t viewHeight = std::max(GetHeight() - hb, 0);
  const int32_t viewWidth = std::max(GetWidth() - vb, 0);
  fScrolledView->SetPosition(0, 0, kRedrawLater);
  fScrolledView->SetSize(viewWidth, viewHeight, kRedrawLater);
  LayOutBar(fVerticalBar, viewWidth, 0, vb, viewHeight + (fHorizontalBar ? 1 : 0) - inset, *fScrolledView, false);
  LayOutBar(fHorizontalBar, 0, viewHeight, viewWidth + (fVerticalBar ? 1 : 0) - inset, hb, *fScrolledView, true);
  if (GetVisibleFlag() && !IsHidden()) Invalidate(mode);
}

void VViewScroller::MoveContent(int32_t dx, int32_t dy) {
  if (fScrolledView) fScrolledView->ShiftOrigin(dx, dy);
}

// Every step repaints the scroller at once through the window's offscreen buffer; pixels are
// never moved on the screen.
void VViewScroller::ScrollBy(int32_t dx, int32_t dy, int16_t mode) {
  if (!fScrolledView) return;
  dx = fScrolledView->ClampHorizontalScroll(dx);
  if (fHorizontalBar && dx != 0) fHorizontalBar->SetValue(fHorizontalBar->GetValue() + dx, kRedrawNone);
  dy = fScrolledView->ClampVerticalScroll(dy);
  if (fVerticalBar && dy != 0) fVerticalBar->SetValue(fVerticalBar->GetValue() + dy, kRedrawNone);
  MoveContent(dx, dy);
  if (mode == kRedrawNow) Invalidate(kRedrawNow);
}

intptr_t VViewScroller::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!GetParent()) return 0;
  switch (code) {
    case kMsgScrollHorizontally:
      ScrollBy(int32_t(parameter), 0, kRedrawNow);
      return 1;
    case kMsgScrollVertically:
      ScrollBy(0, int32_t(parameter), kRedrawNow);
      return 1;
    case kMsgScrollBoth:
      ScrollBy(int16_t(uint32_t(parameter) >> 16), int16_t(parameter & 0xFFFF), kRedrawNow);
      return 1;
    case kMsgUpdateScrollBars:
      UpdateScrollBars(int16_t(parameter));
      return 1;
    case kMsgBeginContinuousScroll:
    case kMsgEndContinuousScroll:
      return 1;
    default:
      return VView::SendMessage(sender, code, parameter);
  }
}
