// VViewSplitter: a scroller the user splits into two panes over the same content by dragging a split box
// (VSplitArea, beside a scroll bar) into the view. A split splitter holds nothing of its own but its two
// child splitters and the VSplitBar between them, so every split makes a deeper tree whose leaves show the
// view. Around the view of an unsplit splitter lie up to eleven frames: four headers that scroll with the
// content along one axis, four corners and three boxes beside the bars. VSplitDragger tracks the bars and
// the boxes with an inverted strip.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VViewScroller.h"

class VSplitArea : public VFrame {
 public:
  // Orientation 0 lies on the horizontal bar, 1 on the vertical bar.
  VSplitArea(VFrame* parent, uint8_t orientation);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  uint8_t GetOrientation() const { return fOrientation; }

 private:
  uint8_t fOrientation;
};

class VSplitBar : public VFrame {
 public:
  // A stacked bar lies between panes one above the other and is dragged up and down.
  VSplitBar(VFrame* parent, bool stacked);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  bool IsStacked() const { return fStacked; }

 private:
  bool fStacked;
};

class VSplitDragger : public VDragger {
 public:
  // Position, minimum and maximum are along the axis in the frame's coordinates.
  VSplitDragger(VFrame* splitter, const VClic& start, int32_t position, int32_t minimum, int32_t maximum,
                bool stacked);

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void DrawFeedback(VPainter& painter, bool erasing) override;
  int32_t GetCurrentPosition() const { return fCurrent; }
  // How far the mouse went along the axis, in window pixels.
  int32_t GetDistance() const;

 private:
  VRect fRect;
  bool fStacked;
  int32_t fStart;
  int32_t fCurrent;
  int32_t fAccumulated;
  int32_t fMinimum;
  int32_t fMaximum;
};

// The eleven frames around the view, in the order of their setters.
enum class SplitterFrame : int16_t {
  kTopHeader = 0,
  kLeftHeader,
  kBottomHeader,
  kTopLeftCorner,
  kRightHeader,
  kBottomRightCorner,
  kTopRightCorner,
  kBottomLeftCorner,
  kHorizontalBarBox,
  kVerticalBarBox,
  kBarCornerBox,
};
constexpr int kSplitterFrameCount = 11;

#define Q9_SPLITTER_FRAME_OPERATIONS(Name)                                                                  \
  virtual void Set##Name(VFrame* frame, bool relayout) { SetFrame(SplitterFrame::k##Name, frame, relayout); } \
  virtual void Show##Name(bool show, bool relayout) { ShowFrame(SplitterFrame::k##Name, show, relayout); }    \
  VFrame* Take##Name(bool relayout) { return TakeFrame(SplitterFrame::k##Name, relayout); }                 \
  VFrame* Get##Name() const { return GetFrame(SplitterFrame::k##Name); }                                    \
  bool Is##Name##Visible() const { return IsFrameVisible(SplitterFrame::k##Name); }                         \
  bool Is##Name##Shown() const { return IsFrameShown(SplitterFrame::k##Name); }

class VViewSplitter : public VViewScroller {
 public:
  static constexpr int32_t kBarSize = 5;
  static constexpr uint8_t kDefaultCornerMode = 5;
  // The look's metrics of a scroll bar's thickness, normal and small.
  static constexpr int32_t kMetricBarThickness = 2;
  static constexpr int32_t kMetricSmallBarThickness = 5;

  VViewSplitter(VFrame* parent, bool verticalBar, bool horizontalBar, bool verticalSplittable,
                bool horizontalSplittable);

  void UpdateGlobalPosition(bool parentScrolled) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void SetHorizontalScrollBar(bool show, bool relayout) override;
  void SetVerticalScrollBar(bool show, bool relayout) override;
  VScrolledView* GetScrolledView(bool focused) const override;
  void UpdateScrollBars(int16_t mode) override;
  void ScrollViewWithPainter(VPainter& painter, int32_t dx, int32_t dy) override;
  void MoveContent(int32_t dx, int32_t dy) override;

