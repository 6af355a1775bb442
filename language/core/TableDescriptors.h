// TableDescriptors: the 'FIQ9' descriptors of the structure's tables and subtables as they are kept
// in memory (a 62-byte head, then a 66-byte record per field), the descriptor of each table (one
// entry per table), and the walk that marks every table leading to a set of tables through subtable
// fields and relations. The handles a loaded descriptor keeps (its field list, its subtables'
// descriptors) take 8 bytes where the stored form has 4; their places are free up to the next field.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kDescriptorHead = 62;
constexpr int32_t kDescriptorFieldSize = 66;
constexpr int32_t kDescriptorFieldListNumber = 4;  // 16-bit 'TFQ9' number
constexpr int32_t kDescriptorTableNumber = 6;      // 16-bit, 0 for a subtable
constexpr int32_t kDescriptorHasSubtables = 9;     // byte
constexpr int32_t kDescriptorFieldList = 10;       // handle of the loaded field list
// Offsets in a field's record.
constexpr int32_t kFieldRecordType = 0;
constexpr int32_t kFieldRecordSubtable = 8;         // handle of the loaded subtable descriptor
constexpr int32_t kFieldRecordSubtableNumber = 16;  // 16-bit 'FIQ9' number of the subtable
constexpr int32_t kFieldRecordRelatedTable = 8;     // 16-bit, for a related field
constexpr int32_t kFieldRecordRelatedField = 10;
constexpr int32_t kFieldRecordPathLength = 18;      // 16-bit subtable path of the relation
constexpr uint8_t kSubtableFieldType = 7;

int16_t DescriptorFieldCount(TbHandle descriptor);  // bounded by what the handle holds
int16_t DescriptorTableNumber(TbHandle descriptor);
uint8_t DescriptorFieldType(TbHandle descriptor, int16_t field);  // 255 outside the fields
TbHandle DescriptorSubtable(TbHandle descriptor, int16_t field);
void SetDescriptorSubtable(TbHandle descriptor, int16_t field, TbHandle subtable);
int16_t DescriptorSubtableNumber(TbHandle descriptor, int16_t field);
int16_t DescriptorRelatedTable(TbHandle descriptor, int16_t field);
int16_t DescriptorPathLength(TbHandle descriptor, int16_t field);
TbHandle DescriptorFieldList(TbHandle descriptor);
void SetDescriptorFieldList(TbHandle descriptor, TbHandle list);
bool DescriptorHasSubtables(TbHandle descriptor);

// The descriptor of table t (from 1), null when none is loaded.
TbHandle TableDescriptor(int16_t table);
int16_t DescriptorTableCount();
// Grows the array to the count (new entries empty); the descriptor of a table set.
bool ExtendDescriptorArray(int16_t count);
void SetTableDescriptor(int16_t table, TbHandle descriptor);
void ClearDescriptorArray();

// The 'FIQ9' resource of that number with its field list and, recursively, its subtables'
// descriptors and field lists; null when missing.
TbHandle LoadTableDescriptor(int16_t resourceNumber);
// For each subtable field: its descriptor and that descriptor's field list fetched and stored, then
// the same for the subtable (recursively), visit called for each subtable descriptor loaded.
void LoadSubtableDescriptors(TbHandle descriptor, void (*visit)(TbHandle subtable) = nullptr);

// Sets of 256 table numbers, one bit each (table t: bit t % 8 of byte t / 8).
struct TableSet {
  uint8_t bits[32];
  bool Has(int16_t t) const { return t >= 0 && t < 256 && (bits[t >> 3] >> (t & 7)) & 1; }
  void Set(int16_t t, bool on) {
    if (t < 0 || t >= 256) return;
    if (on) bits[t >> 3] = uint8_t(bits[t >> 3] | (1 << (t & 7)));
    else bits[t >> 3] = uint8_t(bits[t >> 3] & ~(1 << (t & 7)));
  }
};

// A table belongs to the marked set when its bit is clear. True when the descriptor's table, or a
// table reached from it through subtable fields and relations within the related table itself, is
// marked; such tables are added to the marked set. The path set holds the chain being walked, so
// that cycles of relations end.
bool MarkTablesLeadingToSet(TableSet& marked, TableSet& path, TbHandle descriptor);
