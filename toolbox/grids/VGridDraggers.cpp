// The column mover draws into images of its own and puts the result on the header pane in one copy, so
// the headers under the drag never flicker; the headers themselves are drawn as the grid draws them.
#include "toolbox/grids/VGridDraggers.h"

#include <algorithm>
#include <cstdlib>

#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridColorRef.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int16_t kCopyMode = 0;
// The mode used for the images that were given an alpha; the opaque copies use kCopyMode.
constexpr int16_t kBlendedCopyMode = 10;
constexpr int32_t kBarWidth = 2;
constexpr int32_t kBarColor = 0x000080;
// Past the last column or row the bar begins 3 pixels before the end. With its width of 2 it stays
// inside: at a right edge of 400 it covers 397 and 398.
constexpr int32_t kBarBeforeEnd = 3;


}  // namespace

VGridColumnDragger::VGridColumnDragger(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t column,
                                       int32_t firstDropColumn)
    : VDragger(pane, clic),
      fGrid(grid),
      fPane(pane),
      fColumn(column),
      fFirstDropColumn(firstDropColumn),
      fStartX(clic.GetX()),
      currentX(clic.GetX()) {
  SetAutoScroll(pane, false, true);
}

VGridColumnDragger::~VGridColumnDragger() = default;

// Asked for afresh each time, because ScrollTarget moves the pane during the drag. The grid gives
// places in the content, and subtracting this turns them into places in the pane.
int32_t VGridColumnDragger::ScrollX() const {
  int32_t x = 0, y = 0;
  fPane->GetScrollOrigin(&x, &y);
  return x;
}

// Sets up what the tracking steps reuse: the visible strip, the rectangle of the dragged header
// and the two images.
void VGridColumnDragger::BeginFeedback(VPainter&, int32_t*) {
  const int32_t content = fGrid->GetColumnCount() > 0 ? fGrid->GetColumnRight(fGrid->GetColumnCount(), true) : 0;
  stripLeft = 0;
  // The strip ends where the columns or the pane end, whichever comes first. With content 500 wide
  // scrolled by 100, a pane of 300 gives 300; content of 350 gives 250. Without columns it is 0,
  // and no feedback is drawn.
  stripRight = std::max(0, std::min(content - ScrollX(), fPane->GetWidth()));
  dragRect = VRect(fGrid->GetColumnLeft(fColumn, true) - ScrollX(), 0,
                   std::max<int32_t>(1, fGrid->GetColumnWidth(fColumn, true)),
                   std::max<int32_t>(1, fGrid->GetColumnHeaderHeight(true)));
  headerImage = std::make_unique<VOffscreenPainter>(dragRect.GetWidth(), dragRect.GetHeight(), 32);
  fGrid->DrawColumnHeaderCell(*headerImage, fPane, fColumn, 0, 0, dragRect.GetWidth(), dragRect.GetHeight(), 0);
  // Only the dragged header gets an alpha. The strip image stays opaque and can replace what is on
  // the pane.
  headerImage->SetAlpha(kHeaderOpacity);
  RedrawStrip();
}

// Draws the headers in view as they stand at the present scroll position. It must run again after
// each scroll, because the image keeps pane coordinates.
void VGridColumnDragger::RedrawStrip() {
  if (stripRight <= 0) {
    stripImage.reset();
    return;
  }
  const int32_t height = dragRect.GetHeight();
  stripImage = std::make_unique<VOffscreenPainter>(stripRight, height, 32);
  const int32_t scroll = ScrollX();
  const int32_t first = fGrid->ColumnAtX(scroll, true);
  const int32_t last = fGrid->ColumnAtX(scroll + stripRight - 1, true);
  if (first < 1) return;
  // When the strip's right end meets no column, the drawing runs to the last one. Columns without
  // width are skipped.
  for (int32_t c = first; c <= (last < 1 ? fGrid->GetColumnCount() : last); ++c) {
    const int32_t width = fGrid->GetColumnWidth(c, true);
    if (width > 0)
      fGrid->DrawColumnHeaderCell(*stripImage, fPane, c, fGrid->GetColumnLeft(c, true) - scroll, 0, width, height,
                                  0);
  }
}

