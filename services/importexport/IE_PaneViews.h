// The views of an import or export pane: the scroller (IE_ViewSplitter, both scroll bars, no split
// boxes) that is the pane's content, the preview (IE_FileView), its scrolled view, where the first
// rows of the file or of the records are cut into the mapping columns, and the header strip
// (IE_TopView) over it, where the columns show their headers; the strip is the scroller's top view
// and scrolls sideways with the preview. The dialog keeps the scroll in its columns and rows: the
// scroller's bars move it, and the dialog's own moves (a column made current, the wheel, the keys)
// are shown by the bars.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewSplitter.h"

class IE_Dialog;
class VPainter;

class IE_TopView : public VScrolledView {
 public:
  IE_TopView(IE_Dialog& pane, VFrame* parent);
  void Draw(VPainter& painter) override;
  // The presses and the mouse over the columns are the pane's area's, in the form's coordinates.
  bool HandleClick(VClic&) override { return false; }
  void MouseMoved(VClic&, bool) override {}
  // The strip over the top of the area, its line along its bottom, and each visible column's
  // header with its right edge; a selected column's header is shown inverted.
  void DrawStrip(VPainter& painter, const TbRect& area);

 private:
  IE_Dialog& fPane;
};

class IE_FileView : public VScrolledView {
 public:
  IE_FileView(IE_Dialog& pane, VFrame* parent);
  void Draw(VPainter& painter) override;
  bool HandleClick(VClic&) override { return false; }
  void MouseMoved(VClic&, bool) override {}
  // The rows from the pane's first row shown, as many as fit below the strip (the area's top is
  // the strip's), each column's cell by the column; with no rows the pane's text in their place.
  void DrawRows(VPainter& painter, const TbRect& area);
  // The content's height follows the rows read (50 at most); its width stays the columns'.
  void UpdateContentSize();
  int32_t GetVerticalLineStep(bool) const override;

 private:
  IE_Dialog& fPane;
};

class IE_ViewSplitter : public VViewSplitter {
 public:
  IE_ViewSplitter(IE_Dialog& pane, VFrame* parent);
  // A scroll by the bars or a tracker's -989 is the dialog's scroll too.
  void MoveContent(int32_t dx, int32_t dy) override;

 private:
  IE_Dialog& fPane;
};
