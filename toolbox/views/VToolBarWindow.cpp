/*
 * Routes what reaches a floating window on to the toolbar it was built with. Hide, dock and close
 * requests become a redock request, positive codes and the click code go straight to the toolbar,
 * and the rest, or everything when there is no toolbar, takes the ordinary window path.
 */
#include "toolbox/views/VToolBarWindow.h"

#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VToolBar.h"

namespace {

constexpr int32_t kMsgToolBarWindowClicked = -993;

}  // namespace

VToolBarWindow::VToolBarWindow(VTask_Root* ownerTask, VToolBar* toolbar)
    : VWindow(ownerTask, kWindowFloating, false, false, true), fToolBar(toolbar) {}

intptr_t VToolBarWindow::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!fToolBar) return VWindow::SendMessage(sender, code, parameter);
  if (code == kMsgHideToolBar || code == kMsgDockToolBar || code == kMsgCloseRequest) {
    // The window goes with the copy: it must not be deleted under the caller.
    fToolBar->RequestRedock(code);
    return 1;
  }
  if (code > 0 || code == kMsgToolBarWindowClicked) return fToolBar->SendMessage(sender, code, parameter);
  return VWindow::SendMessage(sender, code, parameter);
}

bool VToolBarWindow::HandleClick(VClic& clic) {
  // The toolbar hears of the click before the base class handles it, and its reply is ignored.
  SendMessage(this, kMsgToolBarWindowClicked, 0);
  return VWindow::HandleClick(clic);
}
