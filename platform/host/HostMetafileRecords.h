// HostMetafileRecords: how the drawing calls reach a recording context instead of the pixels. A
// call hands its arguments to the context's recorder as one of these kinds with 32-bit values,
// sometimes an object (the brush of FillRect) and a block of bytes; the recorder writes them in
// its format (an enhanced metafile's EMR_ records, or the Windows-metafile records of a
// conversion). Coordinates are logical, as the caller gave them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/host/HostGdiTypes.h"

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
  kRecRectangle,
  kRecEllipse,
  kRecRoundRect,
  kRecPolygon,      // points in the block
  kRecPolyline,
  kRecPolyPolygon,  // figure count; the block holds the 32-bit point counts, then the points
  kRecLineTo,       // x, y, then the point the line starts from
  kRecFillRect,     // rectangle; the object is the brush
  kRecFrameRect,
  kRecInvertRect,
  kRecFillRgn,      // the object is the brush; RGNDATA in the block
  kRecPaintRgn,
  kRecFrameRgn,     // width, height; the brush; RGNDATA
  kRecInvertRgn,
  kRecSetPixel,
  kRecPatBlt,
  kRecStretchPixels,  // destination x, y, width, height, pixel width, height, rop; 0xAARRGGBB rows, top first
  kRecExtTextOut,     // x, y, options, has rectangle, rectangle, count; UTF-16, then the logical advances
  kRecBeginPath,
  kRecEndPath,
  kRecStrokePath,
  kRecFillPath,
  kRecFloodFill,
  kRecPlayMetafile,  // destination rectangle; the enhanced metafile's bits in the block
};

// Hands the call to the context's recorder; answers false when the context does not record.
bool GdiRecord(HDC dc, HostRecordType type, std::initializer_list<int32_t> values, const void* block = nullptr,
               size_t blockSize = 0);
bool GdiRecordWith(HDC dc, HostRecordType type, GdiObject* object, std::initializer_list<int32_t> values,
                   const void* block = nullptr, size_t blockSize = 0);
// A pen, brush or font selected into the recording context.
void GdiRecordSelect(HDC dc, GdiObject* object);
// Whether a metafile played into the context is kept whole (as a comment of the recording)
// rather than played call by call.
bool GdiRecordKeepsMetafiles(HDC dc);
