/*
 * Draws an import or export pane as two views, the strip of column headers and the preview rows
 * under it, and reports the scroller's movements to the dialog. Both views cancel their own scroll
 * origin and place their columns through ForEachShownColumn from the dialog's fScroll, so a header
 * and its cells share one left edge. The rows come from the dialog's fPreview, starting at
 * fFirstRow. OwnArea pushes an origin on the painter that its caller must pop after drawing.
 */
#include "services/importexport/IE_PaneViews.h"

#include <algorithm>
#include <string>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_ItemView.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"

// Adds up the column widths from 0 to place each column in the area. With area.left 0, fScroll 150
// and two 110-pixel columns, the first spans -150 to -40 and is skipped, while the second starts
// at -40 and is visited. The left passed on can thus lie before the area; only the right side is
// cut.
void IE_Dialog::ForEachShownColumn(
    const TbRect& area, const std::function<void(IE_ItemView& view, size_t column, int32_t left, int32_t width)>& visit) {
  SyncDescriptors();
  int32_t columnLeft = 0;
  for (size_t c = 0; c < fItemViews.size(); columnLeft += fItemViews[c]->Width(), ++c) {
    IE_ItemView& view = *fItemViews[c];
    const int32_t columnWidth = view.Width();
    const int32_t left = area.left + columnLeft - fScroll;
    if (left >= area.right) break;
    if (left + columnWidth <= area.left || columnWidth == 0) continue;
    visit(view, c, left, std::min<int32_t>(columnWidth, area.right - left));
  }
}

namespace {

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The pane's pen, colours and font; its texts go where the pen moved, as in a window's buffer.
class PaneDrawing {
 public:
  explicit PaneDrawing(VPainter& painter) : fPainter(painter) {
    // The former text alignment is kept for the destructor to put back, so this object must live
    // as long as the drawing.
    if (HDC dc = painter.GetDC()) fAlign = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    painter.SetFillPatternBits(kSolid);
    painter.SetLinePatternBits(kSolid);
    painter.SetLineRGB(RGB(0, 0, 0));
    painter.SetTextRGB(RGB(0, 0, 0));
    painter.SetLineSize(1);
    painter.SetFontByNumber(5);
    painter.SetFontSize(9, false);
  }
  ~PaneDrawing() {
    if (HDC dc = fPainter.GetDC()) SetTextAlign(dc, fAlign);
  }
  PaneDrawing(const PaneDrawing&) = delete;
  PaneDrawing& operator=(const PaneDrawing&) = delete;

 private:
  VPainter& fPainter;
  uint32_t fAlign = 0;
};

// The view draws in its own place: the columns take the pane's scroll themselves.
TbRect OwnArea(const VScrolledView& view, VPainter& painter) {
  int32_t x = 0, y = 0;
  view.GetScrollOrigin(&x, &y);
  painter.PushOrigin(x, y);
  return TbRect{0, 0, int16_t(view.GetHeight()), int16_t(view.GetWidth())};
}

}  // namespace

IE_TopView::IE_TopView(IE_Dialog& pane, VFrame* parent) : VScrolledView(parent), fPane(pane) {
  SetContentSize(1500, 48);
}

void IE_TopView::Draw(VPainter& painter) {
  PaneDrawing pen(painter);
  const TbRect area = OwnArea(*this, painter);
  DrawStrip(painter, area);
  painter.PopOrigin();
}

IE_FileView::IE_FileView(IE_Dialog& pane, VFrame* parent) : VScrolledView(parent), fPane(pane) {
  SetContentSize(1500, 1000);
}

int32_t IE_FileView::GetVerticalLineStep(bool) const { return kPaneRowHeight; }

// With a row height of 16, say, and a view 100 tall, 50 rows make 800 pixels plus 100 % 16 = 4;
// the furthest scroll is then 804 - 100 = 704, exactly 44 rows.
void IE_FileView::UpdateContentSize() {
  const int32_t rows = std::min<int32_t>(int32_t(fPane.fPreview.size()), kMostPreviewRows);
  int32_t height = rows * kPaneRowHeight;
  // The bar's end shows the last row whole at the bottom: the last scroll is a whole number of rows.
  if (height > GetHeight()) height += GetHeight() % kPaneRowHeight;
  SetContentSize(std::max<int32_t>(fPane.fPreviewWidth, 1), height);
}

