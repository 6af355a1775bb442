// ObjectFilter: the area tests follow the object's rectangle against the markers, as the list
// drawing places objects; the loose forms take an object that only overlaps an area (header by
// its top, footer by its bottom).
#include "forms/runtime/ObjectFilter.h"

#include "forms/runtime/VFormContext.h"

namespace {

bool InArea(const ObjectRect& r, const ListFormMarkers& m, int32_t area, bool loose) {
  switch (area) {
    case kFilterHeader: return (loose ? r.top : r.bottom) <= m.header;
    case kFilterDetail: return loose ? r.top < m.detail && r.bottom > m.header : r.top >= m.header && r.bottom <= m.detail;
    case kFilterBreak:
      return loose ? r.top < m.breakArea && r.bottom > m.detail : r.top >= m.detail && r.bottom <= m.breakArea;
    case kFilterFooter: return (loose ? r.bottom : r.top) > m.breakArea;  // the footer's end ignored
    default: return false;
  }
}

bool AreaTest(const VFormContext& context, const ObjectRect& rect, int32_t filter) {
  bool passes = (filter & kFilterEveryArea) == kFilterEveryArea;
  ListFormMarkers markers;
  if (!passes && context.GetListMarkers(&markers)) {
    const bool loose = (filter & kFilterLooseAreas) != 0;
    for (int32_t area : {kFilterDetail, kFilterHeader, kFilterFooter, kFilterBreak})
      if ((filter & area) && InArea(rect, markers, area, loose)) passes = true;
  }
  return (filter & kFilterInvertArea) ? !passes : passes;
}

}  // namespace

bool MatchesFilter(const VFormContext& context, const RuntimeObjectRecord& record, int32_t filter) {
  if (filter == kFilterEveryObject) return true;
  if (!AreaTest(context, record.rect, filter)) return false;
  const uint32_t wanted = uint32_t(filter) >> 16;
  if ((filter & kFilterWithFlags) && (wanted & ~uint32_t(record.flags)) != 0) return false;
  const bool pluginArea = record.type == kRecordActive && record.kind == kActivePluginArea;
  return !((filter & kFilterNoPluginArea) && pluginArea);
}
