// MagneticAnchors: each anchor keeps the nearest line found among the other objects; the vertical
// and the horizontal axis then each take their best anchor within 4 units. A distance of 0 is shown
// as a guide but moves nothing.
#include "design/formeditor/MagneticAnchors.h"

#include <algorithm>
#include <cstdlib>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutEditor.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int32_t kSnapRange = 4;
constexpr int16_t kSpacing = 20;
// The index serves three ways: as the slot in a positions array, as the slot in fAnchors and as
// the bit number in Compute's mask. The vertical positions must stay first and end at kBaseline,
// since Vertical and the two ranges given to Choose rely on that split.
constexpr int kTop = 0, kMiddle = 1, kBottom = 2, kBaseline = 3, kLeft = 4, kCentre = 5, kRight = 6;

bool Vertical(int index) { return index <= kBaseline; }

// The moving or other object's range across the anchor's axis.
void CrossRange(const int16_t* p, int index, int32_t* start, int32_t* end) {
  *start = Vertical(index) ? p[kLeft] : p[kTop];
  *end = Vertical(index) ? p[kRight] : p[kBottom];
}

// Without an editor every object counts as visible; a layer number out of range is read as layer
// 0, which keeps the index inside the table.
bool LayerVisible(LayoutEditor* editor, const LayoutObject& o) {
  if (!editor) return true;
  return editor->Header().layers[o.layer < kLayerCount ? o.layer : 0].visible;
}

}  // namespace

void MagneticAnchor::Reset() {
  distance = kNoDistance;
  count = 0;
  shown = 0;
}

// Positions and extents are compared only while both are shown, because Reset leaves the old
// values in them.
bool MagneticAnchor::Differs(const MagneticAnchor& other) const {
  if (shown != other.shown) return true;
  return shown && (snapPosition != other.snapPosition || extentStart != other.extentStart || extentEnd != other.extentEnd);
}

void MagneticAnchor::Consider(const int16_t* moving, const int16_t* other, int index) {
  if (index == kCentre) return;
  if (index == kBaseline && (moving[kBaseline] == kNoBaseline || other[kBaseline] == kNoBaseline)) return;
  int32_t movingStart = 0, movingEnd = 0, otherStart = 0, otherEnd = 0;
  CrossRange(moving, index, &movingStart, &movingEnd);
  CrossRange(other, index, &otherStart, &otherEnd);
  const int32_t d = int32_t(moving[index]) - other[index];
  int32_t last = d;
  if (std::abs(d) < std::abs(distance)) {
    distance = d;
    snapPosition = other[index];
    extentStart = movingStart;
    extentEnd = movingEnd;
    count = 0;
  }
  if (index == kTop || index == kBottom || index == kLeft || index == kRight) {
    const int16_t s = index == kTop      ? int16_t(other[kBottom] + kSpacing)
                      : index == kBottom ? int16_t(other[kTop] - kSpacing)
                      : index == kLeft   ? int16_t(other[kRight] + kSpacing)
                                         : int16_t(other[kLeft] - kSpacing);
    const int16_t e = int16_t(moving[index] - s);
    const bool overlap = (otherStart >= movingStart && otherStart <= movingEnd) ||
                         (movingStart >= otherStart && movingStart <= otherEnd);
    if (std::abs(int32_t(e)) < std::abs(distance) && overlap) {
      distance = e;
      snapPosition = s;
      extentStart = movingStart;
      extentEnd = movingEnd;
      count = 0;
      last = e;
    }
  }
  // An object on the kept line stretches the guide over itself too. The signed comparison leaves
  // out one at -3 when 3 is kept, as its line lies elsewhere.
  if (last == distance) {
    extentStart = std::min({extentStart, movingStart, otherStart});
    extentEnd = std::max({extentEnd, movingEnd, otherEnd});
    ++count;
  }
}

CMagneticAnchors::CMagneticAnchors(LayoutEditor* editor, LayoutObject* movedObject)
    : fMovedObject(movedObject), fEditor(editor) {
  if (movedObject) fMovingRect = movedObject->bounds;
}

CMagneticAnchors::CMagneticAnchors(LayoutEditor* editor, const TbRect& rect) : fMovingRect(rect), fEditor(editor) {}

