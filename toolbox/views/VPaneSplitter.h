// VPaneSplitter: a view cut into a grid of panes (VSplittedPane, each a view splitter over a scrolled view
// of its own) by bars of one thickness, which one VMultiSplitBar under the panes draws and drags. The
// panes of a column share the horizontal scroll position and those of a row the vertical one, so a grid
// freezes rows and columns; a pane's column header is its top header and its row header its left header.
// Size changes go to the unlocked columns and rows; a split box dragged into a pane adds a column or row,
// a bar dragged into a neighbour's minimum or double-clicked removes it.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VView.h"
#include "toolbox/views/VViewSplitter.h"

class VMultiSplitBar;
class VPaneSplitter;
class VScrolledView;

class VSplittedPane : public VViewSplitter {
 public:
  explicit VSplittedPane(VPaneSplitter* splitter);

  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void SetHorizontalScrollBar(bool show, bool relayout) override;
  void SetVerticalScrollBar(bool show, bool relayout) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

  void SetHorizontalBarDisabled(bool disabled);
  void SetVerticalBarDisabled(bool disabled);
  bool IsHorizontalBarDisabled() const { return fHorizontalBarDisabled; }
  bool IsVerticalBarDisabled() const { return fVerticalBarDisabled; }
  int16_t GetPaneColumn() const { return fColumn; }
  int16_t GetPaneRow() const { return fRow; }
  void SetColumn(int16_t column) { fColumn = column; }
  void SetRow(int16_t row) { fRow = row; }
  bool IsActive() const;
  VPaneSplitter* GetPaneSplitter() const { return fSplitter; }

 private:
  VPaneSplitter* fSplitter;
  int16_t fColumn = 1;
  int16_t fRow = 1;
  bool fHorizontalBarDisabled = false;
  bool fVerticalBarDisabled = false;
  bool fSavedHorizontalSplittable = false;
  bool fSavedVerticalSplittable = false;
};

class VPaneSplitter : public VView {
 public:
  static constexpr int16_t kDefaultBarThickness = 5;

  VPaneSplitter(VFrame* parent, const VShape* shape);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void PrepareToClose() override;

  // After those of VView.
  // Scrolls the pane's column horizontally and its row vertically; mode 2 paints at once.
  virtual void ScrollPanes(int32_t dx, int32_t dy, int16_t column, int16_t row, int16_t mode);
  // A new row (column) cut from row (column) number at position lo in it; false when it does not fit.
  virtual bool SplitPane(bool rows, int16_t number, int32_t position, bool ask, bool locked);
  virtual int32_t AdjustSplitPosition(bool, int16_t, int32_t position) { return position; }
  virtual void SplitLayoutChanged() {}
  virtual void RemoveBar(bool rows, int16_t number);
  virtual void GetPaneMinimums(int16_t column, int16_t row, int32_t* left, int32_t* top, int32_t* right,
                               int32_t* bottom) const;
  virtual void SetActivePane(VSplittedPane* pane);
  // Panes came or went: the derived view gives their headers again by place.
  virtual void PanesChanged() {}

