// RecordFormServices: the defaults keep the packed bytes as the buffer.
#include "server/records/RecordFormServices.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

int32_t BufferLength(int16_t, TbHandle record) { return record && *record ? TbGetHandleSize(record) : 0; }

// A length below the buffer's copies just its first bytes. A longer or negative one is refused
// with nothing written, and 0 succeeds without touching either pointer.
bool CopyOut(int16_t, TbHandle record, uint8_t* out, int32_t length) {
  if (length < 0 || length > BufferLength(0, record)) return false;
  if (length > 0) std::memcpy(out, *record, size_t(length));
  return true;
}

// A negative length counts as 0 and gives an empty handle, not null.
TbHandle CopyIn(int16_t, const uint8_t* packed, int32_t length) {
  TbHandle h = NewMemHandle(length < 0 ? 0 : length);
  if (h && length > 0) std::memcpy(*h, packed, size_t(length));
  return h;
}

TbHandle Empty(int16_t) { return NewMemHandle(0); }
// A form that makes its own buffers does not say how to empty them: a new one is made.
bool NotEmptiedAgain(int16_t, TbHandle) { return false; }

// The copy starts as null, so a null record gives null.
TbHandle Duplicate(int16_t, TbHandle record) {
  TbHandle copy = nullptr;
  if (record) DuplicateMemHandle(record, &copy);
  return copy;
}

void Dispose(int16_t, TbHandle record) { DisposeMemHandle(record); }
// This and the defaults like it return false without setting their output, so a caller must test
// the result before using the value.
bool NoFieldValue(TbHandle, TbHandle, int16_t, LangValue*) { return false; }
bool NoFieldToSet(TbHandle, TbHandle, int16_t, const LangValue&) { return false; }
bool NoPackedField(int16_t, const uint8_t*, int32_t, int16_t, LangValue*) { return false; }
// With no marks to read, every field counts as changed: a save then cannot pass over the index
// keys of a field that did change. It also answers fieldMarked below.
bool EveryFieldChanged(TbHandle, TbHandle, int16_t) { return true; }
TbHandle NoSubrecord(TbHandle, TbHandle, int16_t) { return nullptr; }
TbHandle NoNextSubrecord(TbHandle) { return nullptr; }
TbHandle NoSubrecordLink(TbHandle, int16_t) { return nullptr; }
void NoLinkToSet(TbHandle, int16_t, TbHandle) {}
bool CannotSetSubrecords(TbHandle, TbHandle, int16_t, TbHandle) { return false; }
TbHandle NoNewSubrecord(TbHandle) { return nullptr; }
// The subrecord is released as one plain handle; its links are not followed, so the rest of a
// chain stays for the caller to release.
void DisposeSubrecord(TbHandle, TbHandle subrecord) { DisposeMemHandle(subrecord); }
bool CannotConvert(int16_t, uint8_t*, int32_t) { return false; }
void NoRelations(int16_t, bool, bool, const uint8_t*) {}
bool NoSpot(int16_t, int16_t, PackedFieldSpot*) { return false; }
void NoMarksToClear(TbHandle, TbHandle) {}
bool NoImage(int16_t, RecordImage*) { return false; }
bool NoImageField(int16_t, RecordImage*, int16_t, const LangValue&) { return false; }
TbHandle NoRecordFromImage(int16_t, const RecordImage&) { return nullptr; }

}  // namespace

// The entries must keep the order in which the struct declares its members, as designated
// initializers require. A member left out here would become a null pointer without an error, so a
// service added to the struct needs a default in this table too.
template <>
const RecordFormServices ServiceHook<RecordFormServices>::kStandard = {
    .packedLength = BufferLength,
    .packRecord = CopyOut,
    .unpackRecord = CopyIn,
    .newEmptyRecord = Empty,
    .emptyRecordAgain = NotEmptiedAgain,
    .duplicateRecord = Duplicate,
    .disposeRecord = Dispose,
    .fieldValue = NoFieldValue,
    .setFieldValue = NoFieldToSet,
    .packedFieldValue = NoPackedField,
    .fieldChanged = EveryFieldChanged,
    .firstSubrecord = NoSubrecord,
    .nextSubrecord = NoNextSubrecord,
    .subrecordLink = NoSubrecordLink,
    .setSubrecordLink = NoLinkToSet,
    .setFirstSubrecord = CannotSetSubrecords,
    .newSubrecord = NoNewSubrecord,
    .disposeSubrecord = DisposeSubrecord,
    .convertOlderRecord = CannotConvert,
    .followRelations = NoRelations,
    .packedFieldSpot = NoSpot,
    .fieldMarked = EveryFieldChanged,
    .clearFieldMarks = NoMarksToClear,
    .startRecordImage = NoImage,
    .setImageField = NoImageField,
    .newRecordFromImage = NoRecordFromImage,
};
