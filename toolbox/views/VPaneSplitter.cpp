// The pane splitter's layout, its split bars and boxes and the drag that moves them. The bars are gaps
// of the view between the panes; a split box is a small frame of its own inside the scroller whose bar
// it shortens, so that it is painted and hit with the scroller. A drag shows the bar where it would
// land by inverting it on the screen, and changes the panes only at the release.
#include "toolbox/views/VPaneSplitter.h"

#include <algorithm>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int32_t kColumnSplitCursor = 9008;
constexpr int32_t kRowSplitCursor = 9009;
constexpr COLORREF kBarColor = RGB(160, 160, 160);
constexpr COLORREF kBoxColor = RGB(192, 192, 192);
constexpr COLORREF kBoxEdgeColor = RGB(96, 96, 96);
constexpr int32_t kDefaultBarThickness = 16;

// The box that starts a split: the splitter tracks a press in it.
class SplitBox : public VFrame {
 public:
  SplitBox(VPaneSplitter* splitter, bool columns) : VFrame(nullptr, nullptr), fSplitter(splitter), fColumns(columns) {}

  void Draw(VPainter& painter) override {
    painter.SetFillRGB(kBoxColor);
    painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
    painter.SetFillRGB(kBoxEdgeColor);
    painter.FillRectCoords(0, GetHeight() - 1, GetWidth(), 1);
    painter.FillRectCoords(GetWidth() - 1, 0, 1, GetHeight());
  }
  bool HandleClick(VClic& clic) override {
    if (clic.IsUp()) return true;
    VClic inSplitter(clic);
    inSplitter.Offset(GetWindowX() - fSplitter->GetWindowX(), GetWindowY() - fSplitter->GetWindowY());
    return fSplitter->HandleClick(inSplitter);
  }
  int32_t GetCursorIdAt(const VPoint&) override { return fColumns ? kColumnSplitCursor : kRowSplitCursor; }
  bool SplitsColumns() const { return fColumns; }

 private:
  VPaneSplitter* fSplitter;
  bool fColumns;
};

// Follows the mouse along one axis from the bar's start; the answer is where the bar's edge would land.
class SplitBarDragger : public VDragger {
 public:
  SplitBarDragger(VPaneSplitter* splitter, const VClic& clic, bool columns, int32_t start)
      : VDragger(splitter, clic), fSplitter(splitter), fColumns(columns), fPosition(start), fAccumulated(start) {}

  void BeginFeedback(VPainter&, int32_t*) override {}
  void EndFeedback(VPainter&, VFrame*, int32_t*) override {}
  void DrawFeedback(VPainter& painter, bool) override {
    if (fColumns)
      painter.InvertRectCoords(fPosition, 0, VPaneSplitter::kSplitBarSize, fSplitter->GetHeight());
    else
      painter.InvertRectCoords(0, fPosition, fSplitter->GetWidth(), VPaneSplitter::kSplitBarSize);
  }
  void TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) override {
    fAccumulated += fColumns ? dx : dy;
    const int32_t limit = (fColumns ? fSplitter->GetWidth() : fSplitter->GetHeight()) - VPaneSplitter::kSplitBarSize;
    const int32_t position = std::clamp(fAccumulated, 0, std::max(limit, 0));
    if (position == fPosition) return;
    DrawFeedback(painter, true);
    fPosition = position;
    DrawFeedback(painter, false);
  }
  int32_t GetPosition() const { return fPosition; }

 private:
  VPaneSplitter* fSplitter;
  bool fColumns;
  int32_t fPosition;
  int32_t fAccumulated;
};

// The boxes follow the bars they shorten whenever the scroller is laid out.
void PlaceSplitBoxes(VViewScroller* scroller) {
  for (int32_t i = 1; i <= scroller->CountChildren(); ++i) {
    auto* box = dynamic_cast<SplitBox*>(scroller->GetChild(i));
    if (!box) continue;
    if (box->SplitsColumns()) {
      if (VScrollBar* bar = scroller->GetHorizontalScrollBar()) {
        box->SetPosition(0, bar->GetY(), kRedrawNone);
        box->SetSize(VPaneSplitter::kSplitBoxSize, bar->GetHeight(), kRedrawLater);
      }
    } else if (VScrollBar* bar = scroller->GetVerticalScrollBar()) {
      box->SetPosition(bar->GetX(), 0, kRedrawNone);
      box->SetSize(bar->GetWidth(), VPaneSplitter::kSplitBoxSize, kRedrawLater);
    }
  }
}

}  // namespace

