// TRPlugIn: the process page's panel over the explorer's area "vZoneScript": the grid of the
// processes (TRCellView) fills it, its activity column following the panel's width.
#pragma once

#include <cstdint>

#include "services/debugger/TRCellView.h"
#include "toolbox/views/VPlugIn.h"

class TRDialBreakList;

class TRPlugIn : public VPlugIn {
 public:
  TRPlugIn(TRDialBreakList* dialog, const unsigned char* name, AreaCallData* data);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  // The open rows' activity and gauges are the explorer's views: presses there go to the form's
  // area, which hands them on to the explorer with the moves that follow.
  bool ContainsPoint(const VPoint& point) const override;
  TRCellView& Cells() { return *fCells; }
  // The process chosen, from 1 in the page's processes (0 none), and choosing one.
  int32_t SelectedProcess() const { return (fCells->SelectedRow() + 1) / 2; }
  void SelectProcess(int32_t n) { fCells->Select(n - 1); }
  // The panel drawn now into the window's port, over the area's rectangle in the window.
  void DrawNow(const TbRect& area);

 private:
  TRCellView* fCells = nullptr;  // the content, owned by the dock
};
