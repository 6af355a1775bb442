// TbRegionInternal: what a region is inside the porting layer: a Cairo region in the caller's
// coordinates. For the layer's own files only (regions and their conversions to the drawing layer).
#pragma once

#include <cairo.h>

struct TbRegion {
  cairo_region_t* r;
};
