// ServerSelectorDatabase: the selectors' records and selections on the server's data engine, in
// the calling process's table states. Deleting a selection raises the engine's busy count for each
// record, as the engine's own record work does.
#include "language/callback/SelectorDatabase.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"

namespace {

constexpr int16_t kNotReadable = -1;  // the record form has no such field, or the value cannot become one

// The engine keeps a new record's buffer without marking it loaded.
bool HasRecord(const TableSelectionState* s) {
  // A new record without a buffer counts as no record, so Save, PackCurrent and UnpackIntoCurrent
  // ask here rather than testing loaded alone.
  return s->loaded != 0 || (s->currentRecord == kNewRecord && s->recordData != nullptr);
}

// Fills the view from the live table state and answers false, leaving the view untouched, only
// when the table has no state. A record counts as locked when it is loaded read-only in a writable
// table and another process owns its lock: with owner 7 and current process 3 it is locked, with
// owner 3 or 0 it is not.
bool View(int16_t table, TableView* out) {
  const TableSelectionState* s = TableState(table);
  if (!s) return false;
  out->record = s->currentRecord;
  out->count = s->selectionCount;
  out->position = s->position;
  out->loaded = HasRecord(s);
  out->readOnly = s->tableReadOnly != 0;
  out->selectionStamp = s->changeCounter;
  // Only a loaded record with a number of 0 or more is looked up; otherwise the owner stays 0,
  // which keeps locked false below.
  const int16_t owner = s->loaded && s->currentRecord >= 0 ? GetRecordLockOwner(table, s->currentRecord) : 0;
  out->locked = s->loaded && s->readOnly && !s->tableReadOnly && owner != 0 && owner != CurrentEngineProcessNumber();
  return true;
}

// Stores the position as given, neither checking it against the selection count nor loading the
// record found there.
void SetPosition(int16_t table, int32_t position) {
  if (TableSelectionState* s = TableState(table)) s->position = position;
}

// Positions count from 0: in a selection of 3 records, 0 to 2 reach a record, while -1 and 3
// answer kNoCurrentRecord.
int32_t RecordAt(int16_t table, int32_t position) {
  const TableSelectionState* s = TableState(table);
  if (!s || position < 0 || position >= s->selectionCount) return kNoCurrentRecord;
  return SelectionGetRecord(position, table);
}

// The test for kNoCurrentRecord must come first, because any other negative number is taken as a
// request for a new record.
bool Load(int16_t table, int32_t record) {
  if (record == kNoCurrentRecord) return EngineLoadCurrentRecord(kUnloadRecord, table, false, false);
  return EngineLoadCurrentRecord(record < 0 ? kNewRecord : record, table, false, false);
}

// Changes only the lock state of a loaded, numbered record; its data is not read again. When both
// flags are set, readOnly wins and lock is ignored.
void Reload(int16_t table, bool lock, bool readOnly) {
  TableSelectionState* s = TableState(table);
  if (!s || !s->loaded || s->currentRecord < 0) return;
  if (readOnly) {
    // The lock is given up only when the record was writable until now; one already read-only has
    // none to release here.
    if (!s->readOnly) UnlockRecord(s->currentRecord, table);
    s->readOnly = 1;
  } else if (lock && s->readOnly) {
    // A read-only table ends the test before LockRecord is called, so no lock is requested for it.
    // The record becomes writable only when the lock is really taken.
    s->readOnly = s->tableReadOnly || LockRecord(table, s->currentRecord) != kLockTaken ? 1 : 0;
  }
}

// A new record that stays new leaves an empty selection; a saved one becomes the selection alone.
int16_t Save(int16_t table) {
  TableSelectionState* s = TableState(table);
  if (!s || !HasRecord(s)) return 0;
  // Noted before the save, since saving can replace kNewRecord with the number the record
  // received, and the branches below depend on the earlier state.
  const bool wasNew = s->currentRecord == kNewRecord;
  const int16_t error = SaveCurrentRecord(table, true);
  if (wasNew) {
    if (s->currentRecord == kNewRecord) {
      SelectionSetCount(table, 0);
    } else if (s->currentRecord >= 0) {
      SelectOneRecord(table, s->currentRecord);
      s->position = 0;
    }
  }
  // The save's own error goes first; the pending engine error is answered only when the save
  // reported none.
  return error ? error : PendingEngineError();
}

// View hands this counter out as selectionStamp, so raising it makes a stamp taken earlier differ
// from the current one.
void RaiseChangeCounter(int16_t table) {
  if (TableSelectionState* s = TableState(table)) ++s->changeCounter;
}

int16_t DeleteSelection(int16_t table) {
  const TableSelectionState* s = TableState(table);
  if (!s) return kEngineTableNotAvailable;
  // Going from the last position down keeps the positions still to visit unaffected if a deletion
  // closes the gap at p.
  for (int32_t p = s->selectionCount - 1; p >= 0; --p) {
    const int32_t record = SelectionGetRecord(p, table);
    ++EngineBusyCount;
    DeleteRecord(table, record, true, true);
    --EngineBusyCount;
  }
  SelectionSetCount(table, 0);
  return PendingEngineError();
}

// Sets the mark of the whole table only. A record already loaded keeps its own readOnly mark until
// something like Reload changes it.
int16_t SetReadOnly(int16_t table, bool readOnly) {
  TableSelectionState* s = TableState(table);
  if (!s) return kEngineTableNotAvailable;
  s->tableReadOnly = readOnly ? 1 : 0;
  return 0;
}

int32_t RecordCount(int16_t table) { return BitmapBound(table); }

// The selection then holds this one record, so position 0 is its place. The record is not loaded;
// that takes a separate Load.
int16_t SelectRecord(int16_t table, int32_t record) {
  SelectOneRecord(table, record);
  SetPosition(table, 0);
  return PendingEngineError();
}

// Nothing to refresh: View and RecordAt read the engine's table state directly on each call.
int16_t RefreshCounts(int16_t) { return 0; }

// A null answer has two meanings, told apart by the error: 0 means there is no record to pack,
// kEngineNoMemory that packing failed. A handle returned is not kept here, so the caller must
// dispose of it.
TbHandle PackCurrent(int16_t table, int16_t* error) {
  *error = 0;
  const TableSelectionState* s = TableState(table);
  if (!s || !HasRecord(s) || !s->recordData) return nullptr;
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int32_t length = form.packedLength(table, s->recordData);
  TbHandle packed = TbNewHandle(length > 0 ? length : 0);
  if (!packed) {
    *error = kEngineNoMemory;
    return nullptr;
  }
  if (length > 0 && !form.packRecord(table, s->recordData, reinterpret_cast<uint8_t*>(*packed), length)) {
    TbDisposeHandle(packed);
    *error = kEngineNoMemory;
    return nullptr;
  }
  return packed;
}

// Replaces the current record's buffer with the unpacked one, starting a new record first when
// there is none. The record number is not changed, and the data is only marked as changed; Save
// stores it.
int16_t UnpackIntoCurrent(int16_t table, TbHandle packed) {
  TableSelectionState* s = TableState(table);
  if (!s) return kEngineTableNotAvailable;
  if (!HasRecord(s)) EngineLoadCurrentRecord(kNewRecord, table, false, false);
  const RecordFormServices& form = Installed<RecordFormServices>();
  // Unpacked before the old buffer is disposed of, so a failure leaves the existing record data in
  // place.
  TbHandle buffer = form.unpackRecord(table, reinterpret_cast<const uint8_t*>(*packed), TbGetHandleSize(packed));
  if (!buffer) return PendingEngineError() ? PendingEngineError() : kEngineNoMemory;
  if (s->recordData) form.disposeRecord(table, s->recordData);
  s->recordData = buffer;
  s->loaded = 1;
  s->changed = 1;
  return PendingEngineError();
}

int16_t CreateSet(const unsigned char* name, int16_t table) {
  const TableSelectionState* s = TableState(table);
  return s ? CreateSetFromSelection(name, table, s->position) : kEngineTableNotAvailable;
}

int16_t AddToSet(const unsigned char* name, int16_t table) { return SetRecordInSet(name, table, true); }

int16_t UseNamed(const unsigned char* name, int16_t* table, int32_t* position) {
  const int16_t t = UseNamedSelection(name);
  // On this failure neither the table nor the position is written, so the caller must check the
  // error before using them.
  if (t < 0) return kEngineNamedSelectionMissing;
  *table = t;
  const TableSelectionState* s = TableState(t);
  *position = s ? s->position : 0;
  return 0;
}

void ClearEngineError() { SetPendingEngineError(0); }

// The record form reads and writes the fields of the process's record buffer.
int16_t FieldValue(int16_t table, int16_t field, LangValue* value) {
  const TableSelectionState* s = TableState(table);
  const TableRuntime* r = Runtime(table);
  if (!s || !r || !s->recordData) return kEngineTableNotAvailable;
  return Installed<RecordFormServices>().fieldValue(r->fieldList, s->recordData, field, value) ? 0 : kNotReadable;
}

// Reads from packed bytes without touching the current record: they are unpacked into a temporary
// buffer, which is disposed of whether or not the field could be read. The packed handle stays the
// caller's.
int16_t PackedFieldValue(int16_t table, TbHandle packed, int16_t field, LangValue* value) {
  const TableRuntime* r = Runtime(table);
  if (!r || !packed || !*packed) return kEngineTableNotAvailable;
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle buffer = form.unpackRecord(table, reinterpret_cast<const uint8_t*>(*packed), TbGetHandleSize(packed));
  if (!buffer) return kEngineNoMemory;
  const bool read = form.fieldValue(r->fieldList, buffer, field, value);
  form.disposeRecord(table, buffer);
  return read ? 0 : kNotReadable;
}

int16_t SetFieldValue(int16_t table, int16_t field, const LangValue& value) {
  TableSelectionState* s = TableState(table);
  const TableRuntime* r = Runtime(table);
  if (!s || !r || !s->recordData) return kEngineTableNotAvailable;
  if (!Installed<RecordFormServices>().setFieldValue(r->fieldList, s->recordData, field, value)) return kNotReadable;
  // Marked only after the record form has accepted the value, so a refused value does not make the
  // record look changed.
  s->changed = 1;
  return 0;
}

// The entries are matched by position, so their order must follow the members of SelectorDatabase.
// Save, DeleteSelection and RefreshCounts share one signature, so swapping them would still
// compile.
const SelectorDatabase kServer{View,         SetPosition, RecordAt,      Load,
                               Reload,       Save,        RaiseChangeCounter, DeleteSelection,
                               SetReadOnly,  RecordCount, SelectRecord,  RefreshCounts,
                               PackCurrent,  UnpackIntoCurrent, CreateSet, UseSet,
                               AddToSet,     CreateEmptySet, ClearSet,   UseNamed,
                               ClearNamedSelection, FieldValue, SetFieldValue, PackedFieldValue, PendingEngineError,
                               ClearEngineError};

}  // namespace

const SelectorDatabase& ServerSelectorDatabase() { return kServer; }
