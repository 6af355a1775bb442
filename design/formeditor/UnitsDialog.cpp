/*
 * Runs the units dialog and keeps its answer in the form's entry. The editor's unit seeds the
 * dialog, each click on a radio button updates the dialog's own copy, and only an accepted dialog
 * hands that copy back to the editor.
 */
#include "design/formeditor/UnitsDialog.h"

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"

namespace {

constexpr char kUnitsForm[] = "defechelle";
constexpr int16_t kModalDialog = 1;
// The radio buttons in the order of the units' numbers.
constexpr const char* kUnitButtons[] = {"rpoints", "rcentimeters", "rinches"};

}  // namespace

// A unit past kUnitInches, say 7, falls back to points, which keeps later indexing of kUnitButtons
// in range.
CUnitsDialog::CUnitsDialog(uint8_t unit) : VDialQ9(nullptr, kUnitsForm, true), fUnit(unit <= kUnitInches ? unit : kUnitPoints) {
  SetWindowType(2, false, false, true);
}

bool CUnitsDialog::BeforeOpen() {
  for (uint8_t u = kUnitPoints; u <= kUnitInches; ++u) SetVariableLong(kUnitButtons[u], u == fUnit ? 1 : 0);
  return true;
}

void CUnitsDialog::ObjectClicked(const std::string& name, int16_t) {
  for (uint8_t u = kUnitPoints; u <= kUnitInches; ++u)
    if (name == kUnitButtons[u]) fUnit = u;
}

uint8_t LayoutEditor::RulerUnit() const { return fHasFormEntry ? fFormEntry[kFormEntryRulerUnit] : kUnitPoints; }

void LayoutEditor::SetRulerUnit(uint8_t unit) {
  // Choosing the unit already set leaves the form unmodified.
  if (!fHasFormEntry || unit > kUnitInches || fFormEntry[kFormEntryRulerUnit] == unit) return;
  fFormEntry[kFormEntryRulerUnit] = unit;
  SetModified();
}

bool ChooseUnitsAfterAsking(LayoutEditor& editor) {
  CUnitsDialog dialog(editor.RulerUnit());
  if (!dialog.Open(0, kModalDialog)) return false;
  editor.SetRulerUnit(dialog.Unit());
  return true;
}
