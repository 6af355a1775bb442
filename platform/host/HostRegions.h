// HostRegions: the region calls of Windows over Cairo regions. A region is a set of pixels; a
// rectangle [left, right) x [top, bottom) holds its right and bottom edges out. Curved and polygon
// regions come from the layer's rasteriser (HostSpans), as drawing does.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                        int32_t cornerHeight);
HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
// The same shapes cut to the rows [firstRow, endRow): a caller that draws only there (a picture
// player clipped to its destination) pays for those rows, not for a scaled shape millions of rows
// tall.
HRGN CreateEllipticRgnInRows(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t firstRow,
                             int32_t endRow);
HRGN CreateRoundRectRgnInRows(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                              int32_t cornerHeight, int32_t firstRow, int32_t endRow);
HRGN CreatePolygonRgnInRows(const POINT* points, int count, int mode, int32_t firstRow, int32_t endRow);
bool SetRectRgn(HRGN rgn, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Answers NULLREGION, SIMPLEREGION, COMPLEXREGION, or RGN_ERROR (the destination unchanged).
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int32_t dx, int32_t dy);
int GetRgnBox(HRGN rgn, RECT* box);  // all zero for an empty region
bool PtInRegion(HRGN rgn, int32_t x, int32_t y);
bool RectInRegion(HRGN rgn, const RECT* rect);  // any pixel of the rectangle in the region
bool EqualRgn(HRGN a, HRGN b);

// The region as a header and its rectangles (RGNDATAHEADER, then nCount RECTs). With no buffer,
// answers the size needed; with a buffer too small, 0; otherwise the size written.
uint32_t GetRegionData(HRGN rgn, uint32_t size, void* data);
// A region from such data; null when the data is not well formed or larger than its size.
HRGN ExtCreateRegion(const void* transform, uint32_t size, const void* data);
