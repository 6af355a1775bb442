// Drop-downs in the cells of a column: an arrow drawn at the cell's right and bottom, and a press on it
// offers the column's items in a pop-up under the cell; the chosen text goes into the element in the
// array's kind, a Boolean by which of its two texts was chosen.
#include <algorithm>

#include "platform/porting/TbMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int32_t kArrowSide = 7;
constexpr int32_t kArrowInset = 2;
constexpr int16_t kDropDownMenu = 20000;
constexpr int32_t kMenuTextLimit = 255;

std::string MacBytes(const VString& text) {
  unsigned char p[256];
  text.ToPString(p, kMenuTextLimit, kCharSetMac);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

}  // namespace

bool VGridColumn::ShowsDropDown() const {
  if (!fChoiceListPopup || !fData || !fData->IsVariableData()) return false;
  switch (fData->GetValueKind()) {
    case kValueBoolean: return fFormat.GetBooleanDisplay() != VGridFormat::kBooleanAsCheckBox;
    case kValueWord:
    case kValueLong:
    case kValueBigInteger:
    case kValueReal:
      if (fNumberDisplay == kNumbersAsCheckBoxes) return false;
      [[fallthrough]];
    case kValueHour:
    case kValueDate:
    case kValueString:
      return fRequiredValues.has_value() || fRequiredList != -1 || fChoiceList != -1;
    default: return false;
  }
}

void VGridColumn::GetDropDownItems(std::vector<std::string>& items) const {
  items.clear();
  if (fData && fData->GetValueKind() == kValueBoolean) {
    VStr<255> text;
    fFormat.GetTrueText(text);
    items.push_back(MacBytes(text));
    fFormat.GetFalseText(text);
    items.push_back(MacBytes(text));
    return;
  }
  if (fRequiredValues) {
    items = *fRequiredValues;
    return;
  }
  LoadListItems(fRequiredList != -1 ? fRequiredList : fChoiceList, items);
}

void VGridView::SetColumnChoiceListPopup(int32_t column, bool on) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetChoiceListPopup(on);
    Invalidate(kRedrawLater);
  }
}

void VGridView::GetDropDownRect(int32_t column, int32_t row, VRect& rect) const {
  rect = VRect();
  const VGridColumn* grid = GetColumn(column);
  if (!grid || !IsValidRow(row) || !grid->ShowsDropDown()) return;
  const int32_t width = GetColumnWidth(column, true), height = GetRowHeight(row, true);
  if (width < kArrowSide + 2 * kArrowInset || height < kArrowSide + 2 * kArrowInset) return;
  rect = VRect(GetColumnLeft(column, true) + width - kArrowInset - kArrowSide,
               GetRowTop(row, true) + height - kArrowInset - kArrowSide, kArrowSide, kArrowSide);
}

bool VGridView::PressOnDropDown(int32_t column, int32_t row, const VClic& clic, bool* stored) {
  if (stored) *stored = false;
  VRect arrow;
  GetDropDownRect(column, row, arrow);
  if (arrow.GetWidth() == 0) return false;
  // The whole height of the cell right of the text counts, the arrow being small.
  const int32_t top = GetRowTop(row, true);
  if (clic.GetX() < arrow.GetLeft() - kArrowInset || clic.GetX() >= arrow.GetRight() + kArrowInset ||
      clic.GetY() < top || clic.GetY() >= top + GetRowHeight(row, true))
    return false;
  const bool chosen = ChooseFromDropDown(column, row);
  if (stored) *stored = chosen;
  return true;
}

bool VGridView::ChooseFromDropDown(int32_t column, int32_t row) {
  VGridColumn* grid = GetColumn(column);
  if (!grid || !IsValidRow(row) || !grid->ShowsDropDown() || !grid->TakesEntry()) return false;
  std::vector<std::string> items;
  grid->GetDropDownItems(items);
  if (items.empty()) return false;
  VGridVarData* data = grid->GetData();
  VStr<255> current;
  data->GetElementText(row, grid->GetFormat(), current);
  const std::string now = MacBytes(current);
  static const unsigned char kNoTitle[] = {0};
  TbMenuHandle menu = TbNewMenu(kDropDownMenu, kNoTitle);
  if (!menu) return false;
  int16_t marked = 1;
  const size_t count = std::min<size_t>(items.size(), INT16_MAX);
  for (size_t i = 0; i < count; ++i) {
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(items[i].size(), kMenuTextLimit));
    std::copy_n(items[i].begin(), text[0], text + 1);
    TbAppendMenuItem(menu, kNoTitle);
    TbSetMenuItemText(menu, int16_t(i + 1), text);
    if (items[i] == now) marked = int16_t(i + 1);
  }
  TbInsertMenu(menu, kTbHierarchicalMenu);
  VCellScrolledView* pane = GetCellsPane();
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  pane->GetScreenPosition(&sx, &sy);
  pane->GetScrollOrigin(&ox, &oy);
  const int32_t left = sx + GetColumnLeft(column, true) - ox;
  const int32_t top = sy + GetRowTop(row, true) + GetRowHeight(row, true) - oy;
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(top), int16_t(left), marked);
  TbDeleteMenu(kDropDownMenu);
  TbDisposeMenu(menu);
  const int32_t item = choice & 0xFFFF;
  if ((choice >> 16) != kDropDownMenu || item < 1 || size_t(item) > count) return false;
  bool stored = false;
  if (data->GetValueKind() == kValueBoolean) {
    const bool on = item == 1;
    stored = data->GetBooleanElement(row) != on;
    data->SetBooleanElement(row, on);
  } else {
    const std::string& chosen = items[size_t(item - 1)];
    unsigned char bytes[256];
    bytes[0] = uint8_t(std::min<size_t>(chosen.size(), kMenuTextLimit));
    std::copy_n(chosen.begin(), bytes[0], bytes + 1);
    VStr<255> text;
    text.FromPString(bytes, kCharSetMac);
    stored = chosen != now && data->SetElementText(row, text);
  }
  Invalidate(kRedrawLater);
  return stored;
}
