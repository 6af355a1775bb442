// VFormListContext: rows are drawn in one pass so that the deriving context can fetch them
// together; each row's detail objects are drawn with the row being drawn set, which their window
// rectangles follow, and a selected row is inverted. Outside a pass the objects stand in the
// selected row (or the first), where an entered row would be edited.
#include "forms/runtime/VFormListContext.h"

#include "forms/runtime/ObjectFilter.h"

#include <algorithm>
#include <utility>

#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormScroller.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"

namespace {

// White on purpose: the masking pass over a selected row works by turning white into the selection
// colour, so another ground would change how selected rows look.
constexpr COLORREF kRowsBack = RGB(255, 255, 255);
// The selected row's colour, the list forms' own; drawn in the masking mode over the row's objects, it
// turns what they painted white into it and leaves their text and frames as drawn.
constexpr COLORREF kSelectedRowColour = RGB(0xB8, 0xD4, 0xF8);
constexpr int16_t kMaskingDrawMode = 1;
// The list's keys, as Macintosh characters.
constexpr uint8_t kKeyHome = 1, kKeyEnter = 3, kKeyEnd = 4, kKeyPageUp = 11, kKeyPageDown = 12, kKeyReturn = 13;
constexpr uint8_t kKeyUp = 30, kKeyDown = 31;

}  // namespace

VFormListContext::VFormListContext(VFormContext* parent) : VFormContext(parent) {}

// Gives back the reference SetScroller took.
VFormListContext::~VFormListContext() { SetScroller(nullptr); }

// Keeps a row at least one pixel high: top 40 and bottom 40 give 40 to 41. Until this is called
// both are 0 and so is the row height, which is why code dividing by it tests it first.
void VFormListContext::SetDetailArea(int16_t top, int16_t bottom) {
  fDetailTop = top;
  fDetailBottom = bottom > top ? bottom : int16_t(top + 1);
}

bool VFormListContext::GetListMarkers(ListFormMarkers* markers) const {
  *markers = ListFormMarkers{fDetailTop, fDetailBottom, fDetailBottom, fDetailBottom};
  return true;
}

// Content 500 high shown in 200 scrolls over 300; content that fits gives 0, never a negative
// extent.
int32_t VFormListContext::VerticalExtent() const { return std::max(fContentHeight - VisibleHeight(), 0); }

int32_t VFormListContext::HorizontalExtent() const { return std::max(fContentWidth - VisibleWidth(), 0); }

// Callers may pass positions out of range, as the page keys do, because the value is clamped
// first. A position that does not change returns before the bar and the rows are touched.
void VFormListContext::ScrollVerticallyTo(int32_t pixels) {
  pixels = std::clamp(pixels, 0, VerticalExtent());
  if (pixels == fScrollV) return;
  fScrollV = pixels;
  if (fScroller) fScroller->SyncVerticalBar();
  InvalidateRows();
}

void VFormListContext::ScrollHorizontallyTo(int32_t pixels) {
  pixels = std::clamp(pixels, 0, HorizontalExtent());
  if (pixels == fScrollH) return;
  fScrollH = pixels;
  if (fScroller) fScroller->SyncHorizontalBar();
  InvalidateRows();
}

// Moves as little as needed, and not at all for a row in full view. With rows of 20 and 100
// visible from 0, row 7 spans 140 to 160 and scrolls to 60; row 1 then starts at 20, above that,
// and scrolls to 20. A negative row is ignored, so callers can pass "none".
void VFormListContext::ScrollRowIntoView(int32_t row) {
  if (row < 0) return;
  const int32_t top = row * RowHeight(), bottom = top + RowHeight();
  if (top < fScrollV) ScrollVerticallyTo(top);
  else if (bottom > fScrollV + VisibleHeight()) ScrollVerticallyTo(bottom - VisibleHeight());
}

// A later request replaces one still waiting. Forcing wins over the row's sign, so a forced -1
// takes the selected row to the top.
void VFormListContext::RequestScrollToRow(int32_t row, bool force) {
  fScrollRequest = ScrollRequest{int8_t(force ? 3 : row < 0 ? 1 : 2), row};
}

