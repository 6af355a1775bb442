// The grid draws the look's colours: the chosen row in the selection's, the others alternating
// between the first two greys, the headers as the look's header element.
#include "services/backup/JournalGrid.h"

#include <algorithm>
#include <limits>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbResources.h"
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

constexpr int16_t kColumnTitles = 3040;
constexpr int16_t kColumnMenuTexts = 3043;
constexpr int16_t kColumnMenu = 992, kKindMenu = 235;
constexpr int16_t kSubmenuCommand = 27;
constexpr int32_t kHeaderElement = 44;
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
  for (int16_t kind = 1; kind <= kJournalBrowserColumns; ++kind) fColumns.push_back(Column{kind, 0, 0});
  SetColumnsResizable(true);
  SetRowsResizable(false);
  SetColumnHeaderHeight(kHeaderHeight);
  SetRowHeaderWidth(kRowHeaderWidth);
  Rows().defaultSize = kRowHeight;
  ReadRows();
}

void JournalGridView::ReadRows() {
  const int64_t count = std::min<int64_t>(fBrowser.Count(), std::numeric_limits<int32_t>::max());
  SetColumnCount(int32_t(fColumns.size()), true);
  SetRowCount(int32_t(count), true);
}

std::string JournalGridView::ColumnTitle(int32_t column) const {
  if (column < 1 || size_t(column) > fColumns.size()) return {};
  const Column& c = fColumns[size_t(column - 1)];
  return IndText(kColumnTitles, c.kind);
}

void JournalGridView::ApplyColumnChoice(int32_t column, int16_t item, int16_t kind) {
  if (column < 1 || size_t(column) > fColumns.size()) return;
  switch (item) {
    case kMenuAddField:
      fColumns.push_back(Column{kFieldColumn, 0, 0});
      AppendColumns(1, false);
      break;
    case kMenuDelete:
      if (fColumns.size() <= 1) return;  // a grid keeps a column to click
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
  const bool chosen = row == fBrowser.SelectedRow() && row != 0;
  painter.SetFillRGB(LookColor(chosen ? kLookColorSelection : (row % 2 == 0 ? kLookColorWhite : kLookColorWhite + 1)));
  painter.FillRectCoords(x, y, width, height);
  if (column < 1 || size_t(column) > fColumns.size()) return;
  const Column& c = fColumns[size_t(column - 1)];
  // A field column shows its field once one is chosen; the record's fields are not decoded here.
  if (c.kind == kFieldColumn) return;
  painter.SetTextRGB(LookColor(chosen ? kLookColorSelectedText : kLookColorBlack));
  DrawText(painter, fBrowser.CellText(c.kind, row), x, y, width, height);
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
  fBrowser.Select(row);
  Invalidate(kRedrawLater);
  if (fChosen) fChosen();
}

void JournalGridView::CellClicked(VCellScrolledView*, int32_t, int32_t row, VClic&) { ChooseRow(row); }

void JournalGridView::RowHeaderClicked(VCellScrolledView*, int32_t row, VClic&) { ChooseRow(row); }

void JournalGridView::ColumnHeaderClicked(VCellScrolledView*, int32_t column, VClic& clic) {
  if (column < 1 || size_t(column) > fColumns.size()) return;
  // A field column's own choice of table and field is not offered: the menu serves every column.
  static const unsigned char kNoTitle[] = {0};
  TbMenuHandle menu = TbNewMenu(kColumnMenu, kNoTitle);
  TbMenuHandle kinds = TbNewMenu(kKindMenu, kNoTitle);
  if (!menu || !kinds) {
    if (menu) TbDisposeMenu(menu);
    if (kinds) TbDisposeMenu(kinds);
    return;
  }
  for (int16_t item = 1; item <= 3; ++item) Append(menu, IndText(kColumnMenuTexts, item));
  for (int16_t kind = 1; kind <= kFieldColumn; ++kind) Append(kinds, IndText(kColumnTitles, kind));
  TbDisableMenuItem(kinds, kFieldColumn);  // the field column is added by the menu's first item
  TbInsertMenu(kinds, kTbHierarchicalMenu);
  TbSetMenuItemCommand(menu, kMenuKind, kSubmenuCommand);
  TbSetMenuItemMark(menu, kMenuKind, kKindMenu);
  TbInsertMenu(menu, kTbHierarchicalMenu);
  TbEventRecord event{};
  const bool fromEvent = clic.GetEventRecord(&event);
  const int32_t choice = TbPopUpMenuSelect(menu, fromEvent ? event.where.v : 0, fromEvent ? event.where.h : 0, 1);
  TbDeleteMenu(kKindMenu);
  TbDisposeMenu(kinds);
  TbDeleteMenu(kColumnMenu);
  TbDisposeMenu(menu);
  const int16_t id = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (id == kColumnMenu) ApplyColumnChoice(column, item, 0);
  else if (id == kKindMenu) ApplyColumnChoice(column, kMenuKind, item);
}
