// FrameClientBounds: the frame is the window of the porting layer's main-frame record; on this
// display a window has no border, so its client area is the whole window.
#include "toolbox/system/FrameClientBounds.h"

#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbWindows.h"

void GetMainClientBounds(TbRect* bounds, bool desktop) {
  TbMainFrameRecord* frame = desktop ? nullptr : TbMainFrameFromId(TbGetLayerOption(kTbMainFrameOption));
  if (!frame) {
    const TbRect screen = (*TbGetMainDevice())->gdRect;
    *bounds = TbRect{0, 0, int16_t(screen.bottom - screen.top), int16_t(screen.right - screen.left)};
    return;
  }
  const DisplayRect client = DisplayGetWindowBounds(frame->frameWindow);
  *bounds = TbRect{GetToolBarHeight(-1), 0, int16_t(client.bottom - client.top + 20), int16_t(client.right - client.left)};
}

void KeepTitleBelowToolbar(TbRect* content, int16_t titleHeight) {
  if (!content || content->bottom <= content->top) return;
  TbRect area{};
  TbGetDocumentArea(&area);
  const int16_t lowest = int16_t(area.top + GetToolBarHeight(-1) + titleHeight);
  if (content->top >= lowest) return;
  const int16_t down = int16_t(lowest - content->top);
  content->top = int16_t(content->top + down);
  content->bottom = int16_t(content->bottom + down);
}
