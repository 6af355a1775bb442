// RecordKeys: a record's field keys in the indexes of its fields (and of its subrecords' fields),
// the unique-value check and the look-up by value. Keys are read through the record form; a buffer
// without field access has no keys.
#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineVolumes.h"
#include "server/engine/FieldIndexes.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/IndexKeys.h"

namespace {

// Walks a record's indexed fields and gives each key to a small visitor that checks it for
// uniqueness, inserts it or removes it, the index number coming from the field's descriptor entry.
// Insertion and removal share that one walk, so both read keys in the same way. The table's
// runtime holds the field list and a lazily made count of indexed fields, which the room check
// adds to the bytes held for transactions to estimate the space needed.
constexpr int32_t kRoomPerIndexedField = 4000;
constexpr int64_t kVolumeMargin = 100000;
constexpr int64_t kUnknownVolumeRoom = 2147383646;

bool Indexed(TbHandle fields, int16_t f) { return uint16_t(FieldWord(fields, f, kFieldEntryFlags)) & kFieldFlagIndexed; }

// A subtable field keeps its descriptor reference in the word that holds flags in other fields, so
// the field type must be tested before the word is read either way.
TbHandle SubtableOf(TbHandle fields, int16_t f) { return GetSubtableDescriptor(FieldWord(fields, f, kFieldEntryFlags)); }

// Visits the key of every indexed field of the record (all, or those marked changed in `marks`,
// the buffer whose change marks count) and of its subrecords, subtables first. Subrecords come and
// go as a whole, so all their keys are visited.
template <typename Visit>
void ForEachKey(TbHandle fields, TbHandle record, bool all, TbHandle marks, Visit visit) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) != kFieldSubtable) continue;
    TbHandle sub = SubtableOf(fields, f);
    for (TbHandle s = form.firstSubrecord(fields, record, f); s && sub; s = form.nextSubrecord(s))
      ForEachKey(sub, s, true, s, visit);
  }
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsIndexKeyType(FieldType(fields, f)) || !Indexed(fields, f)) continue;
    // Marks are read from `marks` but the value below from `record`: a removal can thus take the
    // old values out of the stored record for just the fields changed in another buffer.
    if (!all && !form.fieldChanged(fields, marks, f)) continue;
    LangValue value;
    if (!form.fieldValue(fields, record, f, &value)) continue;
    // The visitor only borrows the value, which is disposed of right after the call.
    visit(fields, f, value);
    DisposeValue(value);
  }
}

}  // namespace

int32_t TableIndexedFields(int16_t table) {
  TableRuntime* r = Runtime(table);
  if (!r) return 0;
  // A negative count means not counted yet.
  if (r->indexedFields < 0) r->indexedFields = CountIndexedFields(r->fieldList);
  return r->indexedFields;
}

void SetTableFieldList(int16_t table, TbHandle fields) {
  if (TableRuntime* r = Runtime(table)) {
    r->fieldList = fields;
    // The count belongs to the old list, so it is dropped here and made again on the next request.
    r->indexedFields = -1;
  }
}

int64_t TransactionHeldBytes() { return gEngineState.transactionHeldBytes; }

// The total stops at zero: with 500 bytes held, a change of -800 leaves 0, not -300.
void ChangeTransactionHeldBytes(int64_t delta) { gEngineState.transactionHeldBytes = gEngineState.transactionHeldBytes + delta < 0 ? 0 : gEngineState.transactionHeldBytes + delta; }

int32_t CountIndexedFields(TbHandle fields) {
  int32_t count = 0;
  const int16_t n = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= n; ++f) {
    if (FieldType(fields, f) == kFieldSubtable) {
      // A subtable counts once, however many subrecords a record has: two indexed fields and a
      // subtable with three give 5. One that names its own descriptor is not entered, as the
      // recursion would not end.
      if (TbHandle sub = SubtableOf(fields, f); sub && sub != fields) count += CountIndexedFields(sub);
    } else if (Indexed(fields, f)) {
      ++count;
    }
  }
  return count;
}

// Looks for one open segment without error that can take the whole need; the room of several
// segments is not added up. With nothing held, two indexed fields and 3000 bytes, the need is 2 *
// 4000 + 3000 = 11000.
bool CheckRoomForRecord(int16_t table, int32_t bytes) {
  TableRuntime* r = Runtime(table);
  // The size is widened before it is negated, so even the smallest 32-bit number has a magnitude.
  // A negative size adds nothing to `need` and counts only in the test for asking the volume.
  const int64_t b = bytes < 0 ? -int64_t(bytes) : bytes;
  const int64_t need = gEngineState.transactionHeldBytes + int64_t(kRoomPerIndexedField) * (r ? TableIndexedFields(table) : 0) +
                       (bytes > 0 ? bytes : 0);
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    const SegmentInfo* s = Segment(number);
    if (!s->open || s->error) continue;
    int64_t room = int64_t(s->physicalLength) - s->end;
    // The volume is asked only when the unused tail of the file is short; in the example above,
    // when it is below 3000 + 11000 + 1024 = 15024 bytes.
    if (room < b + need + 1024) {
      int64_t freeBytes = 0;
      room = VolumeFreeBytes(s->spec, &freeBytes) == 0 ? freeBytes - kVolumeMargin : kUnknownVolumeRoom;
      if (room < 0) room = kUnknownVolumeRoom;
    }
    // The segment's own size limit caps whatever the file or volume offers; a limit of zero or
    // less means none.
    if (s->sizeLimit > 0 && int64_t(s->sizeLimit) - s->end < room) room = int64_t(s->sizeLimit) - s->end;
    if (need < room) return true;
  }
  return false;
}