VSplittedPane::VSplittedPane(VPaneSplitter* splitter, VScrolledView* view, int16_t paneColumn, int16_t paneRow)
    : VView(splitter, nullptr), fSplitter(splitter), fPaneColumn(paneColumn), fPaneRow(paneRow) {
  fScroller = new VViewScroller(this, false, false, false);
  fScroller->SetScrolledView(view, false);
}

VScrolledView* VSplittedPane::GetScrolledView() const { return fScroller->GetScrolledView(false); }

void VSplittedPane::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, kRedrawNone);
  Layout();
  if (mode != kRedrawNone) Invalidate(mode);
}

void VSplittedPane::SetStrip(Strip strip, VFrame* view, bool relayout) {
  VFrame*& slot = fStrips[int(strip)];
  if (slot == view) return;
  if (slot) {
    slot->PrepareToClose();
    slot->SetParent(nullptr);
    delete slot;
  }
  slot = view;
  if (view && view->GetParent() != this) view->SetParent(this);
  if (relayout) Layout();
}

void VSplittedPane::ShowStrip(Strip strip, bool show, bool relayout) {
  VFrame* view = fStrips[int(strip)];
  if (!view) return;
  view->SetVisible(show);
  view->SetShown(show);
  if (relayout) Layout();
}

void VSplittedPane::Layout() {
  auto shown = [&](Strip s) { return fStrips[int(s)] && fStrips[int(s)]->IsVisible(); };
  VFrame* header = fStrips[int(Strip::kColumnHeader)];
  VFrame* rowHeader = fStrips[int(Strip::kRowHeader)];
  VFrame* footer = fStrips[int(Strip::kColumnFooter)];
  const int32_t top = shown(Strip::kColumnHeader) ? header->GetHeight() : 0;
  const int32_t left = shown(Strip::kRowHeader) ? rowHeader->GetWidth() : 0;
  const int32_t bottom = shown(Strip::kColumnFooter) ? footer->GetHeight() : 0;
  const int32_t height = std::max(GetHeight() - top - bottom, 0);
  fScroller->SetPosition(left, top, kRedrawNone);
  fScroller->SetSize(std::max(GetWidth() - left, 0), height, kRedrawNone);
  VScrolledView* view = GetScrolledView();
  const int32_t cellsWidth = view ? view->GetWidth() : 0, cellsHeight = view ? view->GetHeight() : 0;
  if (header) {
    header->SetPosition(left, 0, kRedrawNone);
    header->SetSize(cellsWidth, header->GetHeight(), kRedrawNone);
  }
  if (rowHeader) {
    rowHeader->SetPosition(0, top, kRedrawNone);
    rowHeader->SetSize(rowHeader->GetWidth(), cellsHeight, kRedrawNone);
  }
  if (footer) {
    footer->SetPosition(left, top + height, kRedrawNone);
    footer->SetSize(cellsWidth, footer->GetHeight(), kRedrawNone);
  }
  PlaceSplitBoxes(fScroller);
}

VPaneSplitter::VPaneSplitter(VFrame* parent, const VShape* shape) : VView(parent, shape) {}

void VPaneSplitter::SetMainView(VScrolledView* view, bool verticalBar, bool horizontalBar) {
  fVerticalBar = verticalBar;
  fHorizontalBar = horizontalBar;
  fPanes.push_back(new VSplittedPane(this, view, 1, 1));
  LayOutPanes();
}

void VPaneSplitter::PrepareToClose() {
  fPanes.clear();
  fCurrentPane = nullptr;
  VView::PrepareToClose();
}

VSplittedPane* VPaneSplitter::GetPane(int16_t paneColumn, int16_t paneRow) const {
  if (paneColumn < 1 || paneRow < 1 || paneColumn > GetPaneColumnCount() || paneRow > GetPaneRowCount()) return nullptr;
  const size_t at = size_t(paneRow - 1) * size_t(GetPaneColumnCount()) + size_t(paneColumn - 1);
  return at < fPanes.size() ? fPanes[at] : nullptr;
}

VSplittedPane* VPaneSplitter::FindPaneOf(const VFrame* frame) const {
  for (const VFrame* f = frame; f; f = f->GetParent()) {
    if (f->GetParent() != this) continue;
    for (VSplittedPane* pane : fPanes)
      if (pane == f) return pane;
    return nullptr;
  }
  return nullptr;
}

