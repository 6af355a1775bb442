// VI_Handler: button grids, cells numbered from 1 row by row over the grid's rectangle divided
// evenly (each edge moves by what is left over the columns still to place, so that the last
// cells take the remainder), and the frame of a cell pressed or released.
#include <algorithm>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

// The start and end of division `index` of the span [from, to) into `count` parts.
void Division(int32_t from, int32_t to, int32_t count, int32_t index, int32_t* start, int32_t* end) {
  int32_t edge = from;
  int32_t remaining = count;
  for (int32_t i = 0; i < index; ++i, --remaining) edge += (to - edge) / remaining;
  *start = edge;
  *end = edge + (to - edge) / remaining;
}

// Which division of [from, to) into `count` parts holds the coordinate.
int32_t DivisionAt(int32_t from, int32_t to, int32_t count, int32_t at) {
  int32_t edge = from;
  int32_t remaining = count;
  int32_t index = 0;
  while (index < count - 1) {
    int32_t next = edge + (to - edge) / remaining;
    if (at < next) break;
    edge = next;
    --remaining;
    ++index;
  }
  return index;
}

}  // namespace

bool VI_Handler::GetGridCellRect(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, TbRect& out) {
  columns = std::max<int16_t>(columns, 1);
  rows = std::max<int16_t>(rows, 1);
  if (cell < 1 || cell > columns * rows) return false;
  int32_t column = (cell - 1) % columns, row = (cell - 1) / columns;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  Division(bounds.left, bounds.right, columns, column, &left, &right);
  Division(bounds.top, bounds.bottom, rows, row, &top, &bottom);
  out = TbRect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  return true;
}

int16_t VI_Handler::GetGridCellAt(const TbRect& bounds, int16_t columns, int16_t rows, int16_t fallback,
                                  TbPoint point) {
  if (!TbPtInRect(point, &bounds)) return fallback;
  columns = std::max<int16_t>(columns, 1);
  rows = std::max<int16_t>(rows, 1);
  int32_t column = DivisionAt(bounds.left, bounds.right, columns, point.h);
  int32_t row = DivisionAt(bounds.top, bounds.bottom, rows, point.v);
  return int16_t(1 + columns * row + column);
}

void VI_Handler::DrawGridCellFrame(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, bool pressed) {
  TbRect c;
  if (!GetGridCellRect(bounds, cell, columns, rows, c)) return;
  TbRect inside{int16_t(c.top + 1), int16_t(c.left + 1), int16_t(c.bottom - 1), int16_t(c.right - 1)};
  TbScrollRect(&inside, int16_t(pressed ? 1 : -1), int16_t(pressed ? 1 : -1), nullptr);
  const int32_t l = c.left, t = c.top, r = c.right - 1, b = c.bottom - 1;
  const TbRGBColor& topLeft = pressed ? gStandardColors.buttonText : gStandardColors.highlightText;
  const TbRGBColor& bottomRight = pressed ? gStandardColors.highlightText : gStandardColors.buttonText;
  TbRGBForeColor(&topLeft);
  DrawPath({{l, b}, {l, t}, {r, t}});
  TbRGBForeColor(&bottomRight);
  DrawPath({{l + 1, b}, {r, b}, {r, t + 1}});
  TbRGBForeColor(&gStandardColors.buttonShadow);
  if (pressed)
    DrawPath({{l + 1, c.bottom - 2}, {l + 1, t + 1}, {c.right - 2, t + 1}});
  else
    DrawPath({{l + 1, c.bottom - 2}, {c.right - 2, c.bottom - 2}, {c.right - 2, t + 1}});
  ResetPortColors();
}
