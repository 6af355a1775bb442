// RecordFormServices: the defaults keep the packed bytes as the buffer.
#include "server/engine/RecordFormServices.h"

#include "server/index/ServiceSlots.h"
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

int32_t BufferLength(int16_t, TbHandle record) { return record && *record ? TbGetHandleSize(record) : 0; }

// A length below the buffer's copies its first bytes; a longer or negative one is refused with
// nothing written. For a buffer of 8 bytes, 5 copies five and 9 answers false.
bool CopyOut(int16_t, TbHandle record, uint8_t* out, int32_t length) {
  if (length < 0 || length > BufferLength(0, record)) return false;
  if (length > 0) std::memcpy(out, *record, size_t(length));
  return true;
}

// A negative length gives an empty handle, as 0 does. Null comes back when the handle could not be
// made, so the caller must test it.
TbHandle CopyIn(int16_t, const uint8_t* packed, int32_t length) {
  TbHandle h = NewMemHandle(length < 0 ? 0 : length);
  if (h && length > 0) std::memcpy(*h, packed, size_t(length));
  return h;
}

TbHandle Empty(int16_t) { return NewMemHandle(0); }

// A null record gives a null copy.
TbHandle Duplicate(int16_t, TbHandle record) {
  TbHandle copy = nullptr;
  if (record) DuplicateMemHandle(record, &copy);
  return copy;
}

void Dispose(int16_t, TbHandle record) { DisposeMemHandle(record); }
// From here on the defaults know no fields: they answer false or null and leave the output
// argument untouched, so a caller must not read it after a false. DeletionControl, for one, then
// skips the field.
bool NoFieldValue(TbHandle, TbHandle, int16_t, LangValue*) { return false; }
bool NoFieldToSet(TbHandle, TbHandle, int16_t, const LangValue&) { return false; }
bool NoPackedField(int16_t, const uint8_t*, int32_t, int16_t, LangValue*) { return false; }
// True is the careful answer here: a caller that passes over unchanged fields would otherwise miss
// a real change.
bool EveryFieldChanged(TbHandle, TbHandle, int16_t) { return true; }
TbHandle NoSubrecord(TbHandle, TbHandle, int16_t) { return nullptr; }
TbHandle NoNextSubrecord(TbHandle) { return nullptr; }
TbHandle NoSubrecordLink(TbHandle, int16_t) { return nullptr; }
void NoLinkToSet(TbHandle, int16_t, TbHandle) {}
bool CannotSetSubrecords(TbHandle, TbHandle, int16_t, TbHandle) { return false; }
TbHandle NoNewSubrecord(TbHandle) { return nullptr; }
void DisposeSubrecord(TbHandle, TbHandle subrecord) { DisposeMemHandle(subrecord); }
bool CannotConvert(int16_t, uint8_t*, int32_t) { return false; }
void NoRelations(int16_t, bool, bool, const uint8_t*) {}
// With no spot given, a stored record's fields have to be read one by one.
bool NoSpot(int16_t, int16_t, PackedFieldSpot*) { return false; }

// Filled by position, so the order must follow the members of RecordFormServices. A swap of two
// entries with the same signature, such as NoNextSubrecord and NoNewSubrecord, would still
// compile.
RecordFormServices gServices{BufferLength,      CopyOut,          CopyIn,              Empty,          Duplicate,
                             Dispose,           NoFieldValue,     NoFieldToSet,        NoPackedField,  EveryFieldChanged,
                             NoSubrecord,       NoNextSubrecord,  NoSubrecordLink,     NoLinkToSet,    CannotSetSubrecords,
                             NoNewSubrecord,    DisposeSubrecord, CannotConvert,       NoRelations,    NoSpot};


}  // namespace

void InstallRecordFormServices(const RecordFormServices& s) {
  // The third argument is the slot's own default, the same function gServices starts with. A
  // service added to the structure needs its default in both places.
  TakeService(gServices.packedLength, s.packedLength, BufferLength);
  TakeService(gServices.packRecord, s.packRecord, CopyOut);
  TakeService(gServices.unpackRecord, s.unpackRecord, CopyIn);
  TakeService(gServices.newEmptyRecord, s.newEmptyRecord, Empty);
  TakeService(gServices.duplicateRecord, s.duplicateRecord, Duplicate);
  TakeService(gServices.disposeRecord, s.disposeRecord, Dispose);
  TakeService(gServices.fieldValue, s.fieldValue, NoFieldValue);
  TakeService(gServices.setFieldValue, s.setFieldValue, NoFieldToSet);
  TakeService(gServices.packedFieldValue, s.packedFieldValue, NoPackedField);
  TakeService(gServices.fieldChanged, s.fieldChanged, EveryFieldChanged);
  TakeService(gServices.firstSubrecord, s.firstSubrecord, NoSubrecord);
  TakeService(gServices.nextSubrecord, s.nextSubrecord, NoNextSubrecord);
  TakeService(gServices.subrecordLink, s.subrecordLink, NoSubrecordLink);
  TakeService(gServices.setSubrecordLink, s.setSubrecordLink, NoLinkToSet);
  TakeService(gServices.setFirstSubrecord, s.setFirstSubrecord, CannotSetSubrecords);
  TakeService(gServices.newSubrecord, s.newSubrecord, NoNewSubrecord);
  TakeService(gServices.disposeSubrecord, s.disposeSubrecord, DisposeSubrecord);
  TakeService(gServices.convertOlderRecord, s.convertOlderRecord, CannotConvert);
  TakeService(gServices.followRelations, s.followRelations, NoRelations);
  TakeService(gServices.packedFieldSpot, s.packedFieldSpot, NoSpot);
}

// A reference to the one table, not a copy: services installed later show through a reference
// obtained before.
const RecordFormServices& GetRecordFormServices() { return gServices; }
