// saisierec_list: the list holds no record between its events: a drawing pass loads what it cannot
// take from the prefetched rows and releases it again, and a row opened for entry is loaded by its
// child. While the child runs, the list draws only what is prefetched, so the child's current
// record stays as the child left it. The window is as wide as the form plus the scroll bar; its
// height is the header, the rows shown and the footer, the footer's objects lying lower in the
// window than in the form by the rows' height less one detail area.
#include "app/dataentry/ListEntryContext.h"

#include "app/dataentry/BrowserEntryServices.h"

#include <algorithm>
#include <utility>

#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/KeptEntryRecord.h"
#include "app/dataentry/ListTableRows.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/TableGroups.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/ObjectFilter.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/FieldReferences.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "language/core/LanguageTask.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int32_t kDefaultVisibleRows = 16;
constexpr int16_t kDetailMargin = 4;
constexpr int32_t kTallestList = 4000;
constexpr uint32_t kSleepTicks = 5;
// The entry's questions: items 10 and 11 ask whether to delete the chosen records, or the one.
constexpr int16_t kEntryQuestionStrings = 27;
constexpr int16_t kDeleteOneRecord = 11;
// The record-in-use texts of the language's record access; item 3 names a record another holds.
constexpr int16_t kRecordInUseStrings = 176;
constexpr int16_t kRecordHeldElsewhere = 3;

enum : uint8_t {
  kKeyHome = 0x01,
  kKeyEnter = 0x03,
  kKeyEnd = 0x04,
  kKeyBackspace = 0x08,
  kKeyTab = 0x09,
  kKeyPageUp = 0x0B,
  kKeyPageDown = 0x0C,
  kKeyReturn = 0x0D,
  kKeyEscape = 0x1B,
  kKeyUp = 0x1E,
  kKeyDown = 0x1F,
  kKeyDelete = 0x7F,
};

// The scroll bar's arrows are as long as the bar is wide; the thumb is never shorter than this.
constexpr int32_t kSmallestThumb = 8;
constexpr uint64_t kScrollWaitNanoseconds = 2000000;
constexpr uint32_t kArrowRepeatTicks = 10;
constexpr int32_t kSizeBoxSize = 15;  // the window's size box in its bottom right corner

// The client keeps a copy of the server's selection: after a delete it is asked again.
void RefreshSelection(int16_t table) {
  if (RecordsOnClient() && Installed<ClientRecordServices>().refreshSelectionInfo)
    Installed<ClientRecordServices>().refreshSelectionInfo(table);
}

// The row's record leaves the table's selection (the records in the same order without it): a
// deleted record stays in a selection until it is taken out. On the server the list is not shown.
bool RemoveSelectionRow(int16_t table, int32_t row) {
  const ClientSearchServices& search = Installed<ClientSearchServices>();
  if (!RecordsOnClient() || !search.selectionRecords || !search.selectionFromRecords) return false;
  std::vector<int32_t> records;
  if (search.selectionRecords(table, std::string(), &records) != 0 || row < 0 || size_t(row) >= records.size())
    return false;
  records.erase(records.begin() + row);
  return search.selectionFromRecords(table, std::string(), 0, records) == 0;
}

// The selection's records in order; false when the list runs where there is none to read.
bool SelectionRecords(int16_t table, std::vector<int32_t>* records) {
  const ClientSearchServices& search = Installed<ClientSearchServices>();
  return RecordsOnClient() && search.selectionRecords && search.selectionRecords(table, std::string(), records) == 0;
}

// The selection made of the records, in their order (a new record's save leaves it on that record).
bool RestoreSelection(int16_t table, const std::vector<int32_t>& records) {
  const ClientSearchServices& search = Installed<ClientSearchServices>();
  if (!RecordsOnClient() || !search.selectionFromRecords) return false;
  return search.selectionFromRecords(table, std::string(), 0, records) == 0;
}

}  // namespace

saisierec_list::saisierec_list(int16_t table, bool modifiable)
    : fTable(table), fModifiable(modifiable), fVisibleRows(kDefaultVisibleRows) {}

saisierec_list::~saisierec_list() {
  if (fFocusRequest) fFocusRequest->Release();
}

bool saisierec_list::LoadForms(int16_t* error) {
  // The list is the table's current output form and a row opens in its current input form, each
  // as the process chose it, with the user's variant chosen with it.
  std::unique_ptr<FormRecord> form;
  *error = LoadTableChosenForm(fTable, TableFormRole::kOutput, &form);
  if (*error != 0 || !form) return false;
  // Its markers are kept in its entry of the form list.
  const std::vector<TableFormEntry> forms = TableForms(fTable);
  const auto list = std::find_if(forms.begin(), forms.end(),
                                 [&](const TableFormEntry& entry) { return entry.formNumber == form->formNumber; });
  if (list == forms.end()) {
    *error = kFormNotFound;
    return false;
  }
  fListForm = list->name;
  const int16_t table = fTable;
  fInputSource = [table] {
    std::unique_ptr<FormRecord> inputForm;
    if (LoadTableInputForm(table, &inputForm) != 0) inputForm.reset();
    return inputForm;
  };
  SetListForm(std::move(form), list->formNumber,
              ListMarkers{list->HeaderMarker(), list->DetailMarker(), list->BreakMarker(), list->FooterMarker()});
  return true;
}

