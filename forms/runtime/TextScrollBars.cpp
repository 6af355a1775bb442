/*
 * Computes, draws and hit-tests the scroll bars of form areas, and wraps and measures the text
 * they show. No bar state is kept: the caller passes the rectangle and a BarPosition each time and
 * stores the new first value it gets back. Drawing, hit-testing and dragging all take the thumb
 * from VerticalBarThumb, so they agree on where it is. Horizontal bars swap the axes of their
 * rectangle and use the vertical arithmetic. Wrapping splits at returns first, then fits each
 * paragraph to the width by measuring with the painter's current font.
 */
#include "forms/runtime/TextScrollBars.h"

#include <algorithm>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/MeasuringPort.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kLeastThumb = 8;

// The length left between the two arrows, 0 when they take up the whole bar: a bar 132 high has a
// track of 100.
int32_t Track(const ObjectRect& bar) { return std::max(bar.bottom - bar.top - 2 * kFormBarWidth, 0); }


// Cuts one paragraph into lines of at most width: at the last space that fits, else inside the word.
void WrapParagraph(VPainter& painter, const std::string& paragraph, int32_t width, std::vector<std::string>& lines) {
  // The loop runs at least once, so an empty paragraph still gives one empty line and blank lines
  // keep their height.
  size_t start = 0;
  do {
    size_t end = start, lastSpace = std::string::npos;
    // The whole stretch from start is measured again for each added character, not summed from
    // single widths.
    while (end < paragraph.size() && TextWidth(painter, paragraph.substr(start, end + 1 - start)) <= float(width)) {
      if (paragraph[end] == ' ') lastSpace = end;
      ++end;
    }
    if (end < paragraph.size()) {
      // The space stays at the end of the line it closes: "one two" with room for "one t" gives
      // "one " and "two". If not even one character fits, one is taken anyway, as the loop would
      // otherwise never advance.
      if (lastSpace != std::string::npos) end = lastSpace + 1;
      else if (end == start) end = start + 1;
    }
    lines.push_back(paragraph.substr(start, end - start));
    start = end;
  } while (start < paragraph.size());
}

}  // namespace

void MeasureWrappedText(VPainter& painter, const std::string& text, int32_t wrapAt, int32_t* width, int32_t* height) {
  // An empty text has no lines and so measures 0 by 0.
  const std::vector<std::string> lines = WrapTextLines(painter, text, wrapAt);
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidth(painter, line));
  *width = int32_t(widest + 0.5f);
  *height = int32_t(lines.size()) * FontLineHeight(painter);
}

float TextWidth(VPainter& painter, const std::string& text) {
  // Measured 255 characters at a time, the most a short string holds.
  float width = 0;
  for (size_t at = 0; at < text.size(); at += 255) {
    VStr<255> shown;
    shown.FromCString(text.substr(at, 255).c_str(), kCharSetMac);
    width += painter.GetTextWidth(shown);
  }
  return width;
}

ObjectRect VerticalBarRect(const ObjectRect& area) {
  // An area no wider than the bar gets an empty rectangle at its right edge, which DrawBar and
  // VerticalBarPartAt both ignore.
  if (area.right - area.left <= kFormBarWidth) return ObjectRect{area.top, area.right, area.top, area.right};
  return ObjectRect{area.top, int16_t(area.right - kFormBarWidth), area.bottom, area.right};
}

void VerticalBarThumb(const ObjectRect& bar, const BarPosition& position, int16_t* top, int16_t* bottom) {
  const int32_t trackTop = bar.top + kFormBarWidth, track = Track(bar);
  const int32_t count = position.most + position.page;
  // The thumb takes the page's share of all lines, but at least kLeastThumb. With a track of 100
  // from 16, most 30 and page 10 it is 100 * 10 / 40 = 25 long; first 15 then moves it (100 - 25)
  // * 15 / 30 = 37 down, to 53 through 78. With nothing to scroll it fills the track.
  const int32_t length = position.most > 0 ? std::max(track * position.page / std::max(count, 1), kLeastThumb) : track;
  const int32_t offset = position.most > 0 ? (track - length) * std::clamp(position.first, 0, position.most) / position.most : 0;
  *top = int16_t(trackTop + offset);
  *bottom = int16_t(std::min(trackTop + offset + length, trackTop + track));
}

