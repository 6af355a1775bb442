// LayoutHandScroll: the offsets follow the whole way the mouse went from the press, so that the bars'
// 8-pixel steps lose nothing of a slow drag; the view scrolls no further up or left than the form's
// corner.
#include "design/formeditor/LayoutHandScroll.h"

#include <algorithm>

#include "design/formeditor/LayoutCursor.h"
#include "platform/porting/TbEvents.h"

namespace {

constexpr int32_t kHandCursor = 555;

TbPoint Mouse() {
  TbPoint p{};
  TbGetMouse(&p);
  return p;
}

}  // namespace

bool TrackHandScroll(LayoutEditor& e, TbPoint local, const std::function<void()>& shown) {
  ShowLayoutCursor(kHandCursor);
  const int16_t startH = e.hScroll, startV = e.vScroll;
  const uint8_t options = e.DisplayOptions();
  const bool labels = e.Shows(LayoutEditor::kShowMarkerLabels);
  bool moved = false;
  for (;;) {
    const bool down = TbStillDown();
    const TbPoint p = Mouse();
    if (p.h != local.h || p.v != local.v) {
      if (!moved && labels) {
        e.SetDisplayOptions(uint8_t(options & ~LayoutEditor::kShowMarkerLabels));
        shown();
      }
      moved = true;
      const int16_t h = int16_t(std::min<int32_t>(int32_t(startH) + p.h - local.h, 0));
      const int16_t v = int16_t(std::min<int32_t>(int32_t(startV) + p.v - local.v, 0));
      if (e.ScrollTo(h, v)) shown();
    }
    if (!down) break;
  }
  if (moved && labels) {
    e.SetDisplayOptions(options);
    shown();
  }
  return e.hScroll != startH || e.vScroll != startV;
}

bool WheelScroll(LayoutEditor& e, int32_t lines, bool across) {
  constexpr int16_t kStep = 8;
  const LayoutEditor::ScrollBar& bar = across ? e.hBar : e.vBar;
  const int32_t value = std::clamp<int32_t>(int32_t(bar.value) - lines, 0, bar.maximum);
  const int16_t offset = int16_t(-kStep * value);
  return across ? e.ScrollTo(offset, e.vScroll) : e.ScrollTo(e.hScroll, offset);
}