void saisierec_list::SetListForm(std::unique_ptr<FormRecord> form, int16_t formNumber, const ListMarkers& markers) {
  fFormNumber = formNumber;
  fMarkers = markers;
  SetForm(std::move(form), fTable);
  int16_t width = 0, height = 0;
  GetFormSize(&width, &height);
  fFormWidth = fOwnWidth = width;
  // A form without markers lists its whole page as the row.
  if (fMarkers.detail <= fMarkers.header) fMarkers = ListMarkers{0, int16_t(std::max<int16_t>(height - kDetailMargin, 1)), 0, 0};
  fMarkers.OrderMarkers();
  SizeToRows();
  OpenForm();
  // The rows' objects take no focus of their own: the list's keys move through its rows.
  SetFocusObject(nullptr, kFocusByCode);
  const int32_t position = SelectionPositionOf(fTable);
  fCurrentRow = position >= 0 && position < RowCount() ? position : (RowCount() > 0 ? 0 : -1);
  UnloadCurrentRecord(fTable);
}

void saisierec_list::ShowNavigator() {
  if (fNavigator || !GetForm() || !FormTakesNavigator(*GetForm())) return;
  fNavigator = CreateNavigator(this, NavigatorKind::kList);
}

void saisierec_list::SetVisibleRows(int32_t rows) {
  fVisibleRows = std::max(rows, 1);
  SizeToRows();
}

// The form's size becomes the list's, which is what its window and view are made to.
void saisierec_list::SizeToRows() {
  FormRecord* form = GetForm();
  if (!form) return;
  int16_t footerBottom = fMarkers.footer;
  for (VFormObject* o : CurrentObjects())
    if (AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kFooter)
      footerBottom = std::max(footerBottom, o->GetRecord()->rect.bottom);
  const int32_t footer = std::max<int32_t>(footerBottom - fMarkers.breakArea, 0);
  // Markers come from the structure: rows that would pass the tallest window are not shown.
  const int32_t room = kTallestList - fMarkers.header - footer;
  fVisibleRows = std::clamp(room / std::max<int32_t>(fMarkers.RowHeight(), 1), 1, fVisibleRows);
  const int32_t height = fMarkers.header + fVisibleRows * fMarkers.RowHeight() + footer;
  form->width = int16_t(fFormWidth + kListScrollBarWidth);
  form->height = int16_t(std::min(height, kTallestList));
}

ObjectRect saisierec_list::RowsArea() const {
  const int16_t top = fMarkers.header;
  return ObjectRect{top, 0, int16_t(top + fVisibleRows * fMarkers.RowHeight()), fFormWidth};
}

ObjectRect saisierec_list::LocalToWindow(const ObjectRect& rect, int32_t row) const {
  ObjectRect r = VFormContext::LocalToWindow(rect, row);
  // The detail objects live in the row entered in place.
  if (fEnteredRow >= 0 && AreaOfObject(rect, fMarkers) == ListArea::kDetail) {
    const int16_t shift = int16_t((fEnteredRow - fTopRow) * fMarkers.RowHeight());
    r.top = int16_t(r.top + shift);
    r.bottom = int16_t(r.bottom + shift);
    return r;
  }
  if (rect.top >= fMarkers.breakArea && AreaOfObject(rect, fMarkers) == ListArea::kFooter) {
    const int16_t shift = int16_t(RowsArea().bottom - fMarkers.breakArea);
    r.top = int16_t(r.top + shift);
    r.bottom = int16_t(r.bottom + shift);
  }
  return r;
}

int32_t saisierec_list::RowCount() const { return SelectionSizeOf(fTable); }

bool saisierec_list::GetListMarkers(ListFormMarkers* markers) const {
  *markers = ListFormMarkers{fMarkers.header, fMarkers.detail, fMarkers.breakArea, fMarkers.footer};
  return true;
}

void saisierec_list::DrawContent(VPainter& painter) {
  // The header's and footer's objects as the form shows them; the detail and break areas are the rows.
  for (VFormObject* o : CurrentObjects()) {
    const ListArea area = AreaOfObject(o->GetRecord()->rect, fMarkers);
    if (area == ListArea::kHeader || area == ListArea::kFooter) o->Draw(painter);
  }
  {
    // The record entered in place stays the table's current one: no other row is loaded meanwhile.
    ListTableRows rows(fTable, fFormNumber, !fChildOpen && fEnteredRow < 0);
    ListRowsView view{RowsArea(), fTopRow, fEnteredRow >= 0 ? -1 : fCurrentRow, GetContentLeft()};
    if (GetForm()) DrawListRows(painter, *GetForm(), GetCurrentPage(), fMarkers, rows, view);
    fLastCachedRows = rows.CachedRows();
    fLastLoadedRows = rows.LoadedRows();
  }
  if (fEnteredRow >= fTopRow && fEnteredRow < fTopRow + fVisibleRows) {
    const ObjectRect area = RowsArea();
    const int32_t top = area.top + (fEnteredRow - fTopRow) * fMarkers.RowHeight();
    painter.SetFillRGB(RGB(255, 255, 255));
    painter.PaintRectCoords(area.left + GetContentLeft(), top, area.right - area.left, fMarkers.RowHeight());
    for (VFormObject* o : CurrentObjects())
      if (AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kDetail) o->Draw(painter);
  }
  DrawScrollBar(painter);
  // The palette last: the rows' band begins at the window's edge.
  if (fNavigator) {
    int16_t width = 0, formHeight = 0;
    GetFormSize(&width, &formHeight);
    fNavigator->DrawNavigator(painter, formHeight);
  }
}

void saisierec_list::Redraw() {
  if (VFormWindow* window = FindWindow()) {
    int16_t width = 0, height = 0;
    GetFormSize(&width, &height);
    window->InvalidateFormRect(ObjectRect{0, 0, height, width});
  }
}

