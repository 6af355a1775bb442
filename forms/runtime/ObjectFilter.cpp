// ObjectFilter: the area tests follow the object's rectangle against the markers, as the list
// drawing places objects; the loose forms take an object that only overlaps an area (header by
// its top, footer by its bottom).
#include "forms/runtime/ObjectFilter.h"

#include "forms/runtime/VFormContext.h"

namespace {

bool InArea(const ObjectRect& r, const ListFormMarkers& m, int32_t area, bool loose) {
  switch (area) {
    case kFilterHeader: return RectInHeaderArea(r, m, loose);
    case kFilterDetail: return RectInDetailArea(r, m, loose);
    case kFilterBreak: return RectInBreakArea(r, m, loose);
    // The end marker is ignored here, so an object reaching below the footer marker still counts
    // as footer.
    case kFilterFooter: return RectInFooterArea(r, m, loose, true);
    default: return false;
  }
}

bool AreaTest(const VFormContext& context, const ObjectRect& rect, int32_t filter) {
  // All four area bits pass without any markers; with fewer, a form that has no markers passes
  // only through inversion.
  bool passes = (filter & kFilterEveryArea) == kFilterEveryArea;
  ListFormMarkers markers;
  if (!passes && context.GetListMarkers(&markers)) {
    const bool loose = (filter & kFilterLooseAreas) != 0;
    for (int32_t area : {kFilterDetail, kFilterHeader, kFilterFooter, kFilterBreak})
      if ((filter & area) && InArea(rect, markers, area, loose)) passes = true;
  }
  // Inversion comes last: detail with invert (0x12) takes whatever is not in the detail, and 0x1F
  // takes no area.
  return (filter & kFilterInvertArea) ? !passes : passes;
}

}  // namespace

bool MatchesFilter(const VFormContext& context, const RuntimeObjectRecord& record, int32_t filter) {
  // Tested first because -1 has every bit set and would otherwise also invert the areas and demand
  // all flags.
  if (filter == kFilterEveryObject) return true;
  if (!AreaTest(context, record.rect, filter) && !((filter & kFilterOpaque) && IsOpaqueRecord(record))) return false;
  // The unsigned shift brings in zeros: filter 0x00050100 wants flags 0x0005, so a record with
  // only 0x0004 fails.
  const uint32_t wanted = uint32_t(filter) >> 16;
  if ((filter & kFilterWithFlags) && (wanted & ~uint32_t(record.flags)) != 0) return false;
  const bool pluginArea = record.type == kRecordActive && record.kind == kActivePluginArea;
  return !((filter & kFilterNoPluginArea) && pluginArea);
}

bool RectInHeaderArea(const ObjectRect& r, const ListFormMarkers& m, bool byTop) {
  return (byTop ? r.top : r.bottom) <= m.header;
}

bool RectInDetailArea(const ObjectRect& r, const ListFormMarkers& m, bool overlapping) {
  // Touching a marker is not overlapping: with the header marker at 50, a bottom of 50 fails and
  // 51 can pass.
  if (overlapping) return r.top < m.detail && r.bottom > m.header;
  return r.top >= m.header && r.bottom <= m.detail;
}

bool RectInBreakArea(const ObjectRect& r, const ListFormMarkers& m, bool overlapping) {
  if (overlapping) return r.top < m.breakArea && r.bottom > m.detail;
  return r.top >= m.detail && r.bottom <= m.breakArea;
}

bool RectInFooterArea(const ObjectRect& r, const ListFormMarkers& m, bool byBottom, bool ignoreEnd) {
  // The break marker itself is excluded: with it at 120, a top of 120 fails and 121 passes.
  return (byBottom ? r.bottom : r.top) > m.breakArea && (ignoreEnd || r.bottom <= m.footer);
}

bool IsOpaqueRecord(const RuntimeObjectRecord& record) {
  // Kinds not listed count as opaque, so a new static kind must be added to the false cases.
  switch (record.type) {
    case kRecordRect:
    case kRecordRoundRect:
    case kRecordOval: return record.fillShown;
    case kRecordText:
    case kRecordLine:
    case kRecordPicture:
    case kRecordSubform:
    case kRecordGroup:
    case kRecordMatrix:
    case kRecordGroupBox:
    case kRecordPicture2: return false;
    default: return true;
  }
}
