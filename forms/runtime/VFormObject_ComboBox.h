// VFormObject_ComboBox: combo boxes (active kind 25): an entry area joined to an arrow that opens
// the items of the bound array under the object. The area shows the text of the array's current
// element; what is typed is stored in element 0, which becomes the current element, when the area
// is left. A click on the arrow part (its rightmost 16 pixels) opens the list in a window of its
// own, nothing highlighted, and a row chosen there becomes the current element and the area's text,
// with the click event; the up and down
// arrows step to the previous or next item with the before-keystroke event. Return and Enter are
// the form's (the default button), never the combo's.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/DropDownList.h"
#include "forms/runtime/EntryFilter.h"
#include "forms/runtime/VFormObject_Control.h"

class VFormObject_ComboBox : public VFormObject_Control {
 public:
  using VFormObject_Control::VFormObject_Control;

  void Draw(VPainter& painter) override;
  // The combo box in the form's look with its text drawn over it (none with a format of "!").
  void DrawDropDownObject(VPainter& painter);
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  // A list still open goes with the form.
  void Close() override {
    fList.CloseOpenList();
    VFormObject_Control::Close();
  }
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;

  bool IsOpen() const { return fList.IsOpen(); }
  bool IsComboArrowHit(int16_t h) const;
  // Opens the list under the object and runs it until it closes; true when an item was chosen.
  bool TrackDropDownList(int32_t clickCount);
  // The text part of the combo at rect (inset 2, the arrow's rightmost 19 pixels left out) shown
  // in the look's highlight colour, its text over it in the highlighted text's: the combo while its
  // list is open.
  void HighlightComboText(VPainter& painter, const ObjectRect& rect) const;
  // The text of element 0 put into the area being entered, laid into its entry filter's template
  // when it has one.
  void LoadElementZeroIntoEntry();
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

// Stores the text in element 0 of the array by its element type (numbers read as reals from the
// characters typed into the filter's input positions, texts and strings as they are, strings cut to
// their size); false when the array takes no text there.
bool StoreEnteredTextInElementZero(const LangValue& array, const std::string& text,
                                   const CompiledFilter* filter = nullptr);
// The characters typed into an area shown through the filter, without its literal characters; the
// text itself without a filter or a template. At most 255.
std::string ExtractEnteredCharacters(const CompiledFilter* filter, const std::string& text);
// Copies element item over element 0 (a text element as a text of its own); false for an item
// outside the elements the block holds.
bool CopyArrayElementToZero(const LangValue& array, int32_t item);
