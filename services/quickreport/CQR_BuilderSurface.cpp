#include "services/quickreport/CQR_BuilderSurface.h"

#include "platform/porting/TbEvents.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

CQR_BuilderSurface::CQR_BuilderSurface(CQR_BuilderPlugin* area, const VShape* shape)
    : VFrame(area, shape), fArea(area) {}

void CQR_BuilderSurface::Draw(VPainter& painter) {
  if (CQR_BuilderListView* view = fArea->ListView()) view->Draw(painter, GetWidth(), GetHeight());
}

// The mouse is followed until the release: the drop mark over the grid, then the field dropped.
bool CQR_BuilderSurface::MouseDown(VClic& clic) {
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || clic.IsRight()) return false;
  const int32_t x = clic.GetX(), y = clic.GetY();
  // The mouse is read in the port's coordinates; the press tells how far they are from ours.
  const int32_t dx = clic.GetWhereX() - x, dy = clic.GetWhereY() - y;
  TbPoint at{};
  if (CQR_ColResizeDragger resize(view, x, y); resize.Start()) {
    while (TbStillDown()) {
      YieldIfSliceOver();
      TbGetMouse(&at);
      if (resize.MoveTo(at.h - dx, at.v - dy)) Invalidate(kRedrawNow);
    }
    TbGetMouse(&at);
    resize.MoveTo(at.h - dx, at.v - dy);
    fArea->ReportChanged();
    fArea->SurfaceChanged();
    return true;
  }
  const int16_t field = view->FieldAt(x, y);
  if (field == 0) {
    if (view->Click(x, y)) fArea->ReportChanged();
    fArea->SurfaceChanged();
    return true;
  }
  view->PressedField() = field;
  int32_t mark = 0;
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    const int32_t now = view->DropIndexAt(at.h - dx, at.v - dy);
    if (now != mark) {
      mark = now;
      view->SetDropMark(mark);
      Invalidate(kRedrawNow);
    }
  }
  TbGetMouse(&at);
  view->SetDropMark(0);
  view->PressedField() = 0;
  if (view->DropField(field, at.h - dx, at.v - dy)) fArea->ReportChanged();
  fArea->SurfaceChanged();
  return true;
}
