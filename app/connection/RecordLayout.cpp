// RecordLayout: a layout is read from the descriptor's words after the fixed part is laid out there,
// so that it holds exactly what the descriptor says (a stored structure's offsets as they are).
// Computing a layout rewrites only its own descriptor's layout words, with the values they already
// have once laid out: the layouts read before stay good, and the change count is taken again after.
#include "app/connection/RecordLayout.h"

#include <cstring>

#include "app/connection/ConnectionState.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"

namespace {

int32_t FixedSize(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldBoolean: case kFieldInteger: return 2;
    case kFieldReal: return 10;
    case kFieldDate: return 6;
    case kFieldLong: case kFieldTime: return 4;
    case kFieldLong8: case kFieldSubtable: return 8;
    default: return 0;
  }
}

int16_t HeadWord(TbHandle d, int32_t at) {
  int16_t v = 0;
  if (d && *d && TbGetHandleSize(d) >= at + 2) std::memcpy(&v, *d + at, 2);
  return v;
}

// A descriptor with fields and no fixed size has not been laid out (or has only texts, pictures
// and BLOBs, which lay out the same again).
void EnsureLayout(TbHandle d) {
  if (DescriptorFieldCount(d) > 0 && HeadWord(d, kDescriptorFixedSize) == 0) ComputeRecordLayout(d);
}

RecordLayoutsState& Layouts() { return CurrentConnectionState().recordLayouts; }

}  // namespace

void ComputeRecordLayout(TbHandle d) {
  if (!d || !*d || TbGetHandleSize(d) < kTableDescriptorHeadSize) return;
  (*d)[kDescriptorHasTexts] = 0;
  (*d)[kDescriptorHasSubtables] = 0;
  int32_t at = 0;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    const uint8_t type = FieldType(d, f);
    SetFieldWord(d, f, kFieldEntryOffset, int16_t(at));
    at += FixedSize(type);
    if (type == kFieldText || type == kFieldPicture || type == kFieldBlob) (*d)[kDescriptorHasTexts] = 1;
    if (type == kFieldSubtable) (*d)[kDescriptorHasSubtables] = 1;
  }
  const int16_t size = int16_t(at);
  if (HeadWord(d, kDescriptorFixedSize) != size) NoteDescriptorChange();
  std::memcpy(*d + kDescriptorFixedSize, &size, 2);
}

const RecordFieldLayout RecordLayout::kOutside{};

RecordLayout::RecordLayout(TbHandle d) {
  EnsureLayout(d);
  const int16_t count = DescriptorFieldCount(d);
  fFields.resize(size_t(count));
  for (int16_t f = 1; f <= count; ++f) {
    RecordFieldLayout& field = fFields[size_t(f - 1)];
    field.type = FieldType(d, f);
    field.offset = FieldWord(d, f, kFieldEntryOffset);
    field.alphaLength = FieldWord(d, f, kFieldEntryAlphaLength);
    if (field.type == kFieldSubtable) field.subtable = GetSubtableDescriptor(FieldWord(d, f, kFieldEntrySubtableNumber));
  }
  fFixedSize = HeadWord(d, kDescriptorFixedSize);
}

int32_t RecordLayout::FixedPartOf(int16_t count) const {
  if (count >= FieldCount()) return fFixedSize;
  return count <= 0 ? 0 : Offset(int16_t(count + 1));
}

// The field count as DescriptorFieldCount reads it and the fixed size as HeadWord does, from one
// look at the handle's size: this runs for each field a record is filled with.
bool RecordLayout::Matches(TbHandle d) const {
  const int32_t size = d && *d ? TbGetHandleSize(d) : 0;
  int16_t count = 0, fixed = 0;
  if (size >= kTableDescriptorHeadSize) {
    std::memcpy(&count, *d + kDescriptorFieldCount, 2);
    const int32_t held = (size - kTableDescriptorHeadSize) / kFieldEntrySize;
    count = count < 0 ? int16_t(0) : count > held ? int16_t(held) : count;
  }
  if (size >= kDescriptorFixedSize + 2) std::memcpy(&fixed, *d + kDescriptorFixedSize, 2);
  return count == FieldCount() && fixed == fFixedSize;
}

const RecordLayout& RecordLayoutOf(TbHandle d) {
  RecordLayoutsState& layouts = Layouts();
  if (!d || !*d) return layouts.none;
  if (layouts.descriptorChanges != DescriptorChangeCount()) {
    layouts.byDescriptor.clear();
    layouts.last = nullptr;
    layouts.descriptorChanges = DescriptorChangeCount();
  }
  // A descriptor rewritten in place by code that did not note it shows another count or size.
  if (d == layouts.lastDescriptor && layouts.last && layouts.last->Matches(d)) return *layouts.last;
  std::unique_ptr<RecordLayout>& slot = layouts.byDescriptor[d];
  if (!slot || !slot->Matches(d)) {
    slot = std::make_unique<RecordLayout>(d);
    ++layouts.computed;
    layouts.descriptorChanges = DescriptorChangeCount();
  }
  layouts.lastDescriptor = d;
  layouts.last = slot.get();
  return *slot;
}
