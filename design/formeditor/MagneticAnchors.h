// MagneticAnchors: while the selection is dragged, its outline is pulled onto the edges, middles and
// text baselines of the page's other objects, and onto a spacing of 20 units beside them, when it
// comes within 4 units of such a line. One `CMagneticAnchors` serves one drag; each mouse position
// asks it again. Anchors 0 to 3 are vertical positions (top, middle, bottom, baseline), 4 to 6
// horizontal ones (left, centre, right).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/porting/TbTypes.h"

class LayoutEditor;
class LayoutObject;

constexpr int kMagneticAnchorCount = 7;
constexpr int16_t kNoBaseline = 32000;
constexpr int32_t kNoDistance = 65536;

struct MagneticAnchor {
  int32_t extentStart = 0, extentEnd = 0;  // the range across the anchor's axis a guide covers
  int32_t snapPosition = 0;
  int32_t distance = kNoDistance;  // moving position minus snap position
  int32_t count = 0;               // other objects at that distance
  uint8_t shown = 0;

  void Reset();
  bool Differs(const MagneticAnchor& other) const;
  // One other object for anchor `index`: `moving` and `other` hold the seven positions each.
  void Consider(const int16_t* moving, const int16_t* other, int index);
};

class CMagneticAnchors {
 public:
  CMagneticAnchors(LayoutEditor* editor, LayoutObject* movedObject);
  CMagneticAnchors(LayoutEditor* editor, const TbRect& rect);

  // The objects of the chains that take no part, in place of the selected ones: those being dragged.
  void SetIgnored(std::function<bool(const LayoutObject*)> ignored) { fIgnored = std::move(ignored); }
  // True when an anchor snaps; bit i of the mask enables anchor i.
  bool Compute(LayoutObject* chain, LayoutObject* secondChain, uint8_t mask);
  bool ComputeForMove(const TbRect& rect, int16_t dh, int16_t dv, LayoutObject* chain, LayoutObject* secondChain);
  // The rectangle spanned by two points while a new object is drawn: only the edges at the end point
  // take part (the right one when the end lies right of the start, else the left; the bottom or top).
  bool ComputeForDrag(TbPoint start, TbPoint end, LayoutObject* chain, LayoutObject* secondChain);

  int16_t ChosenVertical() const { return fChosenVertical; }
  int16_t ChosenHorizontal() const { return fChosenHorizontal; }
  // The distance to take off the move on each axis: 0 when that axis does not snap.
  int32_t VerticalSnap() const { return fChosenVertical < 0 ? 0 : fAnchors[fChosenVertical].distance; }
  int32_t HorizontalSnap() const { return fChosenHorizontal < 0 ? 0 : fAnchors[fChosenHorizontal].distance; }
  const MagneticAnchor& Anchor(int index) const { return fAnchors[index]; }

  // The seven positions of a rectangle, the baseline given (kNoBaseline without text).
  static void Positions(const TbRect& r, int16_t baseline, int16_t* positions);
  // An object's text baseline in form units in the current port; kNoBaseline without text.
  static int16_t Baseline(const LayoutObject& object);

 private:
  void Choose(int first, int last, int16_t* chosen);

  LayoutObject* fMovedObject = nullptr;
  int16_t fPositions[kMagneticAnchorCount] = {};
  int16_t fChosenVertical = -1, fChosenHorizontal = -1;
  TbRect fMovingRect{0, 0, 0, 0};
  MagneticAnchor fAnchors[kMagneticAnchorCount];
  LayoutEditor* fEditor = nullptr;
  std::function<bool(const LayoutObject*)> fIgnored;
};

// The automatic-magnetism preference, inverted while Ctrl is held.
bool IsMagnetismActive();