bool VFormListContext::ApplyScrollRequest() {
  // Taken out before it is carried out, so a request runs once, even when its row no longer
  // exists.
  const ScrollRequest request = std::exchange(fScrollRequest, ScrollRequest{});
  if (request.kind == 0) return false;
  // The selected row is looked up now and not when the scroll was asked for, so a selection made
  // in between counts.
  const int32_t row = request.row < 0 ? SelectedRow() : request.row;
  if (row < 0 || row >= RowCount()) return true;
  if (request.kind == 3) ScrollVerticallyTo(row * RowHeight());
  else ScrollRowIntoView(row);
  return true;
}

void VFormListContext::LayOutRows(bool redraw) {
  // The height goes first: the extent the bars work from is computed from it.
  SetContentHeight(RowCount() * RowHeight());
  if (fScroller) {
    fScroller->SyncVerticalBar();
    fScroller->SyncHorizontalBar();
  }
  if (redraw) InvalidateRows();
}

void VFormListContext::ScrollIntoView(const ObjectRect& rect) {
  // The vertical move follows the row alone; the rectangle's top and bottom play no part.
  ScrollRowIntoView(ObjectRow());
  if (rect.left < fScrollH) ScrollHorizontallyTo(rect.left);
  else if (rect.right > fScrollH + VisibleWidth()) ScrollHorizontallyTo(rect.right - VisibleWidth());
}

void VFormListContext::SetScroller(VFormScroller* scroller) {
  if (scroller == fScroller) return;
  // The new scroller is retained before the old one is released. Setting the same one again
  // returns earlier, so the count is not touched.
  if (scroller) scroller->Retain();
  if (fScroller) fScroller->Release();
  fScroller = scroller;
}

void VFormListContext::ResetRows() {
  // Reloading comes first, since the row count below must be that of the new rows. The selection
  // and the Boolean states are kept by row number and would otherwise pass to whatever rows now
  // have those numbers.
  ReloadRows();
  fSelected.clear();
  fBooleanStates.clear();
  fScrollV = fScrollH = 0;
  SetContentHeight(RowCount() * RowHeight());
  if (fScroller) {
    fScroller->SyncVerticalBar();
    fScroller->SyncHorizontalBar();
  }
  InvalidateRows();
}

// With the content's top at 50, a scroll of 30 and rows of 20, a click at 65 is 45 pixels into the
// rows and falls in row 2. A counted row that holds no record answers -1, like a point below the
// rows.
int32_t VFormListContext::RowAtPoint(int16_t v, int16_t h) const {
  if (!fContentRect.Contains(v, h) || RowHeight() <= 0) return -1;
  const int32_t row = (v - fContentRect.top + fScrollV) / RowHeight();
  return row < RowCount() && RowHoldsRecord(row) ? row : -1;
}

void VFormListContext::ClickRows(int16_t v, int16_t h, int32_t clickCount) {
  if (!fContentRect.Contains(v, h)) return;
  const int32_t row = RowAtPoint(v, h);
  if (row < 0) {
    // Below the last row: a double click adds one.
    if (clickCount > 1 && fEnterable && AddRow()) ResetRows();
    return;
  }
  // A Boolean field gets the click before the selection changes, and such a click never opens the
  // row.
  if (ClickRowBoolean(row, v, h, clickCount)) {
    SelectRow(row);
    return;
  }
  // Asked before SelectRow, which would make it true each time: a double click opens a row its
  // first click, or an earlier one, had already selected.
  const bool again = IsRowSelected(row);
  SelectRow(row);
  if (clickCount > 1 && again && fEnterable) ModifyRow(row);
}

