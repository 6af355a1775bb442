// LayoutMarkerDrag: the marker moves in the form's entry while the button is held, so that the window
// drawn again shows its line, its label and its tab where it now is; the objects it stretches start
// from their bounds before the drag at each look at the mouse, so that coming back undoes the stretch.
#include "design/formeditor/LayoutMarkerDrag.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/SelectionResizer.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/views/VCursor.h"

namespace {

constexpr int16_t kMarkerCursor = 9009, kWidthMarkerCursor = 9008;
constexpr char kMarkerStep[] = "Marker";
// The hot zones: from 4 pixels above a marker's place to 3 below it in the vertical ruler, 5 pixels
// either side of the width marker in the horizontal ruler's top 12 pixels.
constexpr int16_t kAbove = 4, kBelow = 3, kZoneLeft = 5, kZoneRight = 13, kWidthSide = 5, kWidthZone = 12;

bool Inside(const TbRect& r, TbPoint p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

class CursorScope {
 public:
  explicit CursorScope(int16_t number) {
    TbHandle resource = TbGetResource(TbFourCC("CURS"), number);
    if (ReadCursorResource(resource, &fShape)) TbSetCursor(&fShape);
    if (resource) TbReleaseResource(resource);
  }
  ~CursorScope() { TbInitCursor(); }
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;

 private:
  TbCursor fShape{};
};

// Held past the view's edge the view scrolls an arrow step that way, no oftener than every 5 ticks:
// down or right always, up or left only while it is scrolled that way. True when it moved.
class EdgeScroller {
 public:
  EdgeScroller(LayoutEditor& e, bool horizontal, const std::function<void()>& scrolled)
      : fEditor(e), fHorizontal(horizontal), fScrolled(scrolled) {}
  bool Follow(TbPoint p) {
    constexpr uint32_t kTicks = 5;
    constexpr int16_t kArrowDown = 21, kArrowUp = 20;
    const TbRect& view = fEditor.viewRect;
    const int16_t at = fHorizontal ? p.h : p.v, low = fHorizontal ? view.left : view.top;
    const int16_t high = fHorizontal ? view.right : view.bottom;
    const int16_t offset = fHorizontal ? fEditor.hScroll : fEditor.vScroll;
    const int16_t part = at >= high ? kArrowDown : at < low && offset < 0 ? kArrowUp : 0;
    if (part == 0 || !fScrolled || TbTickCount() - fLast <= kTicks) return false;
    fLast = TbTickCount();
    if (!fEditor.ScrollByPart(fHorizontal, part)) return false;
    fScrolled();
    return true;
  }

 private:
  LayoutEditor& fEditor;
  const bool fHorizontal;
  const std::function<void()>& fScrolled;
  uint32_t fLast = 0;
};

TbPoint Mouse() {
  TbPoint p{};
  TbGetMouse(&p);
  return p;
}

// The top-level objects of the page shown with their bounds, to start each stretch from.
std::vector<std::pair<LayoutObject*, TbRect>> BoundsOfPage(const LayoutEditor& e) {
  std::vector<std::pair<LayoutObject*, TbRect>> bounds;
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next) bounds.emplace_back(o, o->bounds);
  return bounds;
}

bool Same(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

int16_t MarkerAtWindowPoint(const LayoutEditor& e, TbPoint local) {
  if (!e.Shows(LayoutEditor::kShowMarkers)) return -1;
  if (Inside(e.vRulerRect, local)) {
    if (local.h < e.vRulerRect.left + kZoneLeft || local.h >= e.vRulerRect.left + kZoneRight) return -1;
    // The footer first, then the breaks from the last up to the detail, the additional headers from
    // the first down, and the header: where two lie together the lower one is taken.
    std::vector<int16_t> order{kMarkerFooter};
    for (int16_t i = int16_t(kMarkerFirstBreak + e.BreakCount() - 1); i >= kMarkerDetail; --i) order.push_back(i);
    for (int16_t i = 0; i < e.HeaderCount(); ++i) order.push_back(int16_t(kMarkerFirstExtraHeader + i));
    order.push_back(kMarkerHeader);
    for (int16_t index : order) {
      const int16_t v = e.FormToWindow(e.MarkerPosition(index), false);
      if (local.v >= v - kAbove && local.v <= v + kBelow) return index;
    }
    return -1;
  }
  if (!e.Shows(LayoutEditor::kShowMarkerLabels) || !Inside(e.viewRect, local)) return -1;
  const std::vector<MarkerLabel> labels = MarkerLabels(e);
  for (auto label = labels.rbegin(); label != labels.rend(); ++label)
    if (Inside(label->rect, local)) return label->index;
  return -1;
}

bool WidthMarkerAtWindowPoint(const LayoutEditor& e, TbPoint local) {
  if (!e.HasFormEntry() || !Inside(e.hRulerRect, local) || local.v >= e.hRulerRect.top + kWidthZone) return false;
  const int16_t h = e.FormToWindow(e.WidthMarker(), true);
  return local.h >= h - kWidthSide && local.h <= h + kWidthSide;
}

bool TrackMarker(LayoutEditor& e, int16_t index, TbPoint local, uint16_t modifiers,
                 const std::function<void(bool)>& redraw, const std::function<void()>& scrolled) {
  if (!e.MarkerInUse(index)) return false;
  const bool withBelow = (modifiers & kTbShiftKey) != 0;
  if (modifiers & kTbCmdKey) {
    e.BeginUndoStep(kMarkerStep);
    if (!e.RemoveMarker(index)) {
      e.DropUndoStep();
      TbSysBeep(1);
      return false;
    }
    e.SetModified();
    redraw(false);
    return true;
  }
  e.BeginUndoStep(kMarkerStep);
  bool added = false;
  if (modifiers & kTbOptionKey) {
    bool refused = false;
    const int16_t copy = e.AddMarkerCopy(index, &refused);
    if (refused) TbSysBeep(1);
    if (copy < 0) {
      e.DropUndoStep();
      return false;
    }
    added = copy != index;
    index = copy;
  }
  int16_t low = 0, high = 0;
  e.MarkerLimits(index, withBelow, &low, &high);
  const int16_t start = e.MarkerPosition(index);
  const std::vector<std::pair<LayoutObject*, TbRect>> before = BoundsOfPage(e);
  CSelectionResizer resizer(low, start);
  // The labels show while the marker moves, so that its place can be read.
  const uint8_t shown = e.DisplayOptions();
  e.SetDisplayOptions(uint8_t(shown | LayoutEditor::kShowMarkers | LayoutEditor::kShowMarkerLabels));
  redraw(false);
  CursorScope cursor(kMarkerCursor);
  // The mouse moves the marker while it stays on the side of the vertical ruler the press was on.
  const TbRect& ruler = e.vRulerRect;
  const bool fromRuler = Inside(ruler, local);
  const auto onSide = [&](int16_t h) {
    if (ruler.right <= ruler.left) return true;
    return fromRuler ? h >= ruler.left && h < ruler.right : h < ruler.left;
  };
  const double startReal = e.WindowToFormReal(local.v, false);
  int16_t shownAt = start;
  bool objectsMoved = false;
  // The form point under the mouse counts what the view scrolled under it.
  EdgeScroller edge(e, false, scrolled);
  for (;;) {
    const bool down = TbStillDown();
    const TbPoint p = Mouse();
    if (down) edge.Follow(p);
    if (onSide(p.h)) {
      const int32_t moved = int32_t(start) + int32_t(e.WindowToFormReal(p.v, false) - startReal);
      const int16_t at = int16_t(std::clamp<int32_t>(moved, low, high));
      if (at != shownAt) {
        bool restored = false;
        for (const auto& [o, r] : before)
          if (!Same(o->bounds, r)) {
            o->SetBounds(r);
            restored = true;
          }
        e.MoveMarkerTo(index, at, withBelow);
        objectsMoved = resizer.ResizeVertically(e.GetLayoutObjectAt(-1), at);
        shownAt = at;
        redraw(restored || objectsMoved);
      }
    }
    if (!down) break;
  }
  e.SetDisplayOptions(shown);
  if (shownAt == start && !added && !objectsMoved) {
    e.DropUndoStep();
    redraw(false);
    return false;
  }
  e.SetModified();
  redraw(objectsMoved);
  return true;
}

bool TrackWidthMarker(LayoutEditor& e, TbPoint local, const std::function<void(bool)>& redraw,
                      const std::function<void()>& scrolled) {
  if (!e.HasFormEntry()) return false;
  e.BeginUndoStep(kMarkerStep);
  const int16_t start = e.WidthMarker();
  const double startReal = e.WindowToFormReal(local.h, true);
  const TbRect& ruler = e.hRulerRect;
  CursorScope cursor(kWidthMarkerCursor);
  int16_t shownAt = -1;
  EdgeScroller edge(e, true, scrolled);
  for (;;) {
    const bool down = TbStillDown();
    const TbPoint p = Mouse();
    const bool scrolledNow = down && edge.Follow(p);
    // Above or below the ruler the marker goes back where it was.
    const bool along = p.v >= ruler.top && p.v < ruler.bottom;
    const int16_t at = along ? int16_t(std::clamp<int32_t>(int32_t(start) + int32_t(e.WindowToFormReal(p.h, true) - startReal), 0, 1000))
                             : start;
    if (at != shownAt || scrolledNow) {
      e.SetWidthMarker(at);
      shownAt = at;
      redraw(false);
      // A line across the view where the marker would land.
      const int16_t h = e.FormToWindow(at, true);
      const TbRGBColor color = GetMarkerColor();
      TbRGBForeColor(&color);
      TbPenSize(1, 1);
      TbMoveTo(h, e.viewRect.top);
      TbLineTo(h, int16_t(e.viewRect.bottom - 1));
      const TbRGBColor black{0, 0, 0};
      TbRGBForeColor(&black);
    }
    if (!down) break;
  }
  redraw(false);
  if (e.WidthMarker() == start) {
    e.DropUndoStep();
    return false;
  }
  e.SetModified();
  return true;
}
