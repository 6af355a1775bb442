// The set operations of VRegion: five operations, six kinds of operand. A shape operand becomes a
// temporary region for the one operation.
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"

namespace {

HRGN RectOf(const VShape& s) { return CreateRectRgn(s.GetLeft(), s.GetTop(), s.GetRight(), s.GetBottom()); }

HRGN OvalOf(const VShape& s) { return CreateEllipticRgn(s.GetLeft(), s.GetTop(), s.GetRight(), s.GetBottom()); }

HRGN RoundOf(const VRoundRect& r) {
  return CreateRoundRectRgn(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom(), r.GetCornerWidth(),
                            r.GetCornerHeight());
}

}  // namespace

// RGN_COPY reads only the first source, so the operand has to stand there; in the other modes the
// current region comes first, which makes RGN_DIFF take the operand away from it. A null operand
// leaves the region unchanged in every mode.
void VRegion::Combine(HRGN operand, int mode) {
  if (fRegion && operand) CombineRgn(fRegion, mode == RGN_COPY ? operand : fRegion, operand, mode);
  UpdateBounds();
}

// Takes over the operand and deletes it once combined, so it must never be given a region that
// another object holds.
void VRegion::CombineTemporary(HRGN operand, int mode) {
  Combine(operand, mode);
  if (operand) DeleteObject(operand);
}

// The argument's static type picks the overload: an oval passed as a const VShape& is combined as
// its bounding rectangle. Another region's handle goes to Combine directly, because it must
// outlive the call.
#define Q9_REGION_OPERATION(Name, mode)                                                                      \
  void VRegion::Name(const VRegion& other) { Combine(other.fRegion, mode); }                                \
  void VRegion::Name(const VShape& rect) { CombineTemporary(RectOf(rect), mode); }                          \
  void VRegion::Name(int32_t left, int32_t top, int32_t width, int32_t height) {                            \
    CombineTemporary(CreateRectRgn(left, top, left + width, top + height), mode);                            \
  }                                                                                                          \
  void VRegion::Name(const VOval& oval) { CombineTemporary(OvalOf(oval), mode); }                           \
  void VRegion::Name(const VPolygon& polygon) { CombineTemporary(MakePolygonRegion(polygon), mode); }               \
  void VRegion::Name(const VRoundRect& rect) { CombineTemporary(RoundOf(rect), mode); }

// Subtracting left 4, width 6 from a region spanning 0 to 10, at full height, leaves 0 to 4, and
// the cached width drops to 4.
Q9_REGION_OPERATION(CopyFrom, RGN_COPY)
Q9_REGION_OPERATION(Union, RGN_OR)
Q9_REGION_OPERATION(Intersect, RGN_AND)
Q9_REGION_OPERATION(Subtract, RGN_DIFF)
Q9_REGION_OPERATION(ExclusiveOr, RGN_XOR)

#undef Q9_REGION_OPERATION
