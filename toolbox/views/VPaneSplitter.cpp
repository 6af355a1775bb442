// The pane splitter's grid: panes kept by row and column beside the bars of the multi split bar, size
// changes spread over the unlocked columns and rows, new rows and columns cloned from the ones they are cut
// from with their headers handed over, and scrolls that move a whole column or row of panes at once.
#include "toolbox/views/VPaneSplitter.h"

#include <algorithm>
#include <cmath>

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VMultiSplitBar.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"

namespace {

// Keeps the panes in one flat list where a pane carries its own column and row, counted from 1,
// while the bar positions held by fBars decide the geometry. Splits, removals and bar moves change
// the bars and the numbering first, then LayoutPanes derives the rectangles from the bars;
// ResizeAxis goes the other way and reads pane sizes to place the bars. Scroll and split messages
// pass through VSplittedPane::SendMessage up to the splitter, which acts on the whole grid. While
// fFollowing is set, FollowPane does nothing, so a scroll being spread is not spread twice.
constexpr int32_t kDefaultScrollBarMetric = 16;

// Closes the frame while it still has its parent, then detaches it, and only then frees it. The
// caller must already have dropped its own pointers to the frame. Null is accepted.
void DeleteFrame(VFrame* frame) {
  if (!frame) return;
  frame->PrepareToClose();
  frame->SetParent(nullptr);
  delete frame;
}

}  // namespace

VSplittedPane::VSplittedPane(VPaneSplitter* splitter)
    : VViewSplitter(splitter, false, false, false, false), fSplitter(splitter) {}

// Falls back to the source's own splitter when the new parent is not a pane splitter. The copy
// enters that splitter's pane list during CopyGeometry, so a caller need not add it.
VFrame* VSplittedPane::Clone(VFrame* newParent, int32_t value) {
  auto* splitter = dynamic_cast<VPaneSplitter*>(newParent);
  if (!splitter) splitter = fSplitter;
  auto* copy = new VSplittedPane(splitter);
  copy->CopyGeometry(splitter, *this, value);
  return copy;
}

void VSplittedPane::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  // The pane joins the list here, before its column and row are known; until they are copied below
  // it counts as column 1, row 1.
  if (auto* splitter = dynamic_cast<VPaneSplitter*>(parent)) splitter->AddPane(this);
  VViewSplitter::CopyGeometry(parent, source, value);
  const auto* pane = dynamic_cast<const VSplittedPane*>(&source);
  if (!pane) return;
  // The copy now claims the same cell as its source. FindPane returns the first match, so the
  // source, listed earlier, still wins until the caller gives the copy a column or row of its own.
  fColumn = pane->fColumn;
  fRow = pane->fRow;
  fHorizontalBarDisabled = pane->fHorizontalBarDisabled;
  fVerticalBarDisabled = pane->fVerticalBarDisabled;
  fSavedHorizontalSplittable = pane->fSavedHorizontalSplittable;
  fSavedVerticalSplittable = pane->fSavedVerticalSplittable;
}

void VSplittedPane::SetHorizontalScrollBar(bool show, bool relayout) {
  VViewSplitter::SetHorizontalScrollBar(show, relayout);
  // The base call may have brought in a new bar that knows nothing of the pane's disabled flag, so
  // the flag is applied again after it.
  if (VScrollBar* bar = GetHorizontalScrollBar()) bar->SetDisabled(fHorizontalBarDisabled);
}

void VSplittedPane::SetVerticalScrollBar(bool show, bool relayout) {
  VViewSplitter::SetVerticalScrollBar(show, relayout);
  if (VScrollBar* bar = GetVerticalScrollBar()) bar->SetDisabled(fVerticalBarDisabled);
}

void VSplittedPane::SetHorizontalBarDisabled(bool disabled) {
  // Without this return a second disable would save the splittable state already forced to false,
  // and enabling the bar later would not bring the split box back.
  if (disabled == fHorizontalBarDisabled) return;
  fHorizontalBarDisabled = disabled;
  if (VScrollBar* bar = GetHorizontalScrollBar()) bar->SetDisabled(disabled);
  if (disabled) {
    // The state is saved before it is switched off. A pane that was not splittable when disabled
    // stays that way when the bar is enabled again.
    fSavedHorizontalSplittable = IsHorizontalSplittable();
    SetHorizontalSplittable(false, true);
  } else if (fSavedHorizontalSplittable) {
    SetHorizontalSplittable(true, true);
  }
}

void VSplittedPane::SetVerticalBarDisabled(bool disabled) {
  if (disabled == fVerticalBarDisabled) return;
  fVerticalBarDisabled = disabled;
  if (VScrollBar* bar = GetVerticalScrollBar()) bar->SetDisabled(disabled);
  if (disabled) {
    fSavedVerticalSplittable = IsVerticalSplittable();
    SetVerticalSplittable(false, true);
  } else if (fSavedVerticalSplittable) {
    SetVerticalSplittable(true, true);
  }
}

bool VSplittedPane::IsActive() const { return fSplitter && fSplitter->IsActivePane(this); }

// Sorts messages by who must act: scrolls concern a whole column or row and go to the splitter,
// the rest stays with the base class. A pane without a parent answers 0 and does nothing.
intptr_t VSplittedPane::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!GetParent()) return 0;
  switch (code) {
    case kMsgScrollHorizontally:
    case kMsgScrollVertically:
    case kMsgScrollBoth:
    case kMsgBeginContinuousScroll:
    case kMsgEndContinuousScroll:
      // The pane passes itself as sender, not the scroll bar, because the splitter reads the
      // column and row to scroll from the sender.
      return fSplitter->SendMessage(this, code, parameter);
    case kMsgUpdateScrollBars:
      // The sender decides the direction. Coming from the splitter, the message makes this pane
      // update its own bars; from anyone else it goes up, and the splitter lays out the whole
      // grid.
      if (sender == fSplitter) {
        if (GetScrolledView(false)) UpdateScrollBars(kRedrawLater);
        return 1;
      }
      fSplitter->SendMessage(sender, code, parameter);
      return 1;
    case kMsgSplitAreaPressed:
      // The original sender is kept here, since the splitter casts it to the split box and takes
      // the drag's start and orientation from it.
      return fSplitter->SendMessage(sender, code, parameter);
    default:
      return VViewSplitter::SendMessage(sender, code, parameter);
  }
}

