// VSystem's main window: the frame named by the layer's main-frame record, looked up by its id on
// every question so that a frame that went away is no longer answered.
#include <algorithm>

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ToolbarMargins.h"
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

void VSystem::GetMainClientBounds(TbRect* bounds) const {
  HWND window = GetMainWindow();
  *bounds = window ? TbFromDisplay(DisplayGetWindowBounds(window)) : TbRect{0, 0, 0, 0};
}

void VSystem::GetDocumentArea(const ToolbarMargins& toolbars, TbRect* area) const {
  TbRect client;
  GetMainClientBounds(&client);
  // A client area smaller than the toolbars and the border leave nothing, not a negative size.
  int32_t left = toolbars.left + 5;
  int32_t top = toolbars.top + GetMenuBarHeight() + 5;
  int32_t width = std::max(0, client.right - client.left - toolbars.left - toolbars.right - 10);
  int32_t height = std::max(0, client.bottom - client.top - toolbars.top - toolbars.bottom - 10);
  *area = TbRect{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
}