VPaneSplitter::Span VPaneSplitter::ColumnSpan(int16_t paneColumn) const {
  const int16_t count = GetPaneColumnCount();
  const int32_t start = paneColumn == 1 ? 0 : fColumnSplits[size_t(paneColumn - 2)] + kSplitBarSize;
  const int32_t end = paneColumn == count ? GetWidth() : fColumnSplits[size_t(paneColumn - 1)];
  return {start, std::max(start, end)};
}

VPaneSplitter::Span VPaneSplitter::RowSpan(int16_t paneRow) const {
  const int16_t count = GetPaneRowCount();
  const int32_t start = paneRow == 1 ? 0 : fRowSplits[size_t(paneRow - 2)] + kSplitBarSize;
  const int32_t end = paneRow == count ? GetHeight() : fRowSplits[size_t(paneRow - 1)];
  return {start, std::max(start, end)};
}

void VPaneSplitter::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, kRedrawNone);
  LayOutPanes();
  if (mode != kRedrawNone) Invalidate(mode);
}

void VPaneSplitter::LayOutPanes() {
  GiveBars();
  for (VSplittedPane* pane : fPanes) {
    const Span columns = ColumnSpan(pane->GetPaneColumn()), rows = RowSpan(pane->GetPaneRow());
    pane->SetPosition(columns.start, rows.start, kRedrawNone);
    pane->SetSize(columns.end - columns.start, rows.end - rows.start, kRedrawNone);
  }
  GiveBars();
}

// Bars go to the panes of the bottom row and the rightmost column; a split box shortens the bar that
// holds it while that axis is unsplit.
void VPaneSplitter::GiveBars() {
  const int16_t columns = GetPaneColumnCount(), rows = GetPaneRowCount();
  VFrame* boxes[2] = {nullptr, nullptr};
  for (VSplittedPane* pane : fPanes)
    for (int32_t i = pane->GetScroller()->CountChildren(); i >= 1; --i)
      if (auto* box = dynamic_cast<SplitBox*>(pane->GetScroller()->GetChild(i)))
        boxes[box->SplitsColumns() ? 0 : 1] = box;
  for (int b = 0; b < 2; ++b)
    if (!boxes[b]) boxes[b] = new SplitBox(this, b == 0);
  for (VSplittedPane* pane : fPanes) {
    VViewScroller* scroller = pane->GetScroller();
    const bool vertical = fVerticalBar && pane->GetPaneColumn() == columns;
    const bool horizontal = fHorizontalBar && pane->GetPaneRow() == rows;
    if (scroller->GetWantsVerticalBar() != vertical) scroller->SetVerticalScrollBar(vertical, false);
    if (scroller->GetWantsHorizontalBar() != horizontal) scroller->SetHorizontalScrollBar(horizontal, false);
    const bool rowBox = fVerticalBox && vertical && rows == 1 && pane->GetPaneRow() == 1;
    const bool columnBox = fHorizontalBox && horizontal && columns == 1 && pane->GetPaneColumn() == 1;
    scroller->SetBarInsets(rowBox ? kSplitBoxSize : 0, columnBox ? kSplitBoxSize : 0);
    scroller->UpdateScrollBars(kRedrawLater);
    for (int b = 0; b < 2; ++b) {
      if (!(b == 0 ? columnBox : rowBox)) continue;
      boxes[b]->SetParent(scroller);
      boxes[b] = nullptr;
    }
    PlaceSplitBoxes(scroller);
  }
  for (VFrame* box : boxes) {
    if (!box) continue;
    box->SetParent(nullptr);
    delete box;
  }
}

void VPaneSplitter::GetSplitBox(bool columns, VRect& box) const {
  box = VRect(0, 0, 0, 0);
  for (VSplittedPane* pane : fPanes) {
    VViewScroller* scroller = pane->GetScroller();
    for (int32_t i = 1; i <= scroller->CountChildren(); ++i) {
      auto* found = dynamic_cast<SplitBox*>(scroller->GetChild(i));
      if (!found || found->SplitsColumns() != columns) continue;
      box = VRect(found->GetWindowX() - GetWindowX(), found->GetWindowY() - GetWindowY(), found->GetWidth(),
                  found->GetHeight());
      return;
    }
  }
}

