#include "toolbox/views/VDropWindow.h"

#include "toolbox/views/VDropDown.h"

VDropWindow::VDropWindow(VDropDown* dropDown)
    : VWindow(dropDown, kWindowPopup, false, false, false), fDropDown(dropDown) {
  StoreEnabled(false);
}

void VDropWindow::LoseFocus(VFrame*) { ActivateAll(false); }

void VDropWindow::TakeFocus() { ActivateAll(true); }

void VDropWindow::PrepareToClose() {
  VView::PrepareToClose();
  if (!fDropDown->IsFocused()) fDropDown->RequestFocus();
}
