// LayoutSelectionDrag: the outline's place is worked out anew from the press at each look at the
// mouse, so that a snap or a stop at the form's edge never leaves the outline drifting from the mouse
// afterwards. The guides are drawn in a grey pattern, so that a guide lying on the outline's own edge
// still shows.
#include "design/formeditor/LayoutSelectionDrag.h"

#include <algorithm>
#include <cstdlib>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VCursor.h"

namespace {

constexpr int16_t kPenPatternXor = 10;
constexpr uint8_t kGuidePattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// Guides below this index hold vertical positions and are drawn as horizontal lines, the others as
// vertical lines. The order has to match that of CMagneticAnchors::Anchor.
constexpr int kFirstHorizontal = 4;
constexpr int16_t kMoveCursor = 300;

bool Contains(const std::vector<LayoutObject*>& objects, const LayoutObject* o) {
  return std::find(objects.begin(), objects.end(), o) != objects.end();
}

// When the limits cross, low wins, which Compute relies on for an empty view. Both limits have to
// fit 16 bits.
int16_t Clamp(int32_t v, int32_t low, int32_t high) { return int16_t(std::max(low, std::min(v, high))); }

}  // namespace

// Works out, before the press changes anything, what the selection will be after it. With A and B
// selected, a press on A carries both, a press on an unselected C carries C alone, and with Shift
// all three.
std::vector<LayoutObject*> CarriedObjects(LayoutEditor& e, TbPoint at, bool shift) {
  if (e.CurrentTool() != kToolArrow) return {};
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected && e.KnobAt(*o, at)) return {};
  LayoutObject* hit = e.ObjectAt(at);
  // A Shift press on a selected object takes it out of the selection, so there is nothing to drag.
  if (!hit || (shift && hit->selected)) return {};
  std::vector<LayoutObject*> carried;
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next)
    if (o == hit || (o->selected && (shift || hit->selected))) carried.push_back(o);
  return carried;
}