void saisierec_list::ScrollTo(int32_t top) {
  top = std::clamp(top, 0, std::max(RowCount() - fVisibleRows, 0));
  if (top == fTopRow) return;
  fTopRow = top;
  Redraw();
}

void saisierec_list::SelectRow(int32_t row) {
  const int32_t count = RowCount();
  row = count > 0 ? std::clamp(row, 0, count - 1) : -1;
  if (row != fCurrentRow) {
    fCurrentRow = row;
    Redraw();
  }
  ScrollIntoView(row);
}

void saisierec_list::ScrollIntoView(int32_t row) {
  if (row < 0) return;
  if (row < fTopRow) ScrollTo(row);
  else if (row >= fTopRow + fVisibleRows) ScrollTo(row - fVisibleRows + 1);
}

// The list's method sees the row's record (the selection already at its row); one that loads another
// gets the row's back.
bool saisierec_list::LoadRowForModification(int32_t record) {
  if (CurrentRecordOf(fTable) != record && !LoadCurrentRecord(record, fTable)) return false;
  SendFormEvent(nullptr, kEventRowLoaded, 0);
  if (CurrentRecordOf(fTable) != record) LoadCurrentRecord(record, fTable);
  return true;
}

// The list's method sees the new record; one that leaves the table without it gets a new one.
bool saisierec_list::PrepareNewRow() {
  if (CurrentRecordOf(fTable) != kNewRecord) MakeNewRecord(fTable);
  SendFormEvent(nullptr, kEventRowLoaded, 0);
  if (CurrentRecordOf(fTable) != kNewRecord) MakeNewRecord(fTable);
  return true;
}

int32_t saisierec_list::RowAtPoint(int16_t v, int16_t h) const {
  const ObjectRect area = RowsArea();
  h = int16_t(h - GetContentLeft());
  if (v < area.top || v >= area.bottom || h < area.left || h >= area.right) return -1;
  const int32_t row = fTopRow + (v - area.top) / std::max<int16_t>(fMarkers.RowHeight(), 1);
  return row < RowCount() ? row : -1;
}

// The bar runs beside the rows and stops above the window's size box when the rows reach the
// window's bottom, so that its down arrow takes the clicks.
void saisierec_list::BarSpan(int32_t* top, int32_t* bottom) const {
  const ObjectRect area = RowsArea();
  int16_t width = 0, height = 0;
  GetFormSize(&width, &height);
  *top = area.top;
  *bottom = std::max<int32_t>(std::min<int32_t>(area.bottom, height - kSizeBoxSize), area.top);
}

// The track lies between the two arrows; a list too short for its arrows has none.
void saisierec_list::TrackSpan(int32_t* top, int32_t* length) const {
  int32_t barTop = 0, barBottom = 0;
  BarSpan(&barTop, &barBottom);
  *top = barTop + kListScrollBarWidth;
  *length = std::max(barBottom - barTop - 2 * kListScrollBarWidth, 0);
}

bool saisierec_list::ThumbSpan(int32_t* top, int32_t* size) const {
  int32_t trackTop = 0, track = 0;
  TrackSpan(&trackTop, &track);
  const int32_t count = RowCount();
  if (count <= fVisibleRows || track < kSmallestThumb) return false;
  *size = std::clamp<int32_t>(int32_t(int64_t(track) * fVisibleRows / count), kSmallestThumb, track);
  *top = trackTop + int32_t(int64_t(track - *size) * fTopRow / std::max(count - fVisibleRows, 1));
  return true;
}

// The bar in the window's look: the arrows at its ends, the track, and the thumb over the part of
// the rows shown; with nothing to scroll the arrows are disabled and there is no thumb.
void saisierec_list::DrawScrollBar(VPainter& painter) {
  int32_t barTop = 0, barBottom = 0;
  BarSpan(&barTop, &barBottom);
  const int32_t left = fFormWidth + GetContentLeft(), height = barBottom - barTop;
  if (height <= 0) return;
  int32_t trackTop = 0, track = 0, thumbTop = 0, thumb = 0;
  TrackSpan(&trackTop, &track);
  const bool scrolls = ThumbSpan(&thumbTop, &thumb);
  const int32_t state = scrolls ? kElementNormal : kElementDisabled;
  painter.DrawLabeledBox(kElementScrollBarBack, state, left, barTop, kListScrollBarWidth, height, nullptr, nullptr);
  if (track > 0)
    painter.DrawLabeledBox(kElementVerticalTrack, state, left, trackTop, kListScrollBarWidth, track, nullptr, nullptr);
  const int32_t arrow = std::min<int32_t>(kListScrollBarWidth, height / 2);
  painter.DrawLabeledBox(kElementUpArrow, state, left, barTop, kListScrollBarWidth, arrow, nullptr, nullptr);
  painter.DrawLabeledBox(kElementDownArrow, state, left, barBottom - arrow, kListScrollBarWidth, arrow, nullptr,
                         nullptr);
  if (scrolls)
    painter.DrawLabeledBox(kElementVerticalThumb, kElementNormal, left, thumbTop, kListScrollBarWidth, thumb, nullptr,
                           nullptr);
}

void saisierec_list::ShowRowsFrom(int32_t row) {
  SelectRow(std::min(row, RowCount() - 1));
  ScrollTo(fTopRow);
  Redraw();
}

bool saisierec_list::LeaveEnteredRow() { return fEnteredRow < 0 || ValidateRow(true); }

