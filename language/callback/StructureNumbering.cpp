#include "language/callback/StructureNumbering.h"

#include <algorithm>
#include <cstring>

#include "language/commands/DisplayLists.h"
#include "language/commands/TitleSets.h"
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

bool VirtualStructureDefined() { return DisplayListExists(false); }

bool ThroughVirtualStructure(intptr_t mode) {
  return (mode == kUserStructure || mode == kVisibleUserStructure) && VirtualStructureDefined();
}

std::vector<int16_t> VirtualTables() {
  std::vector<int16_t> tables;
  const int16_t count = DescriptorTableCount();
  for (int16_t t : DisplayListTableOrder(false))
    if (t >= 1 && t <= count && TableDescriptor(t)) tables.push_back(t);
  if (tables.empty() && DisplayListTableOrder(false).empty())
    for (int16_t t = 1; t <= count; ++t) tables.push_back(t);
  return tables;
}

int16_t TableCountInMode(intptr_t mode) {
  if (ThroughVirtualStructure(mode)) return int16_t(VirtualTables().size());
  if (mode != kVisibleUserStructure) return DescriptorTableCount();
  int16_t count = 0;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) count = int16_t(count + (IsVisibleTable(t) ? 1 : 0));
  return count;
}

int16_t FieldCountInMode(TbHandle descriptor, intptr_t mode) {
  if (ThroughVirtualStructure(mode))
    if (const auto fields = TitledFields(descriptor, false)) return int16_t(fields->size());
  return DescriptorFieldCount(descriptor);
}

int16_t RealField(TbHandle descriptor, int16_t n, intptr_t mode) {
  if (ThroughVirtualStructure(mode))
    if (const auto fields = TitledFields(descriptor, false))
      return n >= 1 && size_t(n) <= fields->size() ? (*fields)[size_t(n - 1)] : 0;
  return n >= 1 && n <= DescriptorFieldCount(descriptor) ? n : 0;
}

int16_t VirtualTableOf(int16_t table) {
  const std::vector<int16_t> tables = VirtualTables();
  const auto at = std::find(tables.begin(), tables.end(), table);
  return at == tables.end() ? 0 : int16_t(at - tables.begin() + 1);
}

int16_t VirtualFieldOf(TbHandle descriptor, int16_t field) {
  const auto fields = TitledFields(descriptor, false);
  if (!fields) return field;
  const auto at = std::find(fields->begin(), fields->end(), field);
  return at == fields->end() ? 0 : int16_t(at - fields->begin() + 1);
}

int16_t RealTable(int16_t n, intptr_t mode) {
  if (n < 1) return 0;
  if (ThroughVirtualStructure(mode)) {
    const std::vector<int16_t> tables = VirtualTables();
    return size_t(n) <= tables.size() ? tables[size_t(n - 1)] : 0;
  }
  const int16_t tables = DescriptorTableCount();
  if (mode != kVisibleUserStructure) return n <= tables ? n : 0;
  for (int16_t t = 1; t <= tables; ++t)
    if (IsVisibleTable(t) && --n == 0) return t;
  return 0;
}