VPaneSplitter::VPaneSplitter(VFrame* parent, const VShape* shape) : VView(parent, shape) {
  fBars = new VMultiSplitBar(this);
  fBars->SetSize(GetWidth(), GetHeight(), kRedrawNone);
}

// Ends a running continuous scroll first, so the held painter is released while the view still
// exists. The list is emptied before the base class closes, so from then on lookups find no pane.
void VPaneSplitter::PrepareToClose() {
  EndContinuousScroll();
  fPanes.clear();
  VView::PrepareToClose();
}

void VPaneSplitter::SetSize(int32_t width, int32_t height, int16_t mode) {
  const int32_t oldWidth = GetWidth(), oldHeight = GetHeight();
  // The view is resized without redrawing, as the panes still have their old places; one
  // invalidation follows once they are laid out.
  VView::SetSize(width, height, kRedrawNone);
  if (width != oldWidth || height != oldHeight) ResizePanes(oldWidth, oldHeight);
  if (mode != kRedrawNone) Invalidate(mode);
}

void VPaneSplitter::SetFirstPane(VSplittedPane* pane, bool relayout) {
  fColumnCount = fRowCount = fActiveColumn = fActiveRow = 1;
  pane->SetColumn(1);
  pane->SetRow(1);
  AddPane(pane);
  // Two zeros tell ResizePanes to measure the old extent from the panes. With a single pane it
  // just fills the splitter.
  if (relayout) ResizePanes(0, 0);
}

void VPaneSplitter::AddPane(VSplittedPane* pane) {
  // Ignoring null and duplicates lets a pane be added twice, as happens in SplitPane, without
  // being listed twice.
  if (pane && !ContainsPane(pane)) fPanes.push_back(pane);
}

bool VPaneSplitter::ContainsPane(const VSplittedPane* pane) const {
  return std::find(fPanes.begin(), fPanes.end(), pane) != fPanes.end();
}

VSplittedPane* VPaneSplitter::FindPane(int16_t column, int16_t row) const {
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneColumn() == column && pane->GetPaneRow() == row) return pane;
  return nullptr;
}

// Climbs the parents until it meets a direct child of the splitter. If that child is not a pane,
// such as the split bar view, the cast gives null, which is never in the list, and the answer is
// null.
VSplittedPane* VPaneSplitter::FindPaneOf(const VFrame* frame) const {
  for (const VFrame* f = frame; f; f = f->GetParent())
    if (f->GetParent() == this) {
      auto* pane = dynamic_cast<VSplittedPane*>(const_cast<VFrame*>(f));
      return ContainsPane(pane) ? pane : nullptr;
    }
  return nullptr;
}

void VPaneSplitter::SortPanes() {
  std::stable_sort(fPanes.begin(), fPanes.end(), [](const VSplittedPane* a, const VSplittedPane* b) {
    return a->GetPaneRow() != b->GetPaneRow() ? a->GetPaneRow() < b->GetPaneRow()
                                              : a->GetPaneColumn() < b->GetPaneColumn();
  });
}

void VPaneSplitter::SetActivePane(VSplittedPane* pane) {
  // The active pane is remembered as a cell, not as a pointer. Null leaves the old cell active, so
  // SetActivePaneAt with a cell that does not exist changes nothing.
  if (!pane) return;
  fActiveColumn = pane->GetPaneColumn();
  fActiveRow = pane->GetPaneRow();
}

void VPaneSplitter::SetActivePaneAt(int16_t column, int16_t row) { SetActivePane(FindPane(column, row)); }

bool VPaneSplitter::IsActivePane(const VSplittedPane* pane) const {
  return pane && pane->GetPaneColumn() == fActiveColumn && pane->GetPaneRow() == fActiveRow;
}

void VPaneSplitter::SetBarThickness(int16_t thickness) {
  if (thickness == fBarThickness) return;
  fBarThickness = thickness;
  // The bars keep their positions; the panes after them start later or earlier by the change in
  // thickness.
  LayoutPanes();
}

int32_t VPaneSplitter::GetColumnWidth(int16_t column) const {
  // The pane in row 1 stands for its whole column, as LayoutPanes gives the panes of a column the
  // same width. A column that does not exist has width 0.
  const VSplittedPane* pane = FindPane(column, 1);
  return pane ? pane->GetWidth() : 0;
}

int32_t VPaneSplitter::GetRowHeight(int16_t row) const {
  const VSplittedPane* pane = FindPane(1, row);
  return pane ? pane->GetHeight() : 0;
}

void VPaneSplitter::SetColumnWidth(int16_t column, int32_t width) {
  if (fColumnCount <= 1 || column < 1 || column > fColumnCount) return;
  if (column == fColumnCount) {
    // The last column has no bar on its right, so the wish is turned into a width for the column
    // before it. With columns of 100 and 200, asking 150 for the last gives 100 + 200 - 150 = 150
    // for the first.
    width = GetColumnWidth(column - 1) + GetColumnWidth(column) - width;
    --column;
  }
  if (width > GetColumnWidth(column) + GetColumnWidth(column + 1) + fBarThickness) return;
  const int32_t at = fBars->GetColumnBarPosition(column);
  // The bar moves by the difference between the wanted and the present width, so the next column
  // gives or takes the space and the columns beyond it stay put.
  fBars->MoveColumnBar(at, at + width - GetColumnWidth(column));
  LayoutPanes();
}

