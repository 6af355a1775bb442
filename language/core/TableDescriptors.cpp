// TableDescriptors: fields are counted from 1; reads outside the descriptor answer 0 or 255.
#include "language/core/TableDescriptors.h"

#include <cstring>
#include <map>
#include <vector>

#include "platform/porting/TbMemory.h"

namespace {

struct Registry {
  std::vector<TbHandle> tables;
  std::map<int16_t, TbHandle> subtables;
};

Registry& R() {
  static Registry registry;
  return registry;
}

int32_t EntryAt(TbHandle d, int16_t field, int32_t offset, int32_t width) {
  if (!d || !*d || field < 1 || field > DescriptorFieldCount(d)) return -1;
  const int32_t at = kTableDescriptorHeadSize + (field - 1) * kFieldEntrySize + offset;
  return at + width <= TbGetHandleSize(d) ? at : -1;
}

}  // namespace

TbHandle NewTableDescriptor(int16_t tableNumber, int16_t fields) {
  const int32_t size = kTableDescriptorHeadSize + kFieldEntrySize * (fields > 0 ? fields : 0);
  TbHandle d = TbNewHandleClear(size);
  if (!d) return nullptr;
  std::memcpy(*d + kDescriptorFieldCount, &fields, 2);
  std::memcpy(*d + kDescriptorTableNumber, &tableNumber, 2);
  for (int16_t f = 1; f <= fields; ++f) SetFieldWord(d, f, kFieldEntryIndex, -1);
  return d;
}

int16_t DescriptorFieldCount(TbHandle d) {
  if (!d || !*d || TbGetHandleSize(d) < kTableDescriptorHeadSize) return 0;
  int16_t count;
  std::memcpy(&count, *d + kDescriptorFieldCount, 2);
  const int32_t fit = (TbGetHandleSize(d) - kTableDescriptorHeadSize) / kFieldEntrySize;
  return count < 0 ? 0 : int16_t(count > fit ? fit : count);
}

uint8_t FieldType(TbHandle d, int16_t field) {
  const int32_t at = EntryAt(d, field, kFieldEntryType, 1);
  return at < 0 ? 255 : uint8_t((*d)[at]);
}

int16_t FieldWord(TbHandle d, int16_t field, int32_t offset) {
  const int32_t at = EntryAt(d, field, offset, 2);
  if (at < 0) return 0;
  int16_t value;
  std::memcpy(&value, *d + at, 2);
  return value;
}

void SetFieldWord(TbHandle d, int16_t field, int32_t offset, int16_t value) {
  const int32_t at = EntryAt(d, field, offset, 2);
  if (at >= 0) std::memcpy(*d + at, &value, 2);
}

void SetFieldType(TbHandle d, int16_t field, uint8_t type) {
  const int32_t at = EntryAt(d, field, kFieldEntryType, 1);
  if (at >= 0) (*d)[at] = char(type);
}

uint8_t DescriptorTriggerFlag(TbHandle d, int16_t event) {
  if (!d || !*d || event < 1 || event > 4 || TbGetHandleSize(d) < kTableDescriptorHeadSize) return 0;
  return uint8_t((*d)[kDescriptorTriggers + event - 1]);
}

void SetTableDescriptor(int16_t table, TbHandle descriptor) {
  if (table < 1) return;
  if (R().tables.size() < size_t(table)) R().tables.resize(size_t(table), nullptr);
  R().tables[size_t(table - 1)] = descriptor;
}

TbHandle GetTableDescriptor(int16_t table) {
  return table >= 1 && size_t(table) <= R().tables.size() ? R().tables[size_t(table - 1)] : nullptr;
}

void SetSubtableDescriptor(int16_t id, TbHandle descriptor) { R().subtables[id] = descriptor; }

TbHandle GetSubtableDescriptor(int16_t id) {
  auto it = R().subtables.find(id);
  return it == R().subtables.end() ? nullptr : it->second;
}

void ForgetTableDescriptors() {
  R().tables.clear();
  R().subtables.clear();
}