  // After those of VViewScroller.
  virtual void SetHorizontalSplittable(bool splittable, bool relayout);
  virtual void SetVerticalSplittable(bool splittable, bool relayout);
  Q9_SPLITTER_FRAME_OPERATIONS(TopHeader)
  Q9_SPLITTER_FRAME_OPERATIONS(LeftHeader)
  Q9_SPLITTER_FRAME_OPERATIONS(BottomHeader)
  Q9_SPLITTER_FRAME_OPERATIONS(TopLeftCorner)
  Q9_SPLITTER_FRAME_OPERATIONS(RightHeader)
  Q9_SPLITTER_FRAME_OPERATIONS(BottomRightCorner)
  Q9_SPLITTER_FRAME_OPERATIONS(TopRightCorner)
  Q9_SPLITTER_FRAME_OPERATIONS(BottomLeftCorner)
  Q9_SPLITTER_FRAME_OPERATIONS(HorizontalBarBox)
  Q9_SPLITTER_FRAME_OPERATIONS(VerticalBarBox)
  Q9_SPLITTER_FRAME_OPERATIONS(BarCornerBox)
  virtual bool Split(bool stacked, int32_t position);
  virtual VViewSplitter* MakePanes(bool stacked);
  virtual void Unsplit(bool keepSecond);
  virtual void GetSplitLimits(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  virtual void MoveSplitBar(int32_t delta);
  virtual void SetMinimumPaneSizes(int32_t width, int32_t height);

  void SetFrame(SplitterFrame which, VFrame* frame, bool relayout);
  void ShowFrame(SplitterFrame which, bool show, bool relayout);
  VFrame* TakeFrame(SplitterFrame which, bool relayout);
  VFrame* GetFrame(SplitterFrame which) const { return fFrames[int(which)]; }
  bool IsFrameVisible(SplitterFrame which) const;
  bool IsFrameShown(SplitterFrame which) const;

  // Corner modes: when the corner shows and how large (0 to 5; any other value hides it).
  void SetTopLeftCornerMode(uint8_t mode) { SetCornerMode(0, mode); }
  void SetTopRightCornerMode(uint8_t mode) { SetCornerMode(1, mode); }
  void SetBottomLeftCornerMode(uint8_t mode) { SetCornerMode(2, mode); }
  void SetBottomRightCornerMode(uint8_t mode) { SetCornerMode(3, mode); }
  uint8_t GetTopLeftCornerMode() const { return fCornerModes[0]; }
  uint8_t GetTopRightCornerMode() const { return fCornerModes[1]; }
  uint8_t GetBottomLeftCornerMode() const { return fCornerModes[2]; }
  uint8_t GetBottomRightCornerMode() const { return fCornerModes[3]; }

  bool IsHorizontalSplittable() const { return fHorizontalSplittable; }
  bool IsVerticalSplittable() const { return fVerticalSplittable; }
  int32_t GetMinimumPaneWidth() const { return fMinPaneWidth; }
  int32_t GetMinimumPaneHeight() const { return fMinPaneHeight; }
  bool IsSplit() const { return fSplitBar != nullptr; }
  bool IsStacked() const { return fStacked; }
  VViewSplitter* GetOwner() const { return fOwner; }
  VViewSplitter* GetFirstPane() const { return fFirstPane; }
  VViewSplitter* GetSecondPane() const { return fSecondPane; }
  VSplitBar* GetSplitBar() const { return fSplitBar; }
  VSplitArea* GetHorizontalSplitArea() const { return fHorizontalSplitArea; }
  VSplitArea* GetVerticalSplitArea() const { return fVerticalSplitArea; }
  VViewSplitter* FindRootSplitter();
  bool TouchesRootTop();
  bool TouchesRootLeft();
  bool TouchesRootBottom();
  bool TouchesRootRight();
  bool IsTopLeftPane() { return TouchesRootTop() && TouchesRootLeft(); }
  bool IsTopRightPane() { return TouchesRootTop() && TouchesRootRight(); }
  bool IsBottomLeftPane() { return TouchesRootBottom() && TouchesRootLeft(); }
  bool IsBottomRightPane() { return TouchesRootBottom() && TouchesRootRight(); }
  // The unsplit splitters under this one, the first pane's before the second's.
  void CollectLeafPanes(std::vector<VViewSplitter*>& panes);
  bool DragSplitArea(VSplitArea* area, const VClic& clic);
  bool DragSplitBar(VSplitBar* bar, const VClic& clic);
  void DragSplitBarTo(int32_t delta);

 protected:
  // The corner's size by its mode and the headers beside it; false when it does not show.
  bool CornerSize(int corner, int32_t* width, int32_t* height) const;
  int32_t FrameWidth(SplitterFrame which) const;
  int32_t FrameHeight(SplitterFrame which) const;
  static void HideFrame(VFrame* frame);

 private:
  void SetCornerMode(int corner, uint8_t mode);
  void SetSplitArea(VSplitArea*& area, uint8_t orientation, bool wanted);
  void LayOutSplit();
  void LayOutUnsplit(int16_t mode);
  void FollowHeaders();
  // Every child of the source goes to the target, keeping its order.
  static void MoveChildren(VView& source, VView& target);
  void HandOverParts(VViewSplitter& target);

  VViewSplitter* fOwner = nullptr;
  VViewSplitter* fFirstPane = nullptr;
  VViewSplitter* fSecondPane = nullptr;
  VSplitBar* fSplitBar = nullptr;
  VSplitArea* fHorizontalSplitArea = nullptr;
  VSplitArea* fVerticalSplitArea = nullptr;
  VFrame* fFrames[kSplitterFrameCount] = {};
  int32_t fMinPaneWidth = -1;
  int32_t fMinPaneHeight = -1;
  bool fStacked = false;
  bool fHorizontalSplittable = false;
  bool fVerticalSplittable = false;
  uint8_t fCornerModes[4] = {kDefaultCornerMode, kDefaultCornerMode, kDefaultCornerMode, kDefaultCornerMode};
};

#undef Q9_SPLITTER_FRAME_OPERATIONS
