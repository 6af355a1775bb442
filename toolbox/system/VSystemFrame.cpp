// VSystem's main window: the frame named by the layer's main-frame record, looked up by its id on
// every question so that a frame that went away is no longer answered.
#include <algorithm>

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/ToolbarMargins.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"

namespace {

HWND FrontVisibleTopLevelWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w)) continue;
    HWND top = TbGetWindowHWND(w);
    while (HWND parent = DisplayGetParent(top)) top = parent;
    return top;
  }
  return nullptr;
}

}  // namespace

HWND VSystem::GetMainWindow() const {
  if (TbMainFrameRecord* frame = TbMainFrameFromId(fMainFrame)) return frame->frameWindow;
  return FrontVisibleTopLevelWindow();
}

HMODULE VSystem::GetInstanceHandle() const {
  TbMainFrameRecord* frame = TbMainFrameFromId(fMainFrame);
  return frame ? frame->instance : nullptr;
}

void VSystem::GetMainClientBounds(VRect* bounds) const {
  HWND window = GetMainWindow();
  if (!window) {
    *bounds = VRect();
    return;
  }
  DisplayRect client = DisplayGetWindowBounds(window);
  *bounds = VRect::VRectFromEdges(client.left, client.top, client.right, client.bottom);
}

void VSystem::GetDocumentArea(const ToolbarMargins& toolbars, VRect* area) const {
  VRect client;
  GetMainClientBounds(&client);
  // A client area smaller than the toolbars and the border leave nothing, not a negative size.
  *area = VRect(toolbars.left + 5, toolbars.top + GetMenuBarHeight() + 5,
                std::max(0, client.GetWidth() - toolbars.left - toolbars.right - 10),
                std::max(0, client.GetHeight() - toolbars.top - toolbars.bottom - 10));
}