void VGridColumnDragger::TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t dx, int32_t, int32_t*) {
  if (dx == 0) return;
  currentX += dx;
  // Once set, fMoved stays set: bringing the pointer back to its start does not turn the drag into
  // a click again.
  if (std::abs(currentX - fStartX) > kMoveThreshold) fMoved = true;
  if (!fMoved) return;
  dragRect.SetPosition(dragRect.GetLeft() + dx, 0);
  if (dragRect.GetRight() >= stripLeft && dragRect.GetLeft() <= stripRight) ShowFeedback(painter);
}

// Composes a fresh picture in the order strip, bar, header, so that the header lies over the bar.
// The strip image itself is never drawn on and serves the next step unchanged.
void VGridColumnDragger::ShowFeedback(VPainter& painter) {
  if (!stripImage || !headerImage) return;
  const int32_t height = dragRect.GetHeight();
  VOffscreenPainter shown(stripRight, height, 32);
  const VRect strip(0, 0, stripRight, height);
  stripImage->CopyBits(strip, shown, strip, kCopyMode);
  const int32_t drop = DropColumnAt();
  // No bar appears for 0, which means no drop place, nor up to and including the first drop
  // column.
  if (drop > fFirstDropColumn) {
    const int32_t count = fGrid->GetColumnCount();
    const int32_t x = drop > count ? fGrid->GetColumnRight(count, true) - kBarBeforeEnd : fGrid->GetColumnLeft(drop, true);
    shown.SetFillRGB(ToColorRef(kBarColor));
    shown.FillRectCoords(x - ScrollX(), 0, kBarWidth, height);
  }
  headerImage->CopyBits(VRect(0, 0, dragRect.GetWidth(), height), shown, dragRect, kBlendedCopyMode);
  shown.CopyBits(strip, painter, strip, kCopyMode);
}

void VGridColumnDragger::EndFeedback(VPainter&, VFrame*, int32_t*) {
  // Without a move ShowFeedback never ran, so the pane has nothing to restore.
  if (fMoved) fPane->Invalidate(kRedrawLater);
}

// The header moves by whole columns; the images follow the new scroll position.
void VGridColumnDragger::ScrollTarget(VPainter& painter, int32_t dx, int32_t) {
  bool scrolled = false;
  const int32_t moved = fGrid->ScrollByWholeColumns(fPane, dx, &scrolled);
  if (!scrolled) return;
  // Shifted by what was really scrolled, which can differ from dx because the pane moves by whole
  // columns. The strip has to be redrawn before it is shown, as it still holds the old position.
  dragRect.SetPosition(dragRect.GetLeft() - moved, 0);
  RedrawStrip();
  if (fMoved) ShowFeedback(painter);
}

// Answers the column in front of which the dragged one would land, 0 outside the strip. For column
// 3 at 200 with width 80, x 230 lies in the left half and gives 3; x 250 gives 4. The right half
// of the last column gives the count plus 1.
int32_t VGridColumnDragger::DropColumnAt() const {
  if (currentX < stripLeft || currentX >= stripRight) return 0;
  const int32_t x = currentX + ScrollX();
  const int32_t c = fGrid->ColumnAtX(x, true);
  if (c < 1) return 0;
  const int32_t left = fGrid->GetColumnLeft(c, true);
  return x - left < fGrid->GetColumnWidth(c, true) / 2 ? c : c + 1;
}

// Turns the gap into the column's final number. Taking the column out shifts the later ones down
// by one, so column 2 dropped before 5 ends as 4, while column 5 dropped before 2 ends as 2. The
// gaps on either side of the column itself change nothing and give 0.
int32_t VGridColumnDragger::GetDropColumn() const {
  if (!fMoved) return 0;
  const int32_t drop = DropColumnAt();
  if (drop == 0 || drop == fColumn || drop == fColumn + 1) return 0;
  return drop > fColumn ? drop - 1 : drop;
}