void saisierec_list::RepaintNow() {
  if (VFormWindow* window = FindWindow()) PaintWindowUpdate(window);
}

// An arrow scrolls a row and, held, goes on scrolling; the track scrolls a page; the thumb follows
// the mouse while the button is down.
void saisierec_list::ClickScrollBar(int16_t v) {
  int32_t thumbTop = 0, thumb = 0;
  int32_t barTop = 0, barBottom = 0;
  BarSpan(&barTop, &barBottom);
  if (!ThumbSpan(&thumbTop, &thumb) || v >= barBottom) return;
  if (v < barTop + kListScrollBarWidth || v >= barBottom - kListScrollBarWidth) {
    const int32_t step = v < barTop + kListScrollBarWidth ? -1 : 1;
    ScrollTo(fTopRow + step);
    RepaintNow();
    const uint32_t pressed = VSystem::GetTicks();
    while (VSystem::IsMouseButtonDown()) {
      if (VSystem::GetTicks() - pressed >= kArrowRepeatTicks) {
        ScrollTo(fTopRow + step);
        RepaintNow();
      }
      HostWaitForDescriptors(kScrollWaitNanoseconds);
    }
    return;
  }
  if (v < thumbTop) ScrollTo(fTopRow - fVisibleRows);
  else if (v >= thumbTop + thumb) ScrollTo(fTopRow + fVisibleRows);
  else DragThumb();
}

// The thumb moves as far as the mouse from where it was pressed; a row of the list is the track's
// free length over the rows that can be scrolled.
void saisierec_list::DragThumb() {
  int32_t trackTop = 0, track = 0, thumbTop = 0, thumb = 0;
  TrackSpan(&trackTop, &track);
  if (!ThumbSpan(&thumbTop, &thumb)) return;
  const int32_t free = track - thumb, scrollable = RowCount() - fVisibleRows;
  if (free <= 0 || scrollable <= 0) return;
  int16_t startX = 0, startY = 0;
  VSystem::GetMouseScreenPosition(&startX, &startY);
  const int32_t startOffset = thumbTop - trackTop;
  while (VSystem::IsMouseButtonDown()) {
    int16_t x = 0, y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    const int32_t offset = std::clamp(startOffset + (y - startY), 0, free);
    const int32_t top = int32_t((int64_t(offset) * scrollable + free / 2) / free);
    if (top != fTopRow) {
      ScrollTo(top);
      RepaintNow();
    }
    HostWaitForDescriptors(kScrollWaitNanoseconds);
  }
}

void saisierec_list::Click(int16_t v, int16_t h, int32_t clickCount) {
  if (fNavigator && h < fNavigator->Width()) {
    if (const int16_t action = fNavigator->ClickNavigator(v, h)) RunEntryAction(action);
    return;
  }
  const ObjectRect area = RowsArea();
  const int16_t formH = int16_t(h - GetContentLeft());
  if (formH >= fFormWidth && v >= area.top && v < area.bottom) {
    ClickScrollBar(v);
    return;
  }
  if (v >= area.top && v < area.bottom) {
    if (fEnteredRow >= 0 && formH < fFormWidth &&
        fTopRow + (v - area.top) / std::max<int16_t>(fMarkers.RowHeight(), 1) == fEnteredRow) {
      VFormContext::Click(v, h, clickCount);  // the objects of the entered row
      return;
    }
    if (!LeaveEnteredRow()) return;
    const int32_t row = RowAtPoint(v, h);
    if (row < 0) return;
    SelectRow(row);
    if (clickCount >= 2) OpenRow(row);
    return;
  }
  // The objects are hit where they show: the footer's below the rows shown (LocalToWindow).
  VFormContext::Click(v, h, clickCount);
}

bool saisierec_list::ListKey(uint8_t character, uint16_t modifiers) {
  if (fEnteredRow >= 0) return InPlaceKey(character, modifiers);
  const int32_t last = RowCount() - 1;
  if ((modifiers & kTbCmdKey) && (character == 'n' || character == 'N')) {
    AddRecords();
    return true;
  }
  switch (character) {
    case kKeyUp: SelectRow(fCurrentRow < 0 ? 0 : fCurrentRow - 1); return true;
    case kKeyDown: SelectRow(fCurrentRow + 1); return true;
    case kKeyPageUp:
      ScrollTo(fTopRow - fVisibleRows);
      SelectRow(std::max(fCurrentRow - fVisibleRows, 0));
      return true;
    case kKeyPageDown:
      ScrollTo(fTopRow + fVisibleRows);
      SelectRow(std::min(fCurrentRow + fVisibleRows, last));
      return true;
    case kKeyHome: SelectRow(0); return true;
    case kKeyEnd: SelectRow(last); return true;
    case kKeyReturn: case kKeyEnter:
      if (fCurrentRow >= 0) OpenRow(fCurrentRow);
      return true;
    case kKeyDelete: case kKeyBackspace: DeleteCurrentRow(true); return true;
    case kKeyEscape: EndList(false); return true;
    default: return false;
  }
}

void saisierec_list::Wheel(int16_t lines) { ScrollTo(fTopRow - lines); }

void saisierec_list::BeforeResize(int16_t, int16_t) {
  if (fEnteredRow >= 0) ValidateRow(true);
}

bool saisierec_list::ResizeToHeight(int16_t height) {
  int16_t width = 0, formHeight = 0;
  GetFormSize(&width, &formHeight);
  return ResizeToWindow(width, height);
}

