// DrawTextExA: text laid out in a rectangle, line by line, as the Windows call does for the flags
// the toolbox uses (alignment, single line, word breaks, measuring, tabs, prefixes).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostText.h"

namespace {

// A run of the prepared text, not of the caller's: Prepare adds and drops characters.
struct Line {
  int start, count;
};

int Width(HDC dc, const std::u16string& text, int start, int count) {
  SIZE size{0, 0};
  if (count > 0) GetTextExtentPoint32W(dc, text.data() + start, count, &size);
  return size.cx;
}

// Lines ending at line breaks; with word breaks also where the next word would pass the width.
std::vector<Line> BreakLines(HDC dc, const std::u16string& text, uint32_t format, int width) {
  std::vector<Line> lines;
  int n = int(text.size()), start = 0;
  bool single = format & DT_SINGLELINE;
  while (start <= n) {
    // A single line takes in the whole text, line breaks included.
    int end = start;
    while (end < n && (single || (text[end] != u'\r' && text[end] != u'\n'))) ++end;
    int paragraphEnd = end;
    if (!(format & DT_WORDBREAK) || single) {
      lines.push_back(Line{start, end - start});
    } else {
      int lineStart = start;
      while (lineStart < paragraphEnd) {
        int fit = 0;
        // fit receives how many characters from lineStart on stay within the width.
        GetTextExtentExPointW(dc, text.data() + lineStart, paragraphEnd - lineStart, width, &fit, nullptr, nullptr);
        if (lineStart + fit >= paragraphEnd) {
          lines.push_back(Line{lineStart, paragraphEnd - lineStart});
          break;
        }
        int cut = lineStart + fit;
        // Goes back to the start of the word that does not fit. In "ab cd" with fit 4, space goes
        // from 4 to 3, the line is "ab " and the next one starts at "cd".
        int space = cut;
        while (space > lineStart && text[space] != u' ' && text[space - 1] != u' ') --space;
        // The fit ended just before a blank: the word is whole and the blank goes with it.
        if (text[cut] == u' ') space = cut + 1;
        if (space > lineStart) cut = space;
        else cut = std::max(cut, lineStart + 1);  // a word wider than the line is cut
        // Blanks at the end are not shown, so that they do not shift centred or right-aligned
        // lines.
        int shown = cut - lineStart;
        while (shown > 0 && text[lineStart + shown - 1] == u' ') --shown;
        lines.push_back(Line{lineStart, shown});
        lineStart = cut;
        while (lineStart < paragraphEnd && text[lineStart] == u' ') ++lineStart;
      }
      // An empty paragraph still takes a line's height.
      if (paragraphEnd == start) lines.push_back(Line{start, 0});
    }
    if (end >= n) break;
    // "\r\n" counts as one break.
    start = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    // A break at the very end opens no further line.
    if (start == n) break;
  }
  return lines;
}

// Turns the text into UTF-16, takes out the prefix marks ("&&" leaves one '&') and replaces tabs
// by blanks. It must run before BreakLines, whose positions refer to its result.
std::u16string Prepare(const char* text, int count, uint32_t format, int tabWidth, HDC dc) {
  std::u16string out;
  for (int i = 0; i < count; ++i) {
    char16_t c = HostAnsiToUnicode(uint8_t(text[i]));
    if (c == u'&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < count && text[i + 1] == '&') out.push_back(u'&'), ++i;
      continue;
    }
    if (c == u'\t' && (format & DT_EXPANDTABS)) {
      size_t lineStart = out.rfind(u'\n');
      lineStart = lineStart == std::u16string::npos ? 0 : lineStart + 1;
      int pen = Width(dc, out, int(lineStart), int(out.size() - lineStart));
      int space = std::max(1, Width(dc, u" ", 0, 1));
      // With stops every 40 and the pen at 45, next is 80; blanks 5 wide then add seven. The
      // blank's width is at least 1, or the loop would not end.
      for (int next = (pen / tabWidth + 1) * tabWidth; pen < next; pen += space) out.push_back(u' ');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

int DrawTextExA(HDC dc, const char* text, int count, RECT* rect, uint32_t format, const void*) {
  if (!GdiIsLiveDC(dc) || !rect || (!text && count)) return 0;
  if (count < 0) count = text ? int(strlen(text)) : 0;
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(dc, &tm)) return 0;
  std::u16string wide = Prepare(text, count, format, std::max(1, tm.tmAveCharWidth * 8), dc);
  int boxWidth = rect->right - rect->left;
  std::vector<Line> lines = BreakLines(dc, wide, format, boxWidth);
  int lineHeight = tm.tmHeight;
  int height = int(lines.size()) * lineHeight;
  // Measuring only: the right and bottom edges move to fit the text and nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, Width(dc, wide, l.start, l.count));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  // The positions below are left edges and tops, so the context's own alignment is set aside and
  // put back after the last line.
  uint32_t align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  uint32_t options = (format & DT_NOCLIP) ? 0u : uint32_t(ETO_CLIPPED);
  int y = top;
  for (const Line& l : lines) {
    int w = Width(dc, wide, l.start, l.count);
    int x = (format & DT_CENTER) ? rect->left + (boxWidth - w) / 2
                                 : (format & DT_RIGHT) ? rect->right - w : rect->left;
    if (l.count) ExtTextOutW(dc, x, y, options, rect, wide.data() + l.start, l.count, nullptr);
    y += lineHeight;
  }
  SetTextAlign(dc, align);
  // For a centred or bottom line the result runs from the box's top to the text's bottom: 3 + 14 =
  // 17 in the case above.
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + lineHeight : height;
}

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, uint32_t format) {
  return DrawTextExA(dc, text, count, rect, format, nullptr);
}
