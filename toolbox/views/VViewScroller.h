// VViewScroller: a view that shows one VScrolledView through a window of its own size, with an
// optional scroll bar along its bottom and its right edge. It keeps the bars' ranges in step with
// the view's origin and content size and turns the scroll requests that climb to it (-989, -988,
// -987) into moves of the origin, redrawn at once through an offscreen buffer. While a bar tracks
// the mouse (-972 to -971) the scroller holds one painter and its buffer for every step.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VScrollBar;
class VScrolledView;

class VViewScroller : public VView {
 public:
  VViewScroller(VFrame* parent, bool verticalBar, bool horizontalBar, bool smallBars);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void PrepareToClose() override;
  VPainter* GetPainter() override;
  void ReleasePainter() override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;

  // After those of VView.
  virtual void SetHorizontalScrollBar(bool show, bool relayout);
  virtual void SetVerticalScrollBar(bool show, bool relayout);
  virtual void ScrollBy(int32_t dx, int32_t dy, int16_t mode);
  virtual VScrolledView* GetScrolledView(bool) const { return fScrolledView; }
  virtual void UpdateScrollBars(int16_t mode);
  virtual void ScrollViewWithPainter(VPainter& painter, int32_t dx, int32_t dy);
  virtual void MoveContent(int32_t dx, int32_t dy);

  // The view becomes the scroller's child; a previous one is deleted.
  void SetScrolledView(VScrolledView* view, bool relayout);
  VScrollBar* GetHorizontalScrollBar() const { return fHorizontalBar; }
  VScrollBar* GetVerticalScrollBar() const { return fVerticalBar; }
  bool IsHorizontalBarVisible() const;
  bool IsVerticalBarVisible() const;
  bool GetWantsHorizontalBar() const { return fWantsHorizontalBar; }
  bool GetWantsVerticalBar() const { return fWantsVerticalBar; }
  // Scrolls and repaints the whole scroller at once.
  void ScrollAndRedraw(int32_t dx, int32_t dy);
  // Scrolls and repaints only the children left marked after the view drew what it could itself.
  void ScrollAndRedrawChildren(int32_t dx, int32_t dy);
  // A bar's repaint while it tracks the mouse: drawn into the held buffer during a continuous scroll.
  void RedrawChildNow(VFrame* child);
  void SetRedrawChildrenOnScroll(bool redraw) { fRedrawChildrenOnScroll = redraw; }
  bool GetRedrawChildrenOnScroll() const { return fRedrawChildrenOnScroll; }
  bool IsScrollingContinuously() const { return fScrollPainter != nullptr; }
  bool HasSmallBars() const { return fSmallBars; }

 protected:
  // A view splitter hands its view and bars to a pane and takes them back.
  void SetBar(VScrollBar*& bar, bool horizontal, bool show);
  // The bar at its place, with the view's scroll values along its axis.
  static void PlaceBar(VScrollBar* bar, int32_t x, int32_t y, int32_t width, int32_t height, VScrolledView& view,
                       bool horizontal);
  void BeginContinuousScroll();
  void EndContinuousScroll();
  int16_t OwnLookKind(const VPainter& painter) const;

  VScrolledView* fScrolledView = nullptr;
  VScrollBar* fHorizontalBar = nullptr;
  VScrollBar* fVerticalBar = nullptr;
  bool fWantsHorizontalBar = false;
  bool fWantsVerticalBar = false;
  bool fCornerGap = false;
  bool fRedrawChildrenOnScroll = false;

 private:
  // Held from the start of a continuous scroll to its end, drawing offscreen all the while.
  VPainter* fScrollPainter = nullptr;
  int32_t fScrollOriginX = 0;
  int32_t fScrollOriginY = 0;
  bool fSmallBars;
};