  void SetFirstPane(VSplittedPane* pane, bool relayout);
  void AddPane(VSplittedPane* pane);
  bool ContainsPane(const VSplittedPane* pane) const;
  VSplittedPane* FindPane(int16_t column, int16_t row) const;
  const std::vector<VSplittedPane*>& GetPanes() const { return fPanes; }
  // The pane that holds the frame, or null.
  VSplittedPane* FindPaneOf(const VFrame* frame) const;
  VSplittedPane* GetActivePane() const { return FindPane(fActiveColumn, fActiveRow); }
  void SetActivePaneAt(int16_t column, int16_t row);
  bool IsActivePane(const VSplittedPane* pane) const;
  int16_t GetPaneColumnCount() const { return fColumnCount; }
  int16_t GetPaneRowCount() const { return fRowCount; }
  int16_t GetBarThickness() const { return fBarThickness; }
  void SetBarThickness(int16_t thickness);
  int16_t GetMinPaneSize() const { return fMinPaneSize; }
  void SetMinPaneSize(int16_t size) { fMinPaneSize = size; }
  int32_t GetColumnWidth(int16_t column) const;
  int32_t GetRowHeight(int16_t row) const;
  void SetColumnWidth(int16_t column, int32_t width);
  void SetRowHeight(int16_t row, int32_t height);
  void GetPanesExtent(int32_t* right, int32_t* bottom) const;
  bool IsColumnLocked(int16_t column) const;
  void SetColumnLocked(int16_t column, bool locked);
  bool IsRowLocked(int16_t row) const;
  void SetRowLocked(int16_t row, bool locked);
  void SetHorizontalScrollBars(bool show, bool relayout);
  void SetVerticalScrollBars(bool show, bool relayout);
  bool IsHorizontalBarVisible() const;
  bool WantsHorizontalBar() const;
  bool IsVerticalBarVisible() const;
  bool WantsVerticalBar() const;
  void SetColumnHorizontalBarDisabled(int16_t column, bool disabled);
  void SetRowVerticalBarDisabled(int16_t row, bool disabled);
  bool IsColumnHorizontalBarDisabled(int16_t column) const;
  bool IsRowVerticalBarDisabled(int16_t row) const;
  void SetColumnHorizontalSplittable(int16_t column, bool splittable, bool relayout);
  void SetRowVerticalSplittable(int16_t row, bool splittable, bool relayout);
  bool IsColumnHorizontalSplittable(int16_t column) const;
  bool IsRowVerticalSplittable(int16_t row) const;
  void ResizePanes(int32_t oldWidth, int32_t oldHeight);
  void LayoutPanes();
  // The answer to -976: the bar at the parameter's position moves by its delta, or goes.
  intptr_t MoveBar(intptr_t parameter);
  // The answer to -975: a negative parameter names a row bar's position, a positive one a column bar's.
  intptr_t RemoveBarAt(intptr_t parameter);
  bool DragNewBar(VSplitArea* box, const VClic& clic);
  void ScrollFromPane(VSplittedPane* pane, int32_t dx, int32_t dy) {
    ScrollPanes(dx, dy, pane->GetPaneColumn(), pane->GetPaneRow(), kRedrawNow);
  }
  VMultiSplitBar* GetBars() const { return fBars; }
  // The scroll-bar thickness of the look, as the bars' limits count it.
  int32_t GetScrollBarMetric() const;
  bool GetRedrawChildrenOnScroll() const { return fRedrawChildrenOnScroll; }
  void SetRedrawChildrenOnScroll(bool redraw) { fRedrawChildrenOnScroll = redraw; }
  // A pane's origin set directly: its column follows horizontally and its row vertically.
  void FollowPane(VSplittedPane* source);

 private:
  void SortPanes();
  void ResizeAxis(bool rows, int32_t oldExtent, int32_t extent);
  void MoveHeaders(VSplittedPane* from, VSplittedPane* to, const std::vector<SplitterFrame>& frames);
  void BeginContinuousScroll();
  void EndContinuousScroll();
  void PaintScrolledPanes(const std::vector<VSplittedPane*>& panes, int32_t dx, int32_t dy, int16_t column,
                          int16_t row);

  VMultiSplitBar* fBars = nullptr;
  std::vector<VSplittedPane*> fPanes;  // by row, then column, after every change
  int16_t fColumnCount = 0;
  int16_t fRowCount = 0;
  int16_t fActiveColumn = 0;
  int16_t fActiveRow = 0;
  int16_t fBarThickness = kDefaultBarThickness;
  int16_t fMinPaneSize = 16;
  VPainter* fScrollPainter = nullptr;
  bool fRedrawChildrenOnScroll = false;
  bool fFollowing = false;
};
