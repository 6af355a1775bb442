// The size an object's content needs, which the form editor's Size to Content gives it.
#include <algorithm>

#include "design/formobjects/LayoutObjects.h"

namespace {

constexpr int16_t kLeastDataWidth = 100;

int16_t LineHeight(const FontAttributes& font) {
  // An empty string is measured because only the line height handed back through the last argument
  // is wanted. The minimum of 1 also protects VariableSize, which divides by this height.
  int16_t line = 0;
  TextWidthInFont(font, std::string(), &line);
  return std::max<int16_t>(line, 1);
}

// A text's widest line, at carriage returns, and its lines' count.
int16_t WidestLine(const FontAttributes& font, const std::string& text, int16_t* lines) {
  int16_t widest = 0, line = 0;
  *lines = 0;
  size_t start = 0;
  // Each break opens a further line, even at the end: "ab\rc" gives 2 lines, and so does "ab\r",
  // whose last one is empty. An empty text still counts as 1 line.
  for (;;) {
    const size_t end = text.find_first_of("\r\n", start);
    widest = std::max(widest, TextWidthInFont(font, text.substr(start, end == std::string::npos ? end : end - start), &line));
    ++*lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return widest;
}

void VariableSize(const VarObject& v, int16_t* w, int16_t* h) {
  const int16_t line = LineHeight(v.font);
  // Read before the switch changes either side. The cases that test it give their default size
  // only when both sides are 0, so a size already drawn is kept.
  const bool sizeless = *w == 0 && *h == 0;
  int16_t lines = 0;
  switch (v.objectType) {
    case 0:
    case 1:
      *h = std::max(*h, line);
      *w = std::max(*w, kLeastDataWidth);
      return;
    case 2:
    case 28:
    case 3:
    case 4: {
      const bool button = v.objectType == 2 || v.objectType == 28;
      *h = int16_t(button ? line + 4 : line);
      // A format 60 wide makes a button 70 wide and the other kinds 80. Both sides are replaced
      // here, so the object can also shrink.
      const int16_t text = v.format.empty() ? int16_t(0) : WidestLine(v.font, v.format, &lines);
      *w = v.format.empty() ? kLeastDataWidth : int16_t(text + (button ? 10 : 20));
      return;
    }
    case 5:
    case 21:
    case 24:
    case 25:
    case 26:
      *h = std::max<int16_t>(*h, int16_t(line + 4));
      if (*w == 0) *w = kLeastDataWidth;
      return;
    case 6:
    case 23:
      // The height is rounded up to whole lines: with a line of 12, a height of 40 first becomes
      // 65, then (65 + 11) / 12 * 12 = 72.
      if (*h <= 64) *h = 65;
      *h = int16_t((*h + line - 1) / line * line);
      if (*w == 0) *w = kLeastDataWidth;
      return;
    case 11:
    case 14:
      if (sizeless) *w = 150, *h = 65;
      return;
    case 12:
    case 13:
      // With a drawn size only the shorter side is raised: 200 by 10 becomes 200 by 16.
      if (sizeless) *w = 150, *h = 65;
      else if (*w >= *h && *h <= 15) *h = 16;
      else if (*w < *h && *w <= 15) *w = 16;
      return;
    case 16:
      *h = std::max<int16_t>(*h, int16_t(line + 50));
      if (*w == 0) *w = 150;
      return;
    case 29:
      if (sizeless) *w = 5, *h = 100;
      return;
    case 30:
      if (sizeless) *w = *h = 5;
      return;
    case 17:
    case 27:
    case 31: return;
    default:
      if (sizeless) *w = *h = 20;
      return;
  }
}

}  // namespace

void GetContentSize(const LayoutObject& o, int16_t* width, int16_t* height) {
  int16_t w = int16_t(std::abs(o.bounds.right - o.bounds.left)), h = int16_t(std::abs(o.bounds.bottom - o.bounds.top));
  int16_t lines = 0;
  switch (o.GetKind()) {
    case kKindMatrix: {
      const auto& m = static_cast<const MatrixObject&>(o);
      // At least 1 of each, since both are divisors below.
      const int16_t columns = std::max<int16_t>(m.columns, 1), rows = std::max<int16_t>(m.rows, 1);
      // The integer division drops what does not fill whole cells: 103 wide with 4 columns and a
      // line width of 1 gives 4 * 25 + 1 = 101.
      w = int16_t(columns * (w / columns) + m.lineWidth);
      h = int16_t(rows * (h / rows) + m.lineHeight);
      break;
    }
    case kKindText: {
      const auto& t = static_cast<const TextObject&>(o);
      w = WidestLine(t.font, t.text, &lines);
      h = int16_t(lines * LineHeight(t.font));
      break;
    }
    case kKindGroupBox: {
      const auto& t = static_cast<const TextObject&>(o);
      // The box grows to hold its title but does not shrink: a title 80 wide asks for 95, and a
      // box 200 wide stays 200.
      w = std::max<int16_t>(w, int16_t(WidestLine(t.font, t.text, &lines) + 15));
      h = std::max(h, LineHeight(t.font));
      break;
    }
    default:
      if (o.IsField()) {
        const auto& f = static_cast<const FieldObject&>(o);
        h = std::max(h, LineHeight(f.font));
        w = std::max(w, kLeastDataWidth);
      } else if (o.IsVariable()) {
        VariableSize(static_cast<const VarObject&>(o), &w, &h);
      }
      break;
  }
  *width = std::max<int16_t>(w, 1);
  *height = std::max<int16_t>(h, 1);
}
