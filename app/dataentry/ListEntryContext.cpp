// ListEntryContext: the list holds no record between its events: a drawing pass loads what it cannot
// take from the prefetched rows and releases it again, and a row opened for entry is loaded by its
// child. While the child runs, the list draws only what is prefetched, so the child's current
// record stays as the child left it. The window is as wide as the form plus the scroll bar; its
// height is the header, the rows shown and the footer, the footer's objects lying lower in the
// window than in the form by the rows' height less one detail area.
#include "app/dataentry/ListEntryContext.h"

#include "app/dataentry/BrowserEntryServices.h"

#include <algorithm>

#include "app/dataentry/ListTableRows.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/TableGroups.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int32_t kDefaultVisibleRows = 16;
constexpr int16_t kDetailMargin = 4;
constexpr int32_t kTallestList = 4000;
constexpr uint32_t kSleepTicks = 5;
// The entry's questions: items 10 and 11 ask whether to delete the chosen records, or the one.
constexpr int16_t kEntryQuestionStrings = 27;
constexpr int16_t kDeleteOneRecord = 11;

enum : uint8_t {
  kKeyHome = 0x01,
  kKeyEnter = 0x03,
  kKeyEnd = 0x04,
  kKeyBackspace = 0x08,
  kKeyPageUp = 0x0B,
  kKeyPageDown = 0x0C,
  kKeyReturn = 0x0D,
  kKeyEscape = 0x1B,
  kKeyUp = 0x1E,
  kKeyDown = 0x1F,
  kKeyDelete = 0x7F,
};

constexpr COLORREF kScrollTrack = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kScrollThumb = RGB(0x9C, 0x9C, 0x9C);
constexpr COLORREF kScrollFrame = RGB(0x80, 0x80, 0x80);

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

ListEntryContext::ListEntryContext(int16_t table, bool modifiable)
    : fTable(table), fModifiable(modifiable), fVisibleRows(kDefaultVisibleRows) {}

ListEntryContext::~ListEntryContext() = default;

bool ListEntryContext::LoadForms(int16_t* error) {
  const std::vector<TableFormEntry> forms = TableForms(fTable);
  *error = -1;
  if (forms.empty()) return false;
  int32_t input = -1, output = -1;
  TableDefaultForms(fTable, &input, &output);
  const TableFormEntry& list = forms[size_t(output >= 0 ? output : 0)];
  std::unique_ptr<FormRecord> form;
  *error = LoadTableForm(fTable, list.name, &form);
  if (*error != 0 || !form) return false;
  fListForm = list.name;
  const int16_t table = fTable;
  const std::string inputName = forms[size_t(input >= 0 ? input : 0)].name;
  fInputSource = [table, inputName] {
    std::unique_ptr<FormRecord> inputForm;
    if (LoadTableForm(table, inputName, &inputForm) != 0) inputForm.reset();
    return inputForm;
  };
  SetListForm(std::move(form), list.formNumber,
              ListMarkers{list.HeaderMarker(), list.DetailMarker(), list.BreakMarker(), list.FooterMarker()});
  return true;
}

void ListEntryContext::SetListForm(std::unique_ptr<FormRecord> form, int16_t formNumber, const ListMarkers& markers) {
  fFormNumber = formNumber;
  fMarkers = markers;
  SetForm(std::move(form), fTable);
  int16_t width = 0, height = 0;
  GetFormSize(&width, &height);
  fFormWidth = width;
  // A form without markers lists its whole page as the row.
  if (fMarkers.detail <= fMarkers.header) fMarkers = ListMarkers{0, int16_t(std::max<int16_t>(height - kDetailMargin, 1)), 0, 0};
  fMarkers.Order();
  SizeToRows();
  OpenForm();
  // The rows' objects take no focus of their own: the list's keys move through its rows.
  SetFocusObject(nullptr, kFocusByCode);
  const int32_t position = SelectionPositionOf(fTable);
  fCurrentRow = position >= 0 && position < RowCount() ? position : (RowCount() > 0 ? 0 : -1);
  ReleaseRecord(fTable);
}

void ListEntryContext::SetVisibleRows(int32_t rows) {
  fVisibleRows = std::max(rows, 1);
  SizeToRows();
}

