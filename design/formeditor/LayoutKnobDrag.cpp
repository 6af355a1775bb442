// LayoutKnobDrag: the knob's offset from the press is worked out anew at each look at the mouse, as
// the selection's move is, and the outline is the very rectangle ResizeObject gives for it, so the
// object lands on what was shown.
#include "design/formeditor/LayoutKnobDrag.h"

#include <algorithm>
#include <cstdlib>

#include "design/formeditor/LayoutSelectionDrag.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint8_t kTopEdge = 1, kBottomEdge = 4, kLeftEdge = 16, kRightEdge = 64;

int16_t Clamp(int32_t v, int32_t low, int32_t high) { return int16_t(std::max(low, std::min(v, high))); }

int32_t WithSign(int32_t magnitude, int32_t like) { return like < 0 ? -magnitude : magnitude; }

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

LayoutObject* KnobObjectAt(LayoutEditor& e, TbPoint at, int16_t* knob) {
  if (e.CurrentTool() != kToolArrow) return nullptr;
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected)
      if (const int16_t k = e.KnobAt(*o, at)) {
        *knob = k;
        return o;
      }
  return nullptr;
}

KnobDragFeedback::KnobDragFeedback(LayoutEditor& editor, LayoutObject* object, int16_t knob, TbPoint down)
    : fEditor(editor), fObject(object), fKnob(knob), fDown(down) {
  LayoutEditor::KnobEdges(knob, &fTop, &fLeft, &fBottom, &fRight);
}

KnobDragFeedback::~KnobDragFeedback() { Show(false); }

void KnobDragFeedback::Follow(TbPoint local, bool moved, bool shown) {
  if (!fObject || !moved) return Show(false);
  Compute(local);
  Show(shown);
}

// Shift on a corner knob: a box keeps the smaller extent on both axes, a line turns level or upright
// when it is nearly so, else diagonal; each keeps its direction from the fixed corner.
void KnobDragFeedback::Constrain(int32_t* dh, int32_t* dv) const {
  if (!(fLeft || fRight) || !(fTop || fBottom)) return;
  const TbRect& b = fObject->bounds;
  const int32_t movingH = fLeft ? b.left : b.right, movingV = fTop ? b.top : b.bottom;
  const int32_t fixedH = fLeft ? b.right : b.left, fixedV = fTop ? b.bottom : b.top;
  int32_t x = movingH + *dh - fixedH, y = movingV + *dv - fixedV;
  const int32_t ax = std::abs(x), ay = std::abs(y);
  if (fObject->ClassCode() == kCodeLine) {
    if (ax >= ay) {
      if ((ax / 4) * 3 > ay) y = 0;
      else x = WithSign(ay, x);
    } else {
      if ((ay / 4) * 3 > ax) x = 0;
      else y = WithSign(ax, y);
    }
  } else {
    const int32_t side = std::min(ax, ay);
    x = WithSign(side, x);
    y = WithSign(side, y);
  }
  *dh = fixedH + x - movingH;
  *dv = fixedV + y - movingV;
}

void KnobDragFeedback::Compute(TbPoint local) {
  const TbRect& view = fEditor.viewRect;
  local.h = Clamp(local.h, view.left, std::max<int32_t>(view.left, view.right - 1));
  local.v = Clamp(local.v, view.top, std::max<int32_t>(view.top, view.bottom - 1));
  const TbPoint p = fEditor.WindowToFormPoint(local);
  int32_t dh = (fLeft || fRight) ? int32_t(p.h) - fDown.h : 0;
  int32_t dv = (fTop || fBottom) ? int32_t(p.v) - fDown.v : 0;
  if (VSystem::IsShiftKeyDown()) Constrain(&dh, &dv);
  dh = Clamp(dh, -32000, 32000);
  dv = Clamp(dv, -32000, 32000);
  for (MagneticAnchor& g : fGuides) g.Reset();
  if (IsMagnetismActive() && (dh != 0 || dv != 0)) {
    const TbRect r = LayoutEditor::ResizedBounds(fObject, fKnob, int16_t(dh), int16_t(dv));
    // The edges that move: the knob's own, whichever way the rectangle now lies.
    const uint8_t mask = uint8_t((fTop ? kTopEdge : 0) | (fBottom ? kBottomEdge : 0) | (fLeft ? kLeftEdge : 0) |
                                 (fRight ? kRightEdge : 0));
    CMagneticAnchors anchors(&fEditor, r);
    LayoutObject* pageZero = fEditor.CurrentPage() != 0 ? fEditor.GetLayoutObjectAt(0) : nullptr;
    anchors.Compute(pageZero, fEditor.GetLayoutObjectAt(-1), mask);
    dv -= anchors.VerticalSnap();
    dh -= anchors.HorizontalSnap();
    for (int i = 0; i < kMagneticAnchorCount; ++i) fGuides[i] = anchors.Anchor(i);
  }
  fMoveH = Clamp(dh, -32000, 32000);
  fMoveV = Clamp(dv, -32000, 32000);
}

void KnobDragFeedback::Show(bool shown) {
  const TbRect outline = fObject ? LayoutEditor::ResizedBounds(fObject, fKnob, fMoveH, fMoveV) : TbRect{};
  if (fDrawn && shown && SameRect(outline, fDrawnOutline) &&
      std::none_of(fGuides, fGuides + kMagneticAnchorCount,
                   [&](const MagneticAnchor& g) { return g.Differs(fDrawnGuides[&g - fGuides]); }))
    return;
  if (fDrawn) InvertOutline(fEditor, fDrawnOutline, fDrawnGuides);
  fDrawn = shown;
  if (!shown) return;
  fDrawnOutline = outline;
  std::copy(fGuides, fGuides + kMagneticAnchorCount, fDrawnGuides);
  InvertOutline(fEditor, fDrawnOutline, fDrawnGuides);
}
