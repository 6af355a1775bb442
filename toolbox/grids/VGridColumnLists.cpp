// A column's lists: the choice list offered while entering, the required list (or values standing in for
// it) whose items are the only values accepted and which also turns numbers into texts, and the excluded
// list. The items are read through the grid's list hook each time, never kept.
#include <cmath>

#include "toolbox/grids/GridListServices.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/VString.h"

namespace {

// The number -1 stands for no list and fails before the hook is asked. The items are cleared
// first, so a caller does not see those of an earlier read.
bool LoadItems(int16_t list, std::vector<GridListItem>& items) {
  items.clear();
  if (list == -1) return false;
  return Installed<GridListServices>().loadItems(list, &items);
}

// Goes byte by byte through Pascal strings of length 1, so the length byte's limit of 255 does not
// apply to the whole text.
void SetMacText(VString& text, const std::string& bytes) {
  text.Empty(false);
  for (unsigned char c : bytes) {
    const unsigned char one[2] = {1, c};
    text.AppendPString(one, kCharSetMac);
  }
}

}  // namespace

void VGridColumn::SetRequiredList(int16_t list) {
  if (list < -1) list = -1;
  // Setting -1 while values stand in returns here, as fRequiredList is already -1, and the values
  // stay; a real list number drops them below.
  if ((fRequiredList != -1 && requiredValues) || list == fRequiredList) return;
  if (list != -1) requiredValues.reset();
  fRequiredList = list;
  InvalidateControl();
}

void VGridColumn::SetRequiredValues(const std::vector<std::string>* values) {
  if (fRequiredList != -1 && requiredValues) return;
  InvalidateControl();
  // Null drops the values but leaves a required list in force. An empty vector still counts as
  // values, and then no number has a text.
  if (!values) {
    requiredValues.reset();
    return;
  }
  requiredValues = *values;
  fRequiredList = -1;
}

bool VGridColumn::GetNumberListText(double value, VString& text) const {
  text.Empty(false);
  // The range is tested before the cast, which is undefined for NaN or values outside 32 bits. The
  // cast truncates, so 2.9 looks up item 2.
  if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) return false;
  const int32_t number = int32_t(value);
  if (fRequiredList == -1 && requiredValues) {
    // Values are numbered from 1: with three of them, 1 gives the first and 0 or 4 fails.
    if (number < 1 || size_t(number) > requiredValues->size()) return false;
    SetMacText(text, (*requiredValues)[size_t(number) - 1]);
    return true;
  }
  return GetListItemText(fRequiredList != -1 ? fRequiredList : fChoiceList, number, text);
}

void VGridColumn::LoadListItems(int16_t list, std::vector<std::string>& items) {
  items.clear();
  std::vector<GridListItem> read;
  if (!LoadItems(list, read)) return;
  for (auto& item : read) items.push_back(std::move(item.text));
}

// The first equal name wins. On failure the number is 0, so the return value has to be tested.
bool VGridColumn::FindListItemNumber(int16_t list, const VString& text, int32_t* number) {
  *number = 0;
  std::vector<GridListItem> items;
  if (!LoadItems(list, items)) return false;
  unsigned char wanted[256];
  text.ToPString(wanted, 255, kCharSetMac);
  for (const auto& item : items) {
    unsigned char name[256];
    // The length must fit one byte, so both sides are compared on at most 255 characters.
    name[0] = uint8_t(item.text.size() > 255 ? 255 : item.text.size());
    for (size_t i = 0; i < name[0]; ++i) name[i + 1] = uint8_t(item.text[i]);
    if (CompareNames(name, wanted) == 0) {
      *number = item.number;
      return true;
    }
  }
  return false;
}

// Matches the number an item carries, not its position in the list.
bool VGridColumn::GetListItemText(int16_t list, int32_t number, VString& text) {
  text.Empty(false);
  std::vector<GridListItem> items;
  if (!LoadItems(list, items)) return false;
  for (const auto& item : items)
    if (item.number == number) {
      SetMacText(text, item.text);
      return true;
    }
  return false;
}
