// VFormObject_List: the run-time object of a hierarchical list area (active kind 23). Its long-integer
// variable holds the reference of a list that the form's methods built; the object shows that list in
// its rectangle with its own font and colours, hands it its presses and keys, and raises the events the
// list reports: 44 collapsed, 43 expanded, 31 selection changed, then 13 for a double click or 4. A
// variable that holds no live list (0, a disposed list, a number never issued) shows the frame alone
// and takes no input; the list itself belongs to the language and is never disposed here.
#pragma once

#include "forms/runtime/VFormObject.h"

struct HierList;

class VFormObject_List : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return !IsDisabled(); }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  void GainFocus(int16_t how) override;
  bool LoseFocus(bool validate) override;

  // The live list the variable names, placed in the object's rectangle; null when there is none.
  HierList* GetBoundList() const;

 private:
  void RaiseReports(HierList* list, bool doubleClick);
};
