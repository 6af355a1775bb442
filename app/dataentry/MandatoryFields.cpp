/*
 * Finds the first mandatory value left empty in the current record and words the message that
 * names it. One check goes by the table's structure, its plain fields first and then the
 * subrecords, depth first; the other goes by the form's field objects. Both read the table's own
 * fields through the same emptiness test, which depends on the field's type. A result of true
 * means that something is missing, and the message is written only then.
 */
#include "app/dataentry/MandatoryFields.h"

#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/FieldReferences.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kLanguageSymbols = 104;
constexpr int16_t kOpeningBracket = 2, kClosingBracket = 3;
enum : int16_t { kBeforeName = 1, kAfterName = 2, kOfOtherTable = 3, kOfThisTable = 4, kMessageEnd = 5 };

// Pascal strings carry their length in byte 0, so 256 bytes hold the longest one, 255 characters.
std::string Item(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The message names the field, then its table: the entry's own table between the language's
// brackets, another table (or a subtable, by its field's name) after the words for it.
std::string Message(TbHandle descriptor, int16_t field, const std::string& tableName, bool ownTable) {
  // The zeroed length byte makes the name an empty string if none is filled in.
  unsigned char name[256] = {0};
  DescriptorFieldName(descriptor, field, name);
  std::string message = Item(kMandatoryStrings, kBeforeName) + FromPascal(name) + Item(kMandatoryStrings, kAfterName);
  if (ownTable)
    message += Item(kMandatoryStrings, kOfThisTable) + Item(kLanguageSymbols, kOpeningBracket) + tableName +
               Item(kLanguageSymbols, kClosingBracket);
  else
    message += Item(kMandatoryStrings, kOfOtherTable) + tableName;
  return message + Item(kMandatoryStrings, kMessageEnd);
}

// The entry table only chooses the wording: when it equals the field's table, the name goes
// between brackets.
std::string Message(int16_t table, int16_t field, int16_t entryTable) {
  unsigned char tableName[256] = {0};
  StructureTableName(table, tableName);
  return Message(GetTableDescriptor(table), field, FromPascal(tableName), table == entryTable);
}

// A number of 0 counts as empty, and so does a value that can't be read as a number. Types without
// a case, which have no empty state here, are never reported.
bool IsValueEmpty(uint8_t type, const LangValue& value) {
  switch (type) {
    case kFieldAlpha: case kFieldText: case kFieldPicture: case kFieldBlob: {
      if (value.tag == kLangPicture || value.tag == kLangBlob) return value.sized.size == 0;
      const uint8_t* chars = nullptr;
      int32_t length = 0;
      // A value that yields no text is empty only when undefined; one of some other kind counts as
      // filled.
      return LangValueText(value, &chars, &length) ? length == 0 : value.tag == kLangUndefined;
    }
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: {
      double number = 0;
      return !LangValueNumber(value, &number) || number == 0;
    }
    case kFieldDate: return value.tag != kLangDate || (value.date.day == 0 && value.date.month == 0 && value.date.year == 0);
    default: return false;
  }
}

bool IsMandatory(TbHandle descriptor, int16_t field) {
  return (uint16_t(FieldWord(descriptor, field, kFieldEntryFlags)) & kFieldFlagMandatory) != 0;
}

// The subrecords of every subtable field of a record buffer (the current record or a subrecord),
// one by one, their own subtables included; the first empty mandatory field ends the walk.
constexpr int32_t kMostSubrecordsWalked = 1 << 20;

// Recurses once per subrecord, with that subrecord as the parent, so nested subtables are reached
// at any depth. The message is left alone when the result is false.
bool CheckSubrecords(TbHandle descriptor, TbHandle parent, std::string* message) {
  const int16_t count = DescriptorFieldCount(descriptor);
  for (int16_t field = 1; field <= count; ++field) {
    if (FieldType(descriptor, field) != kFieldSubtable) continue;
    SubrecordField chain;
    chain.field = field;
    chain.parentDescriptor = descriptor;
    chain.parent = parent;
    chain.subtable = DescriptorSubtable(descriptor, field);
    if (!chain.subtable) continue;
    unsigned char name[256] = {0};
    DescriptorFieldName(descriptor, field, name);
    const int16_t subfields = DescriptorFieldCount(chain.subtable);
    int32_t walked = 0;
    // The limit of 1,048,576 links applies to each chain separately and makes the loop end even if
    // the links form a ring.
    for (TbHandle s = AllSubrecordsHead(chain); s && walked < kMostSubrecordsWalked; s = SubrecordLink(s, kLinkAll), ++walked) {
      for (int16_t sub = 1; sub <= subfields; ++sub) {
        // Nested subtable fields are passed over here because the recursive call below walks them.
        if (FieldType(chain.subtable, sub) == kFieldSubtable || !IsMandatory(chain.subtable, sub)) continue;
        LangValue value;
        if (!ReadFieldOf(chain.subtable, s, sub, value)) continue;
        const bool empty = IsValueEmpty(FieldType(chain.subtable, sub), value);
        // Released before the branches, so that neither the next field nor the return leaves the
        // value allocated.
        DisposeValue(value);
        if (!empty) continue;
        *message = Message(chain.subtable, sub, FromPascal(name), false);
        return true;
      }
      if (CheckSubrecords(chain.subtable, s, message)) return true;
    }
  }
  return false;
}

}  // namespace

bool IsFieldValueEmpty(int16_t table, int16_t field) {
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.field = field;
  reference.field.table = table;
  LangValue value;
  // A failed read counts as not empty, so a field that can't be read isn't reported as missing.
  if (GetFieldReferenceValue(reference, value) != 0) return false;
  const bool empty = IsValueEmpty(FieldType(GetTableDescriptor(table), field), value);
  DisposeValue(value);
  return empty;
}

bool CheckMandatoryFields(int16_t table, int16_t entryTable, std::string* message) {
  TbHandle descriptor = GetTableDescriptor(table);
  const int16_t count = DescriptorFieldCount(descriptor);
  for (int16_t field = 1; field <= count; ++field) {
    // A subtable field has no value of its own to test; its subrecords are checked after this
    // loop.
    if (FieldType(descriptor, field) == kFieldSubtable || !IsMandatory(descriptor, field)) continue;
    if (!IsFieldValueEmpty(table, field)) continue;
    *message = Message(table, field, entryTable);
    return true;
  }
  TbHandle record = CurrentRecordBuffer(table);
  // Without a current record buffer there are no subrecords to walk, and the result is false.
  return record && CheckSubrecords(descriptor, record, message);
}

bool CheckMandatoryObjects(const FormRecord& form, int16_t entryTable, std::string* message) {
  for (const ObjectChain& page : form.pages)
    for (const auto& object : page) {
      if (object->type != kRecordField || object->fieldNumber <= 0 || !object->entry) continue;
      // Both settings are needed, so a mandatory object the user can't type into doesn't hold up
      // the record.
      if (!object->entry->mandatory || !object->entry->enterable) continue;
      // Table index 0 stands for the entry's table: with entry table 3, index 0 reads table 3 and
      // index 5 reads table 5.
      const int16_t table = object->tableIndex != 0 ? object->tableIndex : entryTable;
      if (!IsFieldValueEmpty(table, object->fieldNumber)) continue;
      *message = Message(table, object->fieldNumber, entryTable);
      return true;
    }
  return false;
}
