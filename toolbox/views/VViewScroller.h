// VViewScroller: a view that shows one VScrolledView through a window of its own size, with an
// optional scroll bar along its bottom and its right edge. It keeps the bars' ranges in step with
// the view's origin and content size and turns the scroll requests that climb to it (-989, -988,
// -987) into moves of the origin, redrawn at once through an offscreen buffer.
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

  // After those of VView.
  virtual void SetHorizontalScrollBar(bool show, bool relayout);
  virtual void SetVerticalScrollBar(bool show, bool relayout);
  virtual void ScrollBy(int32_t dx, int32_t dy, int16_t mode);
  virtual VScrolledView* GetScrolledView(bool) const { return fScrolledView; }
  virtual void UpdateScrollBars(int16_t mode);
  virtual void MoveContent(int32_t dx, int32_t dy);

  // The view becomes the scroller's child; a previous one is deleted.
  void SetScrolledView(VScrolledView* view, bool relayout);
  VScrollBar* GetHorizontalScrollBar() const { return fHorizontalBar; }
  VScrollBar* GetVerticalScrollBar() const { return fVerticalBar; }
  bool IsHorizontalBarVisible() const;
  bool IsVerticalBarVisible() const;
  bool GetWantsHorizontalBar() const { return fWantsHorizontalBar; }
  bool GetWantsVerticalBar() const { return fWantsVerticalBar; }

 private:
  void SetBar(VScrollBar*& bar, bool horizontal, bool show);

  VScrolledView* fScrolledView = nullptr;
  VScrollBar* fHorizontalBar = nullptr;
  VScrollBar* fVerticalBar = nullptr;
  bool fWantsHorizontalBar = false;
  bool fWantsVerticalBar = false;
  bool fCornerGap = false;
  bool fSmallBars;
};