namespace {

// The bar's back, its two arrows and its thumb; a horizontal bar's arrows point left and right.
void DrawBar(VPainter& painter, const ObjectRect& bar, const BarPosition& position, bool sideways) {
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  DrawLookElementIn(painter, kElementScrollBarBack, kElementNormal, std::string(), bar);
  const ObjectRect first = sideways ? ObjectRect{bar.top, bar.left, bar.bottom, int16_t(bar.left + kFormBarWidth)}
                                    : ObjectRect{bar.top, bar.left, int16_t(bar.top + kFormBarWidth), bar.right};
  const ObjectRect last = sideways ? ObjectRect{bar.top, int16_t(bar.right - kFormBarWidth), bar.bottom, bar.right}
                                   : ObjectRect{int16_t(bar.bottom - kFormBarWidth), bar.left, bar.bottom, bar.right};
  DrawLookElementIn(painter, sideways ? kElementLeftArrow : kElementUpArrow, kElementNormal, std::string(), first);
  DrawLookElementIn(painter, sideways ? kElementRightArrow : kElementDownArrow, kElementNormal, std::string(), last);
  // With nothing to scroll the back and the arrows are still drawn, without a thumb.
  if (position.most <= 0) return;
  int16_t start = 0, end = 0;
  if (sideways) HorizontalBarThumb(bar, position, &start, &end);
  else VerticalBarThumb(bar, position, &start, &end);
  if (end <= start) return;
  const ObjectRect thumb = sideways ? ObjectRect{bar.top, start, bar.bottom, end} : ObjectRect{start, bar.left, end, bar.right};
  DrawLookElementIn(painter, sideways ? kElementHorizontalThumb : kElementVerticalThumb, kElementNormal, std::string(), thumb);
}

}  // namespace

void DrawVerticalBar(VPainter& painter, const ObjectRect& bar, const BarPosition& position) {
  DrawBar(painter, bar, position, false);
}

int16_t VerticalBarPartAt(const ObjectRect& bar, const BarPosition& position, int16_t v) {
  // Only v is tested against the bar; the caller must know that the press lies within its width.
  if (bar.right <= bar.left || v < bar.top || v >= bar.bottom) return kBarPartNone;
  if (v < bar.top + kFormBarWidth) return kBarPartUp;
  if (v >= bar.bottom - kFormBarWidth) return kBarPartDown;
  // The arrows are tested before this, so they answer even when nothing scrolls; StepVerticalBar
  // then keeps the value at 0.
  if (position.most <= 0) return kBarPartNone;
  int16_t top = 0, bottom = 0;
  VerticalBarThumb(bar, position, &top, &bottom);
  if (v < top) return kBarPartPageUp;
  if (v >= bottom) return kBarPartPageDown;
  return kBarPartThumb;
}

int32_t StepVerticalBar(const BarPosition& position, int16_t part) {
  int32_t first = position.first;
  switch (part) {
    case kBarPartUp: first -= 1; break;
    case kBarPartDown: first += 1; break;
    // A page of 0 still moves by one line. The thumb and unknown parts change nothing, but the
    // value is brought back into range all the same.
    case kBarPartPageUp: first -= std::max(position.page, 1); break;
    case kBarPartPageDown: first += std::max(position.page, 1); break;
    default: break;
  }
  return std::clamp(first, 0, std::max(position.most, 0));
}