void VPaneSplitter::SetRowHeight(int16_t row, int32_t height) {
  if (fRowCount <= 1 || row < 1 || row > fRowCount) return;
  if (row == fRowCount) {
    // As for columns, the last row is sized by moving the bar above it, which takes the space from
    // the row before.
    height = GetRowHeight(row - 1) + GetRowHeight(row) - height;
    --row;
  }
  if (height > GetRowHeight(row) + GetRowHeight(row + 1) + fBarThickness) return;
  const int32_t at = fBars->GetRowBarPosition(row);
  fBars->MoveRowBar(at, at + height - GetRowHeight(row));
  LayoutPanes();
}

void VPaneSplitter::GetPanesExtent(int32_t* right, int32_t* bottom) const {
  // The pane in the last column and row ends where the grid ends, so its far corner gives the
  // extent covered by the panes, which can differ from the splitter's own size.
  const VSplittedPane* last = FindPane(fColumnCount, fRowCount);
  *right = last ? last->GetX() + last->GetWidth() : 0;
  *bottom = last ? last->GetY() + last->GetHeight() : 0;
}

bool VPaneSplitter::IsColumnLocked(int16_t column) const { return fBars->IsColumnLocked(column); }
void VPaneSplitter::SetColumnLocked(int16_t column, bool locked) { fBars->SetColumnLocked(column, locked); }
bool VPaneSplitter::IsRowLocked(int16_t row) const { return fBars->IsRowLocked(row); }
void VPaneSplitter::SetRowLocked(int16_t row, bool locked) { fBars->SetRowLocked(row, locked); }

// Only the panes of the bottom row carry horizontal bars; one bar serves its whole column, since
// the column shares its horizontal position.
void VPaneSplitter::SetHorizontalScrollBars(bool show, bool relayout) {
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneRow() == fRowCount) pane->SetHorizontalScrollBar(show, relayout);
}

void VPaneSplitter::SetVerticalScrollBars(bool show, bool relayout) {
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneColumn() == fColumnCount) pane->SetVerticalScrollBar(show, relayout);
}

bool VPaneSplitter::IsHorizontalBarVisible() const {
  // The setter treats the bottom row alike, so its first pane answers for the row.
  const VSplittedPane* pane = FindPane(1, fRowCount);
  return pane && pane->IsHorizontalBarVisible();
}

bool VPaneSplitter::WantsHorizontalBar() const {
  const VSplittedPane* pane = FindPane(1, fRowCount);
  return pane && pane->GetWantsHorizontalBar();
}

bool VPaneSplitter::IsVerticalBarVisible() const {
  const VSplittedPane* pane = FindPane(fColumnCount, 1);
  return pane && pane->IsVerticalBarVisible();
}

bool VPaneSplitter::WantsVerticalBar() const {
  const VSplittedPane* pane = FindPane(fColumnCount, 1);
  return pane && pane->GetWantsVerticalBar();
}

void VPaneSplitter::SetColumnHorizontalBarDisabled(int16_t column, bool disabled) {
  if (column > fColumnCount) return;
  // The flag goes to the whole column, also to panes that show no bar now. A pane that gets the
  // bar later, when the row below it is removed, then disables it at once.
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneColumn() == column) pane->SetHorizontalBarDisabled(disabled);
}

void VPaneSplitter::SetRowVerticalBarDisabled(int16_t row, bool disabled) {
  if (row > fRowCount) return;
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneRow() == row) pane->SetVerticalBarDisabled(disabled);
}

bool VPaneSplitter::IsColumnHorizontalBarDisabled(int16_t column) const {
  const VSplittedPane* pane = FindPane(column, 1);
  return pane && pane->IsHorizontalBarDisabled();
}

bool VPaneSplitter::IsRowVerticalBarDisabled(int16_t row) const {
  const VSplittedPane* pane = FindPane(1, row);
  return pane && pane->IsVerticalBarDisabled();
}

void VPaneSplitter::SetColumnHorizontalSplittable(int16_t column, bool splittable, bool relayout) {
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneColumn() == column) {
      // Only the first listed pane of the column is changed, and with the list sorted that is the
      // top one. IsColumnHorizontalSplittable reads the same pane, so the two agree.
      pane->SetHorizontalSplittable(splittable, relayout);
      return;
    }
}

void VPaneSplitter::SetRowVerticalSplittable(int16_t row, bool splittable, bool relayout) {
  for (VSplittedPane* pane : fPanes)
    if (pane->GetPaneRow() == row) {
      pane->SetVerticalSplittable(splittable, relayout);
      return;
    }
}

bool VPaneSplitter::IsColumnHorizontalSplittable(int16_t column) const {
  for (const VSplittedPane* pane : fPanes)
    if (pane->GetPaneColumn() == column) return pane->IsHorizontalSplittable();
  return false;
}

bool VPaneSplitter::IsRowVerticalSplittable(int16_t row) const {
  for (const VSplittedPane* pane : fPanes)
    if (pane->GetPaneRow() == row) return pane->IsVerticalSplittable();
  return false;
}

int32_t VPaneSplitter::GetScrollBarMetric() const {
  const VLookHandler* look = GetLookHandler();
  const int32_t metric = look ? look->GetMetric(VViewSplitter::kMetricBarThickness) : 0;
  // The fallback also covers a look that reports zero or a negative thickness.
  return metric > 0 ? metric : kDefaultScrollBarMetric;
}

void VPaneSplitter::GetPaneMinimums(int16_t column, int16_t row, int32_t* left, int32_t* top, int32_t* right,
                                    int32_t* bottom) const {
  *left = *top = *right = *bottom = fMinPaneSize;
  // In the last column the vertical scroll bar takes room inside the pane, so it is added to the
  // minimum: a minimum of 16 and a bar of 16 make 32 on the right.
  if (column == fColumnCount && IsVerticalBarVisible()) *right += GetScrollBarMetric();
  if (row == fRowCount && IsHorizontalBarVisible()) *bottom += GetScrollBarMetric();
}

