/*
 * Joins an entry area to a drop-down list over one array variable. Element 0 holds the text of the
 * area: typed text is stored there with the current element set to 0, while a chosen item is
 * copied there and becomes the current element. The list, opened from the arrow, and the up and
 * down keys both go through ChooseItem, which also refreshes an entry in progress. Other presses
 * and keys are left to the control, except Return and Enter, which are not handled.
 */
#include "forms/runtime/VFormObject_ComboBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/EntryFilter.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyUp = 30, kKeyDown = 31;
constexpr int16_t kArrowWidth = 16;
// The highlighted text part: inset from the frame, clear of the arrow.
constexpr int16_t kHighlightInset = 2, kHighlightArrowWidth = 19;
// Without a look to ask, the highlight of the classic looks.
constexpr COLORREF kPlainHighlight = RGB(0, 0, 128), kPlainHighlightedText = RGB(255, 255, 255);
constexpr COLORREF kNoLookColor = 0xFFFFFFFF;
constexpr size_t kMostEnteredCharacters = 255;

// The text is cut to 255 bytes first, the most the string buffer is declared for.
double TextAsReal(const std::string& text) {
  VStr<255> value;
  value.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return value.ParseReal(u'.');
}

}  // namespace

// The filter may be null. Only one with a template has its characters taken out of the text, and
// the cut to 255 comes after that, so template characters do not use up the limit.
std::string ExtractEnteredCharacters(const CompiledFilter* filter, const std::string& text) {
  std::string entered = text;
  if (filter && filter->HasTemplate()) UnfilterText(text, &entered, filter);
  return entered.substr(0, kMostEnteredCharacters);
}

// Writes into the block the array refers to, although the value itself is const. Number arrays
// take the text without its template characters, text and string arrays take it as given. False
// means element 0 was not changed.
bool StoreEnteredTextInElementZero(const LangValue& array, const std::string& text, const CompiledFilter* filter) {
  char* at = ArrayElementAddress(array, 0);
  if (!at) return false;
  switch (array.tag) {
    case kLangRealArray: {
      const double number = TextAsReal(ExtractEnteredCharacters(filter, text));
      std::memcpy(at, &number, sizeof number);
      return true;
    }
    case kLangIntegerArray: {
      // Rounding and clamping come before the cast, which would be undefined for a number out of
      // range: 40000 is stored as 32767, and 2.5 as 3.
      const double number = std::clamp(std::round(TextAsReal(ExtractEnteredCharacters(filter, text))), -32768.0, 32767.0);
      const int16_t value = int16_t(number);
      std::memcpy(at, &value, sizeof value);
      return true;
    }
    case kLangLongArray: {
      const double number =
          std::clamp(std::round(TextAsReal(ExtractEnteredCharacters(filter, text))), -2147483648.0, 2147483647.0);
      const int32_t value = int32_t(number);
      std::memcpy(at, &value, sizeof value);
      return true;
    }
    case kLangTextArray: {
      // The length is kept in 16 signed bits, so the text is cut at 32000 bytes, within their top
      // of 32767.
      const int16_t length = int16_t(text.size() < 32000 ? text.size() : 32000);
      TbHandle handle = TbNewHandle(length);
      if (!handle) return false;
      // The block may move while the new handle is made: the element is found again.
      at = ArrayElementAddress(array, 0);
      if (!at) {
        TbDisposeHandle(handle);
        return false;
      }
      std::memcpy(*handle, text.data(), size_t(length));
      LangTextElement element;
      std::memcpy(&element, at, sizeof element);
      // The element owns its handle: the old one is released here, and the new one then belongs to
      // the element and must not be disposed by this function.
      if (element.text) TbDisposeHandle(element.text);
      element = LangTextElement{length, handle};
      std::memcpy(at, &element, sizeof element);
      return true;
    }
    case kLangStringArray: {
      const int32_t size = ArrayElementSize(array);
      // The first byte holds the length and one more byte of the element is left out of the text,
      // so an element of 22 bytes takes at most 20 characters. Longer text is cut.
      const size_t n = std::min<size_t>(text.size(), size_t(size > 1 ? size - 2 : 0));
      at[0] = char(n);
      std::memcpy(at + 1, text.data(), n);
      return true;
    }
    default: return false;  // dates keep their element 0
  }
}

