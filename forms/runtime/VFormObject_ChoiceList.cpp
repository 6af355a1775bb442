#include "forms/runtime/VFormObject_ChoiceList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/grids/HierListPopup.h"
#include "language/core/ArrayElements.h"
#include "language/core/NamedVariables.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
// The open list is at most this many pixels high; more items scroll.
constexpr int32_t kListHeightLimit = 120;

}  // namespace

bool VFormObject_ChoiceList::ReadArray(LangValue& array) const {
  return GetValue(array) && IsChoiceArray(array.tag) && array.array.count >= 0;
}

int32_t VFormObject_ChoiceList::ItemCount() const {
  LangValue array;
  return ReadArray(array) ? HeldElementCount(array) : 0;
}

std::string VFormObject_ChoiceList::ItemText(int32_t item) const {
  LangValue array;
  return ReadArray(array) ? ArrayElementText(array, item) : std::string();
}

bool VFormObject_ChoiceList::IsSelectable(int32_t item) const {
  return item >= 1 && item <= ItemCount() && ItemText(item) != "-";
}

int32_t VFormObject_ChoiceList::NextSelectable(int32_t from, int32_t step) const {
  const int32_t count = ItemCount();
  for (int32_t n = from + step; n >= 1 && n <= count; n += step)
    if (IsSelectable(n)) return n;
  return from;
}

int16_t VFormObject_ChoiceList::RowHeight() const {
  const int16_t size = GetRecord()->size > 0 ? GetRecord()->size : 12;
  return int16_t(size + 6);
}

int32_t VFormObject_ChoiceList::VisibleRows() const {
  const int32_t rows = kListHeightLimit / RowHeight();
  const int32_t count = ItemCount();
  return rows < count ? rows : count;
}

ObjectRect VFormObject_ChoiceList::ListRect() const {
  const ObjectRect place = GetWindowRect();
  ObjectRect list{place.bottom, int16_t(place.left + 1), int16_t(place.bottom + VisibleRows() * RowHeight()),
                  int16_t(place.right - 2)};
  return list;
}

bool VFormObject_ChoiceList::CanTakeFocus(int16_t) const {
  return !GetRecord()->IsHidden() && !GetRecord()->variable.empty();
}

bool VFormObject_ChoiceList::HitTestVisible(int16_t v, int16_t h) const {
  return VFormObject::HitTestVisible(v, h) || (fOpen && ListRect().Contains(v, h));
}

HierList* VFormObject_ChoiceList::PopupList() const {
  LangValue value;
  if (!GetValue(value) || IsChoiceArray(value.tag)) return nullptr;
  const int32_t reference = GetLongValue();
  HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  if (!list) return nullptr;
  const ObjectRect r = GetWindowRect();
  const TbRect bounds{r.top, r.left, r.bottom, r.right};
  if (list->displayMode != 0 || std::memcmp(&bounds, &list->boundsRect, sizeof bounds) != 0) {
    list->boundsRect = bounds;
    if (GetRecord()->font > 0) list->fontId = GetRecord()->font;
    if (GetRecord()->size > 0) list->fontSize = GetRecord()->size;
    LayoutHierListPopup(list);
  }
  return list;
}

void VFormObject_ChoiceList::ChooseFromList(HierList* list) {
  VFormWindow* window = GetContext()->FindWindow();
  if (!window) return;
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  const ObjectRect r = GetWindowRect();
  if (!PopupHierList(list, int16_t(sy + r.top), int16_t(sx + r.left))) return;
  Invalidate();
  PostFormEvent(kEventSelectionChange, 0);
  PostFormEvent(kEventClicked, 0);
}

