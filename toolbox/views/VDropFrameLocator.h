// VDropFrameLocator: how a dragger finds the frame under the mouse: the frame that the registered
// window over a native window hits at a point local to it, and the drop target there.
#pragma once

#include "platform/display/DisplayWindow.h"
#include "toolbox/values/VObject.h"

class VDragger;
class VFrame;
class VPoint;

class VDropFrameLocator : public VObject {
 public:
  virtual VFrame* LocateFrame(HWND window, const VPoint& point);
  virtual VFrame* LocateDropTarget(VDragger* drag, HWND window, const VPoint& point);
};
