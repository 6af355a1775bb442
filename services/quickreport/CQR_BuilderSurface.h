// CQR_BuilderSurface: the frame inside the area's toolbars that shows the editing surface of the
// report (the field list beside the grid) and takes the mouse on it: a press on a field drags it
// onto the grid, a press on the grid selects.
#pragma once

#include "toolbox/views/VFrame.h"

class CQR_BuilderPlugin;

class CQR_BuilderSurface : public VFrame {
 public:
  CQR_BuilderSurface(CQR_BuilderPlugin* area, const VShape* shape);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;

 private:
  CQR_BuilderPlugin* fArea;
};