// One axis of ResizePanes: the free lines take the change in proportion, the first free one the rest.
void VPaneSplitter::ResizeAxis(bool rows, int32_t oldExtent, int32_t extent) {
  const int16_t count = rows ? fRowCount : fColumnCount;
  const int32_t t = fBarThickness;
  if (count <= 1 || oldExtent == extent) return;
  std::vector<int32_t> sizes(size_t(count), 0);
  // The bars never scale, so they count as fixed from the start, and the locked lines join them.
  // Columns of 100, 80 (locked) and 210 with bars of 5 make an old extent of 400 and a fixed part
  // of 90.
  int64_t fixed = int64_t(t) * (count - 1);
  for (int16_t i = 1; i <= count; ++i) {
    const int32_t size = rows ? GetRowHeight(i) : GetColumnWidth(i);
    const bool locked = rows ? IsRowLocked(i) : IsColumnLocked(i);
    // The sizes are read from the panes, which still have their old geometry until LayoutPanes
    // runs. A negative sign marks a locked line.
    sizes[size_t(i - 1)] = locked ? -size : size;
    if (locked) fixed += size;
  }
  if (fixed == oldExtent) fixed = int64_t(t) * (count - 1);
  // Only the free part scales. Growing that 400 to 500 gives 410 / 310, about 1.32. The test keeps
  // the division from running into zero when nothing free is left.
  const double scale = oldExtent - fixed != 0 ? double(extent - fixed) / double(oldExtent - fixed) : 1.0;
  int64_t total = int64_t(t) * (count - 1);
  int firstFree = -1;
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The sign alone cannot mark a locked line of size 0, so the lock is asked again.
    if (sizes[i] >= 0 && !(rows ? IsRowLocked(int16_t(i + 1)) : IsColumnLocked(int16_t(i + 1)))) {
      sizes[i] = int32_t(std::trunc(sizes[i] * scale));
      if (firstFree < 0) firstFree = int(i);
    }
    sizes[i] = std::abs(sizes[i]);
    total += sizes[i];
  }
  // Truncation leaves a few pixels over. Here 100 becomes 132 and 210 becomes 277, in total 499,
  // so the first free column gets the missing pixel and ends at 133. With every line locked
  // nothing is adjusted, and LayoutPanes lets the last line absorb the difference.
  if (firstFree >= 0) sizes[size_t(firstFree)] += int32_t(extent - total);
  int32_t at = 0;
  // There is one bar fewer than lines. The example puts the bars at 133 and at 133 + 5 + 80 = 218.
  for (int16_t i = 1; i < count; ++i) {
    at += sizes[size_t(i - 1)];
    if (rows)
      fBars->SetRowBarPosition(i, at);
    else
      fBars->SetColumnBarPosition(i, at);
    at += t;
  }
}

// The old size is the one the panes were last laid out for. Passing 0 for both makes the method
// measure it instead, which suits callers that do not know it.
void VPaneSplitter::ResizePanes(int32_t oldWidth, int32_t oldHeight) {
  const int32_t W = GetWidth(), H = GetHeight();
  fBars->SetPosition(0, 0, kRedrawNone);
  fBars->SetSize(W, H, kRedrawNone);
  if (fPanes.size() == 1) {
    fPanes.front()->SetPosition(0, 0, kRedrawNone);
    fPanes.front()->SetSize(W, H, kRedrawNone);
    return;
  }
  if (fPanes.empty()) return;
  if (oldWidth == 0 && oldHeight == 0) GetPanesExtent(&oldWidth, &oldHeight);
  // Bars are placed by number, and one may pass a neighbour that has not moved yet, so sorting
  // stays off until both axes are done.
  fBars->SetBarsSorted(false);
  ResizeAxis(false, oldWidth, W);
  ResizeAxis(true, oldHeight, H);
  fBars->SetBarsSorted(true);
  LayoutPanes();
}

// Column c runs from the end of bar c - 1 to the start of bar c; the first starts at 0 and the
// last reaches the splitter's edge. With one bar at 100, a thickness of 5 and a width of 300, the
// columns are 0 to 100 and 105 to 300.
void VPaneSplitter::LayoutPanes() {
  const int32_t W = GetWidth(), H = GetHeight(), t = fBarThickness;
  for (VSplittedPane* pane : fPanes) {
    const int16_t c = pane->GetPaneColumn(), r = pane->GetPaneRow();
    const int32_t x = c == 1 ? 0 : fBars->GetColumnBarPosition(c - 1) + t;
    const int32_t width = c == fColumnCount ? W - x : fBars->GetColumnBarPosition(c) - x;
    const int32_t y = r == 1 ? 0 : fBars->GetRowBarPosition(r - 1) + t;
    const int32_t height = r == fRowCount ? H - y : fBars->GetRowBarPosition(r) - y;
    pane->SetPosition(x, y, kRedrawLater);
    // In a splitter too small for its bars the difference can be negative, so it is cut to 0.
    pane->SetSize(std::max(width, 0), std::max(height, 0), kRedrawLater);
  }
  Invalidate(kRedrawLater);
}

void VPaneSplitter::MoveHeaders(VSplittedPane* from, VSplittedPane* to, const std::vector<SplitterFrame>& frames) {
  for (SplitterFrame which : frames)
    if (VFrame* frame = from->TakeFrame(which, false)) to->SetFrame(which, frame, false);
}

