// VFormObject_ChoiceList: pop-up menus and drop-down lists (active kinds 5, 21 and 26). They show
// the chosen element of an array variable (reals, integers, long integers, dates, texts or
// strings); the array's current element is the choice, 0 for none. A click opens the list under
// the object in a window of its own, drawn in the form's look, and the press returns when the list
// closes: a click on a row, or Return, chooses the highlighted item, Escape or a click outside the
// list closes it unchanged. On a closed object the arrows step to the
// previous or next item. An item "-" is a separator: never highlighted nor chosen. A choice stores
// the array with its new current element and raises the click event. A pop-up whose variable holds
// a hierarchical list shows that list's selected item, and a press shows its two-level menu; a choice
// selects its line and raises the selection and click events.
#pragma once

#include <string>

#include "forms/runtime/DropDownList.h"
#include "forms/runtime/VFormObject.h"

struct HierList;

class VFormObject_ChoiceList : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override;
  // The object in the form's look (or its own face), pressed while its list is open.
  void DrawDropDownObject(VPainter& painter);
  bool IsInteractive() const override { return !IsDisabled(); }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  // A list still open goes with the form.
  void Close() override {
    fList.CloseOpenList();
    VFormObject::Close();
  }
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  bool LoseFocus(bool validate) override;
  // The wheel on a closed pop-up of kind 26: up (a positive delta) the previous selectable item, down
  // the next one, chosen as a click would; false when the object takes no wheel.
  bool HandleWheel(int16_t delta);
  void HandleWheel(int32_t lines, int16_t, int16_t) override { HandleWheel(int16_t(lines)); }
  // The wheel over a closed pop-up list, its list prepared (PrepareListForWheel): the current
  // element moves to the selectable item before or after it, which is chosen.
  void WheelToPreviousItem();
  void WheelToNextItem();
  // A press on the object opens its list with the current element highlighted and runs it until it
  // closes; true when an item was chosen.
  bool TrackDropDownList();
  // The choice through a native pop-up menu, for pop-up menus and for the objects whose look or
  // format asks for it; true when an item was chosen.
  bool TrackNativePopUpMenu();
  // Whether a press opens the list window rather than a native pop-up: pop-up lists unless their
  // look has native menus, every other choice object always; none with a format "!".
  bool UsesDropDownWindow() const;
  // A key on the closed object: the arrows step to the previous or next selectable item, typed
  // characters choose by the type-ahead; false for a key it leaves to the form.
  bool HandleChoiceListKey(uint8_t character);

  bool IsOpen() const { return fList.IsOpen(); }
  int32_t Highlighted() const { return fList.Highlighted(); }
  std::string GetArrayItemText(int32_t item) const { return fList.GetArrayItemText(item); }
  int32_t ItemCount() const { return fList.ItemCount(); }
  ObjectRect ListRect() const { return fList.ListRect(); }
  int16_t GetItemRowHeight() const { return fList.GetItemRowHeight(); }
  int32_t VisibleRows() const { return fList.VisibleRows(); }
  const DropDownList& GetList() const { return fList; }

 private:
  // The live list the variable names, laid out as a pop-up over the object; null when none.
  HierList* PopupList() const;
  void ChooseFromList(HierList* list);
  void WheelToItem(int32_t step);
  bool ReadArray(LangValue& array) const;
  void Choose(int32_t item);

  DropDownList fList{*this};
};
