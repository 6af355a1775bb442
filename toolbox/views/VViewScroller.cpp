/*
 * Lays out one scrolled view with optional bars at its right and bottom edges and keeps bars and
 * content in step. Scroll messages arrive in SendMessage and lead to ScrollBy, which limits the
 * distance, moves the bars, then either shifts the content alone or repaints as well. Between
 * BeginContinuousScroll and EndContinuousScroll one painter is held in fScrollPainter and shared
 * by every step; outside that pair each step gets and releases its own. Size changes, and bar or
 * view changes that ask for a relayout, end in UpdateScrollBars.
 */
#include "toolbox/views/VViewScroller.h"

#include <algorithm>

#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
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

// The bar is the caller's field, passed by reference, so creating or deleting it updates the field
// at once. Asking for the state it already has does nothing.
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
  // The scroller owns its view: a replaced one is closed and deleted here, so callers must not
  // keep pointers to it. Setting the same view again leaves it alive.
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
  // No redraw yet, because the bars and the view still have their old places; UpdateScrollBars
  // applies the caller's mode after the layout.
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

void VViewScroller::PlaceBar(VScrollBar* bar, int32_t x, int32_t y, int32_t width, int32_t height,
                             VScrolledView& view, bool horizontal) {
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
  // A maximum of 0 means there is nothing to scroll: the bar stays in place but inactive, and its
  // page and value are left alone.
  if (maximum == 0) {
    bar->SetActive(false, kRedrawLater);
    return;
  }
  bar->SetActive(true, kRedrawLater);
  bar->SetPage(page, kRedrawLater);
  bar->SetMaximum(maximum, kRedrawLater);
  bar->SetValue(value, kRedrawLater);
}

void VViewScroller::UpdateScrollBars(int16_t mode) {
  if (!fScrolledView) return;
  const int32_t hb = fHorizontalBar ? fHorizontalBar->GetHeight() : 0;
  const int32_t vb = fVerticalBar ? fVerticalBar->GetWidth() : 0;
  fCornerGap = ReachesWindowCorner();
  // Two bars of equal thickness already leave a square corner free, so no inset is needed. With a
  // horizontal bar of 16 and no vertical one, a scroller 300 wide gives a bar of 300 + 0 - 16 =
  // 284, which keeps the corner clear.
  const int32_t inset = fCornerGap && hb != vb ? std::max(hb, vb) : 0;
  const int32_t viewHeight = std::max(GetHeight() - hb, 0);
  const int32_t viewWidth = std::max(GetWidth() - vb, 0);
  fScrolledView->SetPosition(0, 0, kRedrawLater);
  fScrolledView->SetSize(viewWidth, viewHeight, kRedrawLater);
  PlaceBar(fVerticalBar, viewWidth, 0, vb, viewHeight + (fHorizontalBar ? 1 : 0) - inset, *fScrolledView, false);
  PlaceBar(fHorizontalBar, 0, viewHeight, viewWidth + (fVerticalBar ? 1 : 0) - inset, hb, *fScrolledView, true);
  if (GetVisibleFlag() && !IsHidden()) Invalidate(mode);
}

void VViewScroller::MoveContent(int32_t dx, int32_t dy) {
  if (fScrolledView) fScrolledView->ShiftOrigin(dx, dy);
}

// Every step repaints the scroller at once through the window's offscreen buffer; pixels are
// never moved on the screen.
void VViewScroller::ScrollBy(int32_t dx, int32_t dy, int16_t mode) {
  if (!fScrolledView) return;
  // The distance is cut to what the view allows before the bar moves, so bar and content shift by
  // the same amount. The bars are set without a redraw, as the painting further down covers them
  // too.
  dx = fScrolledView->ClampHorizontalScroll(dx);
  if (fHorizontalBar && dx != 0) fHorizontalBar->SetValue(fHorizontalBar->GetValue() + dx, kRedrawNone);
  dy = fScrolledView->ClampVerticalScroll(dy);
  if (fVerticalBar && dy != 0) fVerticalBar->SetValue(fVerticalBar->GetValue() + dy, kRedrawNone);
  // A window not shown yet only moves its content, to be drawn whole when it shows: a scroll drawn
  // into it before left the content blank once it showed (a list opened on a choice far down).
  const TbWindowPtr window = GetMacWindow();
  if (mode != kRedrawNow || (window && !TbIsWindowVisible(window))) {
    MoveContent(dx, dy);
  } else if (fRedrawChildrenOnScroll) {
    ScrollAndRedrawChildren(dx, dy);
  } else {
    ScrollAndRedraw(dx, dy);
  }
}