void IE_FileView::Draw(VPainter& painter) {
  PaneDrawing pen(painter);
  TbRect area = OwnArea(*this, painter);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.PaintRectCoords(0, 0, area.right, area.bottom);
  // The rows' drawing counts from the strip's top.
  area.top = int16_t(-fPane.HeaderHeight());
  DrawRows(painter, area);
  painter.PopOrigin();
}

IE_ViewSplitter::IE_ViewSplitter(IE_Dialog& pane, VFrame* parent)
    : VViewSplitter(parent, true, true, false, false), fPane(pane) {}

void IE_ViewSplitter::MoveContent(int32_t dx, int32_t dy) {
  // The base class moves first, so the origin read below is already the new one.
  VViewSplitter::MoveContent(dx, dy);
  if (VScrolledView* view = GetScrolledView(false)) {
    int32_t x = 0, y = 0;
    view->GetScrollOrigin(&x, &y);
    fPane.FollowPreviewScroll(x, y);
  }
}

void IE_TopView::DrawStrip(VPainter& painter, const TbRect& area) {
  const int32_t width = area.right - area.left;
  const int16_t header = fPane.HeaderHeight();
  painter.SetFillRGB(RGB(230, 230, 230));
  painter.PaintRectCoords(area.left, area.top, width, header);
  painter.FrameRectCoords(area.left, area.top + header - 1, width, 1);
  fPane.ForEachShownColumn(area, [&](IE_ItemView& view, size_t c, int32_t left, int32_t w) {
    view.Draw(painter, left, area.top, w);
    painter.FrameRectCoords(left + w - 1, area.top, 1, header);
    // Inverted last, over the finished header, and one pixel in, so that the edge line and the
    // strip's bottom line keep their colour.
    if (int32_t(c) == fPane.fCurrent || fPane.IsSelected(int32_t(c)))
      painter.InvertRectCoords(left + 1, area.top + 1, w - 2, header - 2);
  });
}

// The area's top is the strip's, not the first row's: IE_FileView::Draw passes minus the header
// height, so for a header of 48 the rows start at -48 + 48 = 0.
void IE_FileView::DrawRows(VPainter& painter, const TbRect& area) {
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const int16_t header = fPane.HeaderHeight();
  const auto& preview = fPane.fPreview;
  const int32_t shown = std::max<int32_t>(0, (height - header) / kPaneRowHeight);
  // Written back to the dialog, so a shorter preview or a taller pane pulls the first row back.
  // With 50 rows and room for 12 whole ones it stays within 0 to 38.
  fPane.fFirstRow = std::clamp<int32_t>(fPane.fFirstRow, 0, std::max<int32_t>(0, int32_t(preview.size()) - shown));
  const int32_t first = fPane.fFirstRow;
  const int32_t rows = std::min<int32_t>(int32_t(preview.size()) - first, shown);
  if (const std::string empty = fPane.EmptyPaneText(); !empty.empty()) {
    VStr<255> text;
    text.FromCString(empty.substr(0, 255).c_str(), kCharSetMac);
    painter.DrawTextInBox(text, 1, 0, area.left + 4, area.top + header + (height - header) / 2 - kPaneRowHeight / 2,
                          width - 8, kPaneRowHeight, true);
  }
  fPane.ForEachShownColumn(area, [&](IE_ItemView& view, size_t c, int32_t left, int32_t w) {
    if (height > header) painter.FrameRectCoords(left + w - 1, area.top + header, 1, height - header);
    for (int32_t r = 0; r < rows; ++r) {
      const auto& row = preview[size_t(first + r)];
      // A row may hold fewer cells than there are columns; the rest stay blank.
      if (c < row.size())
        view.DrawCell(painter, row[c], left, area.top + header + r * kPaneRowHeight, kPaneRowHeight, area.left, area.right);
    }
  });
}
