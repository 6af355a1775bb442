// TableDescriptors: the loaded descriptions of the open structure's tables as the language core
// keeps them, one 'FIQ9' table descriptor per table (and per subtable, found by its resource id):
// a 30-byte head and one 66-byte field entry per field, in host order. The accessors read the
// fields that the record code needs: types, alphanumeric lengths, flags, index numbers.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kTableDescriptorHeadSize = 30;
constexpr int32_t kFieldEntrySize = 66;

enum : int32_t {
  kDescriptorFieldCount = 0,
  kDescriptorTableNumber = 6,
  kDescriptorHasTexts = 8,
  kDescriptorHasSubtables = 9,
  kDescriptorFixedSize = 22,
  kDescriptorTriggers = 24,  // four bytes: new, modified, deleted, loaded
};

enum : int32_t {
  kFieldEntryType = 32,
  kFieldEntryAlphaLength = 34,
  kFieldEntryRelatedTable = 40,
  kFieldEntryRelatedField = 42,
  kFieldEntryIndex = 44,
  kFieldEntryFlags = 48,  // for a subtable field: the 'FIQ9' id of the subtable's descriptor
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

enum : uint16_t {
  kFieldFlagUnique = 0x4000,
  kFieldFlagIndexed = 0x8000,
};

// A new descriptor of `fields` empty entries; the caller owns the handle.
TbHandle NewTableDescriptor(int16_t tableNumber, int16_t fields);
int16_t DescriptorFieldCount(TbHandle descriptor);
uint8_t FieldType(TbHandle descriptor, int16_t field);  // fields from 1; 255 outside
int16_t FieldWord(TbHandle descriptor, int16_t field, int32_t offset);
void SetFieldWord(TbHandle descriptor, int16_t field, int32_t offset, int16_t value);
void SetFieldType(TbHandle descriptor, int16_t field, uint8_t type);
uint8_t DescriptorTriggerFlag(TbHandle descriptor, int16_t event);  // events 1 to 4

// The loaded descriptors of the open structure: table t's, and a subtable's by its 'FIQ9' id.
// The registry keeps the handles it is given until they are replaced or forgotten.
void SetTableDescriptor(int16_t table, TbHandle descriptor);
TbHandle GetTableDescriptor(int16_t table);
void SetSubtableDescriptor(int16_t id, TbHandle descriptor);
TbHandle GetSubtableDescriptor(int16_t id);
void ForgetTableDescriptors();