// The form's size becomes the list's, which is what its window and view are made to.
void ListEntryContext::SizeToRows() {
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

ObjectRect ListEntryContext::RowsArea() const {
  const int16_t top = fMarkers.header;
  return ObjectRect{top, 0, int16_t(top + fVisibleRows * fMarkers.RowHeight()), fFormWidth};
}

ObjectRect ListEntryContext::LocalToWindow(const ObjectRect& rect, int32_t row) const {
  ObjectRect r = VFormContext::LocalToWindow(rect, row);
  if (rect.top >= fMarkers.breakArea && AreaOfObject(rect, fMarkers) == ListArea::kFooter) {
    const int16_t shift = int16_t(RowsArea().bottom - fMarkers.breakArea);
    r.top = int16_t(r.top + shift);
    r.bottom = int16_t(r.bottom + shift);
  }
  return r;
}

int16_t ListEntryContext::WindowToFormV(int16_t v) const {
  const ObjectRect rows = RowsArea();
  return v >= rows.bottom ? int16_t(v - (rows.bottom - fMarkers.breakArea)) : v;
}

int32_t ListEntryContext::RowCount() const { return SelectionSizeOf(fTable); }

void ListEntryContext::DrawContent(VPainter& painter) {
  // The header's and footer's objects as the form shows them; the detail and break areas are the rows.
  for (VFormObject* o : CurrentObjects()) {
    const ListArea area = AreaOfObject(o->GetRecord()->rect, fMarkers);
    if (area == ListArea::kHeader || area == ListArea::kFooter) o->Draw(painter);
  }
  ListTableRows rows(fTable, fFormNumber, !fChildOpen);
  ListRowsView view{RowsArea(), fTopRow, fCurrentRow, GetContentLeft()};
  if (GetForm()) DrawListRows(painter, *GetForm(), GetCurrentPage(), fMarkers, rows, view);
  fLastCachedRows = rows.CachedRows();
  fLastLoadedRows = rows.LoadedRows();
  // The scroll bar: the track, the thumb over the part of the rows shown.
  const ObjectRect area = RowsArea();
  const int32_t left = fFormWidth, height = area.bottom - area.top;
  painter.SetFillRGB(kScrollTrack);
  painter.SetLineRGB(kScrollFrame);
  painter.PaintRectCoords(left, area.top, kListScrollBarWidth, height);
  painter.FrameRectCoords(left, area.top, kListScrollBarWidth, height);
  const int32_t count = RowCount();
  if (count > fVisibleRows && height > 4) {
    const int32_t thumb = std::max<int32_t>(height * fVisibleRows / count, 8);
    const int32_t top = area.top + int32_t(int64_t(height - thumb) * fTopRow / std::max(count - fVisibleRows, 1));
    painter.SetFillRGB(kScrollThumb);
    painter.PaintRectCoords(left + 2, top, kListScrollBarWidth - 4, thumb);
  }
}

void ListEntryContext::Redraw() {
  if (VFormWindow* window = FindWindow()) {
    int16_t width = 0, height = 0;
    GetFormSize(&width, &height);
    window->InvalidateFormRect(ObjectRect{0, 0, height, width});
  }
}

void ListEntryContext::ScrollTo(int32_t top) {
  top = std::clamp(top, 0, std::max(RowCount() - fVisibleRows, 0));
  if (top == fTopRow) return;
  fTopRow = top;
  Redraw();
}

void ListEntryContext::SelectRow(int32_t row) {
  const int32_t count = RowCount();
  row = count > 0 ? std::clamp(row, 0, count - 1) : -1;
  if (row != fCurrentRow) {
    fCurrentRow = row;
    Redraw();
  }
  if (row < 0) return;
  if (row < fTopRow) ScrollTo(row);
  else if (row >= fTopRow + fVisibleRows) ScrollTo(row - fVisibleRows + 1);
}

int32_t ListEntryContext::RowAtPoint(int16_t v, int16_t h) const {
  const ObjectRect area = RowsArea();
  if (v < area.top || v >= area.bottom || h < area.left || h >= area.right) return -1;
  const int32_t row = fTopRow + (v - area.top) / std::max<int16_t>(fMarkers.RowHeight(), 1);
  return row < RowCount() ? row : -1;
}

void ListEntryContext::ClickScrollBar(int16_t v) {
  const ObjectRect area = RowsArea();
  const int32_t height = area.bottom - area.top, count = RowCount();
  if (count <= fVisibleRows || height <= 0) return;
  const int32_t thumb = std::max<int32_t>(height * fVisibleRows / count, 8);
  const int32_t thumbTop = area.top + int32_t(int64_t(height - thumb) * fTopRow / std::max(count - fVisibleRows, 1));
  if (v < thumbTop) ScrollTo(fTopRow - fVisibleRows);
  else if (v >= thumbTop + thumb) ScrollTo(fTopRow + fVisibleRows);
}

void ListEntryContext::Click(int16_t v, int16_t h, int32_t clickCount) {
  const ObjectRect area = RowsArea();
  if (h >= fFormWidth && v >= area.top && v < area.bottom) {
    ClickScrollBar(v);
    return;
  }
  if (v >= area.top && v < area.bottom) {
    const int32_t row = RowAtPoint(v, h);
    if (row < 0) return;
    SelectRow(row);
    if (clickCount >= 2) OpenRow(row);
    return;
  }
  VFormContext::Click(WindowToFormV(v), h, clickCount);
}

bool ListEntryContext::ListKey(uint8_t character, uint16_t modifiers) {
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

void ListEntryContext::Wheel(int16_t lines) { ScrollTo(fTopRow - lines); }

bool ListEntryContext::OpenRow(int32_t row) {
  if (row < 0 || row >= RowCount() || !fInputSource || fChildOpen) return false;
  std::unique_ptr<FormRecord> form = fInputSource();
  if (!form) return false;
  SelectRow(row);
  SetSelectionPosition(fTable, row);
  const int32_t record = SelectionRecordAt(fTable, row);
  if (record < 0) return false;
  fChildOpen = true;
  const int16_t table = fTable;
  // The list's method sees the row's record; one that loads another gets the row's back.
  const bool accepted = EnterRecordWithForm(std::move(form), fTable, record, fModifiable, [this, table, record] {
    SendFormEvent(nullptr, kEventRowLoaded, 0);
    if (CurrentRecordOf(table) != record) LoadRecordNumber(table, record);
  });
  fChildOpen = false;
  // The child moved through the rows (accept and next, previous...) or deleted its record.
  const int32_t position = SelectionPositionOf(fTable);
  ReleaseRecord(fTable);
  if (!accepted && fModifiable && !RecordStillStored(position)) RemoveSelectionRow(fTable, position);
  RefreshSelection(fTable);
  const int32_t count = RowCount();
  SelectRow(position >= 0 && position < count ? position : std::min(row, count - 1));
  ChildEnded();
  return true;
}

int32_t ListEntryContext::AddRecords() {
  if (!fModifiable || !fInputSource || fChildOpen || fDone) return 0;
  std::vector<int32_t> rows;
  if (!SelectionRecords(fTable, &rows)) return 0;
  int32_t added = 0;
  const int16_t table = fTable;
  for (;;) {
    std::unique_ptr<FormRecord> form = fInputSource();
    if (!form) break;
    fChildOpen = true;
    // The list's method sees the new record; one that leaves the table without it gets a new one.
    const bool accepted = EnterRecordWithForm(std::move(form), fTable, kNewRecord, true, [this, table] {
      SendFormEvent(nullptr, kEventRowLoaded, 0);
      if (CurrentRecordOf(table) != kNewRecord) MakeNewRecord(table);
    });
    fChildOpen = false;
    const int32_t record = accepted ? CurrentRecordOf(fTable) : kNoRecord;
    ReleaseRecord(fTable);
    const bool joined = record >= 0 && std::find(rows.begin(), rows.end(), record) == rows.end();
    if (joined) rows.push_back(record);
    RestoreSelection(fTable, rows);
    RefreshSelection(fTable);
    if (joined) {
      ++added;
      SelectRow(RowCount() - 1);
    }
    ChildEnded();
    // An accepted new record opens the next one at once; a cancelled one ends the chain.
    if (!joined || fDone || ProcessBeingStopped()) break;
  }
  return added;
}

void ListEntryContext::ChildEnded() {
  SendFormEvent(nullptr, kEventChildClosed, 0);
  Redraw();
}

int32_t ListEntryContext::SendFormEvent(VFormObject* object, int16_t event, int16_t) {
  return object ? DeliverObjectEvent(object, event) : RunFormMethodForEvent(event);
}

bool ListEntryContext::RunEntryAction(int16_t action) {
  switch (action) {
    case kRowOpensToModify: case kRowOpensToDisplay: {
      if (fCurrentRow < 0 || (action == kRowOpensToModify && !fModifiable)) return false;
      // A list that displays opens its rows to display whatever the button says.
      return OpenRow(fCurrentRow);
    }
    case kListActionDeleteRow: return DeleteCurrentRow(true);
    case kListActionAddRow: case kListActionAddRecord: return AddRecords() > 0;
    default: return false;
  }
}

bool ListEntryContext::RecordStillStored(int32_t row) const {
  const int32_t record = SelectionRecordAt(fTable, row);
  LangValue probe;
  if (record < 0 || !ReadStoredField(fTable, record, 1, probe)) return false;
  DisposeValue(probe);
  return true;
}

bool ListEntryContext::DeleteCurrentRow(bool confirm) {
  if (!fModifiable || fCurrentRow < 0 || fCurrentRow >= RowCount() || !UserMayDeleteFromTable(fTable)) return false;
  if (confirm) {
    unsigned char question[256];
    GetIndexedString(question, kEntryQuestionStrings, kDeleteOneRecord);
    if (!ShowConfirmDialog(nullptr, question, nullptr, nullptr)) return false;
  }
  const int32_t record = SelectionRecordAt(fTable, fCurrentRow);
  if (record < 0 || DeleteRecordNumber(fTable, record) != 0) return false;
  RemoveSelectionRow(fTable, fCurrentRow);
  RefreshSelection(fTable);
  const int32_t row = fCurrentRow;
  fCurrentRow = -1;
  SelectRow(std::min(row, RowCount() - 1));
  ScrollTo(fTopRow);
  Redraw();
  return true;
}

void ListEntryContext::EndList(bool accepted) {
  fDone = true;
  fCancelled = !accepted;
}

namespace {

void Dispatch(ListEntryContext& list, VFormWindow& formWindow, TbEventRecord& event) {
  TbWindowPtr window = formWindow.GetMacWindow();
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      if (under != window) return;
      if (part == kTbInGoAway) {
        list.EndList(true);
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
      if (list.ListKey(uint8_t(event.message & 0xFF), event.modifiers)) return;
      VKeySwitch key(event, 0);
      formWindow.HandleKey(key);
      return;
    }
    case kTbWheelEvent: list.Wheel(int16_t(int32_t(event.message))); return;
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) == window) PaintWindowUpdate(&formWindow);
      else UpdateOtherWindow(TbWindowFromMessage(event.message));
      return;
    default: return;
  }
}

}  // namespace