// The new line takes the number given and lies before the old one, which moves up by one and keeps
// its panes. The position is measured inside the cut line. The checks come before the first change
// to the grid, so a refusal leaves panes, bars and numbers as they were.
bool VPaneSplitter::SplitPane(bool rows, int16_t number, int32_t position, bool ask, bool locked) {
  if (ask) position = AdjustSplitPosition(rows, number, position);
  if (position < 1) return false;
  const int32_t t = fBarThickness;
  VSplittedPane* cut = rows ? FindPane(1, number) : FindPane(number, 1);
  if (!cut) return false;
  const int32_t extent = rows ? cut->GetHeight() : cut->GetWidth();
  const int32_t minimum = rows ? cut->GetMinimumPaneHeight() : cut->GetMinimumPaneWidth();
  // The cut pane keeps at least nothing below the new bar, never a negative size.
  if (extent < position + t) return false;
  // A minimum of -1 means there is none. Otherwise half of what remains beside the bar must reach
  // it, wherever the cut falls: with 100 pixels, a bar of 5 and a minimum of 48, (100 - 5) / 2 =
  // 47 refuses the split.
  if (minimum != -1 && (extent - t) / 2 < minimum) return false;
  if (rows)
    fBars->AddRowBar(cut->GetY() + position, locked);
  else
    fBars->AddColumnBar(cut->GetX() + position, locked);
  // The focused frame is noted now, because taking headers off and putting them back can move the
  // focus; it is given back at the end.
  VFrame* focus = GetFocusFrame();
  const bool active = IsInActiveWindow();
  for (VSplittedPane* pane : fPanes) {
    // Opens a gap in the numbering. Cutting row 2 of three turns rows 2 and 3 into 3 and 4, and
    // the copies made below become row 2.
    if (rows && pane->GetPaneRow() >= number) pane->SetRow(int16_t(pane->GetPaneRow() + 1));
    if (!rows && pane->GetPaneColumn() >= number) pane->SetColumn(int16_t(pane->GetPaneColumn() + 1));
  }
  if (rows) {
    ++fRowCount;
    // The active cell moves with its pane, so the same pane stays active after the split.
    if (fActiveRow >= number) ++fActiveRow;
  } else {
    ++fColumnCount;
    if (fActiveColumn >= number) ++fActiveColumn;
  }
  using F = SplitterFrame;
  // Each cut pane scrolls by itself; none drags its neighbours along meanwhile.
  const bool following = fFollowing;
  fFollowing = true;
  const int16_t across = rows ? fColumnCount : fRowCount;
  for (int16_t i = 1; i <= across; ++i) {
    VSplittedPane* old = rows ? FindPane(i, number + 1) : FindPane(number + 1, i);
    if (!old) continue;
    // Read before the frames are taken off and the pane is cloned, since both may change what the
    // pane shows.
    const bool vertical = old->IsVerticalBarVisible(), horizontal = old->IsHorizontalBarVisible();
    const std::vector<F> firstSide =
        rows ? std::vector<F>{F::kTopLeftCorner, F::kTopHeader, F::kTopRightCorner, F::kVerticalBarBox}
             : std::vector<F>{F::kTopLeftCorner, F::kLeftHeader, F::kBottomLeftCorner, F::kHorizontalBarBox};
    const std::vector<F> secondSide =
        rows ? std::vector<F>{F::kBottomLeftCorner, F::kBottomHeader, F::kBottomRightCorner, F::kHorizontalBarBox}
             : std::vector<F>{F::kTopRightCorner, F::kRightHeader, F::kBottomRightCorner, F::kVerticalBarBox};
    // Frames on the side of the new pane go to it, those on the far side return to the old one.
    // Both sets are off the pane while it is cloned, so the copy cannot duplicate them. A frame in
    // neither list, such as the left header in a row cut, stays on while the pane is cloned.
    std::vector<std::pair<F, VFrame*>> given, kept;
    for (F which : firstSide)
      if (VFrame* frame = old->TakeFrame(which, false)) given.emplace_back(which, frame);
    for (F which : secondSide)
      if (VFrame* frame = old->TakeFrame(which, false)) kept.emplace_back(which, frame);
    auto* made = static_cast<VSplittedPane*>(old->Clone(this, 0));
    // After a row cut the new pane lies above the old one, so it may have a vertical bar but no
    // horizontal one, which belongs to the bottom row. For a column cut it is the reverse.
    made->SetVerticalScrollBar(rows ? vertical : false, false);
    made->SetHorizontalScrollBar(rows ? false : horizontal, false);
    for (auto& [which, frame] : given) made->SetFrame(which, frame, false);
    for (auto& [which, frame] : kept) old->SetFrame(which, frame, false);
    if (rows) made->SetRow(number); else made->SetColumn(number);
    made->SetPosition(old->GetX(), old->GetY(), kRedrawNone);
    made->SetSize(rows ? old->GetWidth() : position, rows ? position : old->GetHeight(), kRedrawNone);
    made->ActivateAll(active);
    // Clone has already listed the pane through CopyGeometry, so this call finds it there and adds
    // nothing.
    AddPane(made);
    // The old pane's origin moves by this much, so its content scrolls equally and stays where it
    // was on the screen. In the first line the header went to the new pane, which leaves the old
    // content starting higher by the header's size: position 100, bar 5 and header 20 make 85.
    int32_t shift = position + t;
    if (number == 1) {
      if (rows && made->GetTopHeader()) shift -= made->GetTopHeader()->GetHeight();
      if (!rows && made->GetLeftHeader()) shift -= made->GetLeftHeader()->GetWidth();
    }
    if (rows) {
      old->SetPosition(old->GetX(), old->GetY() + position + t, kRedrawNone);
      old->SetSize(old->GetWidth(), old->GetHeight() - position - t, kRedrawNone);
      old->ScrollBy(0, shift, kRedrawLater);
    } else {
      old->SetPosition(old->GetX() + position + t, old->GetY(), kRedrawNone);
      old->SetSize(old->GetWidth() - position - t, old->GetHeight(), kRedrawNone);
      old->ScrollBy(shift, 0, kRedrawLater);
    }
  }
  // The earlier value is put back rather than false, as the split may run inside a scroll that had
  // already set the flag.
  fFollowing = following;
  // The order matters: PanesChanged hands out headers by place and needs the final numbers and
  // order, and the layout comes last so that it covers what PanesChanged did.
  SortPanes();
  if (focus && focus != GetFocusFrame()) focus->TakeFocus();
  PanesChanged();
  LayoutPanes();
  return true;
}

