// IconRefServices: the icons of tabs, named by 32-bit references (0x1nnnn a picture of the
// program's resources, 0x2nnnn a picture of the database, 1 to 65535 a colour icon): their drawing
// with the top-left corner at a rectangle's and their size. They are the grids' (DrawIconRef,
// GetIconRefSize), which install them (InstallGridsHooks); without the grids no icon is drawn and
// every icon measures 0 x 0.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct IconRefServices {
  // With the mode, a disabled icon is drawn in transfer mode 1; without it, dimmed.
  void (*draw)(int32_t icon, const TbRect& rect, bool enabled, bool withMode);
  void (*size)(int32_t icon, int16_t* height, int16_t* width);
};
template <>
const IconRefServices ServiceHook<IconRefServices>::kStandard;

void DrawIconRef(int32_t icon, const TbRect& rect, bool enabled, bool withMode);
void GetIconRefSize(int32_t icon, int16_t* height, int16_t* width);
