/*
 * Fills a panel with the process grid and keeps the activity column in step with its width; mouse
 * hits over detail views are declined, and drawing on demand goes through the ordinary area update
 * event.
 */
#include "services/debugger/TRPlugIn.h"

#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/TRDialBreakList.h"
#include "toolbox/graphics/VShape.h"

TRPlugIn::TRPlugIn(TRDialBreakList* dialog, const unsigned char* name, AreaCallData* data)
    : VPlugIn(dialog, name, data) {
  const VRect whole(0, 0, GetWidth(), GetHeight());
  fCells = new TRCellView(this, &whole);
  SetContent(fCells);
}

void TRPlugIn::SetSize(int32_t width, int32_t height, int16_t mode) {
  // Compared before the base call, which takes the new width.
  const bool wider = width != GetWidth();
  VPlugIn::SetSize(width, height, mode);
  if (wider && fCells) fCells->FitColumns(width);
}

bool TRPlugIn::ContainsPoint(const VPoint& point) const {
  ARuntimeExplorer* explorer = OpenExplorer();
  const TbPoint at{.v = int16_t(point.GetY()), .h = int16_t(point.GetX())};
  if (explorer && explorer->DetailViewAt(at)) return false;
  return VPlugIn::ContainsPoint(point);
}

void TRPlugIn::DrawNow(const TbRect& area) {
  TbEventRecord event{};
  event.what = kAreaUpdateEvent;
  int16_t rect[4] = {area.top, area.left, area.bottom, area.right};
  // The event and rectangle are locals, lent for this call only.
  AreaCallData data;
  data.event = &event;
  data.rectangle = rect;
  HandleAreaEvent(data);
}