// Merges two neighbouring lines: line b stays and line b + 1 is deleted. A grid with a single line
// has no bar to remove, so the call does nothing.
void VPaneSplitter::RemoveBar(bool rows, int16_t number) {
  const int16_t count = rows ? fRowCount : fColumnCount;
  if (number < 1 || number > count || count <= 1) return;
  int16_t b = number;
  if (number == count) {
    // The last line has no bar after it, so the one before it goes.
    b = int16_t(number - 1);
    VSplittedPane* last = rows ? FindPane(1, count) : FindPane(count, 1);
    VSplittedPane* before = rows ? FindPane(1, b) : FindPane(b, 1);
    // The last line is the one to be deleted, so line b is first scrolled to what it showed: with
    // origins of 500 and 120 it scrolls by 380, within its range. This must happen while both
    // lines still have their panes and numbers.
    if (last && before && last->GetScrolledView(false) && before->GetScrolledView(false)) {
      int32_t lx = 0, ly = 0, bx = 0, by = 0;
      last->GetScrolledView(false)->GetScrollOrigin(&lx, &ly);
      before->GetScrolledView(false)->GetScrollOrigin(&bx, &by);
      if (rows)
        ScrollPanes(0, ly - by, 1, b, 0);
      else
        ScrollPanes(lx - bx, 0, b, 1, 0);
    }
  }
  int16_t& active = rows ? fActiveRow : fActiveColumn;
  // An active pane in the deleted line passes its role to line b, and one further on follows its
  // new number.
  if (active > b) --active;
  if (rows)
    fBars->RemoveRowBar(b);
  else
    fBars->RemoveColumnBar(b);
  using F = SplitterFrame;
  const int16_t across = rows ? fColumnCount : fRowCount;
  for (int16_t i = 1; i <= across; ++i) {
    VSplittedPane* removed = rows ? FindPane(i, b + 1) : FindPane(b + 1, i);
    VSplittedPane* kept = rows ? FindPane(i, b) : FindPane(b, i);
    if (!removed) continue;
    if (kept && b == 1)
      MoveHeaders(removed, kept,
                  rows ? std::vector<F>{F::kTopLeftCorner, F::kTopHeader, F::kTopRightCorner, F::kVerticalBarBox}
                       : std::vector<F>{F::kTopLeftCorner, F::kLeftHeader, F::kBottomLeftCorner, F::kHorizontalBarBox});
    // Noted before the pane is deleted. The bottom row holds the horizontal bars and the last
    // column the vertical ones, so when that line goes the line kept becomes the edge and must
    // take over the bar.
    const bool hadBar = rows ? removed->GetHorizontalScrollBar() != nullptr : removed->GetVerticalScrollBar() != nullptr;
    // The pane leaves the list before it is freed, so no lookup during its closing can return it.
    fPanes.erase(std::find(fPanes.begin(), fPanes.end(), removed));
    DeleteFrame(removed);
    if (kept && hadBar) {
      if (rows)
        kept->SetHorizontalScrollBar(true, false);
      else
        kept->SetVerticalScrollBar(true, false);
    }
  }
  for (VSplittedPane* pane : fPanes) {
    // Closes the gap: with b = 2 in a grid of four rows, row 3 is gone and row 4 becomes 3. The
    // count drops only afterwards.
    if (rows && pane->GetPaneRow() > b + 1) pane->SetRow(int16_t(pane->GetPaneRow() - 1));
    if (!rows && pane->GetPaneColumn() > b + 1) pane->SetColumn(int16_t(pane->GetPaneColumn() - 1));
  }
  if (rows) --fRowCount; else --fColumnCount;
  active = std::clamp<int16_t>(active, 1, rows ? fRowCount : fColumnCount);
  SortPanes();
  PanesChanged();
  LayoutPanes();
}

intptr_t VPaneSplitter::MoveBar(intptr_t parameter) {
  // The parameter packs the bar's position in the high word, negated for a row bar, and a signed
  // distance in the low word. 0xFF9C000A reads as -100 and 10: the row bar at 100 moves to 110.
  const int16_t high = int16_t(uint32_t(parameter) >> 16);
  const int16_t delta = int16_t(uint32_t(parameter) & 0xFFFF);
  const bool rows = high < 0;
  const int32_t p = rows ? -high : high;
  int32_t moved = p + delta;
  const int16_t bar = rows ? fBars->FindRowBar(p) : fBars->FindColumnBar(p);
  // No bar at that position means nothing to move, and the layout is not reported as changed.
  if (bar < 1) return parameter;
  const int16_t bars = rows ? fBars->CountRowBars() : fBars->CountColumnBars();
  const int32_t t = fBarThickness;
  const int32_t previous = bar == 1 ? 0 : (rows ? fBars->GetRowBarPosition(bar - 1) : fBars->GetColumnBarPosition(bar - 1));
  int32_t limit = 0;
  if (bar == bars) {
    limit = (rows ? GetHeight() : GetWidth()) - t;
    // The line asked for its minimums below is the one before the bar, never the last, so
    // GetPaneMinimums does not count the scroll bar and it is taken off here. With a width of 400,
    // a bar of 5, a scroll bar of 16 and a minimum of 16, the furthest position is 363.
    if (rows ? IsHorizontalBarVisible() : IsVerticalBarVisible()) limit -= GetScrollBarMetric();
  } else {
    limit = (rows ? fBars->GetRowBarPosition(bar + 1) : fBars->GetColumnBarPosition(bar + 1)) - t;
  }
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (rows)
    GetPaneMinimums(1, bar, &left, &top, &right, &bottom);
  else
    GetPaneMinimums(bar, 1, &left, &top, &right, &bottom);
  const int32_t before = rows ? top : left, after = rows ? bottom : right;
  // A derived class may shift the target first, so the limits and the test for no movement use its
  // answer.
  moved = AdjustSplitPosition(rows, bar, moved);
  if (moved != p) {
    if (previous + before <= moved && moved <= limit - after) {
      if (rows)
        fBars->MoveRowBar(p, moved);
      else
        fBars->MoveColumnBar(p, moved);
      LayoutPanes();
    } else {
      // Dragging a bar into the minimum of either neighbour is the way to close a split, so the
      // bar is removed, not stopped at the limit.
      RemoveBar(rows, bar);
    }
  }
  SplitLayoutChanged();
  return parameter;
}

