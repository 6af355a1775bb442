#include "forms/runtime/VFormObject_ChoiceList.h"

#include <cmath>
#include <cstdio>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "language/core/ArrayElements.h"
#include "language/core/NamedVariables.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;

std::string NumberText(double number) {
  char text[64];
  if (number == std::floor(number) && std::fabs(number) < 1e15) std::snprintf(text, sizeof text, "%.0f", number);
  else std::snprintf(text, sizeof text, "%g", number);
  return text;
}

}  // namespace

bool IsChoiceArray(uint8_t tag) {
  return (tag >= kLangRealArray && tag <= kLangTextArray) || tag == kLangStringArray;
}

int32_t ArrayItemCount(const LangValue& array) {
  if (!IsChoiceArray(array.tag) || array.array.count < 0) return 0;
  // Only the elements the block really holds count, since the array may come from damaged data.
  const int32_t held = ElementsInBlock(array, ArrayElementSize(array)) - 1;
  return held < array.array.count ? (held < 0 ? 0 : held) : array.array.count;
}

std::string ArrayItemText(const LangValue& array, int32_t item) {
  if (item < 0 || item > ArrayItemCount(array)) return std::string();
  LangValue element;
  GetArrayElement(array, item, 0, false, element);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (LangValueText(element, &chars, &length)) {
    if (length > 255) length = 255;
    return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  }
  if (element.tag == kLangDate) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", element.date.month, element.date.day, element.date.year);
    return text;
  }
  double number = 0;
  return LangValueNumber(element, &number) ? NumberText(number) : std::string();
}

bool VFormObject_ChoiceList::ReadArray(LangValue& array) const {
  return GetValue(array) && IsChoiceArray(array.tag) && array.array.count >= 0;
}

bool VFormObject_ChoiceList::CanTakeFocus(int16_t) const {
  return !GetRecord()->IsHidden() && !GetRecord()->variable.empty();
}

bool VFormObject_ChoiceList::HitTestVisible(int16_t v, int16_t h) const {
  return VFormObject::HitTestVisible(v, h) || (fList.IsOpen() && fList.ListRect().Contains(v, h));
}

void VFormObject_ChoiceList::Draw(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.IsHidden()) return;
  if (!DrawInFormLook(painter)) {
    const ObjectRect place = GetWindowRect();
    LangValue array;
    const int32_t current = ReadArray(array) ? array.array.current : 0;
    const int32_t state = IsDisabled() ? kElementDisabled : fList.IsOpen() ? kElementOn : kElementNormal;
    DrawLookElementIn(painter, kElementPopupField, state, std::string(), place);
    const ObjectRect inside{place.top, int16_t(place.left + 4), place.bottom, int16_t(place.right - 18)};
    DrawRecordText(painter, r, ItemText(current), inside, 0);
    if (GetContext()->GetFocusObject() == this && !fList.IsOpen()) DrawFocusFrame(painter, place);
  }
  fList.Draw(painter);
}

void VFormObject_ChoiceList::Choose(int32_t item) {
  LangValue array;
  if (!fList.IsSelectable(item) || !ReadArray(array)) return;
  if (array.array.current != item) StoreArrayCurrent(item);
  Invalidate();
  PostFormEvent(kEventClicked, 0);
}

void VFormObject_ChoiceList::HandleMouseDown(int32_t, int16_t v, int16_t h) {
  if (IsDisabled()) return;
  LangValue array;
  if (!fList.IsOpen()) {
    if (ReadArray(array)) fList.Open(array.array.current);
    return;
  }
  const int32_t item = fList.Click(v, h);
  Invalidate();
  if (item) Choose(item);
}

bool VFormObject_ChoiceList::HandleKey(uint8_t character, int16_t, uint16_t) {
  if (IsDisabled()) return false;
  LangValue array;
  if (!ReadArray(array)) return false;
  if (fList.IsOpen()) {
    const int32_t item = fList.Key(character);
    if (!fList.IsOpen()) Invalidate();
    if (item > 0) Choose(item);
    return true;
  }
  const bool back = character == kKeyLeft || character == kKeyUp;
  const bool forward = character == kKeyRight || character == kKeyDown;
  if (!back && !forward) return false;
  const int32_t next = fList.NextSelectable(array.array.current, back ? -1 : 1);
  if (next != array.array.current) Choose(next);
  return true;
}

bool VFormObject_ChoiceList::LoseFocus(bool validate) {
  fList.Close();
  Invalidate();
  return VFormObject::LoseFocus(validate);
}
