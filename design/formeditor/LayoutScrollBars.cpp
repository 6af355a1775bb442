/*
 * Lays out the two bars along the window's right and bottom edges, draws them, and converts
 * between scroll values and positions. Drawing, hit testing and dragging rely on the same
 * geometry: an arrow box at either end and a thumb of fixed size travelling in the room left
 * between them. The thumb's rectangle is computed afresh from the bar's value, so the bar must be
 * placed and its value and maximum set before it is drawn or tested.
 */
#include "design/formeditor/LayoutScrollBars.h"

#include <algorithm>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr int16_t kBox = 16, kThumb = 16;
// The strip each bar takes along the window's edge; its frame lies on the window's.
constexpr int16_t kStrip = 15;
constexpr uint8_t kTrackPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Start and End give a bar's extent along its scrolling direction, so that the same arithmetic
// serves both bars.
int16_t Start(const TbRect& r, bool horizontal) { return horizontal ? r.left : r.top; }
int16_t End(const TbRect& r, bool horizontal) { return horizontal ? r.right : r.bottom; }

// A small arrow in the box, pointing away from the track's middle.
void DrawArrow(const TbRect& box, bool horizontal, bool towardEnd) {
  const int16_t ch = int16_t((box.left + box.right) / 2), cv = int16_t((box.top + box.bottom) / 2);
  for (int16_t i = 0; i < 4; ++i) {
    // Strokes grow from the tip, with half-lengths 0 to 3. Toward the end they lie at 1, 0, -1,
    // -2, so the tip is at 1; toward the start at -2, -1, 0, 1, so the tip is at -2.
    const int16_t along = int16_t(towardEnd ? 1 - i : i - 2);
    if (horizontal) {
      TbMoveTo(int16_t(ch + along), int16_t(cv - i));
      TbLineTo(int16_t(ch + along), int16_t(cv + i));
    } else {
      TbMoveTo(int16_t(ch - i), int16_t(cv + along));
      TbLineTo(int16_t(ch + i), int16_t(cv + along));
    }
  }
}

}  // namespace

void PlaceScrollBars(LayoutEditor& e, const TbRect& w) {
  // For a window 400 wide and 300 high at the origin, this bar spans 385 to 401 across and -1 to
  // 286 down, and the horizontal one 285 to 301 down and -1 to 386 across. They share one pixel at
  // the corner, where their frames meet.
  e.vBar.rect = TbRect{int16_t(w.top - 1), int16_t(w.right - kStrip), int16_t(w.bottom - kStrip + 1), int16_t(w.right + 1)};
  e.hBar.rect = TbRect{int16_t(w.bottom - kStrip), int16_t(w.left - 1), int16_t(w.bottom + 1), int16_t(w.right - kStrip + 1)};
  // In a window smaller than the strip the view becomes empty instead of inverted.
  e.viewRect = TbRect{w.top, w.left, int16_t(std::max<int32_t>(w.top, w.bottom - kStrip)),
                      int16_t(std::max<int32_t>(w.left, w.right - kStrip))};
}

TbRect ScrollThumbRect(const LayoutEditor::ScrollBar& bar, bool horizontal) {
  const int16_t start = int16_t(Start(bar.rect, horizontal) + kBox);
  // Room is how far the thumb's start can travel. A vertical bar from 0 to 216 has 168; with value
  // 50 of 100 the thumb starts at 16 + 84 = 100. A bar too short for both boxes and the thumb has
  // no room, and the thumb stays at the start.
  const int32_t room = std::max(0, End(bar.rect, horizontal) - kBox - kThumb - start);
  const int16_t at = int16_t(start + (bar.maximum > 0 ? int32_t(bar.value) * room / bar.maximum : 0));
  if (horizontal) return TbRect{bar.rect.top, at, bar.rect.bottom, int16_t(at + kThumb)};
  return TbRect{at, bar.rect.left, int16_t(at + kThumb), bar.rect.right};
}

void DrawScrollBar(const LayoutEditor::ScrollBar& bar, bool horizontal) {
  if (bar.rect.right <= bar.rect.left || bar.rect.bottom <= bar.rect.top) return;
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenNormal();
  constexpr TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};
  TbRGBForeColor(&kBlack);
  TbRGBBackColor(&kWhite);
  TbEraseRect(&bar.rect);
  TbFrameRect(&bar.rect);
  TbRect first = bar.rect, last = bar.rect;
  if (horizontal) {
    first.right = int16_t(first.left + kBox);
    last.left = int16_t(last.right - kBox);
  } else {
    first.bottom = int16_t(first.top + kBox);
    last.top = int16_t(last.bottom - kBox);
  }
  TbFrameRect(&first);
  TbFrameRect(&last);
  // With nothing to scroll, the boxes stay without arrows and the track stays blank.
  if (bar.maximum > 0) {
    DrawArrow(first, horizontal, false);
    DrawArrow(last, horizontal, true);
    TbRect track = bar.rect;
    if (horizontal) {
      track.left = first.right;
      track.right = last.left;
    } else {
      track.top = first.bottom;
      track.bottom = last.top;
    }
    // The inset keeps the pattern off the bar's frame.
    TbInsetRect(&track, 1, 1);
    TbFillRect(&track, kTrackPattern);
    const TbRect thumb = ScrollThumbRect(bar, horizontal);
    TbEraseRect(&thumb);
    TbFrameRect(&thumb);
  }
  TbSetPenState(&saved);
}

int16_t ScrollBarPartAt(const LayoutEditor::ScrollBar& bar, bool horizontal, TbPoint p) {
  if (bar.maximum <= 0 || p.h < bar.rect.left || p.h >= bar.rect.right || p.v < bar.rect.top || p.v >= bar.rect.bottom)
    return 0;
  const int16_t along = horizontal ? p.h : p.v;
  // The boxes are tested before the thumb because the two can overlap in a short bar: at length 40
  // the thumb covers 16 to 32 and the last box begins at 24, so a press at 28 is the down arrow.
  if (along < Start(bar.rect, horizontal) + kBox) return kScrollPartUp;
  if (along >= End(bar.rect, horizontal) - kBox) return kScrollPartDown;
  const TbRect thumb = ScrollThumbRect(bar, horizontal);
  if (along < Start(thumb, horizontal)) return kScrollPartPageUp;
  if (along >= End(thumb, horizontal)) return kScrollPartPageDown;
  return kScrollPartThumb;
}

int16_t ScrollValueAt(const LayoutEditor::ScrollBar& bar, bool horizontal, int16_t along, int16_t grab) {
  const int16_t start = int16_t(Start(bar.rect, horizontal) + kBox);
  // At least 1, since it divides below.
  const int32_t room = std::max(1, End(bar.rect, horizontal) - kBox - kThumb - start);
  // Reverses the thumb placement: on that 216 bar, 105 with a grab of 5 gives 84 * 100 / 168 = 50.
  // Both directions truncate, so value 51 places the thumb at 101, which reads back as 50.
  const int32_t value = (int32_t(along) - grab - start) * bar.maximum / room;
  // A mouse dragged past either end gives 0 or the maximum, which must not be negative.
  return int16_t(std::clamp<int32_t>(value, 0, bar.maximum));
}