intptr_t VPaneSplitter::RemoveBarAt(intptr_t parameter) {
  const bool rows = parameter < 0;
  const int32_t p = int32_t(rows ? -parameter : parameter);
  const int16_t bar = rows ? fBars->FindRowBar(p) : fBars->FindColumnBar(p);
  // A bar has the number of the line before it, so that line stays and the one after it is
  // deleted.
  if (bar >= 1) RemoveBar(rows, bar);
  return parameter;
}

bool VPaneSplitter::DragNewBar(VSplitArea* box, const VClic& clic) {
  auto* pane = dynamic_cast<VSplittedPane*>(box->GetParent());
  if (!pane) return false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  GetPaneMinimums(pane->GetPaneColumn(), pane->GetPaneRow(), &left, &top, &right, &bottom);
  VClic inSplitter(clic);
  // The click is relative to the split box; adding the box's place in the pane and the pane's
  // place in the splitter gives the coordinates the dragger works in.
  inSplitter.Offset(box->GetX() + pane->GetX(), box->GetY() + pane->GetY());
  const bool rows = box->GetOrientation() == 1;
  const int32_t t = fBarThickness;
  const int32_t start = rows ? box->GetY() + pane->GetY() : box->GetX() + pane->GetX();
  const int32_t origin = rows ? pane->GetY() : pane->GetX();
  const int32_t extent = rows ? pane->GetHeight() : pane->GetWidth();
  VSplitDragger dragger(this, inSplitter, start, origin, origin + extent - t, rows);
  dragger.Track();
  const int32_t distance = dragger.GetDistance();
  const int32_t low = rows ? top : left, high = rows ? bottom : right;
  // The drag must leave more than the minimum on both sides, or no split is made. For a pane from
  // 0 to 300 with minimums of 16 and the box at 0, distances from 17 to 283 count.
  if (distance > low && origin + low < start + distance && start + distance < origin + extent - high) {
    bool ok = SplitPane(rows, rows ? pane->GetPaneRow() : pane->GetPaneColumn(), distance, false, false);
    return ok;
  }
  return false;
}

void VPaneSplitter::FollowPane(VSplittedPane* source) {
  // Returns at once while the splitter itself is moving panes, because moving their content may
  // lead back here.
  if (fFollowing || !source || !source->GetScrolledView(false)) return;
  fFollowing = true;
  int32_t x = 0, y = 0;
  source->GetScrolledView(false)->GetScrollOrigin(&x, &y);
  for (VSplittedPane* pane : fPanes) {
    VScrolledView* view = pane->GetScrolledView(false);
    if (pane == source || !view) continue;
    const bool column = pane->GetPaneColumn() == source->GetPaneColumn();
    const bool row = pane->GetPaneRow() == source->GetPaneRow();
    if (!column && !row) continue;
    int32_t ox = 0, oy = 0;
    view->GetScrollOrigin(&ox, &oy);
    // A pane takes over only the axis it shares with the source. If the source is at 300, 40, a
    // pane below it goes to 300 but keeps its own vertical origin.
    const int32_t nx = column ? x : ox, ny = row ? y : oy;
    if (nx == ox && ny == oy) continue;
    pane->MoveContent(nx - ox, ny - oy);
    pane->UpdateScrollBars(kRedrawLater);
    view->Invalidate(kRedrawLater);
  }
  fFollowing = false;
}

// The named pane sets the pace: its view limits the distances, and the other panes of its column
// and row follow by the same amounts.
void VPaneSplitter::ScrollPanes(int32_t dx, int32_t dy, int16_t column, int16_t row, int16_t mode) {
  VSplittedPane* source = FindPane(column, row);
  if (!source) return;
  if (VScrolledView* view = source->GetScrolledView(false)) {
    dx = view->ClampHorizontalScroll(dx);
    dy = view->ClampVerticalScroll(dy);
  }
  if (dx == 0 && dy == 0) return;
  // With immediate painting the bars' values change silently, since the panes that hold them are
  // among those painted right after.
  const int16_t barMode = mode == kRedrawNow ? int16_t(kRedrawNone) : mode;
  // The bar that shows the position may belong to another pane: the bottom one of the column, or
  // for vertical scrolls the right one of the row.
  if (dx != 0)
    if (VSplittedPane* bottom = FindPane(column, fRowCount); bottom && bottom->GetHorizontalScrollBar())
      bottom->GetHorizontalScrollBar()->SetValue(bottom->GetHorizontalScrollBar()->GetValue() + dx, barMode);
  if (dy != 0)
    if (VSplittedPane* right = FindPane(fColumnCount, row); right && right->GetVerticalScrollBar())
      right->GetVerticalScrollBar()->SetValue(right->GetVerticalScrollBar()->GetValue() + dy, barMode);
  std::vector<VSplittedPane*> panes;
  for (VSplittedPane* pane : fPanes)
    if ((dx != 0 && pane->GetPaneColumn() == column) || (dy != 0 && pane->GetPaneRow() == row))
      panes.push_back(pane);
  const bool following = fFollowing;
  fFollowing = true;
  if (mode == kRedrawNow) {
    PaintScrolledPanes(panes, dx, dy, column, row);
  } else {
    for (VSplittedPane* pane : panes) {
      VScrolledView* view = pane->GetScrolledView(false);
      int32_t sx = pane->GetPaneColumn() == column ? dx : 0, sy = pane->GetPaneRow() == row ? dy : 0;
      if (view) {
        // The distances were limited by the source's view; the content of another pane may be
        // shorter, so its own range applies too.
        sx = view->ClampHorizontalScroll(sx);
        sy = view->ClampVerticalScroll(sy);
      }
      pane->MoveContent(sx, sy);
      pane->Invalidate(mode);
    }
  }
  fFollowing = following;
}

