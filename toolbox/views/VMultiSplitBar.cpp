// The pane splitter's bars: positions kept sorted with their locks, hit within the bar's thickness at
// both ends, and a drag that ends in a -976 (move) or a double click in a -975 (remove) to the splitter.
#include "toolbox/views/VMultiSplitBar.h"

#include <algorithm>
#include <numeric>

#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VPaneSplitter.h"
#include "toolbox/views/VViewSplitter.h"

namespace {

constexpr int32_t kCursorAcross = 9010;
constexpr int32_t kCursorAlong = 9011;

}  // namespace

VMultiSplitBar::VMultiSplitBar(VPaneSplitter* splitter) : VFrame(splitter, nullptr), fSplitter(splitter) {}

int32_t VMultiSplitBar::Thickness() const { return fSplitter ? fSplitter->GetBarThickness() : 5; }

// Sorts an index list rather than the positions, so that each lock moves with its bar: positions
// 200, 80 with locks true, false become 80, 200 with false, true. lastLocked belongs to no bar and
// stays.
void VMultiSplitBar::Sort(Bars& bars) {
  if (!fSorted) return;
  std::vector<size_t> order(bars.positions.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bars.positions[a] < bars.positions[b]; });
  Bars sorted;
  sorted.lastLocked = bars.lastLocked;
  for (size_t i : order) {
    sorted.positions.push_back(bars.positions[i]);
    sorted.locks.push_back(bars.locks[i]);
  }
  bars.positions = std::move(sorted.positions);
  bars.locks = std::move(sorted.locks);
}

void VMultiSplitBar::SetBarsSorted(bool sorted) {
  fSorted = sorted;
  Sort(fRows);
  Sort(fColumns);
}

void VMultiSplitBar::Add(Bars& bars, int32_t position, bool locked) {
  bars.positions.push_back(position);
  bars.locks.push_back(locked);
  Sort(bars);
}

void VMultiSplitBar::Move(Bars& bars, int32_t from, int32_t to) {
  const int16_t bar = Find(bars, from);
  if (bar > 0) PositionBar(bars, bar, to);
}

// Sorting can renumber the bar. With bars at 50 and 100, moving bar 1 to 150 makes it bar 2, and
// its lock goes along, so callers should not keep the old number.
void VMultiSplitBar::PositionBar(Bars& bars, int16_t bar, int32_t position) {
  if (bar < 1 || bar > int16_t(bars.positions.size())) return;
  bars.positions[size_t(bar - 1)] = position;
  Sort(bars);
}

int32_t VMultiSplitBar::BarPosition(const Bars& bars, int16_t bar) {
  return bar >= 1 && bar <= int16_t(bars.positions.size()) ? bars.positions[size_t(bar - 1)] : 0;
}

// The lock erased is that of the line before the bar; the line after it keeps its own. Removing
// bar 1 of two drops row 1's lock, and the joined row has row 2's.
void VMultiSplitBar::Remove(Bars& bars, int16_t bar) {
  if (bar < 1 || bar > int16_t(bars.positions.size())) return;
  bars.positions.erase(bars.positions.begin() + (bar - 1));
  bars.locks.erase(bars.locks.begin() + (bar - 1));
}

int16_t VMultiSplitBar::Find(const Bars& bars, int32_t position) {
  for (size_t i = 0; i < bars.positions.size(); ++i)
    if (bars.positions[i] == position) return int16_t(i + 1);
  return -1;
}

bool VMultiSplitBar::IsLocked(const Bars& bars, int16_t line) {
  if (line == int16_t(bars.positions.size() + 1)) return bars.lastLocked;
  return line >= 1 && line <= int16_t(bars.positions.size()) && bars.locks[size_t(line - 1)];
}

void VMultiSplitBar::SetLocked(Bars& bars, int16_t line, bool locked) {
  if (line == int16_t(bars.positions.size() + 1))
    bars.lastLocked = locked;
  else if (line >= 1 && line <= int16_t(bars.positions.size()))
    bars.locks[size_t(line - 1)] = locked;
}

// A bar follows the lock of the line before it. Only the last bar also heeds the line after it, as
// no further bar stands there.
bool VMultiSplitBar::BarLocked(const Bars& bars, int16_t bar) {
  return IsLocked(bars, bar) || (bar == int16_t(bars.positions.size()) && bars.lastLocked);
}

// Returns the bar's position, not its number, and 0 for no bar. Both edges count: with thickness
// 5, a bar at 100 is hit from 100 to 105.
int32_t VMultiSplitBar::RowBarAt(const VPoint& point) const {
  const int32_t t = Thickness();
  for (int32_t p : fRows.positions)
    if (p <= point.GetY() && point.GetY() <= p + t) return p;
  return 0;
}