int32_t VerticalBarValueAt(const ObjectRect& bar, const BarPosition& position, int16_t v, int16_t grab) {
  if (position.most <= 0) return 0;
  int16_t top = 0, bottom = 0;
  VerticalBarThumb(bar, position, &top, &bottom);
  // The distance the thumb's top can travel. At 0 there is nothing to divide by, so the current
  // value stays.
  const int32_t room = Track(bar) - (bottom - top);
  if (room <= 0) return position.first;
  const int32_t offset = v - grab - (bar.top + kFormBarWidth);
  // Reverses VerticalBarThumb, and adding half the room rounds to the nearest value. In a bar from
  // 0 to 132 with most 30 and page 10, a thumb at 53 pressed at 58 has grab 5: (37 * 30 + 37) / 75
  // gives 15 again. Without the rounding it would give 14, and the text would shift on a press
  // that never moved.
  return std::clamp((offset * position.most + room / 2) / room, 0, position.most);
}

namespace {

// A horizontal bar seen as a vertical one: its rows are the vertical bar's columns.
ObjectRect Transposed(const ObjectRect& r) { return ObjectRect{r.left, r.top, r.right, r.bottom}; }
// Pixels moved by one press of an arrow.
constexpr int32_t kHorizontalStep = 10;

}  // namespace

ObjectRect HorizontalBarRect(const ObjectRect& area, bool besideVertical) {
  const int16_t right = int16_t(besideVertical ? area.right - kFormBarWidth : area.right);
  // The bar needs more than two arrow widths of length, so that some track is left; otherwise an
  // empty rectangle is returned. Beside a vertical bar it ends 16 earlier, leaving the corner
  // free.
  if (area.bottom - area.top <= kFormBarWidth || right - area.left <= 2 * kFormBarWidth)
    return ObjectRect{area.bottom, area.left, area.bottom, area.left};
  return ObjectRect{int16_t(area.bottom - kFormBarWidth), area.left, area.bottom, right};
}

void HorizontalBarThumb(const ObjectRect& bar, const BarPosition& position, int16_t* left, int16_t* right) {
  // The results are horizontal coordinates, because the transposed top is the bar's left edge.
  VerticalBarThumb(Transposed(bar), position, left, right);
}

void DrawHorizontalBar(VPainter& painter, const ObjectRect& bar, const BarPosition& position) {
  DrawBar(painter, bar, position, true);
}

int16_t HorizontalBarPartAt(const ObjectRect& bar, const BarPosition& position, int16_t h) {
  if (bar.bottom <= bar.top) return kBarPartNone;
  return VerticalBarPartAt(Transposed(bar), position, h);
}

int32_t StepHorizontalBar(const BarPosition& position, int16_t part) {
  int32_t first = position.first;
  switch (part) {
    case kBarPartUp: first -= kHorizontalStep; break;
    case kBarPartDown: first += kHorizontalStep; break;
    // Pages need no rule of their own: position.page already counts pixels here.
    default: return StepVerticalBar(position, part);
  }
  return std::clamp(first, 0, std::max(position.most, 0));
}

int32_t HorizontalBarValueAt(const ObjectRect& bar, const BarPosition& position, int16_t h, int16_t grab) {
  return VerticalBarValueAt(Transposed(bar), position, h, grab);
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  // The test includes the end of the text, so a final return gives a last empty line: "a\r" splits
  // into "a" and "".
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Steps over the line feed of a return pair, which would otherwise count as a second break and
    // add an empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> WrapTextLines(VPainter& painter, const std::string& text, int32_t width) {
  std::vector<std::string> lines;
  // A zero or negative width is raised to 1.
  for (const std::string& paragraph : SplitTextLines(text)) WrapParagraph(painter, paragraph, std::max(width, 1), lines);
  return lines;
}

int32_t CountTextLines(const std::string& text, const ObjectRect& rect, int16_t font, int16_t size, uint8_t style) {
  if (text.empty()) return 0;
  // Must exist before the current port is asked for, as it provides one when there is none. If
  // there is still no port the count is 0.
  MeasuringPort port;
  if (!TbGetPort()) return 0;
  VPainter painter(TbGetPortHDCOf(TbGetPort()), false);
  // The font has to be set before wrapping, since the widths come from the painter's current font.
  SetTextFont(painter, font, size, style);
  return int32_t(WrapTextLines(painter, text, rect.right - rect.left).size());
}
