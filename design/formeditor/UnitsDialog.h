// UnitsDialog: the form menu's Units: the dialog "defechelle" asks in which unit the form's rulers are
// graduated (points, centimetres, inches); the choice is kept in the form's entry and in the user's
// settings of the form.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class LayoutEditor;

enum : uint8_t { kUnitPoints = 0, kUnitCentimetres = 1, kUnitInches = 2 };

class CUnitsDialog : public VDialQ9 {
 public:
  explicit CUnitsDialog(uint8_t unit);
  uint8_t Unit() const { return fUnit; }

 protected:
  bool BeforeOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;

 private:
  uint8_t fUnit;
};

// The dialog over the editor's unit; false when it was cancelled (nothing changed then).
bool ChooseUnitsAfterAsking(LayoutEditor& editor);