int16_t CheckUniqueFields(TbHandle fields, TbHandle record, int32_t number, int16_t table, bool all) {
  int16_t result = 0;
  ForEachKey(fields, record, all, record, [&](TbHandle d, int16_t f, const LangValue& value) {
    // The visitor cannot stop the walk, so after the first duplicate it returns at once for later
    // keys, and one error at most is reported.
    if (result != 0 || !(uint16_t(FieldWord(d, f, kFieldEntryFlags)) & kFieldFlagUnique)) return;
    const int16_t i = FieldWord(d, f, kFieldEntryIndex);
    if (i <= 0) return;
    const int32_t found = IndexFindFirstRecord(i, value);
    // Finding the record itself is no conflict: its own key may already be in the index when it is
    // saved again.
    if (found >= 0 && found != number) {
      result = kEngineDuplicateUniqueValue;
      ReportEngineDatabaseError(kDatabaseMessageSaveRecord, kEngineDuplicateUniqueValue, table, number, false);
    }
  });
  return result;
}

void RemoveRecordKeys(TbHandle fields, TbHandle record, int32_t number, TbHandle marks) {
  if (!record) return;
  // A negative number is the complement of the record and asks for all its keys: -6 means every
  // key of record 5. The complement, unlike a minus sign, also works for record 0, which becomes
  // -1.
  const bool all = number < 0;
  const int32_t n = all ? ~number : number;
  ForEachKey(fields, record, all, marks ? marks : record, [&](TbHandle d, int16_t f, const LangValue& value) {
    const int16_t i = FieldWord(d, f, kFieldEntryIndex);
    if (i > 0) IndexRemoveKey(i, value, n);
  });
}

// Subrecords are left alone, since ForEachKey visits their keys without looking at marks.
void MarkIndexedFieldsChanged(TbHandle fields, TbHandle record) {
  if (!fields || !record) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsIndexKeyType(FieldType(fields, f)) || !Indexed(fields, f)) continue;
    LangValue value;
    if (!form.fieldValue(fields, record, f, &value)) continue;
    form.setFieldValue(fields, record, f, value);  // the same value, now marked
    DisposeValue(value);
  }
}

void RemoveSubrecordKeys(TbHandle fields, TbHandle firstSubrecord, int32_t number) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  // The complement makes RemoveRecordKeys take every key of the subrecord, so `number` must be
  // passed here as a plain, non-negative record number.
  for (TbHandle s = firstSubrecord; s; s = form.nextSubrecord(s)) RemoveRecordKeys(fields, s, ~number);
}

void InsertRecordKeys(TbHandle fields, TbHandle record, int32_t number, bool all) {
  if (!record) return;
  ForEachKey(fields, record, all, record, [&](TbHandle d, int16_t f, const LangValue& value) {
    const int16_t i = FieldWord(d, f, kFieldEntryIndex);
    if (i > 0) IndexInsertKey(i, value, number);
  });
}

void InsertIndexKeys(TbHandle fields, TbHandle record, int32_t number, int16_t index) {
  if (!record) return;
  ForEachKey(fields, record, true, record, [&](TbHandle d, int16_t f, const LangValue& value) {
    // The walk covers all fields and subrecords, changed or not, and the filter lets through only
    // those kept in this one index, so a single index can be filled without adding keys twice to
    // the others.
    if (FieldWord(d, f, kFieldEntryIndex) == index) IndexInsertKey(index, value, number);
  });
}

int32_t FindRecordByKey(const LangValue& value, int16_t field, int16_t table) {
  TableRuntime* r = Runtime(table);
  TbHandle fields = r ? r->fieldList : nullptr;
  if (!fields || field < 1 || field > DescriptorFieldCount(fields)) return -1;
  const uint8_t type = FieldType(fields, field);
  // The value's tag is the field's type, texts standing for alphanumeric fields.
  const bool text = value.tag == kLangText || value.tag == kLangFixedString || value.tag == kLangShortString;
  // A value of another type is answered with -1 without a search, as it is not converted to the
  // field's type first.
  const bool matches = type == kFieldAlpha ? text : value.tag == type;
  const int16_t i = UsableFieldIndex(fields, field);
  return matches && i > 0 ? IndexFindFirstRecord(i, value) : -1;
}
