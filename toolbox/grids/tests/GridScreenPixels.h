// What the grid tests on the headless screen share to read what a window shows: a whole repaint of the
// window at once, and the pixel in the middle of a cell as one pane shows it, clear of the grid lines.
#pragma once

#include <gtest/gtest.h>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/VWindow.h"

inline void PaintWindowNow(VWindow* window) {
  VPainter* painter = window->GetPainter();
  ASSERT_NE(painter, nullptr);
  window->Paint(*painter);
  window->ReleasePainter();
}

inline COLORREF WindowPixel(VWindow* window, int32_t x, int32_t y) {
  return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), x, y);
}

inline COLORREF CellPixelIn(VWindow* window, const VCellView& view, const VCellScrolledView* cells, int32_t column,
                            int32_t row) {
  int32_t ox = 0, oy = 0;
  cells->GetScrollOrigin(&ox, &oy);
  return WindowPixel(window, cells->GetWindowX() + view.GetColumnLeft(column, true) - ox + 10,
                     cells->GetWindowY() + view.GetRowTop(row, true) - oy + 10);
}