// The rows and the objects across the old right edge follow the width; the form's own width is
// where the anchored objects start to follow, and what they come back to.
void saisierec_list::FollowWidth(int16_t width) {
  const int16_t rows = int16_t(std::max<int32_t>(width - GetContentLeft() - kListScrollBarWidth, 0));
  if (rows == fFormWidth) return;
  ShiftObjectsForWidth(*this, fFormWidth, int16_t(rows - fFormWidth), fOwnWidth);
  fFormWidth = rows;
  SizeToRows();
}

bool saisierec_list::ResizeToWindow(int16_t width, int16_t height) {
  int16_t formWidth = 0, formHeight = 0;
  GetFormSize(&formWidth, &formHeight);
  BeforeResize(int16_t(width - formWidth), int16_t(height - formHeight));
  const int32_t rowHeight = std::max<int32_t>(fMarkers.RowHeight(), 1);
  const int32_t around = formHeight - fVisibleRows * rowHeight;  // the header and the footer
  const int32_t before = fVisibleRows;
  const int16_t widthBefore = fFormWidth;
  FollowWidth(width);
  SetVisibleRows(std::max<int32_t>((height - around) / rowHeight, 1));
  ScrollTo(fTopRow);
  if (fCurrentRow >= 0) SelectRow(fCurrentRow);
  Redraw();
  if (fChildOpen) fResizePending = true;
  else SendFormEvent(nullptr, kEventResize, 0);
  return fVisibleRows != before || fFormWidth != widthBefore;
}

bool saisierec_list::OpenRow(int32_t row) {
  if (row < 0 || row >= RowCount() || !fInputSource || fChildOpen) return false;
  if (!LeaveEnteredRow()) return false;
  std::unique_ptr<FormRecord> form = RowInputForm();
  if (!form) return false;
  SelectRow(row);
  SetSelectionPosition(fTable, row);
  if (GetSelectionRecordNumber(row, fTable) < 0) return false;
  const bool accepted = OpenRowInInputForm(std::move(form), false, fModifiable);
  // The child moved through the rows (accept and next, previous...) or deleted its record.
  const int32_t position = SelectionPositionOf(fTable);
  SaveChildRecord(accepted);
  const int32_t count = RowCount();
  SelectRow(position >= 0 && position < count ? position : std::min(row, count - 1));
  EndChildEntry();
  return true;
}

int32_t saisierec_list::AddRecords() {
  if (!fModifiable || !fInputSource || fChildOpen || fDone) return 0;
  if (!LeaveEnteredRow()) return 0;
  std::vector<int32_t> rows;
  if (!SelectionRecords(fTable, &rows)) return 0;
  std::unique_ptr<FormRecord> form = RowInputForm();
  if (!form) return 0;
  int32_t added = 0;
  // Each accepted record joins the selection as its last row and becomes the current row.
  auto join = [&](int32_t record) {
    const bool joined = record >= 0 && std::find(rows.begin(), rows.end(), record) == rows.end();
    if (joined) rows.push_back(record);
    RestoreSelection(fTable, rows);
    RefreshSelection(fTable);
    if (!joined) return;
    ++added;
    SelectRow(RowCount() - 1);
    Redraw();
  };
  const bool accepted = OpenRowInInputForm(std::move(form), true, true, join);
  // The chain's last entry, when it ended otherwise than by a plain accept.
  const int32_t record = accepted ? CurrentRecordOf(fTable) : kNoRecord;
  UnloadCurrentRecord(fTable);
  join(record);
  EndChildEntry();
  return added;
}

bool saisierec_list::OpenRowInInputForm(std::unique_ptr<FormRecord> form, bool isNew, bool modifiable,
                                          const std::function<void(int32_t)>& chain) {
  const int32_t record = isNew ? kNewRecord : GetSelectionRecordNumber(SelectionPositionOf(fTable), fTable);
  fChildOpen = true;
  fFormBar.Leave();  // the row's form shows its own
  // A new record opens a chain in one window: each accepted one opens the next at once, and a
  // cancelled one ends it.
  const bool accepted = isNew ? EnterRecordWithForm(std::move(form), fTable, kNewRecord, true, [this] { PrepareNewRow(); }, chain)
                              : EnterRecordWithForm(std::move(form), fTable, record, modifiable,
                                                    [this, record] { LoadRowForModification(record); });
  fChildOpen = false;
  fFormBar.Enter(*this, false);
  return accepted;
}

void saisierec_list::SaveChildRecord(bool accepted) {
  const int32_t position = SelectionPositionOf(fTable);
  UnloadCurrentRecord(fTable);
  if (!accepted && fModifiable && !RecordStillStored(position)) RemoveSelectionRow(fTable, position);
  RefreshSelection(fTable);
}

void saisierec_list::EndChildEntry() {
  if (std::exchange(fResizePending, false)) SendFormEvent(nullptr, kEventResize, 0);
  SendFormEvent(nullptr, kEventChildClosed, 0);
  Redraw();
}

int32_t saisierec_list::SendFormEvent(VFormObject* object, int16_t event, int16_t) {
  return object ? DeliverObjectEvent(object, event) : RunFormMethodForEvent(event);
}

bool saisierec_list::RequestFocusAt(VFormObjectRef* reference, int32_t element) {
  if (reference) reference->Retain();
  if (fFocusRequest) fFocusRequest->Release();
  fFocusRequest = reference;
  fFocusRequested = true;
  fFocusElement = element;
  if (!FindWindow()) ApplyFocusRequest();
  return true;
}

