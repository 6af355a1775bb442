/*
 * Text is first cut into paragraphs and lines, kept as index ranges into the caller's characters,
 * and then drawn range by range. Widths and line height come from the current port, so its font
 * must be set before the call.
 */
#include "design/toolkit/StyleTextBox.h"

#include <vector>

#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr unsigned char kReturn = 13;

struct Line {
  int16_t first;
  int16_t count;
};

bool Fits(const unsigned char* chars, int16_t first, int16_t count, int16_t width) {
  return TbTextWidth(chars, first, count) <= width;
}

// The lines of one paragraph (chars[first] up to, not including, end).
void BreakParagraph(const unsigned char* chars, int16_t first, int16_t end, int16_t width, std::vector<Line>* lines) {
  if (first == end) {
    lines->push_back(Line{first, 0});
    return;
  }
  while (first < end) {
    int16_t count = int16_t(end - first);
    if (!Fits(chars, first, count, width)) {
      int16_t afterSpace = 0;
      // The space stays on the line it ends: "ab cd" with room for four characters breaks after
      // three.
      for (int16_t n = 1; n <= end - first && Fits(chars, first, n, width); ++n)
        if (chars[first + n - 1] == ' ') afterSpace = n;
      if (afterSpace > 0) {
        count = afterSpace;
      } else {
        // At least one character is taken even if it does not fit, or the loop would never
        // advance.
        count = 1;
        while (count < end - first && Fits(chars, first, int16_t(count + 1), width)) ++count;
      }
    }
    lines->push_back(Line{first, count});
    first = int16_t(first + count);
  }
}

}  // namespace

int16_t DrawStyleTextBox(const unsigned char* text, const TbRect& box) {
  if (!text || text[0] == 0) return 0;
  const unsigned char* chars = text + 1;
  const int16_t length = text[0];
  const int16_t width = int16_t(box.right - box.left);
  std::vector<Line> lines;
  // i also reaches length, which closes the last paragraph; a final return thus adds an empty
  // line.
  for (int16_t start = 0, i = 0; i <= length; ++i) {
    if (i < length && chars[i] != kReturn) continue;
    BreakParagraph(chars, start, i, width, &lines);
    start = int16_t(i + 1);
  }
  TbFontInfo info;
  TbGetFontInfo(&info);
  const int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
  int16_t top = box.top;
  for (const Line& line : lines) {
    if (top >= box.bottom) break;
    TbMoveTo(box.left, int16_t(top + info.ascent));
    TbDrawText(chars, line.first, line.count);
    top = int16_t(top + lineHeight);
  }
  // Lines below the box are not drawn but still count.
  return int16_t(int32_t(lines.size()) * lineHeight);
}
