// The two mouse trackers of the cell views. VCellRowColSizer moves an inverted line while a column or row
// is resized from its header edge, held between the line's minimum and maximum and carried along when the
// pane scrolls in whole lines. VCellSelectionDragger applies a press in the cells or a header by the
// view's selection mode and then extends the selection as the mouse moves, adding to or removing from
// the selection saved at the press during a Ctrl-drag, and scrolls the pane when the mouse leaves it.
#pragma once

#include <cstdint>

#include "toolbox/grids/VCellRange.h"
#include "toolbox/views/VDragger.h"

class VCellScrolledView;
class VCellView;

class VCellRowColSizer : public VDragger {
 public:
  // clic in the pane view's coordinates; size, minimum and maximum scaled.
  VCellRowColSizer(VCellScrolledView* pane, const VClic& clic, bool vertical, int32_t size, int32_t minimum,
                   int32_t maximum);

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void DrawFeedback(VPainter& painter, bool erase) override;
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  // The scaled size the drag leaves: the start size, the mouse's move and the scrolling, within the limits.
  int32_t GetResultSize() const;
  int32_t GetLinePosition() const { return fLine; }

 private:
  VCellScrolledView* fPane;
  bool fVertical;
  int32_t fSize;
  int32_t fMinimum;
  int32_t fMaximum;
  int32_t fStart;
  int32_t fLine;
  int32_t fAccumulated;
  int32_t fLowest;
  int32_t fHighest;
  int32_t fScrolled = 0;
};

class VCellSelectionDragger : public VDragger {
 public:
  enum class Kind : int16_t { kCells = 0, kColumnHeader = 1, kRowHeader = 2 };

  // Applies the press; clic in the pane view's content coordinates.
  VCellSelectionDragger(VCellView* view, VCellScrolledView* pane, Kind kind, const VClic& clic);
  ~VCellSelectionDragger() override;

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  void SetOutlineShown(bool shown) { fOutline = shown; }
  int16_t GetEffectiveMode() const { return fMode; }
  bool IsAdditive() const { return fAdditive; }
  bool IsRemoving() const { return fRemoving; }

  // The selection mode a press in a header of that kind works with.
  static int16_t EffectiveMode(int16_t mode, Kind kind);

 private:
  void Press(const VClic& clic);
  // step 0 the line only, 1 the line or an extension, 2 with an additive Ctrl-drag.
  void PressLines(bool columns, int16_t step, bool ctrl, bool shift);
  void PressCells(int16_t mode, bool ctrl, bool shift);
  void Extend(int32_t column, int32_t row);
  void ToggleOutline();

  VCellView* fView;
  VCellScrolledView* fPane;
  Kind fKind;
  VCellRangeList fSaved;
  int32_t fAnchorColumn = 0;
  int32_t fAnchorRow = 0;
  int32_t fLastColumn = 0;
  int32_t fLastRow = 0;
  int16_t fMode = 0;
  bool fAdditive = false;
  bool fRemoving = false;
  bool fOutline = true;
  bool fOutlineDrawn = false;
};
