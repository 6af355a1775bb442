// The trackers of a mapping column's right edge, the toolbox's draggers over the pane's preview: the
// column is resized live at every movement (no outline is drawn), by the rule of the format that
// IE_EdgeDrag holds: a plain resize (IE_SplitFrameDragger), whole characters in a fixed-width
// export (IE_ExportFxFrameDragger), a boundary moved between two columns in a fixed-width import
// (IE_ImportFxFrameDragger). Past the preview's sides the preview scrolls and the column grows by
// what it scrolled. The pane's scroller holds one painter while a tracker lives.
#pragma once

#include <cstdint>
#include <vector>

#include "services/importexport/IE_PaneWidths.h"
#include "toolbox/views/VDragger.h"

class IE_Dialog;
class VScrolledView;

class IE_FrameDragger : public VDragger {
 public:
  // The press, in the preview's coordinates; the column whose right edge moves.
  IE_FrameDragger(IE_Dialog& pane, VScrolledView& preview, IE_EdgeDrag::Kind kind, int32_t column,
                  const VClic& start);
  ~IE_FrameDragger() override;

  void BeginFeedback(VPainter&, int32_t*) override {}
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter&, VFrame*, int32_t*) override {}
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  // The release: the widths snapped and given to the columns; the column that closed in a
  // fixed-width import, else -1.
  int32_t Finish();
  bool RereadsFile() const { return fLive.GetKind() != IE_EdgeDrag::kSplitFrame; }

 private:
  void Apply(bool reread);

  IE_Dialog& fPane;
  VScrolledView& fPreview;
  std::vector<int32_t> fWidths;
  IE_EdgeDrag fLive;
};

class IE_SplitFrameDragger : public IE_FrameDragger {
 public:
  IE_SplitFrameDragger(IE_Dialog& pane, VScrolledView& preview, int32_t column, const VClic& start)
      : IE_FrameDragger(pane, preview, IE_EdgeDrag::kSplitFrame, column, start) {}
};

class IE_ExportFxFrameDragger : public IE_FrameDragger {
 public:
  IE_ExportFxFrameDragger(IE_Dialog& pane, VScrolledView& preview, int32_t column, const VClic& start)
      : IE_FrameDragger(pane, preview, IE_EdgeDrag::kExportFixed, column, start) {}
};

class IE_ImportFxFrameDragger : public IE_FrameDragger {
 public:
  IE_ImportFxFrameDragger(IE_Dialog& pane, VScrolledView& preview, int32_t column, const VClic& start)
      : IE_FrameDragger(pane, preview, IE_EdgeDrag::kImportFixed, column, start) {}
};