void RunListWindow(ListEntryContext& list, const std::string& title, int16_t left, int16_t top,
                   const std::function<void()>& shown) {
  int16_t width = 0, height = 0;
  list.GetFormSize(&width, &height);
  const TbRect bounds{top, left, int16_t(top + std::max<int16_t>(height, 1)), int16_t(left + std::max<int16_t>(width, 1))};
  unsigned char name[256];
  name[0] = uint8_t(std::min<size_t>(title.size(), 255));
  std::copy_n(title.begin(), name[0], name + 1);
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, name, true, 0, kTbInFrontOfAll, true, 0);
  if (!window) return;
  {
    VFormWindow formWindow(window, &list);
    PaintWindowUpdate(&formWindow);
    if (shown) shown();
    while (!list.Done()) {
      if (ProcessBeingStopped()) {
        list.EndList(false);
        break;
      }
      TbEventRecord event{};
      if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks) && !RouteEventToDialog(&event))
        Dispatch(list, formWindow, event);
    }
    list.CloseForm();
  }
  TbDisposeWindow(window);
}

int16_t ListSelection(int16_t table, bool modify, bool forceList, bool inputScrollBars, int32_t value, uint8_t flag) {
  if (!IsValidTable(table)) return -1;
  if (!forceList && SelectionSizeOf(table) == 1) {
    SetSelectionPosition(table, 0);
    return EnterRecordWithInputForm(table, SelectionRecordAt(table, 0), modify);
  }
  ListEntryContext list(table, modify);
  int16_t error = 0;
  if (!list.LoadForms(&error)) return -1;
  list.SetCommandOptions(value, flag);
  list.SetInputFormScrollBars(inputScrollBars);
  if (Installed<BrowserEntryServices>().servesBrowser()) {
    // A browser's list has no window: its page lists the rows, its links open them.
    Installed<BrowserEntryServices>().listInBrowser(list);
    return list.Cancelled() ? 0 : 1;
  }
  const std::string title = list.GetForm()->title.empty() ? list.ListFormName() : list.GetForm()->title;
  RunListWindow(list, title);
  return list.Cancelled() ? 0 : 1;
}
