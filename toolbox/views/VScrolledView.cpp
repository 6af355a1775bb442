#include "toolbox/views/VScrolledView.h"

#include <algorithm>

#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

enum : int16_t {  // the toolbox's codes of the navigation keys
  kKeyHome = 138,
  kKeyEnd = 139,
  kKeyPageUp = 140,
  kKeyPageDown = 141,
  kKeyLeftArrow = 142,
  kKeyRightArrow = 143,
  kKeyUpArrow = 144,
  kKeyDownArrow = 145,
};

}  // namespace

void VScrolledView::GetMouseLocation(int32_t* x, int32_t* y) const {
  VView::GetMouseLocation(x, y);
  *x += fOriginX;
  *y += fOriginY;
}

void VScrolledView::MouseMoved(VClic& clic, bool entered) {
  clic.Offset(fOriginX, fOriginY);
  VView::MouseMoved(clic, entered);
}

void VScrolledView::TrackMouseStillDown(VClic& clic) {
  clic.Offset(fOriginX, fOriginY);
  VView::TrackMouseStillDown(clic);
}

void VScrolledView::RouteWheel(VClic& clic) {
  clic.Offset(fOriginX, fOriginY);
  VView::RouteWheel(clic);
}

bool VScrolledView::HandleClick(VClic& clic) {
  clic.Offset(fOriginX, fOriginY);
  return VView::HandleClick(clic);
}

// Only the part of the content the view shows can be hit.
VFrame* VScrolledView::HitTest(const VPoint& point) {
  if (!IsVisible() || !ContainsLocalPoint(point)) return nullptr;
  VFrame* found = VView::HitTest(VPoint(point.GetX() + fOriginX, point.GetY() + fOriginY));
  return found ? found : this;
}

VFrame* VScrolledView::FindDropTarget(VDragger* drag, const VPoint& point) {
  return VView::FindDropTarget(drag, VPoint(point.GetX() + fOriginX, point.GetY() + fOriginY));
}

VFrame* VScrolledView::FindClickTarget(const VPoint& point, bool needClickable) {
  return VView::FindClickTarget(VPoint(point.GetX() + fOriginX, point.GetY() + fOriginY), needClickable);
}

void VScrolledView::Invalidate(int16_t mode) {
  if (mode == kRedrawThroughParents) {
    if (GetParent()) GetParent()->InvalidateChildFrame(this);
    return;
  }
  InvalidateRect(fOriginX, fOriginY, GetWidth(), GetHeight(), mode);
}

void VScrolledView::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, int16_t mode) {
  if (mode == kRedrawNone || !GetParent()) return;
  const int32_t left = std::max(GetWindowX() + x - fOriginX, GetWindowX());
  const int32_t top = std::max(GetWindowY() + y - fOriginY, GetWindowY());
  const int32_t right = std::min(GetWindowX() + x - fOriginX + width, GetWindowX() + GetWidth());
  const int32_t bottom = std::min(GetWindowY() + y - fOriginY + height, GetWindowY() + GetHeight());
  if (right <= left || bottom <= top) return;
  const VRect area(left, top, right - left, bottom - top);
  HWND native = GetNativeWindow();
  if (!native) return;
  if (mode == kRedrawThroughParents) {
    GetParent()->InvalidateShape(area);
    return;
  }
  bool drawn = false;
  if (mode == kRedrawNow) {
    VRegion visible;
    GetVisibleRegion(visible);
    visible.Intersect(area);
    if (visible.IsEmpty()) return;
    if (VPainter* painter = VView::GetPainter()) {
      painter->PushClip(false);
      painter->SetClipRegion(visible, false);
      painter->BeginFrame(this);
      Paint(*painter);
      painter->FlushAll(false);
      painter->PopClip();
      ReleasePainter();
      drawn = true;
    }
  }
  InvalidateNativeRect(native, area, drawn);
}

void VScrolledView::Paint(VPainter& painter) {
  if (!IsVisible() || !painter.IsFrameVisible(*this)) return;
  const int16_t look = GetLookKind() < -1 ? painter.GetLook() : GetLookKind();
  painter.PushClip(false);
  painter.ClipToFrame(*this, nullptr, true);
  painter.PushOrigin(-fOriginX, -fOriginY);
  painter.SetLook(look);
  Draw(painter);
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (!child->IsVisible()) continue;
    painter.PushOrigin(child->GetX(), child->GetY());
    painter.SetLook(look);
    child->Paint(painter);
    painter.PopOrigin();
  }
  painter.PopOrigin();
  painter.PopClip();
}

VPainter* VScrolledView::GetPainter() {
  VPainter* painter = VView::GetPainter();
  if (painter) painter->PushOrigin(-fOriginX, -fOriginY);
  return painter;
}

bool VScrolledView::HandleScrollKey(const VKeySwitch& key) {
  if (!GetParent()) return false;
  int32_t code = kMsgScrollVertically;
  int32_t amount = 0;
  switch (key.GetKeyType()) {
    case kKeyHome: amount = -fContentHeight; break;
    case kKeyEnd: amount = fContentHeight; break;
    case kKeyPageUp: amount = -GetVerticalPageStep(true); break;
    case kKeyPageDown: amount = GetVerticalPageStep(false); break;
    case kKeyLeftArrow:
      code = kMsgScrollHorizontally;
      amount = -GetHorizontalLineStep(true);
      break;
    case kKeyRightArrow:
      code = kMsgScrollHorizontally;
      amount = GetHorizontalLineStep(false);
      break;
    case kKeyUpArrow: amount = -GetVerticalLineStep(true); break;
    case kKeyDownArrow: amount = GetVerticalLineStep(false); break;
    default: return false;
  }
  GetParent()->SendMessage(this, code, amount);
  return true;
}

