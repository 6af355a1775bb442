// The grid draws the look's colours: the chosen row in the selection's, the others alternating
// between the first two greys, the headers as the look's header element.
#include "services/backup/JournalGrid.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbResources.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/looks/LookCodes.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

// Indexed by column kind, 1 to 9: it serves both the headers and the submenu of kinds.
constexpr int16_t kColumnTitles = 3040;
constexpr int16_t kColumnMenuTexts = 3043;
constexpr int16_t kColumnMenu = 992, kKindMenu = 235;
// The table can be read back from a submenu's id: table 12 has menu 3012. The other menu ids here
// lie below the base, so they cannot be taken for a table's.
constexpr int16_t kTableMenu = 993, kFieldMenuBase = 3000;  // a table's fields: the base plus its number
// Keeps the field menus' ids within 3001 to 4000; tables beyond this number are not offered.
constexpr int32_t kMostTablesOffered = 1000;
constexpr int16_t kSubmenuCommand = 27;
constexpr int32_t kHeaderElement = 44;
// Leaves two units free on either side: in a cell 100 wide the text starts at 2 and is 96 wide.
constexpr int32_t kTextInset = 2, kTextNarrower = 4;
constexpr int16_t kLastSimpleKind = 8;

std::string IndText(int16_t list, int16_t index) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

COLORREF LookColor(int32_t code) {
  TbRGBColor rgb{};
  GetLookColorRGB(code, rgb, GetLookHandlerKind(nullptr));
  return TbColorRef(rgb);
}

// The text is cut to what the 255-byte string holds, and the width is kept from going negative
// when a column is dragged narrower than the inset.
void DrawText(VPainter& painter, const std::string& text, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (text.empty()) return;
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  painter.DrawTextInBox(shown, 0, 1, x + kTextInset, y, std::max<int32_t>(0, width - kTextNarrower), height, true);
}

// Unlike DrawText, an empty text is still drawn, because the header's background comes with the
// look's element.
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
  // A click that carries no event record opens the menu at 0, 0. The vertical coordinate is passed
  // first.
  TbEventRecord event{};
  const bool fromEvent = clic.GetEventRecord(&event);
  return TbPopUpMenuSelect(menu, fromEvent ? event.where.v : 0, fromEvent ? event.where.h : 0, 1);
}

// The item is appended blank and then given its text by number, the last item being the new one.
// Table and field names thus stay plain text, where the Mac Toolbox's append call gives characters
// such as "(" and ";" a special meaning.
void Append(TbMenuHandle menu, const std::string& text) {
  static const unsigned char kNoTitle[] = {0};
  unsigned char item[256];
  item[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::copy_n(text.begin(), item[0], item + 1);
  TbAppendMenuItem(menu, kNoTitle);
  TbSetMenuItemText(menu, TbCountMenuItems(menu), item);
}

}  // namespace

JournalGridView::JournalGridView(VFrame* parent, const VShape* shape, JournalBrowser& browser,
                                 std::function<void()> chosen)
    : VCellView(parent, shape, kJournalBrowserColumns, 0, true, true, false),
      fBrowser(browser),
      fChosen(std::move(chosen)) {
  // Grid column n is described by fColumns[n - 1], so the list and the grid's column count must
  // change together. It begins with kinds 1 to 5, matching the count given to the base class.
  for (int16_t kind = 1; kind <= kJournalBrowserColumns; ++kind) fColumns.push_back(Column{kind, 0, 0});
  SetColumnsResizable(true);
  SetRowsResizable(false);
  SetColumnHeaderHeight(kHeaderHeight);
  SetRowHeaderWidth(kRowHeaderWidth);
  Rows().defaultSize = kRowHeight;
  ReadRows();
}

void JournalGridView::ReadRows() {
  // The grid numbers its rows in 32 bits and the journal in 64; operations past row 2147483647 are
  // not shown.
  const int64_t count = std::min<int64_t>(fBrowser.Count(), std::numeric_limits<int32_t>::max());
  SetColumnCount(int32_t(fColumns.size()), true);
  SetRowCount(int32_t(count), true);
}

std::string JournalGridView::ColumnTitle(int32_t column) const {
  if (column < 1 || size_t(column) > fColumns.size()) return {};
  const Column& c = fColumns[size_t(column - 1)];
  // Until its field is chosen, a field column bears the general title of kind 9.
  if (c.kind == kFieldColumn && c.field > 0) return FieldName(c.table, c.field);
  return IndText(kColumnTitles, c.kind);
}

void JournalGridView::SetColumnField(int32_t column, int16_t table, int16_t field) {
  if (column < 1 || size_t(column) > fColumns.size()) return;
  Column& c = fColumns[size_t(column - 1)];
  // The table number is checked before its descriptor is asked for the field count, so the order
  // of these tests matters. A refused choice leaves the column as it was.
  if (c.kind != kFieldColumn || table < 1 || table > DescriptorTableCount() || field < 1 ||
      field > DescriptorFieldCount(TableDescriptor(table)))
    return;
  c.table = table;
  c.field = field;
  Invalidate(kRedrawLater);
}

void JournalGridView::ApplyColumnChoice(int32_t column, int16_t item, int16_t kind) {
  if (column < 1 || size_t(column) > fColumns.size()) return;
  switch (item) {
    case kMenuAddField:
      // The new column goes to the right end, not beside the one clicked. Its table and field are
      // 0, for which FieldText answers empty, so its cells stay blank until a field is chosen.
      fColumns.push_back(Column{kFieldColumn, 0, 0});
      AppendColumns(1, false);
      break;
    case kMenuDelete:
      if (fColumns.size() <= 1) return;  // a grid keeps a column to click
      // Columns count from 1 and the list from 0: deleting column 3 erases entry 2, and the grid
      // is then told the same number 3.
      fColumns.erase(fColumns.begin() + (column - 1));
      DeleteSingleColumn(column, true, false);
      break;
    case kMenuKind:
      if (kind < 1 || kind > kLastSimpleKind) return;
      fColumns[size_t(column - 1)] = Column{kind, 0, 0};
      break;
    default:
      return;
  }
  Invalidate(kRedrawLater);
}

