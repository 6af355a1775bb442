#include "language/callback/StructureNumbering.h"

#include <cstring>

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// The entry of the table in the properties, null beyond the handle.
const uint8_t* TableListEntry(int16_t table) {
  const TbHandle properties = StructureProperties();
  const int64_t at = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!properties || !*properties || table < 1 || at + kPropertiesTableEntrySize > TbGetHandleSize(properties))
    return nullptr;
  return reinterpret_cast<const uint8_t*>(*properties) + at;
}

}  // namespace

bool HasTableListEntry(int16_t table) { return TableListEntry(table) != nullptr; }

int16_t TableListWord(int16_t table, int32_t offset) {
  const uint8_t* entry = TableListEntry(table);
  int16_t word = 0;
  if (entry) std::memcpy(&word, entry + offset, sizeof word);
  return word;
}

uint8_t TableListByte(int16_t table, int32_t offset) {
  const uint8_t* entry = TableListEntry(table);
  return entry ? entry[offset] : 0;
}

bool IsVisibleTable(int16_t table) {
  if (TableListByte(table, kTableEntryInvisible) != 0) return false;
  const TbHandle d = TableDescriptor(table);
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
    if (FieldType(d, f) != kSubtableFieldType && (uint16_t(FieldWord(d, f, kFieldEntryFlags)) & kFieldFlagInvisible) == 0)
      return true;
  return false;
}

int16_t RealTable(int16_t n, intptr_t mode) {
  if (n < 1) return 0;
  const int16_t tables = DescriptorTableCount();
  if (mode != kVisibleUserStructure) return n <= tables ? n : 0;
  for (int16_t t = 1; t <= tables; ++t)
    if (IsVisibleTable(t) && --n == 0) return t;
  return 0;
}