void VPaneSplitter::GetPaneMargins(int16_t paneColumn, int16_t paneRow, int32_t* left, int32_t* top, int32_t* right,
                                   int32_t* bottom) const {
  *left = *top = *right = *bottom = fPaneMargin;
  VSplittedPane* topPane = GetPane(paneColumn, 1);
  VSplittedPane* leftPane = GetPane(1, paneRow);
  if (paneColumn == GetPaneColumnCount() && topPane && topPane->GetScroller()->IsVerticalBarVisible())
    *right += GetScrollBarThickness();
  if (paneRow == GetPaneRowCount() && leftPane && leftPane->GetScroller()->IsHorizontalBarVisible())
    *bottom += GetScrollBarThickness();
}

int32_t VPaneSplitter::GetScrollBarThickness() const {
  for (VSplittedPane* pane : fPanes) {
    if (VScrollBar* bar = pane->GetScroller()->GetVerticalScrollBar()) return bar->GetWidth();
    if (VScrollBar* bar = pane->GetScroller()->GetHorizontalScrollBar()) return bar->GetHeight();
  }
  return kDefaultBarThickness;
}

bool VPaneSplitter::HasHorizontalScrollBar() const {
  VSplittedPane* pane = GetPane(1, GetPaneRowCount());
  return pane && pane->GetScroller()->IsHorizontalBarVisible();
}

bool VPaneSplitter::HasVerticalScrollBar() const {
  VSplittedPane* pane = GetPane(GetPaneColumnCount(), 1);
  return pane && pane->GetScroller()->IsVerticalBarVisible();
}

void VPaneSplitter::SetHorizontalScrollBar(bool shown, int16_t redraw) {
  fHorizontalBar = shown;
  LayOutPanes();
  if (redraw != kRedrawNone) Invalidate(redraw);
}

void VPaneSplitter::SetVerticalScrollBar(bool shown, int16_t redraw) {
  fVerticalBar = shown;
  LayOutPanes();
  if (redraw != kRedrawNone) Invalidate(redraw);
}

void VPaneSplitter::SetSplitBoxes(bool vertical, bool horizontal) {
  fVerticalBox = vertical;
  fHorizontalBox = horizontal;
  LayOutPanes();
}

void VPaneSplitter::RenumberPanes() {
  const int16_t columns = GetPaneColumnCount();
  for (size_t i = 0; i < fPanes.size(); ++i)
    fPanes[i]->SetPlace(int16_t(i % size_t(columns) + 1), int16_t(i / size_t(columns) + 1));
}

bool VPaneSplitter::Split(bool columns, int32_t position, int16_t redraw) {
  std::vector<int32_t>& splits = columns ? fColumnSplits : fRowSplits;
  if (fPanes.empty() || int32_t(splits.size()) + 1 >= kMaxPaneLines) return false;
  const int16_t lines = columns ? GetPaneColumnCount() : GetPaneRowCount();
  int16_t line = 1;
  while (line < lines && position >= (columns ? ColumnSpan(line) : RowSpan(line)).end) ++line;
  const Span span = columns ? ColumnSpan(line) : RowSpan(line);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  GetPaneMargins(columns ? line : 1, columns ? 1 : line, &left, &top, &right, &bottom);
  if (position - span.start < (columns ? left : top) ||
      span.end - (position + kSplitBarSize) < (columns ? right : bottom))
    return false;
  // The new line's views, made like those of the line it is cut from, before anything changes.
  const int16_t across = columns ? GetPaneRowCount() : GetPaneColumnCount();
  std::vector<VScrolledView*> views;
  for (int16_t k = 1; k <= across; ++k) {
    VSplittedPane* model = columns ? GetPane(line, k) : GetPane(k, line);
    VScrolledView* view = NewPaneView(model);
    if (!view) {
      for (VScrolledView* made : views) delete made;
      return false;
    }
    views.push_back(view);
  }
  std::vector<VSplittedPane*> panes;
  const int16_t columnCount = GetPaneColumnCount();
  for (size_t i = 0; i < fPanes.size(); ++i) {
    const int16_t c = int16_t(i % size_t(columnCount) + 1), r = int16_t(i / size_t(columnCount) + 1);
    panes.push_back(fPanes[i]);
    if (columns && c == line) panes.push_back(new VSplittedPane(this, views[size_t(r - 1)], 0, 0));
    if (!columns && r == line && c == columnCount)
      for (VScrolledView* view : views) panes.push_back(new VSplittedPane(this, view, 0, 0));
  }
  fPanes = std::move(panes);
  splits.insert(splits.begin() + (line - 1), position);
  RenumberPanes();
  LayOutPanes();
  for (int16_t k = 1; k <= across; ++k) {
    VSplittedPane* model = columns ? GetPane(line, k) : GetPane(k, line);
    VSplittedPane* made = columns ? GetPane(line + 1, k) : GetPane(k, line + 1);
    int32_t x = 0, y = 0;
    model->GetScrolledView()->GetScrollOrigin(&x, &y);
    made->GetScrolledView()->SetOrigin(x, y, true, kRedrawNone);
  }
  PanesChanged();
  LayOutPanes();
  if (redraw != kRedrawNone) Invalidate(redraw);
  return true;
}

