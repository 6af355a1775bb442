// TbRegion: the porting layer's regions (sets of pixels made of rectangles), over Cairo regions.
// Coordinates are those of the caller (local or global); a region never owns a port.
// A region of the classic form (16-bit size and bounding box) is not kept: callers ask for the
// bounding box with TbGetRegionBounds.
#pragma once

#include "platform/porting/TbTypes.h"

struct TbRegion;

TbRegion* TbNewRgn();
void TbDisposeRgn(TbRegion* rgn);

void TbSetEmptyRgn(TbRegion* rgn);
void TbRectRgn(TbRegion* rgn, const TbRect* rect);
void TbSetRectRgn(TbRegion* rgn, int16_t left, int16_t top, int16_t right, int16_t bottom);
void TbCopyRgn(const TbRegion* source, TbRegion* destination);
void TbUnionRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination);
void TbSectRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination);
void TbDiffRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination);
void TbXorRgn(const TbRegion* a, const TbRegion* b, TbRegion* destination);
void TbOffsetRgn(TbRegion* rgn, int16_t dh, int16_t dv);

bool TbEmptyRgn(const TbRegion* rgn);
bool TbEqualRgn(const TbRegion* a, const TbRegion* b);
bool TbPtInRgn(TbPoint point, const TbRegion* rgn);
bool TbRectInRgn(const TbRect* rect, const TbRegion* rgn);  // the rectangle meets the region
void TbGetRegionBounds(const TbRegion* rgn, TbRect* bounds);  // all zero for an empty region
int TbCountRegionRects(const TbRegion* rgn);
void TbGetRegionRect(const TbRegion* rgn, int index, TbRect* rect);

// Rectangle helpers that go with regions.
bool TbEmptyRect(const TbRect* rect);
bool TbPtInRect(TbPoint point, const TbRect* rect);
void TbOffsetRect(TbRect* rect, int16_t dh, int16_t dv);
bool TbSectRect(const TbRect* a, const TbRect* b, TbRect* destination);
