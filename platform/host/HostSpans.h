// HostSpans: the one rasteriser of filled shapes. A shape becomes runs of pixels, row by row;
// a pixel belongs to the shape when its centre lies inside (left edges in, right edges out), so
// shapes meet without gaps or overlaps and a box [left, right) covers exactly those columns.
// Regions and drawing use the same runs, so a region made from a shape covers what drawing fills.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"

struct HostSpan {
  int32_t y;
  int32_t x0;
  int32_t x1;  // exclusive
};

using HostSpans = std::vector<HostSpan>;

// The rows a drawing can touch (its clip's): rows outside are not made, so that a shape far larger
// than the device costs only what it shows.
struct HostRows {
  int32_t top = INT32_MIN;
  int32_t bottom = INT32_MAX;  // exclusive
};

// The ellipse inscribed in the box [left, right) x [top, bottom).
void HostEllipseSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, HostSpans* out, HostRows rows = {});
// A box whose corners are quarters of a corner-width x corner-height ellipse.
void HostRoundRectSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                        int32_t cornerHeight, HostSpans* out, HostRows rows = {});
// mode: ALTERNATE (even-odd) or WINDING (non-zero). The second form fills several closed figures
// as one shape, counts[i] points each.
void HostPolygonSpans(const POINT* points, int count, int mode, HostSpans* out, HostRows rows = {});
void HostPolyPolygonSpans(const POINT* points, const int* counts, int figures, int mode, HostSpans* out,
                          HostRows rows = {});

// Runs merged into bands of equal rows, as a region (of the plane: columns past 2^27 are cut).
cairo_region_t* HostRegionFromSpans(const HostSpans& spans);