void VPaneSplitter::RemoveSplit(bool columns, int16_t bar, int16_t redraw) {
  std::vector<int32_t>& splits = columns ? fColumnSplits : fRowSplits;
  if (bar < 1 || bar > int16_t(splits.size())) return;
  const int16_t gone = int16_t(bar + 1);
  const int16_t columnCount = GetPaneColumnCount();
  std::vector<VSplittedPane*> kept;
  for (size_t i = 0; i < fPanes.size(); ++i) {
    VSplittedPane* pane = fPanes[i];
    const int16_t c = int16_t(i % size_t(columnCount) + 1), r = int16_t(i / size_t(columnCount) + 1);
    if ((columns ? c : r) != gone) {
      kept.push_back(pane);
      continue;
    }
    if (fCurrentPane == pane) fCurrentPane = nullptr;
    // The split boxes live on: the layout finds them a new scroller.
    VViewScroller* scroller = pane->GetScroller();
    for (int32_t k = scroller->CountChildren(); k >= 1; --k)
      if (auto* box = dynamic_cast<SplitBox*>(scroller->GetChild(k))) box->SetParent(this);
    pane->PrepareToClose();
    pane->SetParent(nullptr);
    delete pane;
  }
  fPanes = std::move(kept);
  splits.erase(splits.begin() + (bar - 1));
  RenumberPanes();
  // Boxes parked on the splitter itself go back to a scroller.
  for (int32_t k = CountChildren(); k >= 1; --k)
    if (auto* box = dynamic_cast<SplitBox*>(GetChild(k))) {
      box->SetParent(fPanes.front()->GetScroller());
    }
  PanesChanged();
  LayOutPanes();
  if (redraw != kRedrawNone) Invalidate(redraw);
}

bool VPaneSplitter::PositionFits(bool columns, int16_t bar, int32_t position) const {
  const Span before = columns ? ColumnSpan(bar) : RowSpan(bar);
  const Span after = columns ? ColumnSpan(int16_t(bar + 1)) : RowSpan(int16_t(bar + 1));
  int32_t l1 = 0, t1 = 0, r1 = 0, b1 = 0, l2 = 0, t2 = 0, r2 = 0, b2 = 0;
  GetPaneMargins(columns ? bar : 1, columns ? 1 : bar, &l1, &t1, &r1, &b1);
  GetPaneMargins(columns ? int16_t(bar + 1) : 1, columns ? 1 : int16_t(bar + 1), &l2, &t2, &r2, &b2);
  return position - before.start >= (columns ? l1 : t1) &&
         after.end - (position + kSplitBarSize) >= (columns ? r2 : b2);
}

bool VPaneSplitter::MoveSplit(bool columns, int16_t bar, int32_t position, int16_t redraw) {
  std::vector<int32_t>& splits = columns ? fColumnSplits : fRowSplits;
  if (bar < 1 || bar > int16_t(splits.size())) return false;
  if (!PositionFits(columns, bar, position)) {
    RemoveSplit(columns, bar, redraw);
    return true;
  }
  splits[size_t(bar - 1)] = position;
  LayOutPanes();
  if (redraw != kRedrawNone) Invalidate(redraw);
  return true;
}

int32_t VPaneSplitter::GetSplitPosition(bool columns, int16_t bar) const {
  const std::vector<int32_t>& splits = columns ? fColumnSplits : fRowSplits;
  return bar >= 1 && bar <= int16_t(splits.size()) ? splits[size_t(bar - 1)] : 0;
}

