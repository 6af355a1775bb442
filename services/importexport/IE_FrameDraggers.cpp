/*
 * Resizes a column live while its right edge is dragged. Mouse movement and automatic scrolling
 * both feed the edge rule in fLive, and Apply then hands the widths in fWidths to the column
 * views, refits the preview and redraws the pane. Finish has to be called at the release to settle
 * the widths; the destructor only ends the continuous scroll.
 */
#include "services/importexport/IE_FrameDraggers.h"

#include "services/importexport/IE.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_ItemView.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VScrolledView.h"

namespace {

std::vector<int32_t> WidthsOf(IE_Dialog& pane) {
  std::vector<int32_t> widths;
  for (int32_t c = 0; c < pane.ColumnCount(); ++c) widths.push_back(pane.ColumnWidth(c));
  return widths;
}

std::vector<IE_Field*> FieldsOf(IE_Dialog& pane) {
  std::vector<IE_Field*> fields;
  for (auto& column : pane.Columns()) fields.push_back(column.get());
  return fields;
}

}  // namespace

// fLive is built from fWidths, so fWidths must stay declared before it in the class.
IE_FrameDragger::IE_FrameDragger(IE_Dialog& pane, VScrolledView& preview, IE_EdgeDrag::Kind kind, int32_t column,
                                 const VClic& start)
    : VDragger(&preview, start),
      fPane(pane),
      fPreview(preview),
      fWidths(WidthsOf(pane)),
      fLive(kind, fWidths, FieldsOf(pane), column, pane.CharWidth()) {
  // Sideways only: the rows stay where they are.
  SetAutoScroll(&preview, false, true);
  preview.SendMessage(&preview, kMsgBeginContinuousScroll, 0);
}

IE_FrameDragger::~IE_FrameDragger() { fPreview.SendMessage(&fPreview, kMsgEndContinuousScroll, 0); }

void IE_FrameDragger::TrackFeedback(VPainter&, VFrame*, VFrame*, int32_t dx, int32_t, int32_t*) {
  if (dx == 0) return;
  Apply(fLive.Move(dx));
}

void IE_FrameDragger::ScrollTarget(VPainter&, int32_t dx, int32_t) {
  if (!fLive.CanAutoScroll(dx)) return;
  // Measured before and after, because the preview may scroll less than dx. Asked for 20 and moved
  // by 8, the column grows by 8; not moved at all, nothing is applied.
  const int32_t scroll = fPane.PaneScroll();
  fPreview.SendMessage(&fPreview, kMsgScrollHorizontally, dx);
  if (fPane.PaneScroll() == scroll) return;
  fLive.Grow(fPane.PaneScroll() - scroll);
  Apply(RereadsFile());
}

// The columns follow at once, the preview's content width with them; a width in characters changed
// reads the file again, so that the preview shows the new cut.
void IE_FrameDragger::Apply(bool reread) {
  for (size_t c = 0; c < fWidths.size(); ++c)
    if (IE_ItemView* view = fPane.ItemView(int32_t(c))) view->SetWidth(fWidths[c]);
  // Refitting the content can shift the scroll itself: a shift from 40 to 30 adds -10 to the
  // pending movement.
  const int32_t scroll = fPane.PaneScroll();
  fPane.FitPreviewWidthToColumns();
  fLive.Pending() += fPane.PaneScroll() - scroll;
  if (reread) {
    if (fPane.Settings().engine) fPane.Settings().engine->Rewind();
    fPane.RefreshPane();
  }
  fPane.DrawPane();
}

int32_t IE_FrameDragger::Finish() {
  // End may still change the widths, so the views receive them once more.
  const int32_t closed = fLive.End();
  for (size_t c = 0; c < fWidths.size(); ++c)
    if (IE_ItemView* view = fPane.ItemView(int32_t(c))) view->SetWidth(fWidths[c]);
  return closed;
}
