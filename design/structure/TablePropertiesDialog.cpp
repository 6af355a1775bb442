#include "design/structure/TablePropertiesDialog.h"

#include <algorithm>
#include <cstring>

#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr const char kFormName[] = "File Properties";
constexpr const char* kTriggers[] = {"newtrig", "modiftrig", "deltrig", "loadtrig"};

TablePropertiesDialog*& OpenDialog() { return TheStructureView().tableDialog; }

// The entry being typed in gives its text to its variable only when left.
std::string Typed(VDialQ9& dialog, const char* name) {
  if (dialog.GetCurrentObjectName() == name) return dialog.GetCurrentText();
  return dialog.GetVariableText(name);
}

}  // namespace

TablePropertiesDialog::TablePropertiesDialog(TableBox* box) : VDialQ9(nullptr, kFormName, true), fBox(box) {
  OpenDialog() = this;
}

TablePropertiesDialog::~TablePropertiesDialog() {
  if (OpenDialog() == this) OpenDialog() = nullptr;
}

bool TablePropertiesDialog::AfterOpen() {
  Fill();
  FocusObject("filename");
  return true;
}

void TablePropertiesDialog::Fill() {
  TbHandle d = fBox->descriptor;
  SetVariableLong("maj", 1);
  SetVariableLong("disabletout", 0);
  SetVariableText("filename", std::string(reinterpret_cast<const char*>(fBox->name + 1), fBox->name[0]));
  for (int16_t t = 0; t < 4; ++t) SetVariableLong(kTriggers[t], DescriptorTriggerFlag(d, int16_t(t + 1)) ? 1 : 0);
  SetVariableLong("invisible", TableEntryByte(fBox->table, kEntryInvisible) ? 1 : 0);
  SetVariableLong("securedel", TableEntryByte(fBox->table, kEntryDeletionNotSecured) ? 0 : 1);
  SetVariableLong("fileno", fBox->table);
}

bool TablePropertiesDialog::Apply() {
  const int16_t table = fBox->table;
  const std::string typed = Typed(*this, "filename");
  unsigned char name[256];
  name[0] = uint8_t(std::min<size_t>(typed.size(), 255));
  std::memcpy(name + 1, typed.data(), name[0]);
  const bool same = name[0] == fBox->name[0] && std::memcmp(name + 1, fBox->name + 1, name[0]) == 0;
  if (!same && !RenameTable(table, name)) return false;
  SetVariableText("filename", std::string(reinterpret_cast<const char*>(fBox->name + 1), fBox->name[0]));
  if (!LockStructureHead()) return false;
  SetTableEntryByte(table, kEntryInvisible, GetVariableLong("invisible") ? 1 : 0);
  SetTableEntryByte(table, kEntryDeletionNotSecured, GetVariableLong("securedel") ? 0 : 1);
  UnlockStructureHead();
  TbHandle d = fBox->descriptor;
  bool triggersChanged = false;
  for (int16_t t = 0; t < 4; ++t)
    triggersChanged |= (DescriptorTriggerFlag(d, int16_t(t + 1)) != 0) != (GetVariableLong(kTriggers[t]) != 0);
  if (triggersChanged) {
    if (!LockTableForChange(d)) return false;
    for (int16_t t = 0; t < 4; ++t) (*d)[kDescriptorTriggers + t] = GetVariableLong(kTriggers[t]) ? 1 : 0;
    MarkDescriptorChanged(d);
    UnlockTable(d);
  }
  SetStructureModified(true);
  InvalidateStructure();
  return true;
}

void TablePropertiesDialog::ObjectClicked(const std::string& name, int16_t /*page*/) {
  if (name == "Apply" && Apply()) Fill();
}

bool TablePropertiesDialog::CanAccept(const std::string& /*name*/, int16_t /*page*/) {
  // Accepting ("oClose", Return) applies first; a refusal keeps the dialog open.
  return Apply();
}

bool OpenTableProperties(TableBox* box) {
  // A subtable has no table properties.
  if (!box || box->parent || box->table < 1) return false;
  if (OpenDialog()) {
    OpenDialog()->BringToFront();
    return false;
  }
  SelectTable(box);
  TablePropertiesDialog dialog(box);
  const bool accepted = dialog.Open(0, 1);
  InvalidateStructure();
  return accepted;
}

TablePropertiesDialog* OpenTablePropertiesDialog() { return OpenDialog(); }
