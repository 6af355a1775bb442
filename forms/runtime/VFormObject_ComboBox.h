// VFormObject_ComboBox: combo boxes (active kind 25): an entry area joined to an arrow that opens
// the items of the bound array under the object. The area shows the text of the array's current
// element; what is typed is stored in element 0, which becomes the current element, when the area
// is left. A click on the arrow part (its rightmost 16 pixels) opens the list and a row chosen
// there becomes the current element and the area's text, with the click event; the up and down
// arrows step to the previous or next item with the before-keystroke event. Return and Enter are
// the form's (the default button), never the combo's.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/DropDownList.h"
#include "forms/runtime/VFormObject_Control.h"

class VFormObject_ComboBox : public VFormObject_Control {
 public:
  using VFormObject_Control::VFormObject_Control;

  void Draw(VPainter& painter) override;
  // The closed combo box in the form's look with its text drawn over it (none with a format of "!"),
  // the open list under it.
  void DrawDropDownObject(VPainter& painter);
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  bool LoseFocus(bool validate) override;
  bool HitTestVisible(int16_t v, int16_t h) const override;
  // The wheel over the open list scrolls it; false while it is closed.
  bool HandleListWheel(int32_t delta) { return fList.HandleWheel(delta); }
  // The open list scrolls, else the entered text.
  void HandleWheel(int32_t lines, int16_t v, int16_t h) override {
    if (!HandleListWheel(lines)) VFormObject_Control::HandleWheel(lines, v, h);
  }
  bool IsPoppedUp() const override { return fList.IsOpen(); }

  bool IsOpen() const { return fList.IsOpen(); }
  bool IsComboArrowHit(int16_t h) const;
  const DropDownList& GetList() const { return fList; }
  // The text the closed look shows: the current element's.
  std::string CurrentText() const;

 protected:
  std::string ValueText() const override { return CurrentText(); }
  bool StoreText(const std::string& text) override;
  ObjectRect EntryArea() const override;

 private:
  bool ReadArray(LangValue& array) const;
  void ChooseItem(int32_t item, int16_t event);

  DropDownList fList{*this};
};

// Stores the text in element 0 of the array by its element type (numbers read as reals, texts and
// strings as they are, strings cut to their size); false when the array takes no text there.
bool StoreEnteredTextInElementZero(const LangValue& array, const std::string& text);
// Copies element item over element 0 (a text element as a text of its own); false for an item
// outside the elements the block holds.
bool CopyArrayElementToZero(const LangValue& array, int32_t item);