// Arrow, Return and Enter keys are taken even when there is nothing to move or open, so they do
// not go on to another handler.
bool VFormListContext::RowKey(uint8_t character) {
  const int32_t count = RowCount(), selected = SelectedRow();
  // A page is the number of whole rows that fit, at least one: 110 visible pixels with rows of 20
  // scroll by 5 rows, 100 pixels.
  const int32_t page = RowHeight() > 0 ? std::max(VisibleHeight() / RowHeight(), 1) : 1;
  switch (character) {
    case kKeyUp: case kKeyDown: {
      // With no rows the clamp below would get an upper limit of -1 under its lower limit 0, which
      // std::clamp does not allow.
      if (count == 0) return true;
      const int32_t step = character == kKeyUp ? -1 : 1;
      // With nothing selected, down starts at the first row and up at the last; at either end the
      // selection stays put.
      SelectRow(std::clamp(selected < 0 ? (step > 0 ? 0 : count - 1) : selected + step, 0, count - 1));
      return true;
    }
    case kKeyReturn: case kKeyEnter:
      if (selected >= 0 && fEnterable) ModifyRow(selected);
      return true;
    case kKeyPageUp: ScrollVerticallyTo(fScrollV - page * RowHeight()); return true;
    case kKeyPageDown: ScrollVerticallyTo(fScrollV + page * RowHeight()); return true;
    case kKeyHome: ScrollVerticallyTo(0); return true;
    case kKeyEnd: ScrollVerticallyTo(VerticalExtent()); return true;
    default: return false;
  }
}

bool VFormListContext::ClickRowBoolean(int32_t row, int16_t v, int16_t h, int32_t clickCount) {
  if (!fEnterable) return false;
  // The field places itself in the clicked row while it tracks the click.
  const int32_t kept = fDrawingRow;
  fDrawingRow = row;
  bool taken = false;
  for (VFormObject* o : DetailObjects()) {
    auto* field = dynamic_cast<VFormObject_Control*>(o);
    // This test relies on fDrawingRow being set above: the window rectangle would otherwise be the
    // one in the selected or entered row.
    if (!field || !field->IsBooleanField() || o->GetRecord()->IsHidden() || !o->GetWindowRect().Contains(v, h)) continue;
    field->HandleMouseDown(clickCount, v, h);
    taken = true;
    break;
  }
  // The earlier value goes back rather than -1, so a pass that had set a row finds it unchanged.
  fDrawingRow = kept;
  return taken;
}

int32_t VFormListContext::BooleanLineState(const VFormObject* object, int32_t row) const {
  const auto found = fBooleanStates.find({object, row});
  return found == fBooleanStates.end() ? -1 : found->second;
}

void VFormListContext::SetBooleanLineState(const VFormObject* object, int32_t row, int32_t state) {
  // Just 0 to 2 are stored, so the value fits its byte and -1 from BooleanLineState can mean that
  // the row has no state.
  if (row < 0 || row >= RowCount() || state < 0 || state > 2) return;
  fBooleanStates[{object, row}] = uint8_t(state);
  InvalidateRows();
}

// A row out of range, -1 included, leaves nothing selected.
void VFormListContext::SelectRow(int32_t row) {
  fSelected.clear();
  if (row >= 0 && row < RowCount()) fSelected.insert(row);
  ScrollRowIntoView(row);
  InvalidateRows();
}

// The set is ordered, so SelectedRow answers row 0 after this.
void VFormListContext::SelectAllRows() {
  fSelected.clear();
  for (int32_t row = 0; row < RowCount(); ++row) fSelected.insert(row);
  InvalidateRows();
}

// An object belongs to the rows by its top edge alone: in a detail area from 40 to 60, one from 58
// to 70 is included and one from 38 to 50 is not.
std::vector<VFormObject*> VFormListContext::DetailObjects() const {
  std::vector<VFormObject*> objects;
  for (VFormObject* o : CurrentObjects()) {
    const ObjectRect& r = o->GetRecord()->rect;
    if (r.top >= fDetailTop && r.top < fDetailBottom) objects.push_back(o);
  }
  return objects;
}

ObjectRect VFormListContext::LocalToWindow(const ObjectRect& rect, int32_t row) const {
  // The row being drawn comes before the entered one, so that drawing the other rows during an
  // entry does not pile their objects onto the entered row.
  if (row < 0) row = fDrawingRow >= 0 ? fDrawingRow : fEnteredRow >= 0 ? fEnteredRow : std::max(SelectedRow(), 0);
  // With the content's top at 100, the detail top at 40, rows of 20 and a scroll of 30, row 3
  // shifts by 100 - 40 + 60 - 30 = 90, and an object at 45 lands at 135, 5 below its row's top at
  // 130.
  const int32_t dv = fContentRect.top - fDetailTop + row * RowHeight() - fScrollV;
  const int32_t dh = fContentRect.left - fScrollH;
  return ObjectRect{int16_t(rect.top + dv), int16_t(rect.left + dh), int16_t(rect.bottom + dv), int16_t(rect.right + dh)};
}

