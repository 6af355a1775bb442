// RelatedValues: the related record found becomes the related table's current record and its
// selection, so that the form's fields of that table show it. The linked record is made in a
// nested entry of the related table's input form; its key field is opened for the time of that
// entry when the structure makes it display-only or not modifiable, and closed again after.
#include "app/dataentry/RelatedValues.h"

#include <string>

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/TableGroups.h"
#include "app/dataentry/RelatedRecordLookup.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"

namespace {

struct FieldRelation {
  int16_t table = 0, field = 0;           // the field left
  int16_t relatedTable = 0, keyField = 0;  // what it points to
  uint8_t type = 0;
  uint16_t flags = 0, options = 0;
};

bool TakesRelations(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger: case kFieldLong:
    case kFieldTime: case kFieldLong8: return true;
    default: return false;
  }
}

// False for an object that is no field pointing to another table.
bool RelationOf(const RecordEntryContext& entry, const RuntimeObjectRecord& object, FieldRelation* r) {
  if (object.type != kRecordField) return false;
  r->table = object.tableIndex != 0 ? object.tableIndex : entry.EntryTable();
  r->field = object.fieldNumber;
  TbHandle descriptor = GetTableDescriptor(r->table);
  if (!descriptor || r->field < 1 || r->field > DescriptorFieldCount(descriptor)) return false;
  r->type = FieldType(descriptor, r->field);
  r->relatedTable = DescriptorRelatedTable(descriptor, r->field);
  r->keyField = FieldWord(descriptor, r->field, kFieldEntryRelatedField);
  r->flags = uint16_t(FieldWord(descriptor, r->field, kFieldEntryFlags));
  r->options = uint16_t(FieldWord(descriptor, r->field, kFieldEntryOptions));
  return TakesRelations(r->type) && IsValidTable(r->relatedTable) && r->keyField > 0;
}

bool IsEmptyValue(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (LangValueText(value, &chars, &length)) return length == 0;
  return value.tag == kLangUndefined;
}

LangValue TextValue(const std::string& text) {
  LangValue value;
  value.tag = kLangShortString;
  value.string[0] = uint8_t(text.size() > 255 ? 255 : text.size());
  text.copy(reinterpret_cast<char*>(value.string + 1), value.string[0]);
  return value;
}

std::string TextOf(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                               : std::string();
}

// The related table's input form: the first of its list.
std::unique_ptr<FormRecord> InputFormOf(int16_t table) {
  std::unique_ptr<FormRecord> form;
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (forms.empty() || LoadTableForm(table, forms.front().name, &form) != 0) return nullptr;
  return form;
}

// The key field enterable and modifiable for the time of the entry.
class OpenedKeyField {
 public:
  OpenedKeyField(int16_t table, int16_t field) : fDescriptor(GetTableDescriptor(table)), fField(field) {
    fFlags = FieldWord(fDescriptor, field, kFieldEntryFlags);
    SetFieldWord(fDescriptor, field, kFieldEntryFlags, int16_t(fFlags | kFieldFlagEnterable | kFieldFlagModifiable));
  }
  ~OpenedKeyField() { SetFieldWord(fDescriptor, fField, kFieldEntryFlags, fFlags); }
  OpenedKeyField(const OpenedKeyField&) = delete;
  OpenedKeyField& operator=(const OpenedKeyField&) = delete;

 private:
  TbHandle fDescriptor;
  int16_t fField;
  int16_t fFlags;
};