void saisierec_list::ApplyFocusRequest() {
  if (!std::exchange(fFocusRequested, false)) return;
  VFormObjectRef* reference = std::exchange(fFocusRequest, nullptr);
  const int32_t element = std::exchange(fFocusElement, -1);
  if (!reference) return;
  // The objects of the rows live only in a row entered in place; outside one they are the list's.
  VFormObject* target = nullptr;
  bool inRows = false;
  for (VFormObject* o : ObjectsReferencedBy(this, reference)) {
    if (fEnteredRow < 0 && AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kDetail) {
      inRows = true;
    } else if (o->CanTakeFocus(kFocusByCode)) {
      target = o;
      break;
    }
  }
  reference->Release();
  if (target) {
    if (SetFocusObject(target, kFocusByCode)) SetFocusItem(element);
    return;
  }
  // An object of the rows names the list itself: its element is the row to select.
  if (inRows && element >= 1 && element <= RowCount()) SelectRow(element - 1);
}

bool saisierec_list::RunEntryAction(int16_t action) {
  switch (action) {
    case kEntryActionAccept:
      EndList(true);
      return fDone;
    case kRowOpensToModify: case kRowOpensToDisplay: {
      if (fCurrentRow < 0 || (action == kRowOpensToModify && !fModifiable)) return false;
      // A list that displays opens its rows to display whatever the button says.
      return OpenRow(fCurrentRow);
    }
    case kListActionDeleteRow: return DeleteCurrentRow(true);
    case kListActionAddRow: return AllowsEntryInPlace() ? AddRowInPlace() : AddRecords() > 0;
    case kListActionAddRecord: return AddRecords() > 0;
    case kListActionEnterRowInPlace: return fCurrentRow >= 0 && EnterRowInPlace(fCurrentRow);
    case kListActionAddRowInPlace: return AddRowInPlace();
    default: return false;
  }
}

bool saisierec_list::RecordStillStored(int32_t row) const {
  const int32_t record = GetSelectionRecordNumber(row, fTable);
  LangValue probe;
  if (record < 0 || !ReadStoredField(fTable, record, 1, probe)) return false;
  DisposeValue(probe);
  return true;
}

bool saisierec_list::DeleteCurrentRow(bool confirm) {
  if (!fModifiable || fCurrentRow < 0 || fCurrentRow >= RowCount() || !UserMayDeleteFromTable(fTable)) return false;
  if (!LeaveEnteredRow()) return false;
  if (confirm) {
    unsigned char question[256];
    GetIndexedString(question, kEntryQuestionStrings, kDeleteOneRecord);
    if (!ShowConfirmDialog(nullptr, question, nullptr, nullptr)) return false;
  }
  const int32_t record = GetSelectionRecordNumber(fCurrentRow, fTable);
  if (record < 0 || DeleteRecordNumber(fTable, record) != 0) return false;
  RemoveSelectionRow(fTable, fCurrentRow);
  RefreshSelection(fTable);
  const int32_t row = fCurrentRow;
  fCurrentRow = -1;
  ShowRowsFrom(row);
  return true;
}

std::vector<VFormObject*> saisierec_list::RowFocusObjects() const {
  std::vector<VFormObject*> objects;
  for (VFormObject* o = NextEnterableObject(nullptr, true); o && objects.size() < 4096;
       o = NextEnterableObject(o, true)) {
    if (std::find(objects.begin(), objects.end(), o) != objects.end()) break;  // round the form once
    if (AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kDetail) objects.push_back(o);
  }
  return objects;
}

bool saisierec_list::IsInEnteredRow(const VFormObject* object) const {
  return fEnteredRow >= 0 && object && AreaOfObject(object->GetRecord()->rect, fMarkers) == ListArea::kDetail;
}

bool saisierec_list::AllowsEntryInPlace() const {
  if (!fModifiable || !GetForm()) return false;
  for (VFormObject* o : CurrentObjects())
    if (AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kDetail && o->CanTakeFocus(kFocusByTab)) return true;
  return false;
}

bool saisierec_list::StartRowInPlace(int32_t row, int32_t record) {
  if (record == kNewRecord) {
    if (!UserMayAddToTable(fTable)) return false;
    MakeNewRecord(fTable);
    if (CurrentRecordOf(fTable) != kNewRecord) return false;
  } else {
    SetSelectionPosition(fTable, row);
    if (!LoadCurrentRecord(record, fTable)) return false;
    if (CurrentRecordLockedElsewhere(fTable)) {
      // Another process changes it: the row is not entered.
      unsigned char text[256];
      GetIndexedString(text, kRecordInUseStrings, kRecordHeldElsewhere);
      fNotice.assign(reinterpret_cast<const char*>(text + 1), text[0]);
      UnloadCurrentRecord(fTable);
      return false;
    }
  }
  fEnteredRow = row;
  // The list's method sees the row's record, as when the input form opens it.
  SendFormEvent(nullptr, kEventRowLoaded, 0);
  if (record != kNewRecord && CurrentRecordOf(fTable) != record) LoadCurrentRecord(record, fTable);
  if (record == kNewRecord && CurrentRecordOf(fTable) != kNewRecord) MakeNewRecord(fTable);
  for (VFormObject* o : CurrentObjects())
    if (AreaOfObject(o->GetRecord()->rect, fMarkers) == ListArea::kDetail) o->LoadValue(false);
  const std::vector<VFormObject*> objects = RowFocusObjects();
  if (!objects.empty()) SetFocusObject(objects.front(), kFocusByTab);
  Redraw();
  return true;
}

bool saisierec_list::EnterRowInPlace(int32_t row) {
  if (!AllowsEntryInPlace() || fChildOpen || row < 0 || row >= RowCount()) return false;
  if (!LeaveEnteredRow()) return false;
  SelectRow(row);
  const int32_t record = GetSelectionRecordNumber(row, fTable);
  return record >= 0 && StartRowInPlace(row, record);
}

