// DimRectServices: DimRect of the toolkit, which gives the pixels of a rectangle of the current port
// the disabled look (the picture engraved in the disabled colours of the current form's look). The
// toolkit installs it; without it the pixels stay as they are.
#pragma once

#include "platform/porting/TbTypes.h"

struct DimRectServices {
  void (*dimRect)(const TbRect& rect);
};

void InstallDimRectServices(const DimRectServices& services);

void DimRect(const TbRect& rect);