// The linked record entered in its table's input form with its key; answers whether it was saved.
bool EnterLinkedRecord(const RecordEntryContext& entry, const FieldRelation& r, const LangValue& value) {
  std::unique_ptr<FormRecord> form = InputFormOf(r.relatedTable);
  if (!form) return false;
  ReleasePrinterForEntry(entry);
  TbHandle related = GetTableDescriptor(r.relatedTable);
  const bool sameType = FieldType(related, r.keyField) == r.type;
  LangValue key = value;
  if (sameType && r.type == kFieldAlpha) {
    const int16_t length = FieldWord(related, r.keyField, kFieldEntryAlphaLength);
    const std::string text = TextOf(value);
    key = TextValue(length > 0 ? text.substr(0, size_t(length)) : text);
  }
  bool saved = false;
  {
    OpenedKeyField opened(r.relatedTable, r.keyField);
    const bool accepted = EnterRecordWithForm(std::move(form), r.relatedTable, kNewRecord, true, [&] {
      if (sameType && WriteCurrentField(r.relatedTable, r.keyField, key)) MarkCurrentRecordChanged(r.relatedTable);
    });
    saved = accepted && HasCurrentRecord(r.relatedTable) && CurrentRecordOf(r.relatedTable) >= 0;
  }
  if (!saved) {
    UnloadCurrentRecord(r.relatedTable);
    return false;
  }
  // The linked record and the record that needed it are then kept or dropped together.
  if (AutomaticTransactionsOn()) StartAutomaticTransaction();
  SelectOnlyRecord(r.relatedTable, CurrentRecordOf(r.relatedTable));
  return true;
}

}  // namespace

bool RelateOneOnLeave(RecordEntryContext& entry, const RuntimeObjectRecord& object) {
  FieldRelation r;
  if (!RelationOf(entry, object, &r) || (r.flags & kFieldFlagAutoManyToOne) == 0) return true;
  LangValue value;
  if (!ReadCurrentField(r.table, r.field, value)) return true;
  std::string typed;
  bool wildcard = false;
  if ((r.options & kFieldOptionAutoWildcard) && r.type == kFieldAlpha) {
    typed = TextOf(value);
    if (!typed.empty() && typed.back() != kWildcard) {
      DisposeValue(value);
      value = TextValue(typed + kWildcard);
      WriteCurrentField(r.table, r.field, value);
      wildcard = true;
    }
  }
  bool cancelled = false;
  const int32_t record = FindRelatedRecord(r.keyField, r.relatedTable, kChooseDisplayField, value, &cancelled);
  DisposeValue(value);
  if (record >= 0 && LoadCurrentRecord(record, r.relatedTable)) {
    SelectOnlyRecord(r.relatedTable, record);
    entry.NoteRelatedTable(r.relatedTable);
  }
  if (cancelled) return false;
  if (wildcard && SelectionSizeOf(r.relatedTable) <= 0) {
    LangValue back = TextValue(typed);
    WriteCurrentField(r.table, r.field, back);
  }
  return true;
}

bool CreateMissingRelatedRecord(RecordEntryContext& entry, const RuntimeObjectRecord& object) {
  FieldRelation r;
  if (!RelationOf(entry, object, &r) || (r.options & kFieldOptionAutoCreate) == 0) return true;
  const bool automatic = (r.flags & kFieldFlagAutoManyToOne) != 0;
  const bool mandatory = (r.flags & kFieldFlagMandatory) != 0;
  if (!automatic && !mandatory) return true;
  LangValue value;
  if (!ReadCurrentField(r.table, r.field, value)) return true;
  bool accepted = true;
  if (IsEmptyValue(value) && !mandatory) {
    // Nothing to look for.
  } else if (!UserMayReadTable(r.relatedTable)) {
    // A related table the user may not read is not looked in: the area is emptied, and that is taken.
    TellEntryAccessRefused(kRelatedTableRefused);
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    LangValue empty;
    if (LangValueText(value, &chars, &length)) {
      empty = TextValue("");
    } else {
      empty.tag = value.tag;
    }
    if (WriteCurrentField(r.table, r.field, empty)) MarkCurrentRecordChanged(r.table);
    entry.UpdateView();
  } else {
    const bool found = automatic ? HasCurrentRecord(r.relatedTable)
                                 : FindRelatedRecord(r.keyField, r.relatedTable, kNoSelectDialog, value) >= 0;
    if (!found && r.relatedTable != entry.EntryTable()) {
      accepted = AskCreateLinkedRecord(r.relatedTable) && EnterLinkedRecord(entry, r, value);
      entry.UpdateView();
    }
  }
  DisposeValue(value);
  return accepted;
}

bool AskCreateLinkedRecord(int16_t relatedTable) {
  SystemDialogRun run;
  run.fill = [relatedTable](DialogContext* c) {
    unsigned char name[256];
    StructureTableName(relatedTable, name);
    SetDialogVariableText(c, "mess0", name);
  };
  return RunSystemDialog(kCreateLinkedRecordForm, run).value_or(false);
}
