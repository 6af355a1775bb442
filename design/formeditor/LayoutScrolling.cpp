// LayoutScrolling: the layout window's view scrolled over its form by the two scroll bars, in steps of
// 8 pixels. The range reaches 200 pixels past the farthest object of every page (and past the form's
// own size when it has one), so that the user always sees where the form ends.
#include <algorithm>
#include <cstdint>

#include "design/formeditor/LayoutEditor.h"
#include "design/formobjects/LayoutObjectIterator.h"

namespace {

constexpr int16_t kStep = 8, kArrowSteps = 2, kRoomPast = 200;
constexpr int16_t kPartUp = 20, kPartDown = 21, kPartPageUp = 22, kPartPageDown = 23, kPartThumb = 129;

// Rounds up, so that a remainder of even one pixel gets its own step: 450 pixels give (450 + 7) /
// 8 = 57. An extent ending well short of the view gives 0, and the cap of 4000 steps keeps the
// offset, 8 times as large, within 16 bits.
int16_t StepsFor(int32_t pixels) { return int16_t(std::clamp<int32_t>((pixels + kStep - 1) / kStep, 0, 4000)); }

}  // namespace

// The bars' values are the master copy: the maxima come from the objects, the values are held to
// them, and the offsets are derived from the values last.
void LayoutEditor::UpdateScrollBars() {
  int32_t right = 0, bottom = 0;
  for (int16_t page = 0; page < PageCount(); ++page)
    for (LayoutObject* top = GetLayoutObjectAt(page); top; top = top->next) {
      LayoutObjectIterator it(top, false, true, true);
      for (; it.current; it.current = it.following, it.Advance()) {
        const TbRect& b = it.current->bounds;
        right = std::max<int32_t>(right, std::max(b.left, b.right));
        bottom = std::max<int32_t>(bottom, std::max(b.top, b.bottom));
      }
    }
  if (fHeader.width > 0) {
    right = std::max<int32_t>(right, fHeader.width);
    bottom = std::max<int32_t>(bottom, fHeader.height);
  }
  // Where the extent lies in the window with the view not scrolled.
  const int16_t savedH = hScroll, savedV = vScroll;
  hScroll = vScroll = 0;
  const int32_t windowRight = FormToWindow(int16_t(std::min<int32_t>(right, 32000)), true);
  const int32_t windowBottom = FormToWindow(int16_t(std::min<int32_t>(bottom, 32000)), false);
  hScroll = savedH;
  vScroll = savedV;
  hBar.maximum = StepsFor(windowRight - viewRect.right + kRoomPast);
  vBar.maximum = StepsFor(windowBottom - viewRect.bottom + kRoomPast);
  hBar.page = int16_t(std::max(0, viewRect.right - viewRect.left));
  vBar.page = int16_t(std::max(0, viewRect.bottom - viewRect.top));
  // A range that shrank, after a deletion for instance, pulls the value back with it: 57 under a
  // new maximum of 40 becomes 40, offset -320.
  hBar.value = std::clamp<int16_t>(hBar.value, 0, hBar.maximum);
  vBar.value = std::clamp<int16_t>(vBar.value, 0, vBar.maximum);
  hScroll = int16_t(-kStep * hBar.value);
  vScroll = int16_t(-kStep * vBar.value);
}

// Returns whether the offset changed, which callers redraw on. For the thumb the caller sets
// bar.value first; this only clamps it and derives the offset.
bool LayoutEditor::ScrollByPart(bool horizontal, int16_t part) {
  ScrollBar& bar = horizontal ? hBar : vBar;
  int16_t& offset = horizontal ? hScroll : vScroll;
  const int32_t page = (horizontal ? viewRect.right - viewRect.left : viewRect.bottom - viewRect.top) / kStep;
  int32_t value = bar.value;
  switch (part) {
    case kPartUp: value -= kArrowSteps; break;
    case kPartDown: value += kArrowSteps; break;
    // A page keeps two steps of the old view in sight: 400 pixels are 50 steps, so it moves 48.
    // The floor of 1 keeps a very small view moving.
    case kPartPageUp: value -= std::max<int32_t>(page - kArrowSteps, 1); break;
    case kPartPageDown: value += std::max<int32_t>(page - kArrowSteps, 1); break;
    case kPartThumb: break;
    default: return false;
  }
  bar.value = int16_t(std::clamp<int32_t>(value, 0, bar.maximum));
  const int16_t was = offset;
  offset = int16_t(-kStep * bar.value);
  return offset != was;
}

bool LayoutEditor::ScrollTo(int16_t horizontal, int16_t vertical) {
  if (horizontal == hScroll && vertical == vScroll) return false;
  // Offsets are zero or negative, hence the sign change. The division drops any part of a step, so
  // -45 gives value 5 and offset -40.
  hBar.value = int16_t(std::clamp<int32_t>(-horizontal / kStep, 0, hBar.maximum));
  vBar.value = int16_t(std::clamp<int32_t>(-vertical / kStep, 0, vBar.maximum));
  const int16_t wasH = hScroll, wasV = vScroll;
  hScroll = int16_t(-kStep * hBar.value);
  vScroll = int16_t(-kStep * vBar.value);
  return hScroll != wasH || vScroll != wasV;
}
