// TbRegionGdi: the porting layer's regions and the drawing layer's (HRGN) in each other's form,
// for the code that draws ports through device contexts.
#pragma once

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbRegion.h"

// A new region of the drawing layer with the same pixels, moved by (dx, dy); null without a region.
HRGN TbRegionToHRGN(const TbRegion* rgn, int32_t dx = 0, int32_t dy = 0);
// The region takes the pixels of the drawing layer's region.
void TbRegionFromHRGN(HRGN source, TbRegion* rgn);
