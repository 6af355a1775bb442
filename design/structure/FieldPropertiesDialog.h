// FieldPropertiesDialog: the "Field Properties" dialog of an existing field (form "Field Properties"):
// its name, type, alphanumeric length, attributes, index and trigger option, applied to the field's
// entry under the table's edit lock. "apply" applies and shows the field again, "oClose" applies and
// closes, Escape closes without applying. A type that would break a relation is locked.
#pragma once

#include <cstdint>
#include <string>

#include "design/structure/StructureState.h"
#include "toolbox/dialogs/VDialQ9.h"

// The type codes of the "ListType" popup's positions from 1 (any other position means alphanumeric).
uint8_t FieldTypeOfListPosition(int32_t position);
int32_t ListPositionOfFieldType(uint8_t type);
// The alphanumeric length as the dialog stores it: 2 to 80 for alphanumeric fields, 30 for the others.
int16_t AppliedFieldLength(uint8_t type, int32_t typed);

class FieldPropertiesDialog : public VDialQ9 {
 public:
  FieldPropertiesDialog(TableBox* box, int16_t field);
  ~FieldPropertiesDialog() override;
  TableBox* Box() const { return fBox; }
  int16_t Field() const { return fField; }
  // The dialog's values applied to the field; false (nothing applied) on a refused name, a lock held
  // elsewhere or a type that may not change.
  bool Apply();

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void Fill();
  std::string TypedText(const char* name);
  int32_t TypedNumber(const char* name);
  TableBox* fBox;
  int16_t fField;
  bool fTypeLocked = false;
};

// The dialog shown on the field (after selecting it), run to its end; true when something was applied.
bool RunFieldPropertiesDialog(TableBox* box, int16_t field);
// The open field dialog, null when none.
FieldPropertiesDialog* OpenFieldPropertiesDialog();