VGridRowDragger::VGridRowDragger(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t row)
    : VDragger(pane, clic),
      fGrid(grid),
      fPane(pane),
      fRow(row),
      fStartY(clic.GetY()),
      currentY(clic.GetY()),
      lastRedrawY(clic.GetY()) {
  SetAutoScroll(pane, true, false);
}

VGridRowDragger::~VGridRowDragger() = default;

int32_t VGridRowDragger::ScrollY() const {
  int32_t x = 0, y = 0;
  fPane->GetScrollOrigin(&x, &y);
  return y;
}

// Takes the cell height from dragRect, so that rectangle must be set before the first call. The y
// is a place in the target image, while x follows the pane's horizontal scroll.
void VGridRowDragger::DrawRow(VPainter& painter, int32_t row, int32_t y) {
  int32_t x = 0, y0 = 0;
  fPane->GetScrollOrigin(&x, &y0);
  for (int32_t c = 1; c <= fGrid->GetColumnCount(); ++c) {
    const int32_t width = fGrid->GetColumnWidth(c, true);
    if (width > 0)
      fGrid->DrawCell(painter, nullptr, fPane, c, row, fGrid->GetColumnLeft(c, true) - x, y, width,
                      dragRect.GetHeight(), 0);
  }
}

void VGridRowDragger::BeginFeedback(VPainter&, int32_t*) {
  const int32_t count = fGrid->GetColumnCount();
  const int32_t contentWidth = count > 0 ? fGrid->GetColumnRight(count, true) : 0;
  int32_t x = 0, y = 0;
  fPane->GetScrollOrigin(&x, &y);
  dragRect = VRect(0, fGrid->GetRowTop(fRow, true) - y, std::max(1, std::min(contentWidth - x, fPane->GetWidth())),
                   std::max<int32_t>(1, fGrid->GetDefaultRowHeight()));
  const int32_t rows = fGrid->GetRowCount();
  const int32_t contentHeight = rows > 0 ? fGrid->GetRowTop(rows, true) + fGrid->GetRowHeight(rows, true) : 0;
  // The drop range ends at the last row or at the pane's bottom, whichever is higher: content of
  // 1000 scrolled by 900 in a pane of 300 leaves 100, to which topLimit is added.
  bottomLimit = std::min(contentHeight - y, fPane->GetHeight()) + topLimit;
  rowImage = std::make_unique<VOffscreenPainter>(dragRect.GetWidth(), dragRect.GetHeight(), 32);
  DrawRow(*rowImage, fRow, 0);
  rowImage->SetAlpha(kRowOpacity);
  RedrawStrip();
}

// The rows from three above the dragged image to six further, each at the default height.
void VGridRowDragger::RedrawStrip() {
  const int32_t rows = fGrid->GetRowCount();
  const int32_t at = fGrid->RowAtY(std::max(0, dragRect.GetTop() + ScrollY()), true);
  const int32_t rowHeight = dragRect.GetHeight();
  // A place below the last row counts as the last row. Near the top the start is held at 1: at row
  // 2, 2 - 3 would be -1.
  fStripFirst = std::max(1, (at < 1 ? rows : at) - 3);
  fStripLast = std::min(rows, fStripFirst + kStripRows - 1);
  // Kept in pane coordinates, so it is negative when the strip begins above the visible part.
  fStripTop = fGrid->GetRowTop(fStripFirst, true) - ScrollY();
  fStripHeight = std::max(1, (fStripLast - fStripFirst + 1) * rowHeight);
  stripImage = std::make_unique<VOffscreenPainter>(dragRect.GetWidth(), fStripHeight, 32);
  for (int32_t r = fStripFirst; r <= fStripLast; ++r) DrawRow(*stripImage, r, (r - fStripFirst) * rowHeight);
}