bool saisierec_list::AddRowInPlace() {
  if (!AllowsEntryInPlace() || fChildOpen || fDone) return false;
  if (!LeaveEnteredRow()) return false;
  const int32_t row = RowCount();
  // The new row is shown after the last one, the rows scrolled so far as to show it.
  if (row >= fTopRow + fVisibleRows) {
    fTopRow = std::max(row - fVisibleRows + 1, 0);
    Redraw();
  }
  fCurrentRow = -1;
  return StartRowInPlace(row, kNewRecord);
}

bool saisierec_list::ValidateRow(bool validate) {
  if (fEnteredRow < 0) return true;
  fNotice.clear();
  auto* control = dynamic_cast<VFormObject_Control*>(GetFocusObject());
  if (validate && control && !control->CommitEntry(true)) return false;
  const bool isNew = CurrentRecordOf(fTable) == kNewRecord;
  if (validate && (isNew || CurrentRecordModified(fTable))) {
    std::vector<int32_t> rows;
    const bool listed = isNew && SelectionRecords(fTable, &rows);
    const int16_t error = SaveRecord(fTable);
    if (error != 0 || CurrentRecordOf(fTable) == kNewRecord) {
      unsigned char text[256];
      RuntimeErrorMessage(error != 0 ? error : PendingRuntimeError(), fTable, nullptr, 0, text);
      fNotice.assign(reinterpret_cast<const char*>(text + 1), text[0]);
      if (fNotice.empty()) fNotice = "Error " + std::to_string(error);
      return false;
    }
    if (listed) {
      // The saved record joins the selection as its last row.
      const int32_t record = CurrentRecordOf(fTable);
      if (std::find(rows.begin(), rows.end(), record) == rows.end()) rows.push_back(record);
      RestoreSelection(fTable, rows);
      RefreshSelection(fTable);
      fCurrentRow = RowCount() - 1;
    }
  }
  SetFocusObject(nullptr, kFocusByCode);
  UnloadCurrentRecord(fTable);
  fEnteredRow = -1;
  ShowRowsFrom(fCurrentRow);
  return true;
}

void saisierec_list::MoveInRow(bool forward) {
  const std::vector<VFormObject*> objects = RowFocusObjects();
  const auto at = std::find(objects.begin(), objects.end(), GetFocusObject());
  if (at != objects.end()) {
    const auto next = forward ? at + 1 : at;
    if (forward ? next != objects.end() : at != objects.begin()) {
      SetFocusObject(forward ? *next : *(at - 1), kFocusByTab);
      return;
    }
  }
  // Past the row's objects: the adjacent row is entered, or at the end the row is validated.
  const int32_t adjacent = fEnteredRow + (forward ? 1 : -1);
  if (adjacent >= 0 && adjacent < RowCount() && fEnteredRow < RowCount()) {
    EnterRowInPlace(adjacent);
    return;
  }
  ValidateRow(true);
}

bool saisierec_list::InPlaceKey(uint8_t character, uint16_t modifiers) {
  switch (character) {
    case kKeyTab: case kKeyReturn: case kKeyEnter:
      if (modifiers & kTbCmdKey) return false;
      MoveInRow((modifiers & kTbShiftKey) == 0);
      return true;
    case kKeyEscape: ValidateRow(false); return true;  // the row's changes dropped
    default: return false;  // typed into the focus object
  }
}

bool saisierec_list::ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) {
  if (fEnteredRow < 0 || AreaOfObject(object.rect, fMarkers) != ListArea::kDetail) return false;
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = object.tableIndex != 0 ? object.tableIndex : fTable;
  return GetFieldReferenceValue(field, value) == 0 && value.tag != kLangUndefined;
}

bool saisierec_list::WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) {
  fValueRefused = false;
  if (fEnteredRow < 0 || AreaOfObject(object.rect, fMarkers) != ListArea::kDetail) return false;
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = object.fieldNumber;
  field.field.table = object.tableIndex != 0 ? object.tableIndex : fTable;
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (!LangValueText(value, &chars, &length)) return SetFieldReferenceValue(field, value) == 0;
  LangValue converted;
  std::string reason;
  const EntryControls* controls = object.entry ? &*object.entry : nullptr;
  const uint8_t type = FieldType(GetTableDescriptor(field.field.table), field.field.field);
  if (!ConvertEntryText(std::string(reinterpret_cast<const char*>(chars), size_t(length)), type, controls, &converted,
                        &reason)) {
    fNotice = reason;
    fValueRefused = !reason.empty();
    return false;
  }
  return SetFieldReferenceValue(field, converted) == 0;
}

void saisierec_list::EndList(bool accepted) {
  // The row entered in place is kept when the list is accepted, dropped when it is cancelled.
  if (fEnteredRow >= 0 && !ValidateRow(accepted)) return;
  fDone = true;
  fCancelled = !accepted;
}

