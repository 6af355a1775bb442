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
constexpr int32_t kFilterWithFlags = 0x100;  // the object carries every flag of the high 16 bits

// A list form's markers in form coordinates.
struct ListFormMarkers {
  int16_t header = 0, detail = 0, breakArea = 0, footer = 0;
};

// The record of a form shown by the context passes the filter.
bool MatchesFilter(const VFormContext& context, const RuntimeObjectRecord& record, int32_t filter);