void VFormObject_ChoiceList::Draw(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.IsHidden()) return;
  const ObjectRect place = GetWindowRect();
  // A variable holding a hierarchical list shows it as a two-level pop-up.
  if (HierList* list = PopupList()) {
    DrawHierListPopupFace(list, painter);
    if (GetContext()->GetFocusObject() == this) DrawFocusFrame(painter, place);
    return;
  }
  LangValue array;
  const int32_t current = ReadArray(array) ? array.array.current : 0;
  const int32_t state = IsDisabled() ? kElementDisabled : fOpen ? kElementOn : kElementNormal;
  DrawLookElementIn(painter, kElementPopupField, state, std::string(), place);
  const ObjectRect inside{place.top, int16_t(place.left + 4), place.bottom, int16_t(place.right - 18)};
  DrawRecordText(painter, r, ItemText(current), inside, 0);
  if (GetContext()->GetFocusObject() == this && !fOpen) DrawFocusFrame(painter, place);
  if (!fOpen) return;
  const ObjectRect list = ListRect();
  DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(), list);
  const int32_t rows = VisibleRows();
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t item = fFirstVisible + row;
    const ObjectRect line{int16_t(list.top + row * RowHeight()), list.left,
                          int16_t(list.top + (row + 1) * RowHeight()), list.right};
    const std::string text = ItemText(item);
    if (text == "-") {
      DrawLookElementIn(painter, kElementMenuSeparator, kElementNormal, std::string(), line);
      continue;
    }
    // Rows are menu items of the look, the highlighted one pushed.
    DrawLookElementIn(painter, kElementMenuItem, item == fHighlighted ? kElementPushed : kElementNormal, text, line);
  }
}

void VFormObject_ChoiceList::InvalidateList() {
  // The list lies outside the object's record: the object's rectangle grown down by its height.
  ObjectRect grown = GetRecord()->rect;
  grown.bottom = int16_t(grown.bottom + VisibleRows() * RowHeight() + 1);
  GetContext()->InvalidateFormRect(grown);
}

void VFormObject_ChoiceList::Open() {
  if (fOpen || IsDisabled() || VisibleRows() <= 0) return;
  LangValue array;
  if (!ReadArray(array)) return;
  fHighlighted = IsSelectable(array.array.current) ? array.array.current : 0;
  fFirstVisible = 1;
  if (fHighlighted > VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  fOpen = true;
  InvalidateList();
}

void VFormObject_ChoiceList::Close() {
  if (!fOpen) return;
  InvalidateList();
  fOpen = false;
  Invalidate();
}

// The array keeps its block: only its current element changes, as an assignment of a number to
// the array does in a method.
void VFormObject_ChoiceList::StoreCurrentElement(int32_t item) { StoreArrayCurrentElement(item); }

void VFormObject_ChoiceList::Choose(int32_t item) {
  LangValue array;
  if (!IsSelectable(item) || !ReadArray(array)) return;
  if (array.array.current != item) StoreCurrentElement(item);
  Invalidate();
  PostFormEvent(kEventClicked, 0);
}

void VFormObject_ChoiceList::HandleMouseDown(int32_t, int16_t v, int16_t h) {
  if (IsDisabled()) return;
  if (HierList* list = PopupList()) {
    ChooseFromList(list);
    return;
  }
  if (!fOpen) {
    Open();
    return;
  }
  const ObjectRect list = ListRect();
  int32_t item = 0;
  if (list.Contains(v, h)) item = fFirstVisible + (v - list.top) / RowHeight();
  Close();
  if (item) Choose(item);
}

bool VFormObject_ChoiceList::HandleKey(uint8_t character, int16_t, uint16_t) {
  if (IsDisabled()) return false;
  LangValue array;
  if (!ReadArray(array)) return false;
  const bool back = character == kKeyLeft || character == kKeyUp;
  const bool forward = character == kKeyRight || character == kKeyDown;
  if (fOpen) {
    if (character == kKeyEscape) {
      Close();
    } else if (character == kKeyReturn || character == kKeyEnter) {
      const int32_t item = fHighlighted;
      Close();
      if (item) Choose(item);
    } else if (back || forward) {
      const int32_t from = fHighlighted ? fHighlighted : (back ? ItemCount() + 1 : 0);
      const int32_t next = NextSelectable(from, back ? -1 : 1);
      if (IsSelectable(next)) fHighlighted = next;
      if (fHighlighted && fHighlighted < fFirstVisible) fFirstVisible = fHighlighted;
      if (fHighlighted >= fFirstVisible + VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
      InvalidateList();
    }
    return true;
  }
  if (!back && !forward) return false;
  const int32_t next = NextSelectable(array.array.current, back ? -1 : 1);
  if (next != array.array.current) Choose(next);
  return true;
}

bool VFormObject_ChoiceList::LoseFocus(bool validate) {
  Close();
  return VFormObject::LoseFocus(validate);
}