// Items run from 1 to the number of elements held; anything else returns false and leaves element
// 0 alone.
bool CopyArrayElementToZero(const LangValue& array, int32_t item) {
  if (item < 1 || item > HeldElementCount(array)) return false;
  // A text element is copied, so that each element owns its own text.
  if (array.tag == kLangTextArray) return StoreEnteredTextInElementZero(array, ArrayElementText(array, item));
  const char* from = ArrayElementAddress(array, item);
  char* to = ArrayElementAddress(array, 0);
  if (!from || !to) return false;
  // The other types are copied byte for byte, with no conversion or rounding on the way.
  std::memmove(to, from, size_t(ArrayElementSize(array)));
  return true;
}

bool VFormObject_ComboBox::ReadArray(LangValue& array) const {
  return GetValue(array) && IsChoiceArray(array.tag) && array.array.count >= 0;
}

// A current element of 0 gives the typed text in element 0, not an empty string; only a negative
// one or an unreadable array gives that.
std::string VFormObject_ComboBox::CurrentText() const {
  LangValue array;
  if (!ReadArray(array) || array.array.current < 0) return std::string();
  return ArrayElementText(array, array.array.current);
}

bool VFormObject_ComboBox::CanTakeFocus(int16_t how) const {
  LangValue array;
  return VFormObject_Control::CanTakeFocus(how) && ReadArray(array);
}

// Tests the horizontal position only, so the caller must check the vertical one. With a right edge
// of 200 the arrow takes 184 to 199, and EntryArea ends at 184.
bool VFormObject_ComboBox::IsComboArrowHit(int16_t h) const {
  const ObjectRect place = GetWindowRect();
  return !GetRecord()->IsHidden() && h >= place.right - kArrowWidth && h < place.right;
}

ObjectRect VFormObject_ComboBox::EntryArea() const {
  ObjectRect area = GetWindowRect();
  area.right = int16_t(area.right - kArrowWidth);
  return area;
}

void VFormObject_ComboBox::Draw(VPainter& painter) {
  if (!GetRecord()->IsHidden()) DrawDropDownObject(painter);
}

// The format "!" skips the face and its text, but the highlight of an open list is still drawn.
void VFormObject_ComboBox::DrawDropDownObject(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  // A format of "!" draws no closed look.
  if (r.format != "!" && !DrawInFormLook(painter)) {
    DrawLookElementIn(painter, kElementComboField, IsDisabled() ? kElementDisabled : kElementNormal, std::string(),
                      GetWindowRect());
    if (!IsEditing()) {
      const ObjectRect area = EntryArea();
      DrawValueText(painter, CurrentText(), ObjectRect{area.top, int16_t(area.left + 3), area.bottom, area.right}, 0);
    }
  }
  // Being entered, the area shows its text in its own editor, over anything drawn here.
  if (fList.IsOpen() && !IsEditing()) HighlightComboText(painter, GetWindowRect());
}

