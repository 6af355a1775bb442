/*
 * Shows one relation in a form and writes it back to its source field's entry. The constructor
 * copies the relation's target into two members, and FillRelationProperties loads the form from
 * them and from the descriptor. A related field typed by name changes only those members;
 * ApplyRelationProperties is what stores the target, switches, choice field and colour, under the
 * table's lock. Clicks arrive through ObjectClicked, and accepting goes through CanAccept, which
 * applies first. The structure view holds the pointer to the one open dialog, set by the
 * constructor and cleared by the destructor.
 */
#include "design/structure/RelationPropertiesDialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "design/methods/CodeNames.h"
#include "design/structure/FieldPropertiesDialog.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TablePropertiesDialog.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"

namespace {

constexpr const char kFormName[] = "Relation Properties";
constexpr uint8_t kChoiceTypes[] = {0, 1, 2, 4, 6, 8, 9, 11, 25};
// Narrower than kChoiceTypes: types 2 and 25 can be listed as a choice field but cannot end a
// relation typed by name.
constexpr uint8_t kRelatedTypes[] = {0, 1, 4, 6, 8, 9, 11};
// A byte offset into the structure head, so the head must hold at least 4 bytes before the two are
// read.
constexpr int16_t kHeadOptionsWord = 2;
constexpr uint16_t kHeadDeletionControl = 1 << 6;

// Returned by reference so that the constructor and destructor can set the view's pointer through
// it.
RelationPropertiesDialog*& OpenDialog() { return TheStructureView().relationDialog; }

std::string FullName(TbHandle d, int16_t field) {
  // The name comes back with its length in byte 0 and its characters from byte 1, so 256 bytes
  // hold the longest possible one.
  unsigned char text[256] = {0};
  FieldFullName(d, field, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool OneOf(uint8_t type, const uint8_t* types, size_t n) { return std::find(types, types + n, type) != types + n; }

}  // namespace

RelationPropertiesDialog::RelationPropertiesDialog(TableBox* box, int16_t field)
    : VDialQ9(nullptr, kFormName, true), fBox(box), fField(field) {
  // Registered before Open runs, so a second request made meanwhile finds this dialog.
  OpenDialog() = this;
  fRelatedTable = FieldWord(box->descriptor, field, kFieldEntryRelatedTable);
  fRelatedField = FieldWord(box->descriptor, field, kFieldEntryRelatedField);
}

RelationPropertiesDialog::~RelationPropertiesDialog() {
  if (OpenDialog() == this) OpenDialog() = nullptr;
}

bool RelationPropertiesDialog::AfterOpen() {
  FillRelationProperties();
  return true;
}

void RelationPropertiesDialog::FillRelationProperties() {
  TbHandle d = fBox->descriptor;
  // Null when the related table has no descriptor; the end name is then empty and not enterable,
  // and the choice list stays empty.
  TbHandle related = TableDescriptor(fRelatedTable);
  SetVariableLong("maj", 1);
  SetVariableLong("disabletout", related ? 0 : 1);
  SetVariableText("StartName", FullName(d, fField));
  SetVariableText("EndName", related ? FullName(related, fRelatedField) : std::string());
  // The names' enterable switches: variable names ignore case, so "startname" is the name's own object.
  SetObjectEnterable("startname", false);
  SetObjectEnterable("endname", related != nullptr);
  FillColour(*this, FieldWord(d, fField, kFieldEntryRelationColour));
  const uint16_t flags = FieldFlagsOf(d, fField);
  const uint16_t options = uint16_t(FieldWord(d, fField, kFieldEntryOptions));
  // The test above 0 keeps a box whose table is 0 from matching a related table of 0.
  const bool self = fBox->table > 0 && fRelatedTable == fBox->table;
  SetVariableLong("autoaller", !self && (flags & kFlagAutoManyToOne) ? 1 : 0);
  SetVariableLong("autoretour", !self && (flags & kFlagAutoOneToMany) ? 1 : 0);
  EnableObject("autoaller", !self);
  EnableObject("autoretour", !self);
  // A relation to its own table has no automatic ways.
  if (self) SetFieldFlags(d, fField, uint16_t(flags & ~(kFlagAutoOneToMany | kFlagAutoManyToOne)));
  SetVariableLong("autoassign", (flags & kFlagAutoAssign) ? 1 : 0);
  SetVariableLong("autocreate", (options & kOptionAutoCreate) ? 1 : 0);
  SetVariableLong("autowild", (options & kOptionAutoWild) ? 1 : 0);
  // Two flag bits become three radios, exactly one of them 1. Without the control bit it is
  // "xnointegre", whatever the reject bit says; with it, the reject bit picks "xrejectdel" or
  // "xfollowdel".
  const bool control = (flags & kFlagDeletionControl) != 0;
  SetVariableLong("xnointegre", control ? 0 : 1);
  SetVariableLong("xrejectdel", control && (flags & kFlagRejectDelete) ? 1 : 0);
  SetVariableLong("xfollowdel", control && !(flags & kFlagRejectDelete) ? 1 : 0);
  std::vector<std::string> names;
  // Kept in step with the names shown: row n of "listfield" is fChoiceFields[n - 1]. If field 2
  // has an unlisted type, row 2 stands for field 3.
  fChoiceFields.clear();
  for (int16_t f = 1; related && f <= DescriptorFieldCount(related); ++f) {
    if (!OneOf(FieldType(related, f), kChoiceTypes, sizeof kChoiceTypes)) continue;
    unsigned char name[32];
    DescriptorFieldName(related, f, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    fChoiceFields.push_back(f);
  }
  SetTextArray("listfield", names);
  SetLongArray("listfieldx", std::vector<int32_t>(fChoiceFields.begin(), fChoiceFields.end()));
  // A stored 0 is shown as field 1.
  const int16_t choice = std::max<int16_t>(1, FieldWord(d, fField, kFieldEntryChoiceField));
  SetVariableLong("fieldsel", choice);
  const auto at = std::find(fChoiceFields.begin(), fChoiceFields.end(), choice);
  // Rows count from 1 and 0 selects none: with fields 1, 3 and 4 listed, choice 3 is at index 1
  // and gives row 2.
  SetVariableLong("listfield", at == fChoiceFields.end() ? 0 : int32_t(at - fChoiceFields.begin() + 1));
  // Comes last because it reads the "autoretour" value set above.
  UpdateDeletionControl();
}

void RelationPropertiesDialog::UpdateDeletionControl() {
  uint16_t head = 0;
  TbHandle h = StructureHead();
  // A missing or short head leaves the word 0, which makes deletion control unavailable.
  if (h && TbGetHandleSize(h) >= kHeadOptionsWord + 2) std::memcpy(&head, *h + kHeadOptionsWord, 2);
  const bool possible = fBox->table > 0 && !fBox->parent && (head & kHeadDeletionControl) != 0 &&
                        GetVariableLong("autoretour") != 0;
  SetVariableLong("pasintegre", possible ? 0 : 1);
  for (const char* radio : {"xnointegre", "xrejectdel", "xfollowdel"}) EnableObject(radio, possible);
}

void RelationPropertiesDialog::ChooseRelatedField(const std::string& typed) {
  // "[Table]Field": a field of a table that another relation could reach, of the source field's type.
  const size_t close = typed.find(']');
  // Text of another form is ignored and the present target stays. In "[Orders]Customer" the
  // bracket is at 7, so the table is the 6 characters from 1 and the field is the rest from 8.
  if (typed.empty() || typed[0] != '[' || close == std::string::npos) return;
  const std::string tableName = Lower(typed.substr(1, close - 1)), fieldName = Lower(typed.substr(close + 1));
  const uint8_t type = FieldType(fBox->descriptor, fField);
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    unsigned char name[256];
    StructureTableName(t, name);
    // Names are compared without regard to case. A table that matches but lacks the field does not
    // end the search; later tables are still tried.
    if (Lower(std::string(reinterpret_cast<const char*>(name + 1), name[0])) != tableName) continue;
    TbHandle d = TableDescriptor(t);
    for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
      unsigned char field[32];
      DescriptorFieldName(d, f, field);
      if (Lower(std::string(reinterpret_cast<const char*>(field + 1), field[0])) != fieldName) continue;
      // The first field that matches by name settles the matter: if its type differs from the
      // source's or cannot be related, nothing changes.
      if (FieldType(d, f) != type || !OneOf(type, kRelatedTypes, sizeof kRelatedTypes)) return;
      if (IsTableProtected(t)) return;
      fRelatedTable = t;
      fRelatedField = f;
      FillRelationProperties();
      return;
    }
  }
}

bool RelationPropertiesDialog::ApplyRelationProperties() {
  // Takes a name still being edited, before the target is checked and compared below.
  if (GetCurrentObjectName() == "EndName") ChooseRelatedField(GetCurrentText());
  TbHandle d = fBox->descriptor;
  // Both refusals come before anything is stored and before a lock is held, so they can simply
  // return.
  if (!TableDescriptor(fRelatedTable) || fRelatedField < 1) return false;
  if (!LockTableDescriptor(d)) return false;
  // Compared before the new target is stored; afterwards the two would always be equal.
  const bool retargeted = FieldWord(d, fField, kFieldEntryRelatedTable) != fRelatedTable ||
                          FieldWord(d, fField, kFieldEntryRelatedField) != fRelatedField;
  SetFieldWord(d, fField, kFieldEntryRelatedTable, fRelatedTable);
  SetFieldWord(d, fField, kFieldEntryRelatedField, fRelatedField);
  // With a path length of 0 the related field is the end of the relation, not a first step through
  // subtables.
  SetFieldWord(d, fField, kFieldEntryPathLength, 0);
  uint16_t flags = FieldFlagsOf(d, fField);
  auto set = [](uint16_t value, uint16_t bit, bool on) { return on ? uint16_t(value | bit) : uint16_t(value & ~bit); };
  flags = set(flags, kFlagAutoManyToOne, GetVariableLong("autoaller") != 0);
  flags = set(flags, kFlagAutoOneToMany, GetVariableLong("autoretour") != 0);
  flags = set(flags, kFlagAutoAssign, GetVariableLong("autoassign") != 0);
  // "xnointegre" clears both bits, so no reject bit remains without its control bit. Otherwise the
  // control bit is set and the reject bit follows "xrejectdel".
  if (GetVariableLong("xnointegre")) {
    flags = uint16_t(flags & ~(kFlagDeletionControl | kFlagRejectDelete));
  } else {
    flags = set(uint16_t(flags | kFlagDeletionControl), kFlagRejectDelete, GetVariableLong("xrejectdel") != 0);
  }
  SetFieldFlags(d, fField, flags);
  uint16_t options = uint16_t(FieldWord(d, fField, kFieldEntryOptions));
  options = set(options, kOptionAutoCreate, GetVariableLong("autocreate") != 0);
  const int32_t chosen = GetVariableLong("listfield");
  // The lower bound is tested before the cast to size_t, which would turn a negative row into a
  // huge one. Without a valid row the wildcard option is cleared and the choice field stored as 0.
  const bool hasChoice = chosen >= 1 && size_t(chosen) <= fChoiceFields.size();
  options = set(options, kOptionAutoWild, hasChoice && GetVariableLong("autowild") != 0);
  SetFieldWord(d, fField, kFieldEntryOptions, int16_t(options));
  SetFieldWord(d, fField, kFieldEntryChoiceField, hasChoice ? fChoiceFields[size_t(chosen - 1)] : 0);
  SetFieldWord(d, fField, kFieldEntryRelationColour, ColourOfDialog(*this));
  CommitRelation(d, fField);
  // The field the relation left is no longer a target.
  if (retargeted) RecomputeRelationTargets();
  MarkDescriptorChanged(d);
  UnlockTableDescriptor(d);
  // Remembers only the two automatic bits; a relation made by dropping a field starts with them.
  TheStructureView().relationDefaults = uint16_t(flags & (kFlagAutoOneToMany | kFlagAutoManyToOne));
  InvalidateStructure();
  return true;
}

void RelationPropertiesDialog::ObjectClicked(const std::string& name, int16_t /*page*/) { RelationPropertiesEvent(name); }

// Names not listed here do nothing. After a successful "Apply" the form is loaded again from what
// was stored; the palette and "defcol" each reset the other.
void RelationPropertiesDialog::RelationPropertiesEvent(const std::string& name) {
  if (name == "EndName") ChooseRelatedField(GetVariableText("EndName"));
  else if (name == "autoretour") UpdateDeletionControl();
  else if (name == "Apply" && ApplyRelationProperties()) FillRelationProperties();
  else if (name == "vPalette2" || name == "vpalette2") SetVariableLong("defcol", 0);
  else if (name == "defcol" && GetVariableLong("defcol") != 0) SetVariableText("vPalette2", std::string());
}

bool RelationPropertiesDialog::CanAccept(const std::string& /*name*/, int16_t /*page*/) {
  // Accepting ("oClose", Return) applies first; a refusal keeps the dialog open.
  return ApplyRelationProperties();
}

bool OpenRelationProperties(TableBox* box, int16_t field) {
  if (!box || field < 1 || field > DescriptorFieldCount(box->descriptor)) return false;
  if (FieldWord(box->descriptor, field, kFieldEntryRelatedTable) == 0) return false;
  // One dialog at a time: a second call only brings the open one forward, even when it asks for
  // another field, and returns false.
  if (OpenDialog()) {
    OpenDialog()->BringToFront();
    return false;
  }
  RelationPropertiesDialog dialog(box, field);
  const bool accepted = dialog.Open(0, 1);
  // Redrawn after a cancel too, since "Apply" may already have stored changes.
  InvalidateStructure();
  return accepted;
}

RelationPropertiesDialog* OpenRelationPropertiesDialog() { return OpenDialog(); }

void CloseRelationProperties() {
  // IsOpen covers the moment when the constructor has registered the dialog but Open has not yet
  // run.
  if (OpenDialog() && OpenDialog()->IsOpen()) OpenDialog()->Cancel();
}
