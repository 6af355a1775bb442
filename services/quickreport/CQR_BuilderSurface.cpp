#include "services/quickreport/CQR_BuilderSurface.h"

#include <algorithm>

#include "platform/porting/TbEvents.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_VFrameTextEdit.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int16_t kWholeText = 0;

}  // namespace

CQR_BuilderSurface::CQR_BuilderSurface(CQR_BuilderPlugin* area, const VShape* shape)
    : VFrame(area, shape), fArea(area) {
  // An area made by a command has no surface, so every surface has its entry, hidden between edits.
  const VRect place(1, 1, std::max(GetWidth() - 2, 1), std::max(GetHeight() - 2, 1));
  // The toolbox's entry takes keys only when enabled.
  fEditor = new CQR_VFrameTextEdit(this, kQRCellEditOptions | kTextEditEnabled, &place);
  fEditor->SetVisible(false);
}

bool CQR_BuilderSurface::IsEditingCell() const { return fEditor && fEditor->GetOption(kQRCellEditActive) != 0; }

bool CQR_BuilderSurface::StartCellEdit(int32_t column, int32_t row) {
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || !fEditor) return false;
  EndCellEdit();
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (!view->CanEditInPlace(column, row) || !view->CellRect(column, row, &x, &y, &w, &h)) return false;
  fEditor->SetPosition(x + 1, y + 1, kRedrawNone);
  fEditor->SetSize(std::max(w - 1, 4), std::max(h - 1, 4), kRedrawNone);
  fEditor->SetText(QRCellText(view->CellText(column, row)), kTextReplaceAll);
  fEditor->SelectAll();
  CQR_FontInfo font;
  view->CellFont(column, row, &font);
  fEditor->SetFontNumber(font.fontNumber, kWholeText);
  fEditor->SetFontSize(int32_t(QRPointsToScreenPixels(font.size) + 0.5), kWholeText);
  fEditor->SetBold((font.style & 1) != 0, kWholeText);
  fEditor->SetItalic((font.style & 2) != 0, kWholeText);
  fEditor->SetUnderline((font.style & 4) != 0, kWholeText);
  fEditor->SetOption(kQRCellEditActive, 1);
  view->SetEditedCell(column, row);
  fEditor->SetVisible(true);
  // The keys come to the area only while its form gives it the focus.
  fArea->TakeFormFocus();
  fEditor->RequestFocus();
  Invalidate(kRedrawLater);
  return true;
}

bool CQR_BuilderSurface::CommitCellEdit() {
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || !IsEditingCell()) return false;
  const int32_t column = view->EditedColumn(), row = view->EditedRow();
  VText typed;
  fEditor->GetText(typed, 0, -1);
  const std::string text = QRCellString(typed);
  if (text == view->CellText(column, row)) return true;
  // A display format that does not parse keeps the one before, as the button's entry does.
  if (!view->SetCellText(column, row, text)) return true;
  fArea->ReportChanged();
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (view->CellRect(column, row, &x, &y, &w, &h) &&
      (fEditor->GetWidth() != std::max(w - 1, 4) || fEditor->GetHeight() != std::max(h - 1, 4))) {
    fEditor->SetPosition(x + 1, y + 1, kRedrawNone);
    fEditor->SetSize(std::max(w - 1, 4), std::max(h - 1, 4), kRedrawLater);
  }
  Invalidate(kRedrawLater);
  return true;
}

bool CQR_BuilderSurface::EndCellEdit() {
  if (!IsEditingCell()) return false;
  CommitCellEdit();
  fEditor->SetOption(kQRCellEditActive, 0);
  fEditor->SetVisible(false);
  if (CQR_BuilderListView* view = fArea->ListView()) view->SetEditedCell(-1, -1);
  Invalidate(kRedrawLater);
  fArea->SurfaceChanged();
  return true;
}

// The entry's changes are written as they are made: a form's area is not sure to get idle passes, and
// the editor's other commands read the cell.
intptr_t CQR_BuilderSurface::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kQRCellEditChanged && sender == fEditor) {
    CommitCellEdit();
    return 1;
  }
  // The entry's own editing codes come back to it (and may change the text); the rest go up.
  if (sender == fEditor && fEditor && CQR_VFrameTextEdit::IsEditingCode(code)) {
    const intptr_t answer = fEditor->BaseMessage(sender, code, parameter);
    CommitCellEdit();
    return answer;
  }
  return VFrame::SendMessage(sender, code, parameter);
}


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
  // A press on the one cell already selected types over it; any other press ends the edit first.
  {
    int32_t column = -1, row = -1;
    const int32_t flags = view->Grid().HitTest(x - CQR_BuilderListView::kGridLeft, y, &column, &row);
    if (flags == kQRHitInside && column > 0 && row > 0 && view->Selection().IsOneCell(column, row)) {
      if (IsEditingCell() && view->EditedColumn() == column && view->EditedRow() == row) return true;
      if (view->CanEditInPlace(column, row)) StartCellEdit(column, row);
      return true;
    }
    EndCellEdit();
  }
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
