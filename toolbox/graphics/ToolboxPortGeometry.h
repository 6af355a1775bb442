// ToolboxPortGeometry: the clip of a rectangle inside a region, and a window's port rectangle on
// the screen as the older code keeps window positions (without the design toolbar's height).
#pragma once

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

void ClipToRectInRegion(const TbRegion* region, const TbRect& rect);

// The windows of the virtual screen are never maximised nor minimised, so the rectangle is always
// the one of the window's normal placement.
void GetPortGlobalRect(TbWindowPtr window, TbRect* rect);
