// RecordLayout: where the fields of a table's records lie, read once from the table's descriptor:
// its field count, each field's type, offset in the fixed part, declared length and subtable, and
// the size of the fixed part. The record form packs, unpacks and reads records through it instead
// of reading the descriptor's entries field by field at every step. RecordLayoutOf keeps one per
// descriptor until the descriptors change (DescriptorChangeCount moves), then reads them again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/porting/TbTypes.h"

// Lays out the fixed part in the descriptor itself: each field's offset (entry word 36) in field
// order, the total in head word 22, and the head's marks of texts and subtables.
void ComputeRecordLayout(TbHandle descriptor);

struct RecordFieldLayout {
  uint8_t type = 255;
  int16_t offset = 0;       // in the fixed part
  int16_t alphaLength = 0;  // an alphanumeric field's declared characters
  TbHandle subtable = nullptr;  // a subtable field's descriptor, as the registry had it
};

class RecordLayout {
 public:
  RecordLayout() = default;
  // Read from the descriptor, whose fixed part is laid out first when it has none yet.
  explicit RecordLayout(TbHandle descriptor);

  int16_t FieldCount() const { return int16_t(fFields.size()); }
  // Fields from 1; outside them a field reads as no type (255), offset 0, no subtable.
  const RecordFieldLayout& Field(int16_t f) const {
    return f >= 1 && f <= FieldCount() ? fFields[size_t(f - 1)] : kOutside;
  }
  uint8_t Type(int16_t f) const { return Field(f).type; }
  int16_t Offset(int16_t f) const { return Field(f).offset; }
  int16_t FixedSize() const { return fFixedSize; }
  // The size of the fixed part of a record packed with its first `count` fields.
  int32_t FixedPartOf(int16_t count) const;
  // Whether the descriptor still shows the field count and fixed size this layout was read with.
  bool Matches(TbHandle descriptor) const;

 private:
  static const RecordFieldLayout kOutside;
  std::vector<RecordFieldLayout> fFields;
  int16_t fFixedSize = 0;
};

// The layouts read so far, by descriptor, and the descriptor change count they were read at.
struct RecordLayoutsState {
  std::unordered_map<TbHandle, std::unique_ptr<RecordLayout>> byDescriptor;
  uint32_t descriptorChanges = 0;
  uint64_t computed = 0;  // the layouts read from a descriptor, for the tests to see each read once
  RecordLayout none;      // what a null descriptor has: no fields
  // The layout answered last, by its descriptor: a record is filled field by field through one.
  TbHandle lastDescriptor = nullptr;
  const RecordLayout* last = nullptr;
};

// The descriptor's layout, read on first use and again only after the descriptors changed; a null
// descriptor has the layout of no fields. The reference holds until the next change of descriptors.
const RecordLayout& RecordLayoutOf(TbHandle descriptor);
