/*
 * Sets the current port's clip and works out where a window's port lies on the screen, less the
 * toolbar.
 */
#include "toolbox/graphics/ToolboxPortGeometry.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/ShellHelperServices.h"
#include "toolbox/graphics/StPortSetter.h"

void ClipToRectInRegion(const TbRegion* region, const TbRect& rect) {
  TbRegion* clip = TbNewRgn();
  if (!clip) return;
  TbRectRgn(clip, &rect);
  // Without a region the clip is the whole rectangle.
  if (region) TbSectRgn(clip, region, clip);
  TbSetClip(clip);
  TbDisposeRgn(clip);
}

void GetPortGlobalRect(TbWindowPtr window, TbRect* rect) {
  if (!window || !rect) return;
  TbPoint topLeft{window->port.portRect.top, window->port.portRect.left};
  TbPoint bottomRight{window->port.portRect.bottom, window->port.portRect.right};
  {
    // The corners are in this window's coordinates, so its port must be current while they are
    // converted.
    StPortSetter setter(&window->port);
    TbPortToScreenPoint(&topLeft);
    TbPortToScreenPoint(&bottomRight);
  }
  // Both edges move up alike, keeping the height: 130 to 430 with a toolbar of 30 becomes 100 to
  // 400.
  int16_t toolbar = GetToolBarHeight();
  *rect = TbRect{int16_t(topLeft.v - toolbar), topLeft.h, int16_t(bottomRight.v - toolbar), bottomRight.h};
}
