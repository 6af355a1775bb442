/*
 * Shows one table's settings in a modal dialog and writes them back when the user applies or
 * accepts. OpenTableProperties runs the checks and keeps the dialog on its stack while it is open.
 * The dialog's variables are the working copy: filling reads them from the box's name, the table's
 * entry and its descriptor, and applying goes the other way. Group popups hold positions, not
 * group numbers, so the group list must be loaded before the first fill. The structure view's
 * tableDialog pointer, set and cleared by the dialog itself, is how the other functions find it.
 */
#include "design/structure/TablePropertiesDialog.h"

#include <algorithm>
#include <cstring>

#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "language/core/TableDescriptors.h"
#include "design/structure/FieldPropertiesDialog.h"
#include "language/callback/ModuleMgr.h"
#include "language/commands/UserCommandServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr const char kFormName[] = "File Properties";
// The order is part of the data: index t stands for trigger t + 1 in DescriptorTriggerFlag and for
// byte t after kDescriptorTriggers.
constexpr const char* kTriggers[] = {"newtrig", "modiftrig", "deltrig", "loadtrig"};
struct GroupWord {
  const char* name;
  int32_t at;
};
// Pairs a popup's variable with the place of its group word in the table's entry; loading, filling
// and applying all loop over these rows.
constexpr GroupWord kGroups[] = {{"loadpriv", kEntryLoadGroup}, {"savepriv", kEntrySaveGroup},
                                 {"addpriv", kEntryAddGroup},   {"delpriv", kEntryDeleteGroup},
                                 {"ownerpriv", kEntryOwnerGroup}};
constexpr int16_t kComponentTexts = 444, kComponentKeepsTable = 6;
constexpr int16_t kOwnerTexts = 3044, kNotOwner = 4;

void Refuse(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  ShowAttentionAlert(text);
}

// Returns a reference to the pointer, so the constructor and destructor can assign through it.
TablePropertiesDialog*& OpenDialog() { return TheStructureView().tableDialog; }

// The entry being typed in gives its text to its variable only when left.
std::string Typed(VDialQ9& dialog, const char* name) {
  if (dialog.GetCurrentObjectName() == name) return dialog.GetCurrentText();
  return dialog.GetVariableText(name);
}

}  // namespace

// Without a module manager, or for a number below 1, a table counts as unprotected.
bool IsTableProtected(int16_t table) {
  ModuleMgr* modules = TheModuleMgr();
  return table > 0 && modules && !modules->IsObjectEditable(kStructureDescriptorType, table);
}

bool MayOwnTable(int16_t table) {
  const int16_t owner = TableEntryWord(table, kEntryOwnerGroup);
  const UserCommandServices& users = Installed<UserCommandServices>();
  // Each service pointer is tested before it is called, so the order of these tests matters. The
  // group test is reached only with an owner group set and the user system active.
  if (owner == 0 || !users.userSystemActive || !users.userSystemActive() || !users.userInGroup || !users.currentUser)
    return true;
  return users.userInGroup(nullptr, users.currentUser(), nullptr, owner);
}

TablePropertiesDialog::TablePropertiesDialog(TableBox* box) : VDialQ9(nullptr, kFormName, true), fBox(box) {
  OpenDialog() = this;
}

TablePropertiesDialog::~TablePropertiesDialog() {
  // Clears the pointer only while it still names this dialog, so another dialog's registration
  // would survive.
  if (OpenDialog() == this) OpenDialog() = nullptr;
}

bool TablePropertiesDialog::BeforeOpen() {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  const UserCommandServices& users = Installed<UserCommandServices>();
  // Names and numbers are taken as parallel lists: the popups show the names, and fGroups turns a
  // popup position back into a number. Without the service both stay empty.
  if (users.listGroups) users.listGroups(&names, &numbers);
  fGroups = numbers;
  for (const GroupWord& g : kGroups) SetTextArray(g.name, names);
  return true;
}

bool TablePropertiesDialog::AfterOpen() {
  FillTableProperties();
  FocusObject("filename");
  return true;
}

void TablePropertiesDialog::FillTableProperties() {
  TbHandle d = fBox->descriptor;
  SetVariableLong("maj", 1);
  SetVariableLong("disabletout", 0);
  for (const GroupWord& g : kGroups) {
    const int16_t group = TableEntryWord(fBox->table, g.at);
    int32_t position = 0;
    // Positions count from 1, and 0 means no group. With fGroups {3, 7, 9}, group 7 gives position
    // 2; a group that is not in the list gives 0.
    for (size_t i = 0; i < fGroups.size(); ++i)
      if (group != 0 && fGroups[i] == group) position = int32_t(i + 1);
    SetVariableLong(g.name, position);
  }
  int16_t colour = 0;
  std::memcpy(&colour, *d + kDescriptorColour, 2);
  FillColour(*this, colour);
  SetVariableText("filename", std::string(reinterpret_cast<const char*>(fBox->name + 1), fBox->name[0]));
  for (int16_t t = 0; t < 4; ++t) SetVariableLong(kTriggers[t], DescriptorTriggerFlag(d, int16_t(t + 1)) ? 1 : 0);
  SetVariableLong("invisible", TableEntryByte(fBox->table, kEntryInvisible) ? 1 : 0);
  // The stored byte has the opposite sense to the check box: nonzero means deletion is not
  // secured, so it is inverted here and again when applied.
  SetVariableLong("securedel", TableEntryByte(fBox->table, kEntryDeletionNotSecured) ? 0 : 1);
  SetVariableLong("fileno", fBox->table);
}

