// DimRectServices: DimRect of the toolkit, which gives the pixels of a rectangle of the current port
// the disabled look (the picture engraved in the disabled colours of the current form's look). The
// toolkit is to install it; without it the pixels stay as they are.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct DimRectServices {
  void (*dimRect)(const TbRect& rect);
};
// Default-only: the engraved drawing of a disabled rectangle in the form look's colours is not built yet.
template <>
const DimRectServices ServiceHook<DimRectServices>::kStandard;

void DimRect(const TbRect& rect);
