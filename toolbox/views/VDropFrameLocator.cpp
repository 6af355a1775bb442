/*
 * Looks up the VWindow registered for a native window and lets it find the frame or drop target,
 * answering null when none is registered.
 */
#include "toolbox/views/VDropFrameLocator.h"

#include "toolbox/views/VWindow.h"

VFrame* VDropFrameLocator::LocateFrame(HWND window, const VPoint& point) {
  VWindow* found = VWindow::FromNativeWindow(window);
  return found ? found->HitTest(point) : nullptr;
}

VFrame* VDropFrameLocator::LocateDropTarget(VDragger* drag, HWND window, const VPoint& point) {
  VWindow* found = VWindow::FromNativeWindow(window);
  return found ? found->FindDropTarget(drag, point) : nullptr;
}
