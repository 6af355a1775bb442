/*
 * Bridges a service table keyed by table number to record functions that work on table
 * descriptors. Each adapter taking a table number fetches its descriptor afresh on every call and
 * passes the other arguments on, so no descriptor is held here between calls. RecordFormCodec puts
 * the adapters, and the record functions whose signatures already fit, into one table and returns
 * it by value.
 */
#include "app/connection/RecordFormCodec.h"

#include <cstring>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"

namespace {

int32_t Length(int16_t table, TbHandle record) { return PackedRecordLength(GetTableDescriptor(table), record); }

bool Pack(int16_t table, TbHandle record, uint8_t* out, int32_t length) {
  return PackRecordBuffer(GetTableDescriptor(table), record, out, length);
}

TbHandle Unpack(int16_t table, const uint8_t* packed, int32_t length) {
  return UnpackRecordBuffer(GetTableDescriptor(table), packed, length);
}

TbHandle Empty(int16_t table) { return NewRecordBuffer(GetTableDescriptor(table), true); }
bool EmptyAgain(int16_t table, TbHandle record) { return EmptyRecordBuffer(GetTableDescriptor(table), record); }
TbHandle Duplicate(int16_t table, TbHandle record) { return DuplicateRecordBuffer(GetTableDescriptor(table), record); }
void Dispose(int16_t table, TbHandle record) { DisposeRecordBuffer(GetTableDescriptor(table), record); }
// A subrecord comes with its subtable's descriptor rather than a table number, so nothing is
// looked up.
void DisposeSubrecord(TbHandle subtable, TbHandle subrecord) { DisposeRecordBuffer(subtable, subrecord); }
// The first handle is unused here and in the two functions below: the record alone gives the
// answer, and the parameter is there to fit the slot's signature.
bool Changed(TbHandle, TbHandle record, int16_t field) { return BufferFieldChanged(record, field); }
bool Marked(TbHandle, TbHandle record, int16_t field) { return BufferFieldMarked(record, field); }
void ClearMarks(TbHandle, TbHandle record) { ClearFieldMarks(record); }

bool PackedField(int16_t table, const uint8_t* packed, int32_t length, int16_t field, LangValue* value) {
  return GetPackedField(GetTableDescriptor(table), packed, length, field, value);
}

bool Spot(int16_t table, int16_t field, PackedFieldSpot* spot) {
  int16_t count = 0;
  // When the field has no place the function stops here, with the head, reader and form not yet
  // set, so the spot may be read only after a true result.
  if (!PackedFieldPlace(GetTableDescriptor(table), field, &spot->offset, &spot->leastLength, &count,
                        &spot->lengthWords))
    return false;
  // Two 16-bit words in the machine's own order, the version first and then the field count.
  const int16_t head[2] = {kPackedRecordVersion, count};
  std::memcpy(spot->head, head, sizeof head);
  spot->read = ReadFixedField;
  // The form follows from the field's type only when the place needs no length words; with any, it
  // is kUnknown.
  spot->form = spot->lengthWords.empty() ? FixedFieldForm(FieldType(GetTableDescriptor(table), field))
                                         : PackedFixedForm::kUnknown;
  return true;
}

// A record of the other byte order reads its version word as 256.
bool Convert(int16_t table, uint8_t* data, int32_t length) {
  // The length test comes first so that both bytes exist before they are read. On a little-endian
  // machine a foreign record starts 00 01 and is swapped, while a native one starts 01 00 and is
  // left as it is, with false returned.
  return length >= 2 && data[0] == 0 && data[1] == kPackedRecordVersion &&
         SwapPackedRecord(GetTableDescriptor(table), data, length);
}

bool StartImage(int16_t table, RecordImage* image) { return StartRecordImage(GetTableDescriptor(table), image); }
bool SetImageField(int16_t table, RecordImage* image, int16_t field, const LangValue& value) {
  return SetRecordImageField(GetTableDescriptor(table), image, field, value);
}
TbHandle FromImage(int16_t table, const RecordImage& image) { return NewRecordFromImage(GetTableDescriptor(table), image); }

}  // namespace

RecordFormServices RecordFormCodec() {
  // Value-initialised, so a slot not assigned below keeps its default instead of holding garbage.
  RecordFormServices s{};
  s.packedLength = Length;
  s.packRecord = Pack;
  s.unpackRecord = Unpack;
  s.newEmptyRecord = Empty;
  s.emptyRecordAgain = EmptyAgain;
  s.duplicateRecord = Duplicate;
  s.disposeRecord = Dispose;
  s.fieldValue = GetBufferField;
  s.setFieldValue = SetBufferField;
  s.packedFieldValue = PackedField;
  s.fieldChanged = Changed;
  s.firstSubrecord = FirstSubrecordOf;
  s.nextSubrecord = NextSubrecordOf;
  s.subrecordLink = SubrecordLinkOf;
  s.setSubrecordLink = SetSubrecordLinkOf;
  s.setFirstSubrecord = SetFirstSubrecordOf;
  s.newSubrecord = NewSubrecordBuffer;
  s.disposeSubrecord = DisposeSubrecord;
  s.convertOlderRecord = Convert;
  s.packedFieldSpot = Spot;
  s.fieldMarked = Marked;
  s.clearFieldMarks = ClearMarks;
  s.startRecordImage = StartImage;
  s.setImageField = SetImageField;
  s.newRecordFromImage = FromImage;
  return s;
}
