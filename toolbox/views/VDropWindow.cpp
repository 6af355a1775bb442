/*
 * Gives the pop-up list window its border, and turns gaining or losing the focus into activation
 * of its contents.
 */
#include "toolbox/views/VDropWindow.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VDropDown.h"

namespace {
constexpr int32_t kFrameColor = 10;
}  // namespace

VDropWindow::VDropWindow(VDropDown* dropDown)
    : VWindow(dropDown, kWindowPopup, false, false, false), fDropDown(dropDown) {
  StoreEnabled(false);
}

void VDropWindow::LoseFocus(VFrame*) { ActivateAll(false); }

void VDropWindow::TakeFocus() { ActivateAll(true); }

// The drop-down must still exist here, since it is asked to take the focus back if it has lost it.
void VDropWindow::PrepareToClose() {
  VView::PrepareToClose();
  if (!fDropDown->IsFocused()) fDropDown->RequestFocus();
}

void VDropWindow::Draw(VPainter& painter) {
  painter.SetLineSize(1);
  painter.SetLineColor(kFrameColor);
  painter.FrameRectCoords(0, 0, GetWidth(), GetHeight());
}