// Every pane of the scroll moves and is painted at once through the offscreen buffer, one flush for all.
void VPaneSplitter::PaintScrolledPanes(const std::vector<VSplittedPane*>& panes, int32_t dx, int32_t dy,
                                       int16_t column, int16_t row) {
  const bool continuous = fScrollPainter != nullptr;
  // During a continuous scroll the painter held since BeginContinuousScroll is used again and must
  // not be released here.
  VPainter* painter = continuous ? fScrollPainter : GetPainter();
  auto share = [&](VSplittedPane* pane, int32_t* sx, int32_t* sy) {
    *sx = pane->GetPaneColumn() == column ? dx : 0;
    *sy = pane->GetPaneRow() == row ? dy : 0;
  };
  if (!painter) {
    // Without a painter the content still moves, and the panes are painted later through the
    // normal invalidation, so the scroll position is not lost.
    for (VSplittedPane* pane : panes) {
      int32_t sx = 0, sy = 0;
      share(pane, &sx, &sy);
      pane->MoveContent(sx, sy);
      pane->Invalidate(kRedrawLater);
    }
    return;
  }
  // A single scroll sets up its own clip and frame. In a continuous one BeginContinuousScroll has
  // done it, and doing it again would leave the clip stack unbalanced.
  if (!continuous) {
    VRegion visible;
    GetVisibleRegion(visible);
    painter->PushClip(false);
    painter->SetClipRegion(visible, false);
    painter->BeginFrame(this);
  }
  VRegion update;
  for (VSplittedPane* pane : panes) {
    int32_t sx = 0, sy = 0;
    share(pane, &sx, &sy);
    // The pane paints in its own coordinates, so the origin moves to its corner, while the update
    // region is collected in those of the splitter.
    painter->PushOrigin(pane->GetX(), pane->GetY());
    pane->MoveContent(sx, sy);
    pane->Paint(*painter);
    painter->PopOrigin();
    update.Union(pane->GetX(), pane->GetY(), pane->GetWidth(), pane->GetHeight());
  }
  painter->FlushRegion(&update, continuous);
  if (continuous) return;
  painter->PopClip();
  ReleasePainter();
}

void VPaneSplitter::BeginContinuousScroll() {
  // A repeated begin is ignored, so the painter is taken and the clip pushed once, matching the
  // single release at the end. If no painter is to be had, the scrolls that follow paint one by
  // one.
  if (fScrollPainter) return;
  VPainter* painter = GetPainter();
  if (!painter) return;
  fScrollPainter = painter;
  painter->PushClip(false);
  painter->ClipToFrame(*this, nullptr, true);
  painter->BeginFrame(this);
}

void VPaneSplitter::EndContinuousScroll() {
  // Does nothing when no continuous scroll is running, which lets PrepareToClose call it in any
  // state.
  if (!fScrollPainter) return;
  fScrollPainter->RestoreDeviceContext();
  fScrollPainter->PopClip();
  // Cleared before the release, so the next scroll takes a painter of its own instead of the one
  // given back.
  fScrollPainter = nullptr;
  ReleasePainter();
}

intptr_t VPaneSplitter::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!GetParent()) return 0;
  auto* pane = dynamic_cast<VSplittedPane*>(sender);
  switch (code) {
    case kMsgScrollHorizontally:
      if (pane) ScrollPanes(int32_t(parameter), 0, pane->GetPaneColumn(), pane->GetPaneRow(), kRedrawNow);
      return 1;
    case kMsgScrollVertically:
      if (pane) ScrollPanes(0, int32_t(parameter), pane->GetPaneColumn(), pane->GetPaneRow(), kRedrawNow);
      return 1;
    // Both distances come in one parameter as signed 16-bit halves, horizontal in the high one:
    // 0x0005FFF6 means 5 to the right and 10 up.
    case kMsgScrollBoth:
      if (pane)
        ScrollPanes(int16_t(uint32_t(parameter) >> 16), int16_t(parameter & 0xFFFF), pane->GetPaneColumn(),
                    pane->GetPaneRow(), kRedrawNow);
      return 1;
    case kMsgUpdateScrollBars:
      // The panes are measured, so if they already cover the splitter the bars stay and only the
      // layout runs again.
      ResizePanes(0, 0);
      return 1;
    case kMsgSplitAreaPressed: {
      auto* box = dynamic_cast<VSplitArea*>(sender);
      // The parameter carries a pointer to the click; without it, or when the sender is not a
      // split box, the answer is 0.
      return box && parameter ? DragNewBar(box, *reinterpret_cast<VClic*>(parameter)) : 0;
    }
    case kMsgMoveSplitBar:
      return MoveBar(parameter);
    case kMsgUnsplit:
      return RemoveBarAt(parameter);
    case kMsgGetFocusedView:
      if (!parameter) return 0;
      // The parameter points to a view pointer that the panes fill in. The search stops after the
      // first pane that leaves it set, so the caller must pass it in as null.
      for (VSplittedPane* each : fPanes) {
        each->SendMessage(this, code, parameter);
        if (*reinterpret_cast<VScrolledView**>(parameter)) break;
      }
      return 1;
    case kMsgBeginContinuousScroll:
      BeginContinuousScroll();
      return 1;
    case kMsgEndContinuousScroll:
      EndContinuousScroll();
      return 1;
    default:
      return VView::SendMessage(sender, code, parameter);
  }
}
