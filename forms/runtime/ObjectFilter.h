// ObjectFilter: the 32-bit object filter with which a form context's iterations choose objects: the
// areas of a list form (each test strict or loose, the result invertible), flags the objects must
// carry, plug-in areas left out. A form that is not shown as a list has its objects in no area.
#pragma once

#include <cstdint>

#include "forms/runtime/RuntimeObjectRecord.h"

class VFormContext;

constexpr int32_t kFilterEveryObject = -1;
constexpr int32_t kFilterHeader = 0x1, kFilterDetail = 0x2, kFilterBreak = 0x4, kFilterFooter = 0x8;
constexpr int32_t kFilterEveryArea = 0xF;
constexpr int32_t kFilterInvertArea = 0x10, kFilterLooseAreas = 0x20, kFilterNoPluginArea = 0x40;
constexpr int32_t kFilterOpaque = 0x80;      // an object outside the areas asked is taken when it is opaque
constexpr int32_t kFilterWithFlags = 0x100;  // the object carries every flag of the high 16 bits

// A list form's markers in form coordinates.
struct ListFormMarkers {
  int16_t header = 0, detail = 0, breakArea = 0, footer = 0;
};

// The record of a form shown by the context passes the filter.
bool MatchesFilter(const VFormContext& context, const RuntimeObjectRecord& record, int32_t filter);

// The area tests of a rectangle against the markers: the header's objects end (byTop: start) above
// its marker; the detail's and the break's lie between their markers (overlapping: any part does);
// the footer's start (byBottom: end) below the break marker and, unless ignoreEnd, end by the footer's.
bool RectInHeaderArea(const ObjectRect& r, const ListFormMarkers& m, bool byTop);
bool RectInDetailArea(const ObjectRect& r, const ListFormMarkers& m, bool overlapping);
bool RectInBreakArea(const ObjectRect& r, const ListFormMarkers& m, bool overlapping);
bool RectInFooterArea(const ObjectRect& r, const ListFormMarkers& m, bool byBottom, bool ignoreEnd);

// The record's object paints its whole rectangle: filled rectangles, rounded rectangles and ovals, and
// every kind that is not a static one (texts, which draw only their characters, lines, pictures,
// subforms, groups, matrices and group boxes are not).
bool IsOpaqueRecord(const RuntimeObjectRecord& record);
