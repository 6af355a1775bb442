// StoredTableForms: a table's form list ('TFQ9') and its forms ('FOQ9') put into the current
// structure, for the tests and screen programs that open a table's forms.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

inline TbHandle HandleOfBytes(const std::vector<uint8_t>& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// The list of that number holding the entries, in place of any list of that number.
inline bool StoreTableFormList(int16_t listNumber, const std::vector<TableFormEntry>& entries) {
  std::vector<uint8_t> list(kFormListHeadSize, 0);
  const int16_t count = int16_t(entries.size());
  std::memcpy(list.data(), &count, 2);
  for (const TableFormEntry& entry : entries) {
    uint8_t raw[kFormListEntrySize];
    WriteTableFormEntry(entry, raw);
    list.insert(list.end(), raw, raw + sizeof raw);
  }
  if (TbHandle old = GetPseudoResource(kTableFormListType, listNumber, false)) RemovePseudoResource(old);
  return AddPseudoResource(HandleOfBytes(list), kTableFormListType, listNumber);
}

inline TableFormEntry FormEntry(const char* name, int16_t formNumber) {
  TableFormEntry entry;
  entry.name = name;
  entry.formNumber = formNumber;
  return entry;
}

inline bool StoreForm(int16_t number, const std::vector<uint8_t>& bytes) {
  return AddPseudoResource(HandleOfBytes(bytes), kTypeForm, number);
}

// The structure's table of that number: a descriptor of fields of those types (field 1 first) whose
// form list has that number; the caller disposes of it (GetTableDescriptor).
inline TbHandle SetTableOfFields(int16_t table, int16_t listNumber, const std::vector<uint8_t>& types) {
  TbHandle d = NewTableDescriptor(table, int16_t(types.size()));
  for (size_t f = 0; f < types.size(); ++f) SetFieldType(d, int16_t(f + 1), types[f]);
  std::memcpy(*d + kDescriptorFieldListNumber, &listNumber, 2);
  SetTableDescriptor(table, d);
  return d;
}

// An empty form as the editor writes one: its page 0 and one page, no object; empty when it cannot be written.
inline std::vector<uint8_t> EmptyFormBytes() {
  LayoutEditor blank(0);
  blank.AddPage();
  blank.AddPage();
  std::vector<uint8_t> bytes;
  if (!blank.WriteForm(&bytes)) bytes.clear();
  return bytes;
}
