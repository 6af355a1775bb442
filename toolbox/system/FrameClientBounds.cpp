// FrameClientBounds: the frame is the window of the porting layer's main-frame record; on this
// display a window has no border, so its client area is the whole window.
#include "toolbox/system/FrameClientBounds.h"

#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbScreenDevices.h"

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