void VFormListContext::InvalidateRows() {
  if (VFormWindow* window = FindWindow()) window->InvalidateFormRect(fContentRect);
}

void VFormListContext::DrawRows(VPainter& painter) {
  const ObjectRect& c = fContentRect;
  // Returns before the clip is pushed, so push and pop stay paired, and before the divisions by
  // the row height.
  if (c.bottom <= c.top || c.right <= c.left || RowHeight() <= 0) return;
  painter.PushClip(false);
  painter.ClipRect(VRect(c.left, c.top, c.right - c.left, c.bottom - c.top), true);
  painter.SetFillRGB(kRowsBack);
  painter.FillRectCoords(c.left, c.top, c.right - c.left, c.bottom - c.top);
  const int32_t first = fScrollV / RowHeight();
  // The last visible pixel decides, hence the - 1: 100 pixels from 0 with rows of 20 end at row 4,
  // not at a row 5 that is wholly hidden. Without rows the result is -1 and no pass begins.
  const int32_t last = std::min<int32_t>((fScrollV + VisibleHeight() - 1) / RowHeight(), RowCount() - 1);
  const std::vector<VFormObject*> objects = DetailObjects();
  if (last >= first) {
    BeginRows(first, last - first + 1);
    for (int32_t row = first; row <= last; ++row) {
      // A row without a record keeps the white ground, and its selection is not painted either.
      if (!LoadRow(row)) continue;
      fDrawingRow = row;
      for (VFormObject* o : objects) o->Draw(painter);
      // Over its objects, which paint their own backgrounds; the row being entered shows as typed.
      if (IsRowSelected(row) && row != fEnteredRow) {
        const int16_t mode = painter.SetDrawMode(kMaskingDrawMode);
        painter.SetFillRGB(kSelectedRowColour);
        painter.FillRectCoords(c.left, c.top + row * RowHeight() - fScrollV, c.right - c.left, RowHeight());
        // Put back at once, or the next row's objects would be drawn in the masking mode.
        painter.SetDrawMode(mode);
      }
    }
    // Ends the drawing position; left set, the objects would go on standing in the last row drawn.
    fDrawingRow = -1;
    EndRows();
  }
  painter.PopClip();
}

std::vector<VFormObject*> VFormListContext::RowFocusObjects() const {
  const std::vector<VFormObject*> detail = DetailObjects();
  std::vector<VFormObject*> objects;
  for (VFormObject* o = NextEnterableObject(nullptr, true); o && objects.size() < detail.size();
       o = NextEnterableObject(o, true)) {
    if (std::find(objects.begin(), objects.end(), o) != objects.end()) break;  // round the form once
    // The walk covers the whole form's entry order, so objects outside the detail area are stepped
    // over here.
    if (std::find(detail.begin(), detail.end(), o) != detail.end()) objects.push_back(o);
  }
  return objects;
}

// False also when the focus is not on one of the row's objects. True means there was a neighbour
// to ask for; whether it took the focus is not looked at.
bool VFormListContext::MoveInEnteredRow(bool forward) {
  const std::vector<VFormObject*> objects = RowFocusObjects();
  const auto at = std::find(objects.begin(), objects.end(), GetFocusObject());
  if (at == objects.end()) return false;
  if (forward ? at + 1 == objects.end() : at == objects.begin()) return false;
  SetFocusObject(forward ? *(at + 1) : *(at - 1), kFocusByTab);
  return true;
}

void LayOutForm(VFormContext& context, bool redraw) {
  // A list is laid out even without redraw, since its content height and bars must follow; another
  // context has nothing to do then.
  if (auto* list = dynamic_cast<VFormListContext*>(&context)) list->LayOutRows(redraw);
  else if (redraw) context.UpdateView();
}

void ResetFormContent(VFormContext& context) {
  const bool defaults = dynamic_cast<VFormListContext*>(&context) == nullptr;
  for (VFormObject* o : context.AllObjects()) o->LoadValue(defaults);
}