void VGridRowDragger::TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t, int32_t dy, int32_t*) {
  if (dy == 0) return;
  currentY += dy;
  if (std::abs(currentY - fStartY) > kMoveThreshold) fMoved = true;
  if (!fMoved) return;
  dragRect.SetPosition(0, dragRect.GetTop() + dy);
  // The strip is rebuilt only after the pointer has gone more than one row height since the last
  // time. With rows of 20 and a last redraw at 100, that happens beyond 120 or below 80.
  if (std::abs(currentY - lastRedrawY) > dragRect.GetHeight()) {
    RedrawStrip();
    lastRedrawY = currentY;
  }
  ShowFeedback(painter);
}

void VGridRowDragger::ShowFeedback(VPainter& painter) {
  if (!stripImage || !rowImage) return;
  const int32_t width = dragRect.GetWidth();
  VOffscreenPainter shown(width, fStripHeight, 32);
  const VRect strip(0, 0, width, fStripHeight);
  stripImage->CopyBits(strip, shown, strip, kCopyMode);
  const int32_t drop = DropRowAt();
  if (drop > 0) {
    const int32_t rows = fGrid->GetRowCount();
    const int32_t y = drop > rows ? fGrid->GetRowTop(rows, true) + fGrid->GetRowHeight(rows, true) - kBarBeforeEnd
                                  : fGrid->GetRowTop(drop, true);
    shown.SetFillRGB(ToColorRef(kBarColor));
    // From content to pane to strip: a row top of 340 with scroll 200 and the strip at 80 puts the
    // bar at 60.
    shown.FillRectCoords(0, y - ScrollY() - fStripTop, width, kBarWidth);
  }
  rowImage->CopyBits(VRect(0, 0, width, dragRect.GetHeight()), shown,
                     VRect(0, dragRect.GetTop() - fStripTop, width, dragRect.GetHeight()), kBlendedCopyMode);
  // Rows the strip no longer covers keep what the pane drew; the pane is drawn afresh at the end.
  shown.CopyBits(strip, painter, VRect(0, fStripTop, width, fStripHeight), kCopyMode);
}

void VGridRowDragger::EndFeedback(VPainter&, VFrame*, int32_t*) {
  if (fMoved) fPane->Invalidate(kRedrawLater);
}

void VGridRowDragger::ScrollTarget(VPainter& painter, int32_t, int32_t dy) {
  const int32_t amount = fGrid->RowScrollAmount(fPane, dy);
  if (amount == 0) return;
  const int32_t before = ScrollY();
  int32_t x = 0, y = 0;
  fPane->GetScrollOrigin(&x, &y);
  // The pane is redrawn at once, so the feedback drawn below lies over rows at their new places.
  fGrid->ScrollCellsTo(x, before + amount, kRedrawNow);
  // The scroll position is read again, because the distance really scrolled is what counts, not
  // the amount asked for.
  dragRect.SetPosition(0, dragRect.GetTop() - (ScrollY() - before));
  RedrawStrip();
  if (fMoved) ShowFeedback(painter);
}

// The same halving as for columns: in row 4 at 60 with height 20, y 65 gives 4 and y 72 gives 5.
// Outside the limits the answer is 0.
int32_t VGridRowDragger::DropRowAt() const {
  if (currentY < topLimit || currentY >= bottomLimit) return 0;
  const int32_t y = currentY + ScrollY() - topLimit;
  const int32_t r = fGrid->RowAtY(y, true);
  if (r < 1) return 0;
  return y - fGrid->GetRowTop(r, true) < fGrid->GetRowHeight(r, true) / 2 ? r : r + 1;
}

// Row 3 dropped before row 7 ends as row 6, because its own removal moves the rows between up by
// one.
int32_t VGridRowDragger::GetDropRow() const {
  if (!fMoved) return 0;
  const int32_t drop = DropRowAt();
  if (drop == 0 || drop == fRow || drop == fRow + 1) return 0;
  return drop > fRow ? drop - 1 : drop;
}

