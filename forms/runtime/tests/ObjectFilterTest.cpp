// The object filter against a form shown as a list (markers at 20, 40, 60 and 80) and one that is
// not: the areas strict and loose, inverted, the flags an object must carry, plug-in areas.
#include "forms/runtime/ObjectFilter.h"

#include <gtest/gtest.h>

#include "forms/runtime/VFormContext.h"

namespace {

// Each case puts one bare record and one filter to two contexts, one that answers with list
// markers and one that does not. The markers cut the form into header up to 20, detail to 40,
// break to 60 and footer to 80, and a record's top and bottom decide which areas it belongs to.
class ListShown : public VFormContext {
 public:
  bool GetListMarkers(ListFormMarkers* markers) const override {
    *markers = ListFormMarkers{20, 40, 60, 80};
    return true;
  }
};

// A kind other than 0 makes an active object, and 0 a field. Left and right are the same for every
// record, as the areas depend on height alone.
RuntimeObjectRecord Record(int16_t top, int16_t bottom, uint8_t flags = 0, uint8_t kind = 0) {
  RuntimeObjectRecord r;
  r.type = kind ? kRecordActive : kRecordField;
  r.kind = kind;
  r.flags = flags;
  r.rect = ObjectRect{top, 10, bottom, 100};
  return r;
}

TEST(ObjectFilter, AreasFlagsAndPluginAreasChooseTheObjects) {
  // The flags an object must carry sit in the filter's upper 16 bits, and kFilterWithFlags asks
  // for them to be checked.
  constexpr int32_t kFocusable = kFilterWithFlags | (int32_t(kRecordFlagFocusable) << 16);
  struct Case { RuntimeObjectRecord record; int32_t filter; bool list, plain; const char* what; };
  // The record from 30 to 50 crosses the marker at 40: strictly it is in no area, loosely in both
  // detail and break. Inverting turns the plain form's answer to true, since its objects lie in no
  // area.
  const Case kCases[] = {
      {Record(22, 38), kFilterEveryObject, true, true, "every object"},
      {Record(22, 38), kFilterEveryArea, true, true, "every area"},
      {Record(22, 38), kFilterDetail, true, false, "in the detail area; no area outside a list"},
      {Record(22, 38), kFilterDetail | kFilterInvertArea, false, true, "inverted"},
      {Record(30, 50), kFilterDetail, false, false, "across the detail marker"},
      {Record(30, 50), kFilterDetail | kFilterLooseAreas, true, false, "overlapping the detail area"},
      {Record(30, 50), kFilterBreak | kFilterLooseAreas, true, false, "overlapping the break area"},
      {Record(2, 18), kFilterHeader, true, false, "above the header marker"},
      {Record(10, 30), kFilterHeader, false, false, "its bottom below the header marker"},
      {Record(10, 30), kFilterHeader | kFilterLooseAreas, true, false, "the header by its top"},
      {Record(62, 78), kFilterFooter, true, false, "below the break marker"},
      {Record(62, 78), kFilterHeader | kFilterDetail, false, false, "neither area"},
      {Record(22, 38), kFilterEveryArea | kFocusable, false, false, "without the flag"},
      {Record(22, 38, kRecordFlagFocusable), kFilterEveryArea | kFocusable, true, true, "with the flag"},
      {Record(22, 38, 0, kActivePluginArea), kFilterEveryArea, true, true, "a plug-in area"},
      {Record(22, 38, 0, kActivePluginArea), kFilterEveryArea | kFilterNoPluginArea, false, false,
       "a plug-in area refused"},
  };
  ListShown list;
  VFormContext plain;
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesFilter(list, c.record, c.filter), c.list) << c.what << " (list)";
    EXPECT_EQ(MatchesFilter(plain, c.record, c.filter), c.plain) << c.what << " (not a list)";
  }
}

}  // namespace
