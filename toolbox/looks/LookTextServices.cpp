// LookTextServices: the plain layout: lines broken at carriage returns and, when wrapping, after the
// last space that lets a line fit (a word wider than the rectangle keeps its own line); each line
// is as high as the font's ascent, descent and leading, its text on the baseline ascent pixels
// below its top.
#include "toolbox/looks/LookTextServices.h"

#include <algorithm>
#include <vector>

#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr char16_t kReturn = 13;
constexpr char16_t kSpace = u' ';

constexpr char16_t kEllipsis[] = {0x2026};

struct Line {
  int32_t start, length, width;
  bool cut;  // drawn with the ellipsis after it
};

int32_t Width(const char16_t* text, int32_t length) { return length > 0 ? TbUnicodeTextWidth(text, length) : 0; }

// The line cut to the most characters that leave room for the ellipsis.
Line CutToFit(const char16_t* text, Line line, int32_t room) {
  const int32_t mark = Width(kEllipsis, 1);
  int32_t fit = line.length;
  while (fit > 0 && Width(text + line.start, fit) + mark > room) --fit;
  while (fit > 0 && text[line.start + fit - 1] == kSpace) --fit;
  return Line{line.start, fit, Width(text + line.start, fit) + mark, true};
}

std::vector<Line> LayOut(const LookTextRequest& r) {
  std::vector<Line> lines;
  const int32_t room = r.rect.right - r.rect.left;
  int32_t start = 0;
  while (start <= r.length) {
    int32_t end = start;
    while (end < r.length && r.text[end] != kReturn) ++end;
    // One paragraph: [start, end).
    int32_t from = start;
    while (true) {
      int32_t length = end - from;
      if (r.wrap && Width(r.text + from, length) > room) {
        int32_t fit = 0;
        for (int32_t i = from; i < end; ++i)
          if (r.text[i] == kSpace && Width(r.text + from, i - from) <= room) fit = i + 1 - from;
        if (fit > 0 && fit < length) length = fit;
      }
      int32_t shown = length;
      while (shown > 0 && r.text[from + shown - 1] == kSpace && from + length < end) --shown;
      Line line{from, shown, Width(r.text + from, shown), false};
      if (r.ellipsis && !r.wrap && line.width > room) line = CutToFit(r.text, line, room);
      lines.push_back(line);
      from += length;
      if (from >= end) break;
    }
    start = end + 1;
  }
  return lines;
}

int32_t LineHeight() {
  TbFontInfo info;
  TbGetFontInfo(&info);
  return info.ascent + info.descent + info.leading;
}

int32_t BlockTop(const LookTextRequest& r, int32_t blockHeight) {
  int32_t height = r.rect.bottom - r.rect.top;
  switch (r.valign) {
    case kTextMiddle: return r.rect.top + (height - blockHeight) / 2 + 1;
    case kTextBottom: return r.rect.bottom - blockHeight;
    default: return r.rect.top;
  }
}

bool PlainDraw(const LookTextRequest& r) {
  if (!r.text || r.length <= 0) return false;
  std::vector<Line> lines = LayOut(r);
  TbFontInfo info;
  TbGetFontInfo(&info);
  const int32_t lineHeight = info.ascent + info.descent + info.leading;
  int32_t top = BlockTop(r, lineHeight * int32_t(lines.size()));
  const int32_t room = r.rect.right - r.rect.left;
  for (const Line& line : lines) {
    int32_t x = r.rect.left;
    if (r.align == kTextCentred) x += (room - line.width) / 2;
    if (r.align == kTextRight) x += room - line.width;
    TbMoveTo(int16_t(x), int16_t(top + info.ascent));
    TbDrawUnicodeText(r.text + line.start, line.length);
    if (line.cut) TbDrawUnicodeText(kEllipsis, 1);
    top += lineHeight;
  }
  return true;
}

void PlainMeasure(const LookTextRequest& r, int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (!r.text || r.length <= 0) return;
  std::vector<Line> lines = LayOut(r);
  for (const Line& line : lines) *width = std::max(*width, line.width);
  *height = LineHeight() * int32_t(lines.size());
}

}  // namespace

template <>
const LookTextServices ServiceHook<LookTextServices>::kStandard = {.draw = PlainDraw, .measure = PlainMeasure};

bool DrawLookText(const LookTextRequest& request) { return Installed<LookTextServices>().draw(request); }

void MeasureLookText(const LookTextRequest& request, int32_t* width, int32_t* height) {
  Installed<LookTextServices>().measure(request, width, height);
}
