#include "toolbox/views/VDockView.h"

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kToolbarsDialogMessage = 33;
constexpr int32_t kContentFrameMargin = 2;  // the frame drawn around the content when bars are docked

}  // namespace

VDockView::VDockView(VFrame* parent, const VShape* shape) : VView(parent, shape) {}

void VDockView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, kRedrawNone);
  Layout();
  Invalidate(mode);
}

void VDockView::SetVisible(bool visible) {
  const bool changed = visible != GetVisibleFlag();
  VView::SetVisible(visible);
  if (changed && visible && fLayoutDeferred) Layout();
}

intptr_t VDockView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // No bar is listed to the user, so the toolbars dialog has nothing to offer.
  if (code == kToolbarsDialogMessage) return 1;
  return VView::SendMessage(sender, code, parameter);
}

void VDockView::IdleAll(bool mouseDown) {
  VView::IdleAll(mouseDown);
  if (fLayoutPending) Layout();
}

void VDockView::Layout() {
  if (!IsVisible()) {
    fLayoutDeferred = 1;
    return;
  }
  fLayoutDeferred = 0;
  fStatusBarHeight = fTopHeight = fBottomHeight = fLeftWidth = fRightWidth = 0;
  fLayoutPending = 0;
  PlaceContent();
  Invalidate(kRedrawLater);
}

void VDockView::ContentRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const {
  *x = fLeftWidth;
  *y = fTopHeight;
  *width = GetWidth() - fRightWidth - fLeftWidth;
  *height = GetHeight() - fBottomHeight - fTopHeight;
}

void VDockView::PlaceContent() {
  if (!fContent) return;
  if (CountBars() == 0) {
    fContent->SetPosition(0, 0, kRedrawNone);
    fContent->SetSize(GetWidth(), GetHeight(), kRedrawNone);
    return;
  }
  InvalidateRect(fContent->GetX() - kContentFrameMargin, fContent->GetY() - kContentFrameMargin,
                 fContent->GetWidth() + 2 * kContentFrameMargin, fContent->GetHeight() + 2 * kContentFrameMargin,
                 kRedrawLater);
  int32_t x, y, width, height;
  ContentRect(&x, &y, &width, &height);
  fContent->SetPosition(x, y, kRedrawNone);
  fContent->SetSize(width, height, kRedrawNone);
  InvalidateRect(x - kContentFrameMargin, y - kContentFrameMargin, width + 2 * kContentFrameMargin,
                 height + 2 * kContentFrameMargin, kRedrawLater);
}

void VDockView::SetContent(VFrame* frame) {
  if (frame == fContent) return;
  if (VFrame* old = fContent) {
    fContent = nullptr;
    old->PrepareToClose();
    RemoveChild(old);
    delete old;
  }
  fContent = frame;
  if (frame && frame->GetParent() != this) frame->SetParent(this);
  PlaceContent();
}

void VDockView::Draw(VPainter& painter) {
  if (fDrawMode != 0) return;
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
  DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, &whole, nullptr);
  if (CountBars() != 0) {
    int32_t x, y, width, height;
    ContentRect(&x, &y, &width, &height);
    const VRect around(x, y, width, height);
    DrawLookElement(painter, kElementTextField, kElementNormal, nullptr, &around, nullptr);
  }
  if (fStatusBarHeight != fBottomHeight) {
    const VRect line(-2, GetHeight() - fStatusBarHeight, GetWidth() + 4, 0);
    DrawLookElement(painter, kElementSeparator, kElementNormal, nullptr, &line, nullptr);
  }
}