void VScrolledView::SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter) {
  x = std::clamp(x, 0, std::max(fContentWidth, 0));
  y = std::clamp(y, 0, std::max(fContentHeight, 0));
  if (x == fOriginX && y == fOriginY) return;
  SetScrollPosition(x, y);
  if (notify && GetParent()) GetParent()->SendMessage(this, kMsgUpdateScrollBars, parameter);
}

void VScrolledView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, mode);
  SetContentSize(fWidthFollowsView ? -1 : fContentWidth, fHeightFollowsView ? -1 : fContentHeight, true, 0);
}

void VScrolledView::SetWidthFollowsView(bool follows) {
  if (follows == fWidthFollowsView) return;
  fWidthFollowsView = follows;
  if (GetParent()) GetParent()->SendMessage(this, kMsgUpdateScrollBars, kRedrawLater);
}

void VScrolledView::SetHeightFollowsView(bool follows) {
  if (follows == fHeightFollowsView) return;
  fHeightFollowsView = follows;
  if (GetParent()) GetParent()->SendMessage(this, kMsgUpdateScrollBars, kRedrawLater);
}

void VScrolledView::SetContentHeight(int32_t height, bool notify, intptr_t parameter) {
  if (height != fContentHeight) SetContentSize(fWidthFollowsView ? -1 : fContentWidth, height, notify, parameter);
}

void VScrolledView::SetContentWidth(int32_t width, bool notify, intptr_t parameter) {
  if (width != fContentWidth) SetContentSize(width, fHeightFollowsView ? -1 : fContentHeight, notify, parameter);
}

void VScrolledView::SetContentSize(int32_t width, int32_t height, bool notify, intptr_t parameter) {
  if (width == fContentWidth && height == fContentHeight) return;
  if (notify) {
    fHeightFollowsView = height == -1;
    fWidthFollowsView = width == -1;
  }
  if (fWidthFollowsView) width = GetWidth();
  if (fHeightFollowsView) height = GetHeight();
  if (width == fContentWidth && height == fContentHeight) return;
  fContentWidth = width;
  fContentHeight = height;
  if (GetParent() && notify) GetParent()->SendMessage(this, kMsgUpdateScrollBars, parameter);
}

void VScrolledView::ScrollWithPainter(VPainter&, int32_t dx, int32_t dy) {
  if (dx != 0 || dy != 0) ShiftOrigin(dx, dy);
}

VFrame* VScrolledView::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VScrolledView(newParent, nullptr);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VScrolledView::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VView::CopyGeometry(parent, source, value);
  const auto* view = dynamic_cast<const VScrolledView*>(&source);
  if (!view) return;
  fWidthFollowsView = view->fWidthFollowsView;
  fHeightFollowsView = view->fHeightFollowsView;
  fContentWidth = view->fContentWidth;
  fContentHeight = view->fContentHeight;
  SetScrollPosition(view->fOriginX, view->fOriginY);
}

void VScrolledView::ShiftOrigin(int32_t dx, int32_t dy) { SetScrollPosition(fOriginX + dx, fOriginY + dy); }

namespace {

// One axis of the scroll information: the origin brought inside the content, then the bar's values.
int32_t InsideOrigin(int32_t origin, int32_t extent, int32_t content) {
  if (origin + extent > content) origin = content - extent;
  return std::max(origin, 0);
}

// One axis of the clamping of a scroll amount.
int32_t ClampAxis(int32_t origin, int32_t extent, int32_t content, int32_t amount, int32_t adjusted) {
  if (amount == 0) return 0;
  const int32_t limit = content - extent;
  if (adjusted < 0 && origin <= 0) adjusted = 0;
  if ((adjusted > 0 && origin >= limit) || adjusted == 0) return 0;
  return std::min(std::max(origin + adjusted, 0), limit) - origin;
}

int32_t ClampAmount(int32_t origin, int32_t extent, int32_t content, int32_t amount) {
  if (origin + extent + amount > content) return content - extent - origin;
  if (origin + amount < 0) return -origin;
  return amount;
}

}  // namespace

void VScrolledView::GetHorizontalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page) {
  if (fWidthFollowsView) SetContentWidth(GetWidth(), false, 1);
  const int32_t x = InsideOrigin(fWidthFollowsView ? 0 : fOriginX, GetWidth(), fContentWidth);
  SetOrigin(x, fOriginY, false, 1);
  *value = x;
  *maximum = std::max(fContentWidth - GetWidth(), 0);
  *page = GetWidth();
}

void VScrolledView::GetVerticalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page) {
  if (fHeightFollowsView) SetContentHeight(GetHeight(), false, 1);
  const int32_t y = InsideOrigin(fHeightFollowsView ? 0 : fOriginY, GetHeight(), fContentHeight);
  SetOrigin(fOriginX, y, false, 1);
  *value = y;
  *maximum = std::max(fContentHeight - GetHeight(), 0);
  *page = GetHeight();
}

int32_t VScrolledView::ClampHorizontalScroll(int32_t dx) {
  if (dx == 0) return 0;
  dx = ClampAmount(fOriginX, GetWidth(), fContentWidth, dx);
  return ClampAxis(fOriginX, GetWidth(), fContentWidth, dx, AdjustHorizontalScroll(dx));
}

int32_t VScrolledView::ClampVerticalScroll(int32_t dy) {
  if (dy == 0) return 0;
  dy = ClampAmount(fOriginY, GetHeight(), fContentHeight, dy);
  return ClampAxis(fOriginY, GetHeight(), fContentHeight, dy, AdjustVerticalScroll(dy));
}
