#include "forms/runtime/DropDownList.h"

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "toolbox/graphics/LookElements.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr int32_t kListHeightLimit = 120;

}  // namespace

int32_t DropDownList::ItemCount() const {
  LangValue array;
  return fOwner.GetValue(array) ? HeldElementCount(array) : 0;
}

std::string DropDownList::ItemText(int32_t item) const {
  LangValue array;
  return fOwner.GetValue(array) ? ArrayElementText(array, item) : std::string();
}

bool DropDownList::IsSelectable(int32_t item) const {
  return item >= 1 && item <= ItemCount() && ItemText(item) != "-";
}

int32_t DropDownList::NextSelectable(int32_t from, int32_t step) const {
  const int32_t count = ItemCount();
  for (int32_t n = from + step; n >= 1 && n <= count; n += step)
    if (IsSelectable(n)) return n;
  return from;
}

int16_t DropDownList::RowHeight() const {
  const int16_t size = fOwner.GetRecord()->size > 0 ? fOwner.GetRecord()->size : kDefaultFontSize;
  return int16_t(size + 6);
}

int32_t DropDownList::VisibleRows() const {
  const int32_t rows = kListHeightLimit / RowHeight();
  const int32_t count = ItemCount();
  return rows < count ? rows : count;
}

ObjectRect DropDownList::ListRect() const {
  const ObjectRect place = fOwner.GetWindowRect();
  return ObjectRect{place.bottom, int16_t(place.left + 1), int16_t(place.bottom + VisibleRows() * RowHeight()),
                    int16_t(place.right - 2)};
}

void DropDownList::InvalidateList() const {
  // The list lies outside the object's record: the object's rectangle grown down by its height.
  ObjectRect grown = fOwner.GetRecord()->rect;
  grown.bottom = int16_t(grown.bottom + VisibleRows() * RowHeight() + 1);
  fOwner.GetContext()->InvalidateFormRect(grown);
}

bool DropDownList::Open(int32_t current) {
  if (fOpen) return true;
  if (VisibleRows() <= 0) return false;
  fHighlighted = IsSelectable(current) ? current : 0;
  fFirstVisible = 1;
  if (fHighlighted > VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  fOpen = true;
  InvalidateList();
  return true;
}

void DropDownList::Close() {
  if (!fOpen) return;
  InvalidateList();
  fOpen = false;
}

void DropDownList::Draw(VPainter& painter) const {
  if (!fOpen) return;
  const ObjectRect list = ListRect();
  DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(), list);
  const int32_t rows = VisibleRows();
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t item = fFirstVisible + row;
    const ObjectRect line{int16_t(list.top + row * RowHeight()), list.left, int16_t(list.top + (row + 1) * RowHeight()),
                          list.right};
    const std::string text = ItemText(item);
    if (text == "-") {
      DrawLookElementIn(painter, kElementMenuSeparator, kElementNormal, std::string(), line);
      continue;
    }
    // Rows are menu items of the look, the highlighted one pushed.
    DrawLookElementIn(painter, kElementMenuItem, item == fHighlighted ? kElementPushed : kElementNormal, text, line);
  }
}

int32_t DropDownList::Click(int16_t v, int16_t h) {
  const ObjectRect list = ListRect();
  const int32_t item = list.Contains(v, h) ? fFirstVisible + (v - list.top) / RowHeight() : 0;
  Close();
  return IsSelectable(item) ? item : 0;
}

int32_t DropDownList::Key(uint8_t character) {
  if (character == kKeyEscape) {
    Close();
    return -1;
  }
  if (character == kKeyReturn || character == kKeyEnter) {
    const int32_t item = fHighlighted;
    Close();
    return item ? item : -1;
  }
  const bool back = character == kKeyLeft || character == kKeyUp;
  if (!back && character != kKeyRight && character != kKeyDown) return 0;
  const int32_t from = fHighlighted ? fHighlighted : (back ? ItemCount() + 1 : 0);
  const int32_t next = NextSelectable(from, back ? -1 : 1);
  if (IsSelectable(next)) fHighlighted = next;
  if (fHighlighted && fHighlighted < fFirstVisible) fFirstVisible = fHighlighted;
  if (fHighlighted >= fFirstVisible + VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  InvalidateList();
  return 0;
}
