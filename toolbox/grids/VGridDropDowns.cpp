// Drop-downs in the cells of a column: an arrow drawn at the cell's right and bottom, and a press on it
// offers the column's items in a pop-up under the cell; the chosen text goes into the element in the
// array's kind, a Boolean by which of its two texts was chosen, a number shown as a list's item the
// number of the item chosen.
#include <algorithm>
#include <string>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int32_t kArrowSide = 7;
constexpr int32_t kArrowInset = 2;
constexpr int32_t kMenuTextLimit = 255;
constexpr int32_t kAwayPoint = -32000;

std::string MacBytes(const VString& text) {
  unsigned char p[256];
  text.ToPString(p, kMenuTextLimit, kCharSetMac);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

bool IsNumberKind(int32_t kind) {
  return kind == kValueWord || kind == kValueLong || kind == kValueBigInteger || kind == kValueReal;
}

// For a numeric column that shows its numbers as list items: the number of the item chosen, its
// position among the required values, else the number the list gives its text.
bool ChosenItemNumber(const VGridColumn& column, VArrayValue& items, VCommand& command, int32_t* number) {
  if (!column.GetNumbersAsList() || !IsNumberKind(column.GetData()->GetValueKind())) return false;
  if (column.GetRequiredValues()) {
    *number = items.GetCurrentElement();
    return *number >= 1;
  }
  VStr<255> text;
  command.GetValueText(text);
  const int16_t list = column.GetRequiredList() != -1 ? column.GetRequiredList() : column.GetChoiceList();
  return VGridColumn::FindListItemNumber(list, text, number);
}

}  // namespace

bool VGridColumn::ShowsDropDown() const {
  if (!choiceListPopup || !fData || !fData->IsVariableData()) return false;
  switch (fData->GetValueKind()) {
    case kValueBoolean: return fFormat.GetBooleanDisplay() != VGridFormat::kBooleanAsCheckBox;
    case kValueWord:
    case kValueLong:
    case kValueBigInteger:
    case kValueReal:
      if (numberDisplay == kNumbersAsCheckBoxes) return false;
      [[fallthrough]];
    case kValueHour:
    case kValueDate:
    case kValueString:
      return requiredValues.has_value() || fRequiredList != -1 || fChoiceList != -1;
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
  if (requiredValues) {
    items = *requiredValues;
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

// The whole height of the cell right of the text counts, the arrow being small.
bool VGridView::IsOnDropDownArrow(int32_t column, int32_t row, const VClic& clic) const {
  VRect arrow;
  GetDropDownRect(column, row, arrow);
  if (arrow.GetWidth() == 0) return false;
  const int32_t top = GetRowTop(row, true);
  return clic.GetX() >= arrow.GetLeft() - kArrowInset && clic.GetX() < arrow.GetRight() + kArrowInset &&
         clic.GetY() >= top && clic.GetY() < top + GetRowHeight(row, true);
}

bool VGridView::ChooseFromDropDown(int32_t column, int32_t row) {
  VGridColumn* grid = GetColumn(column);
  if (!grid || !IsValidRow(row) || !grid->ShowsDropDown() || !grid->TakesEntry()) return false;
  auto* view = static_cast<VGridDropDownView*>(ControlViewOverCell(column, row));
  if (!view || !view->IsDropDown()) return false;
  VCommand* command = view->GetCommand();
  VArrayValue* items = command->GetValueArray();
  if (!items || items->GetCount() == 0) return false;
  VStr<255> before;
  command->GetValueText(before);
  view->TakeMessage();
  // Opened from the arrow, not from a press on a button of its own.
  VClic away;
  away.Set(kAwayPoint, kAwayPoint);
  view->GetDropDown()->Click(away);
  const bool chosen = view->TakeMessage() == kGridDropDownCommand;
  // The methods may have changed the grid while the list was open.
  grid = GetColumn(column);
  if (!chosen || !grid || grid->GetControlView() != view || !IsValidRow(row) || !grid->TakesEntry()) return false;
  VGridVarData* data = grid->GetData();
  bool stored = false;
  int32_t number = 0;
  if (data->GetValueKind() == kValueBoolean) {
    const bool on = items->GetCurrentElement() == 1;
    stored = data->GetBooleanElement(row) != on;
    data->SetBooleanElement(row, on);
  } else if (ChosenItemNumber(*grid, *items, *command, &number)) {
    // A number shown as an item's text becomes that item's number, not the text read as one.
    LangValue array;
    if (data->ReadArray(array) && row <= array.array.count && VEngine::GetArrayReal(array, row) != number) {
      VStr<16> text;
      text.FromCString(std::to_string(number).c_str(), kCharSetMac);
      stored = data->SetElementText(row, text);
    }
  } else {
    VStr<255> text;
    command->GetValueText(text);
    stored = !SameGridText(text, before) && data->SetElementText(row, text);
  }
  Invalidate(kRedrawLater);
  return stored;
}
