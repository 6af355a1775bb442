// The base drawing hooks of the cell view: a cell is a ruled rectangle, a column header shows the column's
// letters and a row header its number in the look's header element; after the last layer of the cells
// the selection is inverted over what was drawn and the current cell framed.
#include <cstdio>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kHeaderElement = 44;
constexpr int32_t kFooterElement = 4;
constexpr int32_t kMarkedHeaderState = -100;
constexpr int16_t kGridLineColor = 10;
constexpr int16_t kDottedLinePattern = 3;
constexpr int16_t kSolidLinePattern = 6;

}  // namespace

// Sets up the pen for the cells of a layer. DrawCell below chooses no colour, pattern or line size
// itself, so the grid looks the way these four calls leave the painter.
void VCellView::BeginCellLayer(VPainter& painter, const VRegion*, VCellScrolledView*, int16_t) {
  painter.SetBackColor(0);
  painter.SetLinePattern(kDottedLinePattern);
  painter.SetLineColor(kGridLineColor);
  painter.SetLineSize(1);
}

void VCellView::EndCellLayer(VPainter& painter, const VRegion*, VCellScrolledView* pane, int16_t layer) {
  // The solid pattern is put back before the early return, so it happens after every layer and in
  // every kind of pane. The highlight and the frame below therefore never inherit the dotted grid
  // pattern.
  painter.SetLinePattern(kSolidLinePattern);
  // The selection is shown once, on top of all cell layers: with drawLayers at 2, the call for
  // layer 1 ends here and the call for layer 2 goes on. Header and footer panes never get past
  // this line.
  if (layer != drawLayers || KindOf(pane) != PaneKind::kCells) return;
  // A selectionDisplay of 2 holds back only the highlight; the current cell frame has its own
  // switch and is still drawn.
  if (highlightShown && fSelection.GetCount() > 0 && selectionDisplay != 2) {
    VRegion region;
    GetSelectionRegion(pane, fSelection, region);
    if (!region.IsEmpty()) DrawSelectionHighlight(pane, fSelection, painter, region);
  }
  // A column or row of 0 means there is no current cell. The frame comes after the highlight, so
  // it is inverted over pixels that the highlight may already have changed.
  if (highlightShown && currentCellFrameShown && fCurrentColumn && fCurrentRow)
    InvertCurrentCellFrame(painter, pane, fCurrentColumn, fCurrentRow);
}

void VCellView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t, int32_t, int32_t x,
                         int32_t y, int32_t width, int32_t height, int16_t) {
  painter.FrameRectCoords(x, y, width, height);
  // Draws the bottom edge and then the right edge, both on the last pixel inside the cell. With x
  // 10, y 20, width 50 and height 16 the line runs from (10, 35) to (59, 35) and up to (59, 20).
  painter.DrawTwoLines(x, y + height - 1, x + width - 1, y + height - 1, x + width - 1, y);
}

void VCellView::DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int16_t) {
  VStr<31> name;
  ColumnNumberToLetters(name, column);
  const VRect rect(x, y, width, height);
  // The marked state needs both the option and a selection that covers the whole column; a column
  // with only some cells selected is drawn in state 0.
  pane->DrawLookElement(painter, kHeaderElement,
                        markSelectedHeaders && IsWholeColumnSelected(column) ? kMarkedHeaderState : 0, &name, &rect,
                        nullptr);
}

void VCellView::DrawRowHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t row, int32_t x, int32_t y,
                                  int32_t width, int32_t height, int16_t) {
  // The longest 32-bit number, -2147483648, takes 11 characters and a terminator, so it fits both
  // this buffer and the 15 characters of the string below.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", int(row));
  VStr<15> number;
  number.FromCString(digits, kCharSetMac);
  const VRect rect(x, y, width, height);
  pane->DrawLookElement(painter, kHeaderElement, markSelectedHeaders && IsWholeRowSelected(row) ? kMarkedHeaderState : 0,
                        &number, &rect, nullptr);
}

void VCellView::DrawColumnFooterCell(VPainter& painter, VCellScrolledView* pane, int32_t, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int16_t) {
  // The column number is ignored and no text is passed, so an override is needed to show anything
  // that differs between columns.
  const VRect rect(x, y, width, height);
  pane->DrawLookElement(painter, kFooterElement, 0, nullptr, &rect, nullptr);
}

void VCellView::RedrawRangesInView(VCellScrolledView* pane, const VCellRangeList& ranges) {
  VPainter* painter = BeginPanePainting(pane);
  // Without a painter there is nothing to end, so EndPanePainting is reached only after a
  // successful begin.
  if (!painter) return;
  pane->RedrawRanges(*painter, ranges);
  EndPanePainting(pane, painter);
}
