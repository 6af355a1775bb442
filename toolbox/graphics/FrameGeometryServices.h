// FrameGeometryServices: what the painter and the shapes read of a view's frame: its position in
// its parent and in its window, its size, its scroll offset, its visible part and its window.
// Frames are the view toolbox's; it installs these answers at its start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

class VFrame;
class VRegion;

struct FrameGeometryServices {
  void (*getPosition)(const VFrame& frame, int32_t* x, int32_t* y);
  void (*getWindowPosition)(const VFrame& frame, int32_t* x, int32_t* y);
  int32_t (*getWidth)(const VFrame& frame);
  int32_t (*getHeight)(const VFrame& frame);
  bool (*isScrolledView)(const VFrame& frame);
  void (*getScrollPosition)(const VFrame& frame, int32_t* x, int32_t* y);
  void (*getVisibleRegion)(const VFrame& frame, VRegion& region);
  TbWindowPtr (*getMacWindow)(const VFrame& frame);
};
template <>
const FrameGeometryServices ServiceHook<FrameGeometryServices>::kStandard;

void GetFramePosition(const VFrame& frame, int32_t* x, int32_t* y);
void GetFrameWindowPosition(const VFrame& frame, int32_t* x, int32_t* y);
int32_t GetFrameWidth(const VFrame& frame);
int32_t GetFrameHeight(const VFrame& frame);
bool IsFrameScrolledView(const VFrame& frame);
void GetFrameScrollPosition(const VFrame& frame, int32_t* x, int32_t* y);
void GetFrameVisibleRegion(const VFrame& frame, VRegion& region);
TbWindowPtr GetFrameMacWindow(const VFrame& frame);
