// TableDescriptors: the 'FIQ9' descriptors of the structure's tables and subtables as they are kept
// in memory, one relocatable block each: a 30-byte head, then one 66-byte entry per field (field n
// at 30 + 66 x (n - 1): its 32-byte name, then its type at 32), in host order; the descriptor of each
// table (one entry per table) and of each subtable (by its 'FIQ9' id); and the walk that marks every
// table leading to a set of tables through subtable fields and relations. A loaded descriptor's form
// list is kept beside it, not in its head, whose bytes after the list's 32-bit place are the table's
// box and travel to the server with every change; a subtable's descriptor takes 8 bytes of a subtable
// field's entry, whose relation words such a field does not use.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kTableDescriptorHeadSize = 30;
constexpr int32_t kFieldEntrySize = 66;

// Offsets in the head.
enum : int32_t {
  kDescriptorFieldCount = 0,
  kDescriptorTriggerMethod = 2,  // 16-bit in memory: the table's trigger method number, 0 none
  kDescriptorFieldListNumber = 4,  // 16-bit 'TFQ9' number
  kDescriptorTableNumber = 6,      // 16-bit, 0 for a subtable
  kDescriptorHasTexts = 8,
  kDescriptorHasSubtables = 9,
  kDescriptorFieldList = 10,  // handle of the loaded field list
  kDescriptorFixedSize = 22,
  kDescriptorTriggers = 24,  // four bytes: new, modified, deleted, loaded
};

// Offsets in a field's entry.
enum : int32_t {
  kFieldEntryType = 32,
  kFieldEntryAlphaLength = 34,
  kFieldEntryOffset = 36,  // 16-bit: where the field lies in the fixed part of a record
  kFieldEntryRelatedTable = 40,  // 16-bit, for a related field
  kFieldEntryRelatedField = 42,
  kFieldEntrySubtable = 40,  // handle of the loaded subtable descriptor, for a subtable field
  kFieldEntryIndex = 44,
  kFieldEntryFlags = 48,  // for a subtable field: the 'FIQ9' id of the subtable's descriptor
  kFieldEntrySubtableNumber = 48,
  kFieldEntryPathLength = 50,  // 16-bit subtable path of the relation
  kFieldEntryAttributes = 48,  // a field's attribute byte (not a subtable field's)
  kFieldEntrySecondAttributes = 49,
  kFieldEntryPath = 52,        // the path's field numbers, 16-bit each
};
constexpr int16_t kMostRelationPath = (kFieldEntrySize - kFieldEntryPath) / 2;

// The relation marks of the attribute bytes: a field some relation ends on; a relation that fills
// its field automatically, whose target then takes the automatic mark in place of the manual one.
enum : uint8_t {
  kAttributeAutomaticRelation = 0x04,
  kAttributeRelationTarget = 0x10,
  kSecondAttributeManual = 0x08,
  kSecondAttributeAutomatic = 0x40,
};

enum : uint8_t {
  kFieldAlpha = 0,
  kFieldReal = 1,
  kFieldText = 2,
  kFieldPicture = 3,
  kFieldDate = 4,
  kFieldBoolean = 6,
  kFieldSubtable = 7,
  kFieldInteger = 8,
  kFieldLong = 9,
  kFieldTime = 11,
  kFieldLong8 = 25,
  kFieldBlob = 30,
};
constexpr uint8_t kSubtableFieldType = kFieldSubtable;

enum : uint16_t {
  kFieldFlagInvisible = 0x0100,
  kFieldFlagUnique = 0x4000,
  kFieldFlagIndexed = 0x8000,
};

// A new descriptor of `fields` empty entries (indexes -1); the caller owns the handle.
TbHandle NewTableDescriptor(int16_t tableNumber, int16_t fields);

// Counts every change that can move the fields of a table's records: a new descriptor, a change of
// the registry below, a field's type, declared length, offset or subtable written through these
// routines, and a descriptor read again from the structure. What is computed from descriptors (the
// record layouts) is computed again once the count has moved. Code that rewrites a descriptor's
// bytes itself notes the change.
uint32_t DescriptorChangeCount();
void NoteDescriptorChange();

int16_t DescriptorFieldCount(TbHandle descriptor);  // bounded by what the handle holds
int16_t DescriptorTableNumber(TbHandle descriptor);
// The field's name, length-prefixed (at most 31 characters); empty outside the fields.
void DescriptorFieldName(TbHandle descriptor, int16_t field, unsigned char* name);
uint8_t FieldType(TbHandle descriptor, int16_t field);  // fields from 1; 255 outside the fields
uint8_t DescriptorFieldType(TbHandle descriptor, int16_t field);  // the same
int16_t FieldWord(TbHandle descriptor, int16_t field, int32_t offset);
void SetFieldWord(TbHandle descriptor, int16_t field, int32_t offset, int16_t value);
void SetFieldType(TbHandle descriptor, int16_t field, uint8_t type);
uint8_t DescriptorTriggerFlag(TbHandle descriptor, int16_t event);  // events 1 to 4
int16_t DescriptorTriggerMethod(TbHandle descriptor);  // 0 none
TbHandle DescriptorSubtable(TbHandle descriptor, int16_t field);
void SetDescriptorSubtable(TbHandle descriptor, int16_t field, TbHandle subtable);
int16_t DescriptorSubtableNumber(TbHandle descriptor, int16_t field);
int16_t DescriptorRelatedTable(TbHandle descriptor, int16_t field);
int16_t DescriptorPathLength(TbHandle descriptor, int16_t field);
TbHandle DescriptorFieldList(TbHandle descriptor);
void SetDescriptorFieldList(TbHandle descriptor, TbHandle list);
bool DescriptorHasSubtables(TbHandle descriptor);

// The loaded descriptors of the open structure: table t's, and a subtable's by its 'FIQ9' id. The
// registry keeps the handles it is given until they are replaced or forgotten; it owns none.
TbHandle TableDescriptor(int16_t table);
TbHandle GetTableDescriptor(int16_t table);  // the same
int16_t DescriptorTableCount();
bool ExtendDescriptorArray(int16_t count);
void SetTableDescriptor(int16_t table, TbHandle descriptor);
void SetSubtableDescriptor(int16_t id, TbHandle descriptor);
TbHandle GetSubtableDescriptor(int16_t id);
void ClearDescriptorArray();
void ForgetTableDescriptors();  // tables and subtables

void LoadSubtableDescriptors(TbHandle descriptor, void (*visit)(TbHandle subtable) = nullptr);

struct TableSet {
  uint8_t bits[32];
  bool Has(int16_t t) const { return t >= 0 && t < 256 && (bits[t >> 3] >> (t & 7)) & 1; }
  void Set(int16_t t, bool on) {
    if (t < 0 || t >= 256) return;
    if (on) bits[t >> 3] = uint8_t(bits[t >> 3] | (1 << (t & 7)));
    else bits[t >> 3] = uint8_t(bits[t >> 3] & ~(1 << (t & 7)));
  }
};

bool MarkTablesLeadingToSet(TableSet& marked, TableSet& path, TbHandle descriptor);

// Marks again every field that a relation of the loaded tables ends on (through subtables too),
// after clearing the old marks. A subtable field keeps its descriptor number where the marks lie.
void RecomputeRelationMarks();