// The sums are taken in 32 bits so that large coordinates do not overflow; a half unit is dropped,
// so 10 and 25 give 17.
void CMagneticAnchors::Positions(const TbRect& r, int16_t baseline, int16_t* p) {
  p[kTop] = r.top;
  p[kMiddle] = int16_t((int32_t(r.top) + r.bottom) / 2);
  p[kBottom] = r.bottom;
  p[kBaseline] = baseline;
  p[kLeft] = r.left;
  p[kCentre] = int16_t((int32_t(r.left) + r.right) / 2);
  p[kRight] = r.right;
}

// The presets of -1 make an object that reports no baseline yield kNoBaseline, which Consider
// skips.
int16_t CMagneticAnchors::Baseline(const LayoutObject& object) {
  int16_t lineHeight = -1, baseline = -1;
  object.GetTextMetrics(&lineHeight, &baseline);
  if (baseline < 0) return kNoBaseline;
  return int16_t(object.bounds.top + baseline);
}

// False means that no axis has to move; guides at distance 0 may still be marked shown.
bool CMagneticAnchors::Compute(LayoutObject* chain, LayoutObject* secondChain, uint8_t mask) {
  for (MagneticAnchor& a : fAnchors) a.Reset();
  int16_t baseline = kNoBaseline;
  if (fMovedObject) {
    // The moved object's baseline at the rectangle's place.
    const int16_t own = Baseline(*fMovedObject);
    if (own != kNoBaseline) baseline = int16_t(own - fMovedObject->bounds.top + fMovingRect.top);
  }
  Positions(fMovingRect, baseline, fPositions);
  for (LayoutObject* first : {chain, secondChain == chain ? nullptr : secondChain}) {
    for (LayoutObject* o = first; o; o = o->next) {
      // A set fIgnored replaces the selection test altogether, so it must itself leave out the
      // objects being moved.
      if ((fIgnored ? fIgnored(o) : o->selected) || !LayerVisible(fEditor, *o)) continue;
      int16_t other[kMagneticAnchorCount];
      Positions(o->GetOuterBounds(), Baseline(*o), other);
      for (int i = 0; i < kMagneticAnchorCount; ++i)
        if (mask & (1u << i)) fAnchors[i].Consider(fPositions, other, i);
    }
  }
  Choose(kTop, kBaseline, &fChosenVertical);
  Choose(kLeft, kRight, &fChosenHorizontal);
  return fChosenVertical != -1 || fChosenHorizontal != -1;
}

// On equal distances the lowest index is chosen, yet each anchor with the same signed distance is
// shown, as one shift brings them all onto their lines.
void CMagneticAnchors::Choose(int first, int last, int16_t* chosen) {
  *chosen = -1;
  int best = -1;
  for (int i = first; i <= last; ++i)
    if (std::abs(fAnchors[i].distance) <= kSnapRange &&
        (best < 0 || std::abs(fAnchors[i].distance) < std::abs(fAnchors[best].distance)))
      best = i;
  if (best < 0) return;
  for (int i = first; i <= last; ++i)
    if (fAnchors[i].distance == fAnchors[best].distance) fAnchors[i].shown = 1;
  if (fAnchors[best].distance != 0) *chosen = int16_t(best);
}

// The offset is added to the rectangle passed in, not to the previous fMovingRect, so repeated
// calls do not accumulate.
bool CMagneticAnchors::ComputeForMove(const TbRect& rect, int16_t dh, int16_t dv, LayoutObject* chain,
                                      LayoutObject* secondChain) {
  fMovingRect = TbRect{int16_t(rect.top + dv), int16_t(rect.left + dh), int16_t(rect.bottom + dv), int16_t(rect.right + dh)};
  return Compute(chain, secondChain, 0x7F);
}

bool CMagneticAnchors::ComputeForDrag(TbPoint start, TbPoint end, LayoutObject* chain, LayoutObject* secondChain) {
  fMovingRect = TbRect{std::min(start.v, end.v), std::min(start.h, end.h), std::max(start.v, end.v),
                       std::max(start.h, end.h)};
  // Only the two edges at the dragged corner may snap: from (10, 10) to h 50, v 5 these are the
  // right and the top, mask 0x41.
  const uint8_t mask = uint8_t((1u << (end.h > start.h ? kRight : kLeft)) | (1u << (end.v > start.v ? kBottom : kTop)));
  return Compute(chain, secondChain, mask);
}

// The Control key inverts the setting while held: it suspends magnetism that is on and turns on
// magnetism that is off.
bool IsMagnetismActive() { return GetAutoMagnetism() != VSystem::IsControlKeyDown(); }
