// HostMetafileRecords: what a metafile context writes instead of drawing. A record is its type,
// its size in bytes (a multiple of 4, the 8-byte head included), 32-bit integer arguments and
// sometimes a block of bytes; objects are created by number when first selected. Playing a
// metafile makes the same calls again on the target context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "HostGdiTypes.h"

enum HostRecordType : uint32_t {
  kRecSetROP2 = 1,
  kRecSetBkMode,
  kRecSetBkColor,
  kRecSetTextColor,
  kRecSetTextAlign,
  kRecSetPolyFillMode,
  kRecSetStretchBltMode,
  kRecSetMapMode,
  kRecSetViewportOrg,
  kRecSetWindowOrg,
  kRecSetWindowExt,
  kRecSetViewportExt,
  kRecSetBrushOrg,
  kRecMoveTo,
  kRecSaveDC,
  kRecRestoreDC,
  kRecSelectClipRgn,      // mode, then RGNDATA in the block (no block: no clip region)
  kRecIntersectClipRect,  // logical rectangle
  kRecExcludeClipRect,
  kRecOffsetClipRgn,
  kRecCreatePen,        // number, style, width, colour, brush style, hatch, pattern in the block
  kRecCreateBrush,      // number, style, colour, hatch, width, height, mono, pattern in the block
  kRecCreateFont,       // number, LOGFONTA in the block
  kRecSelectObject,     // number, or the stock object as -1 - which
  kRecDeleteObject,     // number
  kRecRectangle,
  kRecEllipse,
  kRecRoundRect,
  kRecPolygon,          // points in the block
  kRecPolyline,
  kRecLineTo,
  kRecFillRect,         // rectangle, brush number
  kRecFrameRect,
  kRecInvertRect,
  kRecFillRgn,          // brush number, RGNDATA in the block
  kRecPaintRgn,
  kRecFrameRgn,         // brush number, width, height, RGNDATA
  kRecInvertRgn,
  kRecSetPixel,
  kRecPatBlt,
  kRecStretchPixels,    // destination x, y, width, height, pixel width, height, rop; pixels in the block
  kRecExtTextOut,       // x, y, options, rectangle, count, has advances; UTF-16 then advances
  kRecBeginPath,
  kRecEndPath,
  kRecStrokePath,
  kRecFloodFill,
  kRecSetGraphicsMode,
  kRecPlayMetafile,     // destination rectangle; the metafile's bits in the block
};

// Appends a record to the context's recording; answers false when the context does not record.
bool GdiRecord(HDC dc, HostRecordType type, std::initializer_list<int32_t> values,
               const void* block = nullptr, size_t blockSize = 0);
// Records the object's creation the first time this recording meets it, and its selection.
void GdiRecordSelect(HDC dc, GdiObject* object);
// The number under which the recording knows the object (recorded on first use), -1 when none.
int32_t GdiRecordObject(HDC dc, GdiObject* object);
