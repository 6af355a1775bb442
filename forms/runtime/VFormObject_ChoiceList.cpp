/*
 * Shows a choice from an array or a hierarchical list and lets mouse, wheel and keys change it.
 * Drawing and presses first ask PopupList whether the variable names a live hierarchical list, and
 * otherwise treat it as an array. For arrays, the list window, native menu, wheel and keys each
 * find an item number and hand it to Choose, which stores it and raises the click. The array is
 * read afresh for each operation, while fList keeps the highlight and the open state.
 */
#include "forms/runtime/VFormObject_ChoiceList.h"

#include <cstring>

#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/grids/HierListPopup.h"
#include "language/core/ArrayElements.h"
#include "language/core/NamedVariables.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;

}  // namespace

// Succeeds only for an array type that can be a choice and a count that is not negative; callers
// must not use the array after a false.
bool VFormObject_ChoiceList::ReadArray(LangValue& array) const {
  return GetValue(array) && IsChoiceArray(array.tag) && array.array.count >= 0;
}

bool VFormObject_ChoiceList::CanTakeFocus(int16_t) const {
  return !GetRecord()->IsHidden() && !GetRecord()->variable.empty();
}

// A value that is no choice array is taken as a list reference when it is above 0. Null sends the
// caller on to the array handling.
HierList* VFormObject_ChoiceList::PopupList() const {
  LangValue value;
  if (!GetValue(value) || IsChoiceArray(value.tag)) return nullptr;
  const int32_t reference = GetLongValue();
  HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
  if (!list) return nullptr;
  const ObjectRect r = GetWindowRect();
  const TbRect bounds{r.top, r.left, r.bottom, r.right};
  // The layout is redone only when the list is in another display mode or was laid out for another
  // rectangle. A font or size of 0 in the record leaves the list's own setting.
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
  // The pop-up is placed in screen coordinates, vertical first: a view at 200 across and 100 down
  // with the object at left 40, top 30 gives 130, 240.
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
  if (HierList* list = PopupList()) {
    // A variable holding a hierarchical list shows it as a two-level pop-up.
    DrawHierListPopupFace(list, painter);
    if (IsFocusObject()) DrawFocusFrame(painter, GetWindowRect());
    return;
  }
  DrawDropDownObject(painter);
}

void VFormObject_ChoiceList::DrawDropDownObject(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (!DrawInFormLook(painter)) {
    const ObjectRect place = GetWindowRect();
    LangValue array;
    // An array that cannot be read counts as having no choice, item 0.
    const int32_t current = ReadArray(array) ? array.array.current : 0;
    const int32_t state = IsDisabled() ? kElementDisabled : fList.IsOpen() ? kElementOn : kElementNormal;
    DrawLookElementIn(painter, kElementPopupField, state, std::string(), place);
    // The text keeps clear of the frame and of the right end: an object from 10 to 110 gets its
    // text between 14 and 92.
    const ObjectRect inside{place.top, int16_t(place.left + 4), place.bottom, int16_t(place.right - 18)};
    DrawRecordText(painter, r, GetArrayItemText(current), inside, 0);
    if (IsFocusObject() && !fList.IsOpen()) DrawFocusFrame(painter, place);
  }
}

// Array choices by mouse, wheel and key all end here. Choosing the current item again stores
// nothing but still raises the click and the page change; the wheel and key callers therefore
// compare first.
void VFormObject_ChoiceList::Choose(int32_t item) {
  LangValue array;
  if (!fList.IsSelectableItem(item) || !ReadArray(array)) return;
  if (array.array.current != item) StoreArrayCurrentElement(item);
  Invalidate();
  PostFormEvent(kEventClicked, 0);
  GoToPageByValue(*this);
}

bool VFormObject_ChoiceList::HandleWheel(int16_t delta) {
  LangValue array;
  if (GetRecord()->kind != kActivePopUpList || IsDisabled() || delta == 0 || !ReadArray(array)) return false;
  // This must come before the step, since WheelToItem starts from the highlighted item and not
  // from the array's current element.
  fList.PrepareListForWheel(array.array.current);
  if (delta > 0) WheelToPreviousItem();
  else WheelToNextItem();
  // The wheel counts as used even when there was no further item to move to.
  return true;
}

void VFormObject_ChoiceList::WheelToPreviousItem() { WheelToItem(-1); }

void VFormObject_ChoiceList::WheelToNextItem() { WheelToItem(1); }

// From the item the prepared list highlights.
void VFormObject_ChoiceList::WheelToItem(int32_t step) {
  const int32_t from = fList.Highlighted();
  const int32_t next = fList.NextSelectableItem(from, step);
  // When the search gives back the item it started from, nothing is chosen and no click is raised.
  if (next != from) Choose(next);
}

void VFormObject_ChoiceList::HandleMouseDown(int32_t, int16_t, int16_t) {
  if (IsDisabled()) return;
  if (HierList* list = PopupList()) {
    ChooseFromList(list);
    return;
  }
  if (UsesDropDownWindow()) TrackDropDownList();
  else TrackNativePopUpMenu();
}

bool VFormObject_ChoiceList::UsesDropDownWindow() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.format == "!") return false;
  // The object's own look wins over the form's; 0 means it has none.
  const int16_t look = r.look != 0 ? r.look : GetContext()->GetFormLook();
  // Pop-up menus open the list window too: the native menu's loop lets no other process run while
  // it is open, the list window's waits do.
  if (r.kind != kActivePopUpList) return true;
  // Only kind kActivePopUpList gets this far, and these three looks give it the native menu.
  return look != kLookMacOS && look != kLookPlatinum && look != kLookSecondPlatinum;
}

bool VFormObject_ChoiceList::TrackNativePopUpMenu() {
  LangValue array;
  if (!ReadArray(array)) return false;
  // An item of 0 means the menu closed without a choice, so the array and events are left alone.
  const int32_t item = fList.TrackNativePopUpMenu(array.array.current);
  if (item) Choose(item);
  return item != 0;
}

bool VFormObject_ChoiceList::TrackDropDownList() {
  LangValue array;
  if (!ReadArray(array)) return false;
  const int32_t item = fList.TrackDropDownList(array.array.current);
  if (item) Choose(item);
  return item != 0;
}

bool VFormObject_ChoiceList::HandleKey(uint8_t character, int16_t, uint16_t) {
  if (IsDisabled()) return false;
  return HandleChoiceListKey(character);
}

// Left acts as up and right as down. Arrows and typed characters are consumed even when they
// change nothing, for example at the end of the list or when no item matches.
bool VFormObject_ChoiceList::HandleChoiceListKey(uint8_t character) {
  LangValue array;
  if (!ReadArray(array)) return false;
  const bool back = character == kKeyLeft || character == kKeyUp;
  const bool forward = character == kKeyRight || character == kKeyDown;
  if (!back && !forward) {
    // Typed characters choose by the type-ahead; the tab and the other control keys are the form's.
    if (character < 32 || character == 127) return false;
    // A result of 0 is no match. A match on the current item is not chosen again, so typing more
    // of the same word raises no further clicks.
    const int32_t found = fList.FindItemByTypedText(character);
    if (found != 0 && found != array.array.current) Choose(found);
    return true;
  }
  const int32_t next = fList.NextSelectableItem(array.array.current, back ? -1 : 1);
  if (next != array.array.current) Choose(next);
  return true;
}

// The redraw is asked for whatever the base class answers, because the focus frame is part of this
// object's drawing.
bool VFormObject_ChoiceList::LoseFocus(bool validate) {
  Invalidate();
  return VFormObject::LoseFocus(validate);
}
