// The grid draws the look's colours: the chosen row in the selection's, the others alternating
// between the first two greys, the headers as the look's header element.
#include "services/backup/xBackupPlugInCellView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "app/shell/UsersAndGroups.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbResources.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "server/index/Journal.h"
#include "server/shell/DataFileOpening.h"
#include "toolbox/views/VClic.h"

namespace {

// The list xBackupColumn::GetTitle also reads, so the kinds submenu names a kind as its column
// header does.
constexpr int16_t kColumnTitles = 3040;
constexpr int16_t kOperationNames = 3039;
constexpr int16_t kLastOperationType = 15;
constexpr int16_t kColumnMenuTexts = 3043;
constexpr int16_t kColumnMenu = 992, kKindMenu = 235;
constexpr int16_t kTableMenu = 993, kFieldMenuBase = 3000;  // a table's fields: the base plus its number
// Keeps the field submenus' IDs between 3001 and 4000.
constexpr int32_t kMostTablesOffered = 1000;
constexpr int16_t kSubmenuCommand = 27;
constexpr int32_t kHeaderElement = 44;
constexpr int32_t kTextInset = 2, kTextNarrower = 4;
constexpr int16_t kLastSimpleKind = 8;

COLORREF LookColor(int32_t code) {
  TbRGBColor rgb{};
  GetLookColorRGB(code, rgb, GetLookHandlerKind(nullptr));
  return TbColorRef(rgb);
}

// Cuts the text at 255 bytes and leaves a margin of 2 on each side: a cell 60 wide at x 100 gets
// its text in a box 56 wide at x 102. A column narrower than 4 gets width 0, not a negative one.
void DrawText(VPainter& painter, const std::string& text, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (text.empty()) return;
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  painter.DrawTextInBox(shown, 0, 1, x + kTextInset, y, std::max<int32_t>(0, width - kTextNarrower), height, true);
}

void DrawHeader(VPainter& painter, VCellScrolledView* pane, const std::string& text, int32_t x, int32_t y,
                int32_t width, int32_t height) {
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  const VRect rect(x, y, width, height);
  pane->DrawLookElement(painter, kHeaderElement, 0, &shown, &rect, nullptr);
}

std::string FieldName(int16_t table, int16_t field) {
  unsigned char name[256] = {0};
  DescriptorFieldName(TableDescriptor(table), field, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The menu at the click's place on the screen.
int32_t PopUpAt(TbMenuHandle menu, const VClic& clic) {
  TbEventRecord event{};
  const bool fromEvent = clic.GetEventRecord(&event);
  return TbPopUpMenuSelect(menu, fromEvent ? event.where.v : 0, fromEvent ? event.where.h : 0, 1);
}

// The text is set by a second call because the Toolbox's AppendMenu gives characters such as ; and
// / a meaning of their own, which a table's or field's name must not trigger. The new item is
// last, so the count is its number.
void Append(TbMenuHandle menu, const std::string& text) {
  static const unsigned char kNoTitle[] = {0};
  unsigned char item[256];
  item[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::copy_n(text.begin(), item[0], item + 1);
  TbAppendMenuItem(menu, kNoTitle);
  TbSetMenuItemText(menu, TbCountMenuItems(menu), item);
}

std::string TableText(int16_t table) {
  if (table <= 0) return {};
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::string UserText(int16_t user) {
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  return record ? record->Name() : std::string();
}

TbDateTimeRec Stamp(uint32_t seconds) {
  TbDateTimeRec date{};
  TbSecondsToDate(seconds, &date);
  return date;
}

std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

// The columns are made before ReadRows, which takes the grid's column count from fColumns. The
// reader has no journal yet, so the grid has no rows until ReadJournal or ReadJournalFile is
// called.
xBackupPlugInCellView::xBackupPlugInCellView(VFrame* parent, const VShape* shape)
    : VCellView(parent, shape, kBackupGridColumns, 0, true, true, false), fReader(std::make_unique<xBackupLogReader>()) {
  for (int16_t kind = 1; kind <= kBackupGridColumns; ++kind) fColumns.push_back(std::make_unique<xBackupColSimple>(kind));
  SetColumnsResizable(true);
  SetRowsResizable(false);
  SetColumnHeaderHeight(kHeaderHeight);
  SetRowHeaderWidth(kRowHeaderWidth);
  Rows().defaultSize = kRowHeight;
  ReadRows();
  // A browser opened again starts with no rollback asked of the next opening.
  gRollback = RollbackRequest{};
}

xBackupPlugInCellView::~xBackupPlugInCellView() = default;

// With no journal in use the empty path makes the reader drop its parser and return
// kJournalNoFile, so the grid is emptied instead of keeping old rows.
int16_t xBackupPlugInCellView::ReadJournal() {
  const JournalState journal = CurrentJournalState();
  return ReadJournalFile(journal.inUse ? journal.path : std::string());
}

// The choice is cleared first, since a row number means nothing in another journal. The rows are
// counted again even after an error: the reader then reports 0 operations and the grid shows none.
int16_t xBackupPlugInCellView::ReadJournalFile(const std::string& path) {
  fSelected = 0;
  const int16_t err = fReader->Open(path);
  ReadRows();
  return err;
}

void xBackupPlugInCellView::ReadRows() {
  // The reader counts in 64 bits and the grid in 32, so a longer journal shows its first
  // 2147483647 operations.
  const int64_t count = std::min<int64_t>(fReader->GetCount(), std::numeric_limits<int32_t>::max());
  SetColumnCount(CountColumns(), true);
  SetRowCount(int32_t(count), true);
}

// Row 0 clears the choice; a row outside the journal leaves the earlier one. Neither redraws nor
// tells anyone: ChooseRow does both.
void xBackupPlugInCellView::SelectRow(int64_t row) {
  if (row >= 0 && row <= fReader->GetCount()) fSelected = row;
}

const xBackupColumn* xBackupPlugInCellView::GetColumn(int32_t column) const {
  return column < 1 || column > CountColumns() ? nullptr : fColumns[size_t(column - 1)].get();
}

std::string xBackupPlugInCellView::RowHeader(int64_t row) const {
  // Adds in 32 unsigned bits, so the header shows the low half of the operation's number and
  // wraps: first number 4294967295 and row 2 give "1".
  return std::to_string(uint32_t(uint64_t(GetFirstNumber()) & 0xFFFFFFFFu) + uint32_t(row));
}

std::string xBackupPlugInCellView::CellText(int32_t column, int64_t row) {
  const xBackupColumn* c = GetColumn(column);
  if (!c) return {};
  if (c->GetKind() != kBackupColumnTableField) return SimpleText(c->GetKind(), row);
  const auto* field = static_cast<const xBackupColTableField*>(c);
  return FieldText(row, field->GetTable(), field->GetField());
}

// Row r stands for operation GetFirstNumber() + r. The operation is read anew for each cell, so
// five simple columns ask the reader five times per row. An operation that can't be read gives an
// empty cell.
std::string xBackupPlugInCellView::SimpleText(int16_t kind, int64_t row) {
  JournalRecord record;
  if (row < 1 || !fReader->GetOperation(GetFirstNumber() + row, &record)) return {};
  const JournalRecordHead& h = record.head;
  // h.first is taken for a table's number only in kinds up to kJournalModifiedRecord. For later
  // kinds the table column stays empty, while the first-value column still prints the number.
  const bool recordOperation = h.kind <= kJournalModifiedRecord;
  switch (kind) {
    case kBackupColumnOperation:
      return h.kind >= 1 && h.kind <= kLastOperationType ? TbIndText(kOperationNames, h.kind) : std::string();
    case kBackupColumnTable: return recordOperation ? TableText(h.first) : std::string();
    case kBackupColumnUser: return UserText(h.user);
    case kBackupColumnDate: {
      const TbDateTimeRec d = Stamp(h.time);
      return Format("%02d/%02d/%04d", d.month, d.day, d.year);
    }
    case kBackupColumnTime: {
      const TbDateTimeRec d = Stamp(h.time);
      return Format("%02d:%02d:%02d", d.hour, d.minute, d.second);
    }
    case kBackupColumnFirstValue: return std::to_string(h.first);
    case kBackupColumnRecord: return std::to_string(h.record);
    case kBackupColumnLength: return std::to_string(h.length);
    default: return {};
  }
}

// Shows a field only from an operation that added or modified a record of the column's own table.
// Other rows are empty, as is the whole column while its table and field are still 0.
std::string xBackupPlugInCellView::FieldText(int64_t row, int16_t table, int16_t field) {
  constexpr int32_t kDescriptionTableAt = 18;
  constexpr size_t kMostShown = 255;
  JournalRecord record;
  if (table <= 0 || field <= 0 || row < 1 || !fReader->GetOperation(GetFirstNumber() + row, &record)) return {};
  const JournalRecordHead& h = record.head;
  if (h.kind != kJournalNewRecord && h.kind != kJournalModifiedRecord) return {};
  if (h.first != table || record.data.empty()) return {};
  uint8_t description[24] = {};
  // The decoder gets a zeroed description in which only the table's number is filled in, at byte
  // 18; memcpy writes it there whatever the buffer's alignment.
  std::memcpy(description + kDescriptionTableAt, &table, sizeof table);
  VStr<255> value;
  VEngine::RecordImageTextCleared(description, field, record.data.data(), int32_t(record.data.size()), value);
  char text[kMostShown + 1];
  value.ToCString(text, sizeof text, kCharSetMac);
  return text;
}

std::string xBackupPlugInCellView::ColumnTitle(int32_t column) const {
  const xBackupColumn* c = GetColumn(column);
  return c ? c->GetTitle() : std::string();
}

void xBackupPlugInCellView::SetColumnField(int32_t column, int16_t table, int16_t field) {
  // The kind is tested before the cast below, which is valid only for a table-field column.
  if (column < 1 || column > CountColumns() || fColumns[size_t(column - 1)]->GetKind() != kBackupColumnTableField) return;
  if (static_cast<xBackupColTableField&>(*fColumns[size_t(column - 1)]).SetField(table, field)) Invalidate(kRedrawLater);
}

// Keeps fColumns and the grid's own columns equal in number and order, as GetColumn finds a column
// by its grid position. Adding and deleting change both; a change of kind replaces the object
// alone. From kinds 1 to 5, adding a field gives 1, 2, 3, 4, 5, 9, at the end whatever column was
// clicked; deleting column 1 then gives 2, 3, 4, 5, 9.
void xBackupPlugInCellView::ApplyColumnChoice(int32_t column, int16_t item, int16_t kind) {
  if (column < 1 || column > CountColumns()) return;
  switch (item) {
    case kMenuAddField:
      fColumns.push_back(std::make_unique<xBackupColTableField>());
      AppendColumns(1, false);
      break;
    case kMenuDelete:
      if (fColumns.size() <= 1) return;  // a grid keeps a column to click
      fColumns.erase(fColumns.begin() + (column - 1));
      DeleteSingleColumn(column, true, false);
      break;
    case kMenuKind:
      // Kind 9 is refused here because an xBackupColSimple of that kind would be cast to
      // xBackupColTableField by CellText and SetColumnField.
      if (kind < 1 || kind > kLastSimpleKind) return;
      fColumns[size_t(column - 1)] = std::make_unique<xBackupColSimple>(kind);
      break;
    default:
      return;
  }
  Invalidate(kRedrawLater);
}

void xBackupPlugInCellView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column,
                                     int32_t row, int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  // fSelected is 0 when no row is chosen, so row 0 must not count as a match.
  const bool chosen = row == fSelected && row != 0;
  painter.SetFillRGB(LookColor(chosen ? kLookColorSelection : (row % 2 == 0 ? kLookColorWhite : kLookColorWhite + 1)));
  painter.FillRectCoords(x, y, width, height);
  // The background is already painted, so a position without a column is still cleared.
  if (!GetColumn(column)) return;
  painter.SetTextRGB(LookColor(chosen ? kLookColorSelectedText : kLookColorBlack));
  DrawText(painter, CellText(column, row), x, y, width, height);
}

void xBackupPlugInCellView::DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x,
                                           int32_t y, int32_t width, int32_t height, int16_t) {
  DrawHeader(painter, pane, ColumnTitle(column), x, y, width, height);
}

void xBackupPlugInCellView::DrawRowHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t row, int32_t x, int32_t y,
                                        int32_t width, int32_t height, int16_t) {
  DrawHeader(painter, pane, RowHeader(row), x, y, width, height);
}

// Clicks on cells and on row headers both end here. The row is stored before the message goes out,
// so a receiver that asks for the selected operation gets the new one.
void xBackupPlugInCellView::ChooseRow(int32_t row) {
  if (row < 1 || row > GetRowCount()) return;
  SelectRow(row);
  Invalidate(kRedrawLater);
  SendMessage(this, kBackupRowChosen, row);
}

void xBackupPlugInCellView::CellClicked(VCellScrolledView*, int32_t, int32_t row, VClic&) { ChooseRow(row); }

void xBackupPlugInCellView::RowHeaderClicked(VCellScrolledView*, int32_t row, VClic&) { ChooseRow(row); }

void xBackupPlugInCellView::ColumnHeaderClicked(VCellScrolledView*, int32_t column, VClic& clic) {
  const xBackupColumn* c = GetColumn(column);
  if (!c) return;
  if (c->GetKind() == kBackupColumnTableField) ChooseField(column, clic);
  else ShowColumnMenu(column, clic);
}

void xBackupPlugInCellView::ShowColumnMenu(int32_t column, VClic& clic) {
  static const unsigned char kNoTitle[] = {0};
  TbMenuHandle menu = TbNewMenu(kColumnMenu, kNoTitle);
  TbMenuHandle kinds = TbNewMenu(kKindMenu, kNoTitle);
  if (!menu || !kinds) {
    if (menu) TbDisposeMenu(menu);
    if (kinds) TbDisposeMenu(kinds);
    return;
  }
  for (int16_t item = 1; item <= 3; ++item) Append(menu, TbIndText(kColumnMenuTexts, item));
  // Filled in kind order so that an item's number is its kind, which lets the choice be passed on
  // below unchanged.
  for (int16_t kind = 1; kind <= kBackupColumnTableField; ++kind) Append(kinds, TbIndText(kColumnTitles, kind));
  TbDisableMenuItem(kinds, kBackupColumnTableField);  // a field column is added by the menu's first item
  TbInsertMenu(kinds, kTbHierarchicalMenu);
  // Command 27 tells the Toolbox that the item opens a submenu, and the item's mark holds that
  // submenu's ID. The submenu must be in the menu list by the time the menu pops up.
  TbSetMenuItemCommand(menu, kMenuKind, kSubmenuCommand);
  TbSetMenuItemMark(menu, kMenuKind, kKindMenu);
  TbInsertMenu(menu, kTbHierarchicalMenu);
  const int32_t choice = PopUpAt(menu, clic);
  // Each menu leaves the menu list before it is disposed of, or the list would keep a handle to
  // freed memory.
  TbDeleteMenu(kKindMenu);
  TbDisposeMenu(kinds);
  TbDeleteMenu(kColumnMenu);
  TbDisposeMenu(menu);
  // The high half is the ID of the menu chosen from, the low half the item. 15400963 is 235 *
  // 65536 + 3: the kinds submenu, kind 3. With no choice the ID is 0 and neither branch runs.
  const int16_t id = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (id == kColumnMenu) ApplyColumnChoice(column, item, 0);
  else if (id == kKindMenu) ApplyColumnChoice(column, kMenuKind, item);
}

// The tables, each with the submenu of its fields.
void xBackupPlugInCellView::ChooseField(int32_t column, VClic& clic) {
  static const unsigned char kNoTitle[] = {0};
  // A structure without tables gives 0 and ends the method below, before any descriptor is asked
  // for.
  const int16_t tables = int16_t(std::min<int32_t>(DescriptorTableCount(), kMostTablesOffered));
  TbMenuHandle menu = TbNewMenu(kTableMenu, kNoTitle);
  if (!menu || tables < 1) {
    if (menu) TbDisposeMenu(menu);
    return;
  }
  std::vector<TbMenuHandle> fields;
  for (int16_t t = 1; t <= tables; ++t) {
    unsigned char name[256] = {0};
    StructureTableName(t, name);
    Append(menu, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    const TbHandle d = TableDescriptor(t);
    TbMenuHandle sub = TbNewMenu(int16_t(kFieldMenuBase + t), kNoTitle);
    // The table's item is already appended, so a table whose submenu can't be made stays listed
    // without fields. That keeps item t equal to table t, on which the two calls below depend.
    if (!sub) continue;
    for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) Append(sub, FieldName(t, f));
    TbInsertMenu(sub, kTbHierarchicalMenu);
    TbSetMenuItemCommand(menu, t, kSubmenuCommand);
    TbSetMenuItemMark(menu, t, int16_t(kFieldMenuBase + t));
    fields.push_back(sub);
  }
  TbInsertMenu(menu, kTbHierarchicalMenu);
  const int32_t choice = PopUpAt(menu, clic);
  for (TbMenuHandle sub : fields) {
    TbDeleteMenu(TbGetMenuID(sub));
    TbDisposeMenu(sub);
  }
  TbDeleteMenu(kTableMenu);
  TbDisposeMenu(menu);
  const int16_t id = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  // ID 3002 with item 4 sets table 2, field 4. The table menu's own ID, 993, and the 0 of no
  // choice both lie below the base and leave the column as it was.
  if (id > kFieldMenuBase) SetColumnField(column, int16_t(id - kFieldMenuBase), item);
}
