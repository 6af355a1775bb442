// VPaneSplitter: a view cut by split bars into a grid of panes (VSplittedPane), each a scroller over a
// scrolled view of its own with up to three strips beside it. The user splits by dragging a split box (at
// the top of the rightmost vertical bar, at the left of the bottom horizontal bar) into the view, moves a
// bar by dragging it, and removes it by dragging it to within a pane margin of an edge. Panes of one pane
// column scroll together horizontally and panes of one pane row vertically; along the other axis each
// pane scrolls on its own. Only the panes of the bottom row show a horizontal bar, only those of the
// rightmost column a vertical one.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VView.h"

class VPaneSplitter;
class VScrolledView;
class VViewScroller;

class VSplittedPane : public VView {
 public:
  enum class Strip : int16_t { kColumnHeader = 0, kRowHeader = 1, kColumnFooter = 2 };

  VSplittedPane(VPaneSplitter* splitter, VScrolledView* view, int16_t paneColumn, int16_t paneRow);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;

  int16_t GetPaneColumn() const { return fPaneColumn; }
  int16_t GetPaneRow() const { return fPaneRow; }
  void SetPlace(int16_t paneColumn, int16_t paneRow) {
    fPaneColumn = paneColumn;
    fPaneRow = paneRow;
  }
  VPaneSplitter* GetSplitter() const { return fSplitter; }
  VViewScroller* GetScroller() const { return fScroller; }
  VScrolledView* GetScrolledView() const;
  VFrame* GetStrip(Strip strip) const { return fStrips[int(strip)]; }
  // The strip becomes the pane's child (a previous one is deleted); its thickness is its own height (width
  // for the row header), kept by the layout.
  void SetStrip(Strip strip, VFrame* view, bool relayout);
  // Shows or hides the strip together with its shown flag.
  void ShowStrip(Strip strip, bool show, bool relayout);
  void Layout();

 private:
  VPaneSplitter* fSplitter;
  VViewScroller* fScroller;
  VFrame* fStrips[3] = {nullptr, nullptr, nullptr};
  int16_t fPaneColumn;
  int16_t fPaneRow;
};

class VPaneSplitter : public VView {
 public:
  static constexpr int32_t kSplitBarSize = 4;
  static constexpr int32_t kSplitBoxSize = 7;
  static constexpr int16_t kMaxPaneLines = 8;

  VPaneSplitter(VFrame* parent, const VShape* shape);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  VFrame* FindClickTarget(const VPoint& point, bool needClickable) override;
  bool HandleClick(VClic& clic) override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  void PrepareToClose() override;

  // After those of VView.
  // How close a split bar may come to the pane's edges.
  virtual void GetPaneMargins(int16_t paneColumn, int16_t paneRow, int32_t* left, int32_t* top, int32_t* right,
                              int32_t* bottom) const;
  // The scrolled view of a new pane, made like the model's; null refuses the split.
  virtual VScrolledView* NewPaneView(VSplittedPane* model) { (void)model; return nullptr; }
  // Panes were added or removed: the strips are to be given again by the panes' places.
  virtual void PanesChanged() {}
  // The pane took a new scroll position from a neighbour.
  virtual void PaneFollowed(VSplittedPane*) {}

  // The first pane, over the view.
  void SetMainView(VScrolledView* view, bool verticalBar, bool horizontalBar);
  VSplittedPane* GetMainPane() const { return GetPane(1, 1); }
  int16_t GetPaneColumnCount() const { return int16_t(fColumnSplits.size() + 1); }
  int16_t GetPaneRowCount() const { return int16_t(fRowSplits.size() + 1); }
  VSplittedPane* GetPane(int16_t paneColumn, int16_t paneRow) const;
  const std::vector<VSplittedPane*>& GetPanes() const { return fPanes; }
  // The pane that holds the frame, or null.
  VSplittedPane* FindPaneOf(const VFrame* frame) const;
  VSplittedPane* GetCurrentPane() const { return fCurrentPane ? fCurrentPane : GetMainPane(); }
  void SetCurrentPane(VSplittedPane* pane) { fCurrentPane = pane; }

  // A new pane column (pane row) whose left (top) edge is at the position in the view; false where the
  // margins leave no room or no view is made for it.
  bool Split(bool columns, int32_t position, int16_t redraw);
  // The bar (from 1) moves to the position, or goes with the panes after it when that is too close to an
  // edge of its neighbours.
  bool MoveSplit(bool columns, int16_t bar, int32_t position, int16_t redraw);
  void RemoveSplit(bool columns, int16_t bar, int16_t redraw);
  int32_t GetSplitPosition(bool columns, int16_t bar) const;
  // The split box in the view's coordinates; empty when that axis is split or there is no bar to hold it.
  void GetSplitBox(bool columns, VRect& box) const;

  // Scrolls the pane, its pane column following horizontally and its pane row vertically.
  void ScrollPane(int16_t paneColumn, int16_t paneRow, int32_t dx, int32_t dy, int16_t redraw);
  // The pane's neighbours take its horizontal (vertical) position along its pane column (pane row).
  void FollowPane(VSplittedPane* source);

  int32_t GetPaneMargin() const { return fPaneMargin; }
  void SetPaneMargin(int32_t margin) { fPaneMargin = margin; }
  bool GetScrollPanesByCopy() const { return fScrollByCopy; }
  void SetScrollPanesByCopy(bool on) { fScrollByCopy = on; }
  bool HasHorizontalScrollBar() const;
  bool HasVerticalScrollBar() const;
  void SetHorizontalScrollBar(bool shown, int16_t redraw);
  void SetVerticalScrollBar(bool shown, int16_t redraw);
  // The vertical split box (atop the vertical bar: pane rows) and the horizontal one (pane columns).
  void SetSplitBoxes(bool vertical, bool horizontal);
  int32_t GetScrollBarThickness() const;

 private:
  struct Span {
    int32_t start;
    int32_t end;
  };
  Span ColumnSpan(int16_t paneColumn) const;
  Span RowSpan(int16_t paneRow) const;
  void LayOutPanes();
  void RenumberPanes();
  void GiveBars();
  // The bar or box under the point: the axis and the bar number (0 for a box); false for none.
  bool HitBar(const VPoint& point, bool* columns, int16_t* bar) const;
  bool PositionFits(bool columns, int16_t bar, int32_t position) const;
  void TrackBar(bool columns, int16_t bar, const VClic& clic);

  std::vector<int32_t> fColumnSplits;  // left edges of the bars between pane columns
  std::vector<int32_t> fRowSplits;
  std::vector<VSplittedPane*> fPanes;  // by pane row, then pane column; children of the view
  VSplittedPane* fCurrentPane = nullptr;
  int32_t fPaneMargin = 16;
  bool fScrollByCopy = false;
  bool fVerticalBar = true;
  bool fHorizontalBar = true;
  bool fFollowing = false;
  bool fVerticalBox = true;
  bool fHorizontalBox = true;
};