int16_t VViewScroller::OwnLookKind(const VPainter& painter) const {
  // The same rule as in VView::Paint, for children that are painted from here without going
  // through it.
  return GetLookKind() < -1 ? painter.GetLook() : GetLookKind();
}

// Without a painter the content still follows the bars and is drawn at the next update.
void VViewScroller::ScrollAndRedraw(int32_t dx, int32_t dy) {
  const bool continuous = fScrollPainter != nullptr;
  VPainter* painter = continuous ? fScrollPainter : GetPainter();
  if (!painter) {
    MoveContent(dx, dy);
    Invalidate(kRedrawLater);
    return;
  }
  // A continuous scroll has already set its clip and begun its frame, so only a single step does
  // so here, and only a single step pops the clip and releases the painter at the end.
  if (!continuous) {
    VRegion visible;
    GetVisibleRegion(visible);
    painter->PushClip(false);
    painter->SetClipRegion(visible, false);
    painter->BeginFrame(this);
  }
  // The content must move before Paint, or the old position would be drawn and flushed.
  MoveContent(dx, dy);
  Paint(*painter);
  painter->FlushAll(continuous);
  if (continuous) return;
  painter->PopClip();
  ReleasePainter();
}

void VViewScroller::ScrollAndRedrawChildren(int32_t dx, int32_t dy) {
  const bool continuous = fScrollPainter != nullptr;
  VPainter* painter = continuous ? fScrollPainter : GetPainter();
  if (!painter) {
    MoveContent(dx, dy);
    Invalidate(kRedrawLater);
    return;
  }
  if (!continuous) {
    VRegion visible;
    GetVisibleRegion(visible);
    painter->PushClip(false);
    painter->SetClipRegion(visible, false);
    painter->BeginFrame(this);
  }
  // All visible children are marked first; the loop after the scroll paints those still marked, so
  // a child whose mark was cleared in the meantime is not drawn twice.
  for (int32_t i = 1; i <= CountChildren(); ++i)
    if (VFrame* child = GetChild(i); child->IsVisible()) child->SetRepaintMark(true);
  const int16_t look = OwnLookKind(*painter);
  painter->SetLook(look);
  ScrollViewWithPainter(*painter, dx, dy);
  VRegion update;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (!child->GetRepaintMark() || !child->IsVisible()) continue;
    painter->SetLook(look);
    painter->PushOrigin(child->GetX(), child->GetY());
    child->Paint(*painter);
    painter->PopOrigin();
    child->SetRepaintMark(false);
    // Gathers the rectangles actually painted, so that only those are flushed.
    update.Union(child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight());
  }
  painter->SetLook(look);
  if (update.IsEmpty()) {
    if (!continuous) painter->RestoreDeviceContext();
  } else {
    painter->FlushRegion(&update, continuous);
  }
  if (continuous) return;
  painter->PopClip();
  ReleasePainter();
}

void VViewScroller::ScrollViewWithPainter(VPainter& painter, int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || !fScrolledView) return;
  int32_t ox = 0;
  int32_t oy = 0;
  fScrolledView->GetScrollOrigin(&ox, &oy);
  // The origin is read before the step, so the step is subtracted in advance: a view at y 0 with
  // scroll origin 100 and a step of 20 gets -120.
  painter.PushOrigin(fScrolledView->GetX() - ox - dx, fScrolledView->GetY() - oy - dy);
  fScrolledView->ScrollWithPainter(painter, dx, dy);
  painter.PopOrigin();
}