void JournalGridView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                               int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  // Row 0 means that nothing is chosen, so a cell of row 0 must not match it and be painted as
  // selected.
  const bool chosen = row == fBrowser.SelectedRow() && row != 0;
  // The background is filled before the column is checked, so a cell without a column description
  // is still painted. Even rows take the first grey and odd rows the next.
  painter.SetFillRGB(LookColor(chosen ? kLookColorSelection : (row % 2 == 0 ? kLookColorWhite : kLookColorWhite + 1)));
  painter.FillRectCoords(x, y, width, height);
  if (column < 1 || size_t(column) > fColumns.size()) return;
  const Column& c = fColumns[size_t(column - 1)];
  painter.SetTextRGB(LookColor(chosen ? kLookColorSelectedText : kLookColorBlack));
  // The value is read from the journal at each drawing and is not kept.
  const std::string text = c.kind == kFieldColumn ? fBrowser.FieldText(row, c.table, c.field) : fBrowser.CellText(c.kind, row);
  DrawText(painter, text, x, y, width, height);
}

void JournalGridView::DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x,
                                           int32_t y, int32_t width, int32_t height, int16_t) {
  DrawHeader(painter, pane, ColumnTitle(column), x, y, width, height);
}

void JournalGridView::DrawRowHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t row, int32_t x, int32_t y,
                                        int32_t width, int32_t height, int16_t) {
  DrawHeader(painter, pane, fBrowser.RowHeader(row), x, y, width, height);
}

void JournalGridView::ChooseRow(int32_t row) {
  if (row < 1 || row > GetRowCount()) return;
  // The choice is stored before the listener is called, because the listener reads it back from
  // the browser to enable the button. Clicking the same row again calls it again.
  fBrowser.Select(row);
  Invalidate(kRedrawLater);
  if (fChosen) fChosen();
}

void JournalGridView::CellClicked(VCellScrolledView*, int32_t, int32_t row, VClic&) { ChooseRow(row); }

void JournalGridView::RowHeaderClicked(VCellScrolledView*, int32_t row, VClic&) { ChooseRow(row); }

void JournalGridView::ColumnHeaderClicked(VCellScrolledView*, int32_t column, VClic& clic) {
  if (column < 1 || size_t(column) > fColumns.size()) return;
  // A field column opens the pop-up of tables and fields in place of the column menu.
  if (fColumns[size_t(column - 1)].kind == kFieldColumn) ChooseField(column, clic);
  else ShowColumnMenu(column, clic);
}

void JournalGridView::ShowColumnMenu(int32_t column, VClic& clic) {
  static const unsigned char kNoTitle[] = {0};
  TbMenuHandle menu = TbNewMenu(kColumnMenu, kNoTitle);
  TbMenuHandle kinds = TbNewMenu(kKindMenu, kNoTitle);
  // Both menus are needed; if one could not be made, the other is disposed of here.
  if (!menu || !kinds) {
    if (menu) TbDisposeMenu(menu);
    if (kinds) TbDisposeMenu(kinds);
    return;
  }
  // The texts' order must follow kMenuAddField, kMenuDelete and kMenuKind, since the item number
  // is passed on as the choice.
  for (int16_t item = 1; item <= 3; ++item) Append(menu, IndText(kColumnMenuTexts, item));
  // Item numbers equal column kinds, so kind 9 keeps its place in the list although it is disabled
  // below.
  for (int16_t kind = 1; kind <= kFieldColumn; ++kind) Append(kinds, IndText(kColumnTitles, kind));
  TbDisableMenuItem(kinds, kFieldColumn);  // a field column is added by the menu's first item
  TbInsertMenu(kinds, kTbHierarchicalMenu);
  // By the Mac Toolbox's convention this command value marks an item that has a submenu, and the
  // item's mark then holds the submenu's id.
  TbSetMenuItemCommand(menu, kMenuKind, kSubmenuCommand);
  TbSetMenuItemMark(menu, kMenuKind, kKindMenu);
  TbInsertMenu(menu, kTbHierarchicalMenu);
  const int32_t choice = PopUpAt(menu, clic);
  // Each menu leaves the menu list before its memory is disposed of, so the list never holds a
  // dead handle.
  TbDeleteMenu(kKindMenu);
  TbDisposeMenu(kinds);
  TbDeleteMenu(kColumnMenu);
  TbDisposeMenu(menu);
  // The high half is the menu's id and the low half the item. Kind 4 in the submenu gives 235 and
  // 4, which makes the column a date column; a result of 0 matches neither menu and changes
  // nothing.
  const int16_t id = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (id == kColumnMenu) ApplyColumnChoice(column, item, 0);
  else if (id == kKindMenu) ApplyColumnChoice(column, kMenuKind, item);
}

// The tables, each with the submenu of its fields.
void JournalGridView::ChooseField(int32_t column, VClic& clic) {
  static const unsigned char kNoTitle[] = {0};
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
    // The table's item is already in the menu, so without a submenu it merely offers no fields,
    // and later item numbers still equal their table numbers.
    if (!sub) continue;
    // Fields are appended in order from 1, so the item chosen is the field number itself.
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
  // Menu 3012 with item 5 sets field 5 of table 12. A choice in the table menu itself, or none at
  // all, has an id below the base and leaves the column alone.
  if (id > kFieldMenuBase) SetColumnField(column, int16_t(id - kFieldMenuBase), item);
}
