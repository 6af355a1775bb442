#include "services/importexport/IE_PaneViews.h"

#include <algorithm>
#include <string>

#include "platform/porting/TbQuickDraw.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_ItemView.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"

void IE_Dialog::ForEachShownColumn(
    const TbRect& area, const std::function<void(IE_ItemView& view, size_t column, int32_t left, int32_t width)>& visit) {
  SyncItemViews();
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

void IE_TopView::Draw(VPainter& painter, const TbRect& area) {
  const int32_t width = area.right - area.left;
  const int16_t header = fPane.HeaderHeight();
  painter.SetFillRGB(RGB(230, 230, 230));
  painter.PaintRectCoords(area.left, area.top, width, header);
  painter.FrameRectCoords(area.left, area.top + header - 1, width, 1);
  fPane.ForEachShownColumn(area, [&](IE_ItemView& view, size_t c, int32_t left, int32_t w) {
    view.Draw(painter, left, area.top, w);
    painter.FrameRectCoords(left + w - 1, area.top, 1, header);
    if (int32_t(c) == fPane.fCurrent || fPane.IsSelected(int32_t(c)))
      painter.InvertRectCoords(left + 1, area.top + 1, w - 2, header - 2);
  });
}

void IE_FileView::Draw(VPainter& painter, const TbRect& area) {
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const int16_t header = fPane.HeaderHeight();
  const auto& preview = fPane.fPreview;
  const int32_t shown = std::max<int32_t>(0, (height - header) / kPaneRowHeight);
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
      if (c < row.size())
        view.DrawCell(painter, row[c], left, area.top + header + r * kPaneRowHeight, kPaneRowHeight, area.left, area.right);
    }
  });
}
