// The two parts of an import or export pane: the header strip (IE_TopView), where the mapping
// columns show their headers, and the preview (IE_FileView), the first rows of the file or of the
// records cut into the columns below it. Both scroll sideways with the pane.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class IE_Dialog;
class VPainter;

class IE_TopView {
 public:
  explicit IE_TopView(IE_Dialog& pane) : fPane(pane) {}
  // The strip over the top of the area, its line along its bottom, and each visible column's
  // header with its right edge; a selected column's header is shown inverted.
  void Draw(VPainter& painter, const TbRect& area);

 private:
  IE_Dialog& fPane;
};

class IE_FileView {
 public:
  explicit IE_FileView(IE_Dialog& pane) : fPane(pane) {}
  // The rows from the pane's first row shown, as many as fit below the strip, each column's cell
  // by the column; with no rows the pane's text in their place.
  void Draw(VPainter& painter, const TbRect& area);

 private:
  IE_Dialog& fPane;
};