void VViewScroller::RedrawChildNow(VFrame* child) {
  if (!child) return;
  // Outside a continuous scroll an ordinary immediate redraw will do. Inside one, the child is
  // painted with the held painter and only its own rectangle is flushed.
  if (!fScrollPainter) {
    child->Invalidate(kRedrawNow);
    return;
  }
  VPainter& painter = *fScrollPainter;
  const int16_t look = OwnLookKind(painter);
  painter.PushClip(false);
  painter.PushOrigin(child->GetX(), child->GetY());
  painter.ClipToFrame(*child, nullptr, true);
  painter.SetLook(look);
  child->Paint(painter);
  painter.SetLook(look);
  painter.PopOrigin();
  painter.PopClip();
  const VRect place(child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight());
  painter.FlushRect(&place, true);
}

void VViewScroller::BeginContinuousScroll() {
  // A second begin is ignored, so begins do not nest: the first end closes the scroll. If no
  // painter can be had nothing is held, and the steps run as single ones.
  if (fScrollPainter) return;
  VPainter* painter = VView::GetPainter();
  if (!painter) return;
  fScrollPainter = painter;
  // Remembered as the place GetPainter brings the held painter back to.
  fScrollOriginX = painter->GetOriginX();
  fScrollOriginY = painter->GetOriginY();
  painter->PushClip(false);
  painter->ClipToFrame(*this, nullptr, true);
  painter->BeginFrame(this);
}

void VViewScroller::EndContinuousScroll() {
  if (!fScrollPainter) return;
  fScrollPainter->RestoreDeviceContext();
  fScrollPainter->PopClip();
  // Cleared once the clip is popped, so that GetPainter and ReleasePainter go back to the ordinary
  // painter.
  fScrollPainter = nullptr;
  VView::ReleasePainter();
}

// The held painter comes back placed at the scroller, whatever origin its last user left pushed.
VPainter* VViewScroller::GetPainter() {
  if (!fScrollPainter) return VView::GetPainter();
  // Only the difference is pushed, since origins add up: recorded at 40 and now at 55, -15 brings
  // it back to 40.
  const int32_t dx = fScrollOriginX - fScrollPainter->GetOriginX();
  const int32_t dy = fScrollOriginY - fScrollPainter->GetOriginY();
  if (dx != 0 || dy != 0) fScrollPainter->PushOrigin(dx, dy);
  return fScrollPainter;
}

void VViewScroller::ReleasePainter() {
  // While a painter is held a release does nothing; EndContinuousScroll gives it back.
  if (!fScrollPainter) VView::ReleasePainter();
}

void VViewScroller::PrepareToClose() {
  // The held painter is given back first, while the scroller and its children still exist.
  EndContinuousScroll();
  VView::PrepareToClose();
}

void VViewScroller::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VView::CopyGeometry(parent, source, value);
  // The source may be any kind of frame, so the flag is copied only from another scroller.
  if (const auto* scroller = dynamic_cast<const VViewScroller*>(&source))
    fRedrawChildrenOnScroll = scroller->fRedrawChildrenOnScroll;
}

intptr_t VViewScroller::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // Without a parent every message is refused with 0, including those otherwise left to the base
  // class.
  if (!GetParent()) return 0;
  switch (code) {
    case kMsgScrollHorizontally:
      ScrollBy(int32_t(parameter), 0, kRedrawNow);
      return 1;
    case kMsgScrollVertically:
      ScrollBy(0, int32_t(parameter), kRedrawNow);
      return 1;
    case kMsgScrollBoth:
      // Both distances share one parameter, horizontal in the upper 16 bits and vertical in the
      // lower. The casts to int16_t restore the sign: 0x0005FFFD gives 5 and -3.
      ScrollBy(int16_t(uint32_t(parameter) >> 16), int16_t(parameter & 0xFFFF), kRedrawNow);
      return 1;
    case kMsgUpdateScrollBars:
      // Here the parameter is the redraw mode, not a distance.
      UpdateScrollBars(int16_t(parameter));
      return 1;
    case kMsgBeginContinuousScroll:
      BeginContinuousScroll();
      return 1;
    case kMsgEndContinuousScroll:
      EndContinuousScroll();
      return 1;
    default:
      return VView::SendMessage(sender, code, parameter);
  }
}
