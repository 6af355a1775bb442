// SelectionResizer: each axis is decided on its own, then the size rules of the object have the last
// word (a field keeps whole lines), its top-left corner kept.
#include "design/formeditor/SelectionResizer.h"

#include <algorithm>
#include <cstdint>

namespace {

int16_t Clamped(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); }

// One axis of R against the anchor's old extent [oldStart, oldEnd]: moved or its end stretched by d.
void Follow(int16_t* start, int16_t* end, int16_t oldStart, int16_t oldEnd, int32_t d) {
  if (*end < oldStart) return;
  if (*start > oldEnd) {
    *start = Clamped(*start + d);
    *end = Clamped(*end + d);
  } else if (*start <= oldStart || *end >= oldEnd) {
    *end = Clamped(std::max<int32_t>(*end + d, *start));
  }
}

}  // namespace

void CSelectionResizer::ResizeRect(LayoutObject* first, const TbRect& from, const TbRect& to) {
  const int32_t dh = int32_t(to.right) - from.right, dv = int32_t(to.bottom) - from.bottom;
  if (dh == 0 && dv == 0) return;
  for (LayoutObject* o = first; o; o = o->next) {
    if (!o->selected || o == fAnchor) continue;
    TbRect r = o->bounds;
    Follow(&r.left, &r.right, from.left, from.right, dh);
    Follow(&r.top, &r.bottom, from.top, from.bottom, dv);
    if (r.top == o->bounds.top && r.left == o->bounds.left && r.bottom == o->bounds.bottom &&
        r.right == o->bounds.right)
      continue;
    int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
    o->ConstrainSize(&width, &height, false);
    o->SetBounds(TbRect{r.top, r.left, int16_t(r.top + height), int16_t(r.left + width)});
  }
}

bool CSelectionResizer::ResizeVertically(LayoutObject* first, int16_t line) {
  const int32_t d = int32_t(line) - fLine;
  bool changed = false;
  if (d == 0) return false;
  for (LayoutObject* o = first; o; o = o->next) {
    if (!o->selected || o->bounds.bottom < fLimit) continue;
    TbRect r = o->bounds;
    if (r.top >= fLine) {
      r.top = Clamped(r.top + d);
      r.bottom = Clamped(r.bottom + d);
    } else {
      r.bottom = Clamped(std::max<int32_t>(r.bottom + d, r.top));
    }
    int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
    o->ConstrainSize(&width, &height, false);
    const TbRect to{r.top, r.left, int16_t(r.top + height), int16_t(r.left + width)};
    if (to.top == o->bounds.top && to.bottom == o->bounds.bottom && to.left == o->bounds.left && to.right == o->bounds.right)
      continue;
    o->SetBounds(to);
    changed = true;
  }
  return changed;
}
