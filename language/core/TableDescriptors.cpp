#include "language/core/TableDescriptors.h"

#include <cstring>
#include <vector>

#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

struct DescriptorEntry {
  TbHandle descriptor = nullptr;
  int32_t mark = -1;
};
std::vector<DescriptorEntry> gDescriptors;

// A chain of relations holds each table once; a damaged structure whose subtables lead back to
// themselves stops here.
constexpr int kDeepestNesting = 300;  // every table of a chain of relations, and its subtables
int gNesting = 0;
struct Nesting {
  Nesting() { ++gNesting; }
  ~Nesting() { --gNesting; }
  bool TooDeep() const { return gNesting > kDeepestNesting; }
};

int32_t SizeOf(TbHandle h) { return h && *h ? TbGetHandleSize(h) : 0; }

// The field's record, or null when the handle does not hold it.
const char* FieldRecord(TbHandle descriptor, int16_t field) {
  if (field < 1) return nullptr;
  int64_t start = kDescriptorHead + int64_t(field - 1) * kDescriptorFieldSize;
  if (start + kDescriptorFieldSize > SizeOf(descriptor)) return nullptr;
  return *descriptor + start;
}

template <typename T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

int16_t DescriptorFieldCount(TbHandle descriptor) {
  if (SizeOf(descriptor) < kDescriptorHead) return 0;
  int16_t count = Read<int16_t>(*descriptor);
  int32_t held = (SizeOf(descriptor) - kDescriptorHead) / kDescriptorFieldSize;
  return count < 0 ? 0 : count > held ? int16_t(held) : count;
}

int16_t DescriptorTableNumber(TbHandle descriptor) {
  return SizeOf(descriptor) >= kDescriptorHead ? Read<int16_t>(*descriptor + kDescriptorTableNumber) : 0;
}

uint8_t DescriptorFieldType(TbHandle descriptor, int16_t field) {
  const char* at = FieldRecord(descriptor, field);
  return at ? uint8_t(at[kFieldRecordType]) : 255;
}

TbHandle DescriptorSubtable(TbHandle descriptor, int16_t field) {
  const char* at = FieldRecord(descriptor, field);
  return at && uint8_t(at[kFieldRecordType]) == kSubtableFieldType ? Read<TbHandle>(at + kFieldRecordSubtable)
                                                                   : nullptr;
}

void SetDescriptorSubtable(TbHandle descriptor, int16_t field, TbHandle subtable) {
  if (char* at = const_cast<char*>(FieldRecord(descriptor, field))) {
    std::memcpy(at + kFieldRecordSubtable, &subtable, sizeof subtable);
  }
}

int16_t DescriptorSubtableNumber(TbHandle descriptor, int16_t field) {
  const char* at = FieldRecord(descriptor, field);
  return at ? Read<int16_t>(at + kFieldRecordSubtableNumber) : 0;
}

int16_t DescriptorRelatedTable(TbHandle descriptor, int16_t field) {
  const char* at = FieldRecord(descriptor, field);
  return at && uint8_t(at[kFieldRecordType]) != kSubtableFieldType ? Read<int16_t>(at + kFieldRecordRelatedTable)
                                                                   : 0;
}

int16_t DescriptorPathLength(TbHandle descriptor, int16_t field) {
  const char* at = FieldRecord(descriptor, field);
  return at ? Read<int16_t>(at + kFieldRecordPathLength) : 0;
}

TbHandle DescriptorFieldList(TbHandle descriptor) {
  return SizeOf(descriptor) >= kDescriptorHead ? Read<TbHandle>(*descriptor + kDescriptorFieldList) : nullptr;
}

void SetDescriptorFieldList(TbHandle descriptor, TbHandle list) {
  if (SizeOf(descriptor) >= kDescriptorHead) std::memcpy(*descriptor + kDescriptorFieldList, &list, sizeof list);
}

bool DescriptorHasSubtables(TbHandle descriptor) {
  return SizeOf(descriptor) >= kDescriptorHead && (*descriptor)[kDescriptorHasSubtables] != 0;
}

TbHandle TableDescriptor(int16_t table) {
  return table >= 1 && table <= int16_t(gDescriptors.size()) ? gDescriptors[size_t(table - 1)].descriptor : nullptr;
}

int16_t DescriptorTableCount() { return int16_t(gDescriptors.size()); }

bool ExtendDescriptorArray(int16_t count) {
  if (count > int16_t(gDescriptors.size())) gDescriptors.resize(size_t(count));
  return true;
}

void SetTableDescriptor(int16_t table, TbHandle descriptor) {
  if (table < 1) return;
  ExtendDescriptorArray(table);
  gDescriptors[size_t(table - 1)] = DescriptorEntry{descriptor, -1};
}

void ClearDescriptorArray() { gDescriptors.clear(); }

void LoadSubtableDescriptors(TbHandle descriptor, void (*visit)(TbHandle subtable)) {
  Nesting nesting;
  if (nesting.TooDeep() || !DescriptorHasSubtables(descriptor)) return;
  int16_t fields = DescriptorFieldCount(descriptor);
  for (int16_t j = 1; j <= fields; ++j) {
    if (DescriptorFieldType(descriptor, j) != kSubtableFieldType) continue;
    TbHandle sub = GetPseudoResource(kTableDescriptorType, DescriptorSubtableNumber(descriptor, j), false);
    SetDescriptorSubtable(descriptor, j, sub);
    if (sub && sub != descriptor) {
      SetDescriptorFieldList(sub, GetPseudoResource(kFieldListType, Read<int16_t>(*sub + kDescriptorFieldListNumber),
                                                    false));
    }
  }
  for (int16_t j = 1; j <= fields; ++j) {
    TbHandle sub = DescriptorSubtable(descriptor, j);
    if (!sub || sub == descriptor) continue;  // a damaged structure does not loop
    LoadSubtableDescriptors(sub, visit);
    if (visit) visit(sub);
  }
}

TbHandle LoadTableDescriptor(int16_t resourceNumber) {
  TbHandle descriptor = GetPseudoResource(kTableDescriptorType, resourceNumber, false);
  if (SizeOf(descriptor) < kDescriptorHead) return nullptr;
  SetDescriptorFieldList(
      descriptor, GetPseudoResource(kFieldListType, Read<int16_t>(*descriptor + kDescriptorFieldListNumber), false));
  LoadSubtableDescriptors(descriptor);
  return descriptor;
}

bool MarkTablesLeadingToSet(TableSet& marked, TableSet& path, TbHandle descriptor) {
  Nesting nesting;
  if (nesting.TooDeep()) return false;
  int16_t table = DescriptorTableNumber(descriptor);
  bool walked = false;
  bool answer = false;
  if (table != 0) {
    if (path.Has(table)) return !marked.Has(table);
    path.Set(table, true);
    walked = true;
    answer = !marked.Has(table);
  }
  int16_t fields = DescriptorFieldCount(descriptor);
  for (int16_t j = 1; j <= fields; ++j) {
    TbHandle next = nullptr;
    if (DescriptorFieldType(descriptor, j) == kSubtableFieldType) {
      next = DescriptorSubtable(descriptor, j);
    } else if (int16_t related = DescriptorRelatedTable(descriptor, j);
               related > 0 && DescriptorPathLength(descriptor, j) == 0) {
      next = TableDescriptor(related);
    }
    if (!next || next == descriptor) continue;
    if (MarkTablesLeadingToSet(marked, path, next)) {
      if (table != 0) marked.Set(table, false);
      answer = true;
    }
  }
  if (walked) path.Set(table, false);
  return answer;
}