void VFormObject_ComboBox::HighlightComboText(VPainter& painter, const ObjectRect& rect) const {
  // A rectangle with top 10, left 20, bottom 32 and right 140 gives a highlight from 12 to 30 down
  // and 22 to 121 across.
  const ObjectRect part{int16_t(rect.top + kHighlightInset), int16_t(rect.left + kHighlightInset),
                        int16_t(rect.bottom - kHighlightInset), int16_t(rect.right - kHighlightArrowWidth)};
  if (part.right <= part.left || part.bottom <= part.top) return;
  const COLORREF back = painter.GetLookColor(kLookColorSelection);
  const COLORREF fore = painter.GetLookColor(kLookColorSelectedText);
  // Each colour falls back by itself, so a look may supply one and leave the other to the plain
  // pair.
  painter.SetFillRGB(back == kNoLookColor ? kPlainHighlight : back);
  painter.FillRectCoords(part.left, part.top, part.right - part.left, part.bottom - part.top);
  const std::string text = CurrentText();
  if (text.empty()) return;
  SetRecordFont(painter, *GetRecord());
  painter.SetTextRGB(fore == kNoLookColor ? kPlainHighlightedText : fore);
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  const ObjectRect area = EntryArea();
  // The text starts 3 pixels into the entry area, the inset the resting text is given, and its
  // width ends it at the highlight's right edge: in the example above, 98 pixels from 23 to 121.
  painter.DrawTextInRect(shown, 0, 1, VRect(area.left + 3, part.top, part.right - area.left - 3, part.bottom - part.top),
                         true);
}

// Does nothing unless the area is being edited. The element goes through the entry filter, so the
// editor shows it with its template.
void VFormObject_ComboBox::LoadElementZeroIntoEntry() {
  LangValue array;
  if (!IsEditing() || !ReadArray(array)) return;
  int32_t caret = 0;
  SetEditedText(ShowValueThroughFilter(ArrayElementText(array, 0), &GetEntryFilter(), &caret));
}

// Returns true even when nothing could be stored, as for a date array. The current element becomes
// 0 even if the text equals one of the items.
bool VFormObject_ComboBox::StoreText(const std::string& text) {
  LangValue array;
  if (!ReadArray(array) || !StoreEnteredTextInElementZero(array, text, &GetEntryFilter())) return true;
  StoreArrayCurrentElement(0);
  return true;
}

void VFormObject_ComboBox::ChooseItem(int32_t item, int16_t event) {
  LangValue array;
  if (!fList.IsSelectableItem(item) || !ReadArray(array)) return;
  // The current item chosen again does nothing at all: no store, no event.
  if (array.array.current == item) return;
  // Element 0 is what the area shows: the chosen item's value.
  CopyArrayElementToZero(array, item);
  // The copy above has to come first, because LoadElementZeroIntoEntry reads the array again and
  // shows whatever element 0 then holds.
  StoreArrayCurrentElement(item);
  // The chosen item is the variable's already: nothing typed is left to store.
  LoadElementZeroIntoEntry();
  Invalidate();
  // Steps by key post their event, while choices from the list run the click action.
  if (event == kEventBeforeKeystroke) PostFormEvent(kEventBeforeKeystroke, 0);
  else ClickAction(event);
}

void VFormObject_ComboBox::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  if (IsDisabled()) return;
  // The hit test knows only the column of the arrow; Contains adds the vertical check. A press
  // elsewhere goes to the control.
  if (IsComboArrowHit(h) && GetWindowRect().Contains(v, h)) {
    TrackDropDownList(clickCount);
    return;
  }
  VFormObject_Control::HandleMouseDown(clickCount, v, h);
}

// Nothing is highlighted when the list opens: the area's text may be no item at all.
bool VFormObject_ComboBox::TrackDropDownList(int32_t clickCount) {
  LangValue array;
  if (!ReadArray(array)) return false;
  const int32_t item = fList.TrackDropDownList(0);
  // The click count of the press that opened the list decides the event, not the click on the row.
  if (item) ChooseItem(item, clickCount > 1 ? kEventDoubleClicked : kEventClicked);
  return item != 0;
}

// Return and Enter are refused before the control sees them. Up and down are consumed even when
// the choice stays the same, but reach the control when the array cannot be read.
bool VFormObject_ComboBox::HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) {
  if (character == kKeyReturn || character == kKeyEnter) return false;
  LangValue array;
  if ((character == kKeyUp || character == kKeyDown) && ReadArray(array)) {
    ChooseItem(fList.NextSelectableItem(array.array.current, character == kKeyUp ? -1 : 1), kEventBeforeKeystroke);
    return true;
  }
  return VFormObject_Control::HandleKey(character, keyType, modifiers);
}