TbRect CarriedBounds(const std::vector<LayoutObject*>& carried) {
  if (carried.empty()) return TbRect{};
  int32_t top = 32767, left = 32767, bottom = -32768, right = -32768;
  for (const LayoutObject* o : carried) {
    top = std::min<int32_t>(top, o->bounds.top);
    left = std::min<int32_t>(left, o->bounds.left);
    bottom = std::max<int32_t>(bottom, o->bounds.bottom);
    right = std::max<int32_t>(right, o->bounds.right);
  }
  return TbRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

// fOutline is computed from the member fCarried, not from the parameter already moved out of, so
// fCarried has to stay declared before fOutline.
SelectionMoveFeedback::SelectionMoveFeedback(LayoutEditor& editor, std::vector<LayoutObject*> carried, TbPoint down)
    : fEditor(editor), fCarried(std::move(carried)), fDown(down), fOutline(CarriedBounds(fCarried)) {}

SelectionMoveFeedback::~SelectionMoveFeedback() {
  Show(false);
  ShowCursor(false);
}

// Compute runs even while the outline is hidden, so that MoveH and MoveV hold the move at the
// point of release. Until the threshold is passed they stay 0.
void SelectionMoveFeedback::Follow(TbPoint local, bool moved, bool shown) {
  if (fCarried.empty() || !moved) return Show(false);
  Compute(local);
  Show(shown);
  ShowCursor(shown);
}

void SelectionMoveFeedback::ShowCursor(bool shown) {
  if (shown == fCursorShown) return;
  fCursorShown = shown;
  ShowMoveCursor(&fCursor, shown);
}

void ShowMoveCursor(TbCursor* shape, bool shown) {
  if (!shown) return TbInitCursor();
  TbHandle resource = TbGetResource(TbFourCC("CURS"), kMoveCursor);
  const bool read = ReadCursorResource(resource, shape);
  if (resource) TbReleaseResource(resource);
  if (read) TbSetCursor(shape);
}

void SelectionMoveFeedback::Compute(TbPoint local) {
  // The mouse is held to the form's view: outside it the outline waits at the edge.
  const TbRect& view = fEditor.viewRect;
  local.h = Clamp(local.h, view.left, std::max<int32_t>(view.left, view.right - 1));
  local.v = Clamp(local.v, view.top, std::max<int32_t>(view.top, view.bottom - 1));
  // The press is kept in form units, so a view scrolled 16 pixels under a still mouse adds 16 to
  // the move at 100%.
  const TbPoint p = fEditor.WindowToFormPoint(local);
  int32_t dh = int32_t(p.h) - fDown.h, dv = int32_t(p.v) - fDown.v;
  // Shift: along the axis of the larger movement only.
  if (VSystem::IsShiftKeyDown()) {
    // A tie goes to the horizontal axis: 5 across and 5 down moves 5 across.
    if (std::abs(dh) >= std::abs(dv)) dv = 0;
    else dh = 0;
  }
  // The outline stops at the form's top and left edges until the mouse comes back past that place.
  const auto keepInside = [&] {
    // An outline 30 from the left edge turns a move of -45 into -30.
    dh = std::max<int32_t>(dh, -fOutline.left);
    dv = std::max<int32_t>(dv, -fOutline.top);
  };
  keepInside();
  // Guides of the previous look must go even when magnetism is off or the mouse is back at the
  // press.
  for (MagneticAnchor& g : fGuides) g.Reset();
  if (IsMagnetismActive() && (dh != 0 || dv != 0)) {
    CMagneticAnchors anchors = fCarried.size() == 1 ? CMagneticAnchors(&fEditor, fCarried.front())
                                                    : CMagneticAnchors(&fEditor, fOutline);
    // The carried objects still have their old bounds, so without this the outline could be pulled
    // back to where it started.
    anchors.SetIgnored([this](const LayoutObject* o) { return Contains(fCarried, o); });
    LayoutObject* pageZero = fEditor.CurrentPage() != 0 ? fEditor.GetLayoutObjectAt(0) : nullptr;
    anchors.ComputeForMove(fOutline, int16_t(dh), int16_t(dv), pageZero, fEditor.GetLayoutObjectAt(-1));
    dv -= anchors.VerticalSnap();
    dh -= anchors.HorizontalSnap();
    // The snap may have taken the outline past the edge again.
    keepInside();
    for (int i = 0; i < kMagneticAnchorCount; ++i) fGuides[i] = anchors.Anchor(i);
  }
  fMoveH = Clamp(dh, -32000, 32000);
  fMoveV = Clamp(dv, -32000, 32000);
}

void SelectionMoveFeedback::Show(bool shown) {
  if (fDrawn && shown && fDrawnH == fMoveH && fDrawnV == fMoveV &&
      std::none_of(fGuides, fGuides + kMagneticAnchorCount,
                   [&](const MagneticAnchor& g) { return g.Differs(fDrawnGuides[&g - fGuides]); }))
    return;
  // The old drawing is erased before the fDrawn fields are overwritten, because a second inversion
  // restores the pixels only at exactly the same place. For the same reason a caller that scrolls
  // the view hides the outline first.
  if (fDrawn) Invert();
  fDrawn = shown;
  if (!shown) return;
  fDrawnH = fMoveH;
  fDrawnV = fMoveV;
  std::copy(fGuides, fGuides + kMagneticAnchorCount, fDrawnGuides);
  Invert();
}

// The outline at its drawn place and its shown guides, inverted.
void SelectionMoveFeedback::Invert() const {
  InvertOutline(fEditor,
                TbRect{int16_t(fOutline.top + fDrawnV), int16_t(fOutline.left + fDrawnH),
                       int16_t(fOutline.bottom + fDrawnV), int16_t(fOutline.right + fDrawnH)},
                fDrawnGuides);
}

void InvertOutline(const LayoutEditor& editor, const TbRect& outline, const MagneticAnchor* guides) {
  const TbRect& view = editor.viewRect;
  TbRect r = editor.FormToWindowRect(outline);
  r.top = std::max(r.top, view.top);
  r.left = std::max(r.left, view.left);
  r.bottom = std::min(r.bottom, view.bottom);
  r.right = std::min(r.right, view.right);
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenSize(1, 1);
  TbPenMode(kPenPatternXor);
  if (r.right > r.left && r.bottom > r.top) TbFrameRect(&r);
  TbPenPat(kGuidePattern);
  for (int i = 0; i < kMagneticAnchorCount; ++i) {
    const MagneticAnchor& g = guides[i];
    if (!g.shown) continue;
    const bool vertical = i < kFirstHorizontal;  // a vertical position: a horizontal line
    // The flag picks the axis, true for horizontal: a horizontal line has its position on the
    // vertical axis and its ends on the horizontal one.
    const int16_t at = editor.FormToWindow(Clamp(g.snapPosition, -32000, 32000), !vertical);
    int16_t from = editor.FormToWindow(Clamp(g.extentStart, -32000, 32000), vertical);
    int16_t to = editor.FormToWindow(Clamp(g.extentEnd, -32000, 32000), vertical);
    if (vertical) {
      if (at < view.top || at >= view.bottom) continue;
      from = std::max(from, view.left);
      // The pen hangs one pixel to the right of the point it draws to, so a view ending at 600
      // takes a line to 599 at most.
      to = std::min<int16_t>(to, int16_t(view.right - 1));
      if (to < from) continue;
      TbMoveTo(from, at);
      TbLineTo(to, at);
    } else {
      if (at < view.left || at >= view.right) continue;
      from = std::max(from, view.top);
      to = std::min<int16_t>(to, int16_t(view.bottom - 1));
      if (to < from) continue;
      TbMoveTo(at, from);
      TbLineTo(at, to);
    }
  }
  TbSetPenState(&saved);
}