int32_t VMultiSplitBar::ColumnBarAt(const VPoint& point) const {
  const int32_t t = Thickness();
  for (int32_t p : fColumns.positions) {
    // Stopping here relies on the columns being in ascending order.
    if (p > point.GetX()) break;
    if (point.GetX() <= p + t) return p;
  }
  return 0;
}

bool VMultiSplitBar::ContainsLocalPoint(const VPoint& point) const {
  return VFrame::ContainsLocalPoint(point) && OnBar(point);
}

// The point is in the parent's coordinates, while the bars' positions are local, so it is shifted
// before the test.
bool VMultiSplitBar::ContainsPoint(const VPoint& point) const {
  if (!VFrame::ContainsPoint(point)) return false;
  return OnBar(VPoint(point.GetX() - GetX(), point.GetY() - GetY()));
}

VFrame* VMultiSplitBar::FindClickTarget(const VPoint& point, bool) { return OnBar(point) ? this : nullptr; }

int32_t VMultiSplitBar::GetCursorIdAt(const VPoint& point) {
  // Rows are tried first, so where two bars cross the row decides, even when it is locked and
  // gives 0.
  if (const int32_t row = RowBarAt(point); row != 0)
    return BarLocked(fRows, Find(fRows, row)) ? 0 : kCursorAlong;
  if (const int32_t column = ColumnBarAt(point); column != 0)
    return BarLocked(fColumns, Find(fColumns, column)) ? 0 : kCursorAcross;
  return 0;
}

void VMultiSplitBar::Draw(VPainter& painter) {
  const int32_t W = GetWidth(), H = GetHeight(), t = Thickness();
  auto draw = [&](const VRect& rect, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (t > 3) {
      DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &rect, nullptr);
      DrawLookElement(painter, kElementRaisedEdge, kElementNormal, nullptr, &rect, nullptr);
      painter.SetLineColor(kLookColorBlack);
      painter.SetLineSize(1);
      painter.DrawLineCoords(x1, y1, x2, y2);
    } else {
      painter.SetFillColor(kLookColorBlack);
      painter.FillRect(rect);
    }
  };
  for (int32_t p : fRows.positions) draw(VRect(0, p, W - 1, t), W - 1, p, W - 1, p + t);
  for (int32_t p : fColumns.positions) draw(VRect(p, 0, t, H - 1), p, H - 1, p + t, H - 1);
}

bool VMultiSplitBar::MouseDown(VClic& clic) {
  const VPoint point(clic.GetX(), clic.GetY());
  int32_t p = RowBarAt(point);
  const bool rows = p != 0;
  if (!rows) p = ColumnBarAt(point);
  if (p == 0) return false;
  Bars& bars = rows ? fRows : fColumns;
  const int16_t bar = Find(bars, p);
  // A locked bar still takes the press, but neither a drag nor a double click gets any further.
  if (BarLocked(bars, bar)) return true;
  const intptr_t signedPosition = rows ? -p : p;
  if (clic.IsMultiClick()) {
    SendMessage(this, kMsgUnsplit, signedPosition);
    return true;
  }
  const int32_t t = Thickness();
  const int16_t count = int16_t(bars.positions.size());
  // The bar may not cross its neighbours. With bars at 100, 200 and 300 and thickness 5, bar 2 can
  // go from 105 to 195. The first bar stops at 0, the last at the frame's end less its thickness
  // and a visible scroll bar.
  const int32_t minimum = bar == 1 ? 0 : bars.positions[size_t(bar - 2)] + t;
  int32_t maximum = 0;
  if (bar < count) {
    maximum = bars.positions[size_t(bar)] - t;
  } else {
    maximum = (rows ? GetHeight() : GetWidth()) - t;
    if (rows ? fSplitter->IsHorizontalBarVisible() : fSplitter->IsVerticalBarVisible())
      maximum -= fSplitter->GetScrollBarMetric();
  }
  VSplitDragger dragger(this, clic, p, minimum, maximum, rows);
  dragger.Track();
  const int32_t delta = dragger.GetDistance();
  // The high 16 bits carry the old position, negative for a row, and the low 16 the distance. A
  // row bar at 100 dragged by -20 sends 0xFF9CFFEC, so both halves must be read as signed 16-bit
  // values. The stored position is not changed here.
  SendMessage(this, kMsgMoveSplitBar, intptr_t((uint32_t(signedPosition) << 16) | (uint32_t(delta) & 0xFFFF)));
  return true;
}
