#include "app/dataentry/MandatoryFields.h"

#include "language/core/FieldReferences.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kLanguageSymbols = 104;
constexpr int16_t kOpeningBracket = 2, kClosingBracket = 3;
enum : int16_t { kBeforeName = 1, kAfterName = 2, kOfOtherTable = 3, kOfThisTable = 4, kMessageEnd = 5 };

std::string Item(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

std::string Message(int16_t table, int16_t field, int16_t entryTable) {
  unsigned char name[256] = {0};
  DescriptorFieldName(GetTableDescriptor(table), field, name);
  unsigned char tableName[256] = {0};
  StructureTableName(table, tableName);
  std::string message = Item(kMandatoryStrings, kBeforeName) + FromPascal(name) + Item(kMandatoryStrings, kAfterName);
  if (table == entryTable)
    message += Item(kMandatoryStrings, kOfThisTable) + Item(kLanguageSymbols, kOpeningBracket) + FromPascal(tableName) +
               Item(kLanguageSymbols, kClosingBracket);
  else
    message += Item(kMandatoryStrings, kOfOtherTable) + FromPascal(tableName);
  return message + Item(kMandatoryStrings, kMessageEnd);
}

}  // namespace

bool IsFieldValueEmpty(int16_t table, int16_t field) {
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.field = field;
  reference.field.table = table;
  LangValue value;
  if (GetFieldReferenceValue(reference, value) != 0) return false;
  bool empty = false;
  switch (FieldType(GetTableDescriptor(table), field)) {
    case kFieldAlpha: case kFieldText: case kFieldPicture: case kFieldBlob: {
      const uint8_t* chars = nullptr;
      int32_t length = 0;
      empty = LangValueText(value, &chars, &length) ? length == 0 : value.tag == kLangUndefined;
      if (value.tag == kLangPicture || value.tag == kLangBlob) empty = value.sized.size == 0;
      break;
    }
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: {
      double number = 0;
      empty = !LangValueNumber(value, &number) || number == 0;
      break;
    }
    case kFieldDate: empty = value.tag != kLangDate || (value.date.day == 0 && value.date.month == 0 && value.date.year == 0); break;
    default: break;
  }
  DisposeValue(value);
  return empty;
}

bool CheckMandatoryFields(int16_t table, int16_t entryTable, std::string* message) {
  TbHandle descriptor = GetTableDescriptor(table);
  const int16_t count = DescriptorFieldCount(descriptor);
  for (int16_t field = 1; field <= count; ++field) {
    if (FieldType(descriptor, field) == kFieldSubtable) continue;
    if ((uint16_t(FieldWord(descriptor, field, kFieldEntryFlags)) & kFieldFlagMandatory) == 0) continue;
    if (!IsFieldValueEmpty(table, field)) continue;
    *message = Message(table, field, entryTable);
    return true;
  }
  return false;
}

bool CheckMandatoryObjects(const FormRecord& form, int16_t entryTable, std::string* message) {
  for (const ObjectChain& page : form.pages)
    for (const auto& object : page) {
      if (object->type != kRecordField || object->fieldNumber <= 0 || !object->entry) continue;
      if (!object->entry->mandatory || !object->entry->enterable) continue;
      const int16_t table = object->tableIndex != 0 ? object->tableIndex : entryTable;
      if (!IsFieldValueEmpty(table, object->fieldNumber)) continue;
      *message = Message(table, object->fieldNumber, entryTable);
      return true;
    }
  return false;
}