namespace {

void Dispatch(saisierec_list& list, VFormWindow& formWindow, TbEventRecord& event) {
  TbWindowPtr window = formWindow.GetMacWindow();
  switch (event.what) {
    case kTbMouseDown: {
      // The bar's choices made over the list run in this process, as over the input form.
      if (TakeMenuBarPress(&event)) return;
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      if (under != window) return;
      if (part == kTbInGoAway) {
        if (TbTrackGoAway(window, event.where)) list.EndList(true);
      } else if (part == kTbInDrag) {
        if (TbFrontWindow() != window) SelectWindowForProcess(window);
        DragEntryWindow(formWindow, event.where);
      } else if (part == kTbInGrow || part == kTbInZoomIn || part == kTbInZoomOut) {
        // Within the form's limits: the rows follow the window's height in whole rows, and its
        // width with the objects anchored to the right edge.
        const EntryWindowLimits limits = GetEntryWindowLimits(list);
        if (part == kTbInGrow) GrowEntryWindow(formWindow, event.where, limits);
        else if (!ZoomEntryWindow(formWindow, event.where, part, limits)) return;
        list.ResizeToWindow(int16_t(formWindow.GetWidth()), int16_t(formWindow.GetHeight()));
        int16_t width = 0, height = 0;
        list.GetFormSize(&width, &height);
        SizeEntryWindow(formWindow, width, height);
        formWindow.GetView()->SetSize(formWindow.GetWidth(), formWindow.GetHeight(), kRedrawLater);
        PaintWindowUpdate(&formWindow);
      } else if (part == kTbInContent) {
        // A click brings the list forward, and its keys with it.
        if (TbFrontWindow() != window) SelectWindowForProcess(window);
        ActivateWindowForProcess(window, true);
        VClic clic(event, window);
        clic.CountClicks();
        formWindow.HandleClick(clic);
      }
      return;
    }
    case kTbMouseUp: {
      VClic clic(event, window);
      formWindow.HandleClick(clic);
      return;
    }
    case kTbKeyDown: case kTbAutoKey: {
      if (TakeMenuKey(&event)) return;
      if (list.ListKey(uint8_t(event.message & 0xFF), event.modifiers)) return;
      VKeySwitch key(event, 0);
      formWindow.HandleKey(key);
      return;
    }
    case kTbWheelEvent: list.Wheel(int16_t(int32_t(event.message))); return;
    case kTbActivateEvt:
      if (TbWindowFromMessage(event.message) != window || list.ChildOpen()) return;
      if ((event.modifiers & kTbActiveFlag) != 0) list.FormBar().Enter(list, false);
      else list.FormBar().Leave();
      return;
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) == window) PaintWindowUpdate(&formWindow);
      else UpdateOtherWindow(TbWindowFromMessage(event.message));
      return;
    default: return;
  }
}

}  // namespace

void SaveUserSet(const saisierec_list& list) {
  // The server program keeps no set of what a user highlighted.
  if (!RecordsOnClient()) return;
  const int32_t row = list.CurrentRow();
  const int32_t record = row >= 0 ? GetSelectionRecordNumber(row, list.Table()) : kNoRecord;
  std::vector<int32_t> highlighted;
  if (record >= 0) highlighted.push_back(record);
  StoreClientRecordSet(list.Table(), kUserSetName, highlighted, record + 1);
}

void RunListWindow(saisierec_list& list, const std::string& title, int16_t left, int16_t top,
                   const std::function<void()>& shown) {
  int16_t width = 0, height = 0;
  list.GetFormSize(&width, &height);
  const TbPoint at = EntryWindowPlace(left, top);
  const TbRect bounds{at.v, at.h, int16_t(at.v + std::max<int16_t>(height, 1)), int16_t(at.h + std::max<int16_t>(width, 1))};
  unsigned char name[256];
  ToPString(title, name);
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, name, true, kEntryWindowProc, kTbInFrontOfAll, true, 0);
  if (!window) return;
  RegisterWindowKind(window, kTableWindowKind);
  const WindowLoopHold hold(window, true);
  {
    VFormWindow formWindow(window, &list);
    PaintWindowUpdate(&formWindow);
    list.FormBar().Enter(list, false);
    if (shown) shown();
    while (!list.Done()) {
      // Closed by another process, the list ends as a cancel.
      if (ProcessBeingStopped() || hold.ClosePending()) {
        list.EndList(false);
        break;
      }
      TbEventRecord event{};
      if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks) && !RouteEventToDialog(&event)) {
        const std::string before = list.Notice();
        Dispatch(list, formWindow, event);
        // A method of the event may have asked for the focus or for a row.
        if (event.what != kTbUpdateEvt) list.ApplyFocusRequest();
        // A row entered in place that could not be entered or saved says why.
        if (list.Notice() != before) TellEntryNotice(list.Notice());
      }
    }
    SaveUserSet(list);
    list.FormBar().Leave();
    list.CloseForm();
  }
}

int16_t ListSelection(int16_t table, bool modify, bool forceList, bool inputScrollBars, int32_t value, uint8_t flag) {
  if (!IsValidTable(table)) return -1;
  const KeptEntryRecord kept(table);
  if (!forceList && SelectionSizeOf(table) == 1) {
    SetSelectionPosition(table, 0);
    return EnterRecordWithInputForm(table, GetSelectionRecordNumber(0, table), modify);
  }
  saisierec_list list(table, modify);
  int16_t error = 0;
  if (!list.LoadForms(&error)) return -1;
  list.SetCommandOptions(value, flag);
  list.SetInputFormScrollBars(inputScrollBars);
  if (Installed<BrowserEntryServices>().servesBrowser()) {
    // A browser's list has no window: its page lists the rows, its links open them.
    Installed<BrowserEntryServices>().listInBrowser(list);
    return list.Cancelled() ? 0 : 1;
  }
  list.ShowNavigator();
  const std::string title = list.GetForm()->title.empty() ? list.ListFormName() : list.GetForm()->title;
  RunListWindow(list, title);
  return list.Cancelled() ? 0 : 1;
}