// The name goes first, so a refused name returns before any group, switch or colour is written.
// The table's entry is then written under the head's lock, and the descriptor under its own.
bool TablePropertiesDialog::ApplyTableProperties() {
  const int16_t table = fBox->table;
  const std::string typed = Typed(*this, "filename");
  unsigned char name[256];
  // The length must fit in one byte, so typed text beyond 255 bytes is cut.
  name[0] = uint8_t(std::min<size_t>(typed.size(), 255));
  std::memcpy(name + 1, typed.data(), name[0]);
  // Compares length and bytes exactly, so a change of case alone still goes through RenameTable,
  // while an untouched name skips it.
  const bool same = name[0] == fBox->name[0] && std::memcmp(name + 1, fBox->name + 1, name[0]) == 0;
  if (!same && !RenameTable(table, name)) return false;
  SetVariableText("filename", std::string(reinterpret_cast<const char*>(fBox->name + 1), fBox->name[0]));
  if (!LockStructureHead()) return false;
  for (const GroupWord& g : kGroups) {
    const int32_t position = GetVariableLong(g.name);
    // The reverse of the lookup when filling: with {3, 7, 9}, position 2 gives 7, and 0 or a
    // position past the end gives group 0.
    const int32_t group = position >= 1 && position <= int32_t(fGroups.size()) ? fGroups[size_t(position - 1)] : 0;
    SetTableEntryWord(table, g.at, int16_t(group));
  }
  SetTableEntryByte(table, kEntryInvisible, GetVariableLong("invisible") ? 1 : 0);
  SetTableEntryByte(table, kEntryDeletionNotSecured, GetVariableLong("securedel") ? 0 : 1);
  UnlockStructureHead();
  TbHandle d = fBox->descriptor;
  bool triggersChanged = false;
  // Both sides are reduced to true or false before comparing, so a stored flag other than 1 does
  // not count as a change.
  for (int16_t t = 0; t < 4; ++t)
    triggersChanged |= (DescriptorTriggerFlag(d, int16_t(t + 1)) != 0) != (GetVariableLong(kTriggers[t]) != 0);
  const int16_t colour = ColourOfDialog(*this);
  int16_t oldColour = 0;
  std::memcpy(&oldColour, *d + kDescriptorColour, 2);
  // The descriptor is locked and marked changed only when a trigger or the colour differs; an edit
  // of groups alone leaves it untouched.
  if (triggersChanged || colour != oldColour) {
    if (!LockTableDescriptor(d)) return false;
    for (int16_t t = 0; t < 4; ++t) (*d)[kDescriptorTriggers + t] = GetVariableLong(kTriggers[t]) ? 1 : 0;
    std::memcpy(*d + kDescriptorColour, &colour, 2);
    MarkDescriptorChanged(d);
    UnlockTableDescriptor(d);
  }
  SetStructureModified(true);
  InvalidateStructure();
  return true;
}

void TablePropertiesDialog::ObjectClicked(const std::string& name, int16_t /*page*/) {
  TablePropertiesEvent(name);
}

void TablePropertiesDialog::TablePropertiesEvent(const std::string& name) {
  // Refills only after a successful apply, so refused values stay as typed for correction.
  if (name == "Apply" && ApplyTableProperties()) FillTableProperties();
  // The palette and "defcol" exclude each other: a palette event switches "defcol" off, and
  // switching "defcol" on empties the palette's text.
  if (name == "vPalette2" || name == "vpalette2") SetVariableLong("defcol", 0);
  if (name == "defcol" && GetVariableLong("defcol") != 0) SetVariableText("vPalette2", std::string());
}

bool TablePropertiesDialog::CanAccept(const std::string& /*name*/, int16_t /*page*/) {
  // Accepting ("oClose", Return) applies first; a refusal keeps the dialog open.
  return ApplyTableProperties();
}

bool OpenTableProperties(TableBox* box) {
  // A subtable has no table properties.
  if (!box || box->parent || box->table < 1) return false;
  if (IsTableProtected(box->table)) {
    Refuse(kComponentTexts, kComponentKeepsTable);
    return false;
  }
  if (!MayOwnTable(box->table)) {
    Refuse(kOwnerTexts, kNotOwner);
    return false;
  }
  // Only one dialog exists at a time: a second request raises the open one, whichever table it
  // shows, and returns false.
  if (OpenDialog()) {
    OpenDialog()->BringToFront();
    return false;
  }
  SelectTable(box);
  // The object lives until this function returns, so a pointer obtained from
  // OpenTablePropertiesDialog must not be kept beyond that.
  TablePropertiesDialog dialog(box);
  const bool accepted = dialog.Open(0, 1);
  InvalidateStructure();
  return accepted;
}

TablePropertiesDialog* OpenTablePropertiesDialog() { return OpenDialog(); }

void CloseTableProperties() {
  // The pointer is set from construction on, before Open has run, so IsOpen is tested as well.
  if (OpenDialog() && OpenDialog()->IsOpen()) OpenDialog()->Cancel();
}