void VPaneSplitter::ScrollPane(int16_t paneColumn, int16_t paneRow, int32_t dx, int32_t dy, int16_t redraw) {
  VSplittedPane* pane = GetPane(paneColumn, paneRow);
  if (!pane) return;
  pane->GetScroller()->ScrollBy(dx, dy, redraw);
  FollowPane(pane);
}

void VPaneSplitter::FollowPane(VSplittedPane* source) {
  if (fFollowing || !source || !source->GetScrolledView()) return;
  fFollowing = true;
  int32_t x = 0, y = 0;
  source->GetScrolledView()->GetScrollOrigin(&x, &y);
  for (VSplittedPane* pane : fPanes) {
    VScrolledView* view = pane->GetScrolledView();
    if (pane == source || !view) continue;
    const bool column = pane->GetPaneColumn() == source->GetPaneColumn();
    const bool row = pane->GetPaneRow() == source->GetPaneRow();
    if (!column && !row) continue;
    int32_t ox = 0, oy = 0;
    view->GetScrollOrigin(&ox, &oy);
    const int32_t nx = column ? x : ox, ny = row ? y : oy;
    if (nx == ox && ny == oy) continue;
    view->SetOrigin(nx, ny, true, kRedrawLater);
    view->Invalidate(kRedrawLater);
    PaneFollowed(pane);
  }
  fFollowing = false;
}

bool VPaneSplitter::HitBar(const VPoint& point, bool* columns, int16_t* bar) const {
  for (int16_t b = 1; b <= int16_t(fColumnSplits.size()); ++b) {
    const int32_t at = fColumnSplits[size_t(b - 1)];
    if (point.GetX() >= at && point.GetX() < at + kSplitBarSize) {
      *columns = true;
      *bar = b;
      return true;
    }
  }
  for (int16_t b = 1; b <= int16_t(fRowSplits.size()); ++b) {
    const int32_t at = fRowSplits[size_t(b - 1)];
    if (point.GetY() >= at && point.GetY() < at + kSplitBarSize) {
      *columns = false;
      *bar = b;
      return true;
    }
  }
  for (bool axis : {true, false}) {
    VRect box;
    GetSplitBox(axis, box);
    if (box.GetWidth() > 0 && point.GetX() >= box.GetLeft() && point.GetX() < box.GetLeft() + box.GetWidth() &&
        point.GetY() >= box.GetTop() && point.GetY() < box.GetTop() + box.GetHeight()) {
      *columns = axis;
      *bar = 0;
      return true;
    }
  }
  return false;
}

VFrame* VPaneSplitter::FindClickTarget(const VPoint& point, bool needClickable) {
  bool columns = false;
  int16_t bar = 0;
  if (IsVisible() && HitBar(point, &columns, &bar) && bar > 0) return this;
  return VView::FindClickTarget(point, needClickable);
}

bool VPaneSplitter::HandleClick(VClic& clic) {
  bool columns = false;
  int16_t bar = 0;
  if (!HitBar(VPoint(clic.GetX(), clic.GetY()), &columns, &bar)) return VView::HandleClick(clic);
  if (!clic.IsUp()) TrackBar(columns, bar, clic);
  return true;
}

int32_t VPaneSplitter::GetCursorIdAt(const VPoint& point) {
  bool columns = false;
  int16_t bar = 0;
  if (!HitBar(point, &columns, &bar)) return VView::GetCursorIdAt(point);
  return columns ? kColumnSplitCursor : kRowSplitCursor;
}

void VPaneSplitter::TrackBar(bool columns, int16_t bar, const VClic& clic) {
  const int32_t at = columns ? clic.GetX() : clic.GetY();
  const int32_t start = bar > 0 ? GetSplitPosition(columns, bar) : at;
  SplitBarDragger dragger(this, clic, columns, start);
  dragger.Track();
  const int32_t position = dragger.GetPosition();
  if (bar > 0) {
    if (position != start) MoveSplit(columns, bar, position, kRedrawNow);
  } else if (position != start) {
    Split(columns, position, kRedrawNow);
  }
}

void VPaneSplitter::Draw(VPainter& painter) {
  painter.SetFillRGB(kBarColor);
  for (int32_t at : fColumnSplits) painter.FillRectCoords(at, 0, kSplitBarSize, GetHeight());
  for (int32_t at : fRowSplits) painter.FillRectCoords(0, at, GetWidth(), kSplitBarSize);
}
