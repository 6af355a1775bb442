// CQR_BuilderSurface: the frame inside the area's toolbars that shows the editing surface of the
// report (the field list beside the grid) and takes the mouse on it: a press on a field drags it
// onto the grid, a press on the grid selects, a press on the cell already selected types over it in
// the surface's text entry.
#pragma once

#include "toolbox/views/VFrame.h"

class CQR_BuilderPlugin;
class CQR_VFrameTextEdit;

class CQR_BuilderSurface : public VFrame {
 public:
  CQR_BuilderSurface(CQR_BuilderPlugin* area, const VShape* shape);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

  // The entry opened over a grid cell with the cell's text (all selected) and font; false when the
  // cell takes no typed text. An edit under way ends first.
  bool StartCellEdit(int32_t column, int32_t row);
  // The entry's text written into its cell, the entry left open; false when nothing is edited.
  bool CommitCellEdit();
  // The edit ends, its text kept; false when none was under way.
  bool EndCellEdit();
  bool IsEditingCell() const;
  CQR_VFrameTextEdit* Editor() const { return fEditor; }

 private:
  CQR_BuilderPlugin* fArea;
  CQR_VFrameTextEdit* fEditor = nullptr;  // a child frame: dies with the surface
};