VGridColumnSizer::VGridColumnSizer(VGridView* grid, VCellScrolledView* pane, const VClic& clic, int32_t column,
                                   int32_t width, int32_t minimum, int32_t maximum)
    : VDragger(pane, clic),
      fGrid(grid),
      fPane(pane),
      fColumn(column),
      fStartWidth(width),
      fMinimum(minimum),
      fMaximum(std::max(minimum, maximum)),
      fWidth(width) {
  SetAutoScroll(pane, false, true);
}

int32_t VGridColumnSizer::ScrollX() const {
  int32_t x = 0, y = 0;
  fPane->GetScrollOrigin(&x, &y);
  return x;
}

void VGridColumnSizer::BeginFeedback(VPainter&, int32_t*) {
  const int32_t left = fGrid->GetColumnLeft(fColumn, true) - ScrollX();
  // The limits are where the column's right edge stands in the pane at its smallest and largest
  // width: a left edge of 120 with 40 and 300 gives 160 and 420.
  leftLimit = left + fMinimum;
  rightLimit = left + fMaximum;
}

void VGridColumnSizer::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t dx, int32_t, int32_t*) {
  if (dx == 0) return;
  // Here fMoved is the whole distance and not a flag. It is kept unclamped, so the edge waits for
  // the pointer to return: from 100 with maximum 150, +80 gives 150, then -20 still gives 150, and
  // another -20 gives 140.
  fMoved += dx;
  const int32_t width = int32_t(std::clamp<int64_t>(int64_t(fStartWidth) + fMoved, fMinimum, fMaximum));
  // The grid is changed during the drag itself, so steps that leave the width as it is are dropped
  // here.
  if (width == fWidth) return;
  fWidth = width;
  fGrid->ApplyTrackedWidth(fColumn, width);
}

// The header moves by whole columns; the edge's range stays on the same place of the content.
void VGridColumnSizer::ScrollTarget(VPainter&, int32_t dx, int32_t) {
  bool scrolled = false;
  const int32_t moved = fGrid->ScrollByWholeColumns(fPane, dx, &scrolled);
  leftLimit -= moved;
  rightLimit -= moved;
}

// Keeps the pointer's screen position beside the click. HasLeftClickPlace measures from it, so the
// click must be recorded first.
void VGridEventRecorder::RecordClick(const VClic& clic) {
  fClick = clic;
  VSystem::GetMouseScreenPosition(&fScreenX, &fScreenY);
}

bool VGridEventRecorder::IsButtonDown() { return VSystem::IsMouseButtonDown(); }

bool VGridEventRecorder::IsDoubleClickTimeOver() const {
  return VSystem::GetTicks() - clickTime > VSystem::GetDoubleClickTime();
}

// Can be true only while the button is held. Each axis is compared by itself, so moving far enough
// in one direction is sufficient.
bool VGridEventRecorder::HasLeftClickPlace() const {
  if (IsButtonUp()) return false;
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  return std::abs(x - fScreenX) > kMoveThreshold || std::abs(y - fScreenY) > kMoveThreshold;
}

// Answers only once the button is up. The pointer is in screen coordinates and the header in the
// grid's, so the grid's screen position is added. Right and bottom edges are outside: a grid at
// 100 with a header at 50, 80 wide, takes x from 150 to 229.
bool VGridEventRecorder::IsInClickedHeader() const {
  if (IsButtonDown() || !fGrid) return false;
  VRect header;
  fGrid->GetHeaderRect(fColumn, header);
  if (header.GetWidth() == 0) return false;
  int32_t sx = 0, sy = 0;
  fGrid->GetScreenPosition(&sx, &sy);
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  return x >= sx + header.GetLeft() && x < sx + header.GetLeft() + header.GetWidth() && y >= sy + header.GetTop() &&
         y < sy + header.GetTop() + header.GetHeight();
}
