// CurrentRecords: making a record the current record of a table in the calling process: its
// contents come from the process's transaction, the record cache or the data file (one more read
// after 10 ticks when the first fails); it is locked for the process unless another process holds
// it or the table is read-only for the process. A damaged record becomes an empty, read-only one
// and enters the damage register.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : int32_t {
  kUnloadRecord = -1,
  kKeepRecord = -2,
};

// A record number loads that record; -1 unloads, -2 keeps the present one, any other negative
// value makes a new empty record current. True when a record was loaded.
bool EngineLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool followMany, bool followOne,
                             bool checkAccess = false, bool runLoadTrigger = false);
// The contents of a record for the calling process, in the record cache's form (a block the caller
// frees when `owned` comes back true); null when the record is deleted or unreadable (the flags
// and the pending error tell which).
TbHandle ReadRecordForProcess(int32_t record, int16_t table, bool* owned, bool* deleted);
// The stored record at an address, checked and entered in the record cache; null when it cannot be
// read or is damaged (-10502). When the cache cannot take it, it comes back owned by the caller
// (when `owned` is given; otherwise it is dropped).
TbHandle ReadRecordFromFile(int32_t address, int32_t sizeHint, int16_t table, int32_t record, bool* owned = nullptr);
// Checks a stored record read into memory (its head, number, checksum; an older one is put into
// host order); false, with the record registered as damaged (-10502), when it does not hold.
bool CheckStoredRecord(uint8_t* stored, int32_t available, int16_t table, int32_t record, int32_t* length);
// Before a loaded record of a table with indexes is saved: the record as it is stored, whose keys
// the save replaces, unless a save of it already left its contents before the change.
void TakeStoredVersion(int16_t table);
// Releases the table's current record in the calling process (its buffer and its lock).
void ReleaseCurrentRecord(int16_t table);
int32_t RecordModificationStamp(const uint8_t* packed, int32_t length);
