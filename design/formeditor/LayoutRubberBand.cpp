// LayoutRubberBand: the band is kept inside the form's view, as the mouse is for the other drags, so
// that it never selects what cannot be seen.
#include "design/formeditor/LayoutRubberBand.h"

#include <algorithm>

#include "design/formeditor/LayoutSelectionDrag.h"

namespace {

// Works in 32 bits so that values are limited before they are narrowed. If the limits cross, the
// low one wins: low 10 and high 5 give 10.
int16_t Clamp(int32_t v, int32_t low, int32_t high) { return int16_t(std::max(low, std::min(v, high))); }

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Shared edges count as inside, so an object exactly as large as the band is taken.
bool Inside(const TbRect& inner, const TbRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

}  // namespace

RubberBandFeedback::RubberBandFeedback(LayoutEditor& editor, TbPoint down, bool shown, bool magnetic)
    : fEditor(editor), fDown(down), fEnabled(shown), fMagnetic(magnetic), fBand{down.v, down.h, down.v, down.h} {}

// Inverting leaves the band on screen until it is inverted again, so a band still drawn is taken
// off here. The editor must outlive this object.
RubberBandFeedback::~RubberBandFeedback() { Show(false); }

void RubberBandFeedback::Follow(TbPoint local, bool moved, bool shown) {
  if (!moved) return Show(false);
  const TbRect& view = fEditor.viewRect;
  // The right and bottom edges lie outside the view, hence the minus one: in a view from 0 to 200,
  // a mouse at 250 counts as 199. The inner maximum keeps the range valid when the view is empty.
  local.h = Clamp(local.h, view.left, std::max<int32_t>(view.left, view.right - 1));
  local.v = Clamp(local.v, view.top, std::max<int32_t>(view.top, view.bottom - 1));
  TbPoint p = fEditor.WindowToFormPoint(local);
  // Guides of the previous look must go even when magnetism does not apply this time, or they
  // would be drawn again.
  for (MagneticAnchor& g : fGuides) g.Reset();
  if (fMagnetic && IsMagnetismActive() && (p.h != fDown.h || p.v != fDown.v)) {
    // Every object attracts the new one, selected or not: the selection goes when it is made.
    CMagneticAnchors anchors(&fEditor, TbRect{});
    anchors.SetIgnored([](const LayoutObject*) { return false; });
    // Page zero is handed over separately only while another page is current.
    LayoutObject* pageZero = fEditor.CurrentPage() != 0 ? fEditor.GetLayoutObjectAt(0) : nullptr;
    anchors.ComputeForDrag(fDown, p, pageZero, fEditor.GetLayoutObjectAt(-1));
    // The limits keep the snapped corner within 16 bits.
    p.h = Clamp(p.h - anchors.HorizontalSnap(), -32000, 32000);
    p.v = Clamp(p.v - anchors.VerticalSnap(), -32000, 32000);
    for (int i = 0; i < kMagneticAnchorCount; ++i) fGuides[i] = anchors.Anchor(i);
  }
  // The corners are sorted because the drag may go up or left: a press at h 50, v 40 with the
  // mouse at h 20, v 10 gives left 20, top 10, right 50, bottom 40.
  fBand = TbRect{std::min(fDown.v, p.v), std::min(fDown.h, p.h), std::max(fDown.v, p.v), std::max(fDown.h, p.h)};
  Show(shown);
}

void RubberBandFeedback::Show(bool shown) {
  shown = shown && fEnabled;
  // An unchanged band with unchanged guides stays as it is, which avoids flicker from inverting it
  // twice.
  if (fDrawn && shown && SameRect(fBand, fDrawnBand) &&
      std::none_of(fGuides, fGuides + kMagneticAnchorCount,
                   [&](const MagneticAnchor& g) { return g.Differs(fDrawnGuides[&g - fGuides]); }))
    return;
  // Erasing needs the band and guides as they were drawn, since Follow has already replaced the
  // current ones.
  if (fDrawn) InvertOutline(fEditor, fDrawnBand, fDrawnGuides);
  fDrawn = shown;
  if (!shown) return;
  fDrawnBand = fBand;
  std::copy(fGuides, fGuides + kMagneticAnchorCount, fDrawnGuides);
  InvertOutline(fEditor, fDrawnBand, fDrawnGuides);
}

bool LayoutEditor::SelectByRectangle(const TbRect& band, bool inside, bool toggle) {
  // Both sides must be tiny for the band to be refused: 2 by 2 selects nothing, while 3 by 0 still
  // counts.
  if (band.right - band.left <= 2 && band.bottom - band.top <= 2) return false;
  bool changed = false;
  for (LayoutObject* o = fFirst; o; o = o->next) {
    if (!(inside ? Inside(o->bounds, band) : o->IntersectsRect(band))) continue;
    // A layer number out of range is treated as layer 0. An inactive layer stops an object from
    // being selected, but not from being deselected by the toggle.
    const bool active = fHeader.layers[o->layer < kLayerCount ? o->layer : 0].active;
    if (toggle && o->selected) o->Deselect();
    else if (active) o->Select();
    changed = true;
  }
  return changed;
}
