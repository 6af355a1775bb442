// Records: saving a process's current record of a table: a new record gets its number, room in
// the data file, its address-table entry, its lock and its sequence number; an existing one keeps
// its place when its block count does not change. Saved records go into the record cache (or,
// inside a transaction, into the process's transaction maps); the cache writer writes them.
// Also the room check, unique values, index keys and the look-up of a record by an indexed value.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "platform/porting/TbTypes.h"

// 0, or the error left pending (the record then stays as it was: a new one stays new).
int16_t SaveCurrentRecord(int16_t table, bool runTriggers);
int16_t SaveNewRecord(int16_t table, int32_t wanted);
int16_t SaveExistingRecord(int16_t table);
// The table's sequence number for the process's current record: the data file's counter is
// increased the first time it is asked for a record (a save of the new record then leaves it), and
// the same number comes back until the record is saved; -1 without a table state.
int32_t TakeSequenceNumber(int16_t table);
// Packs the record into a new cache block and puts it in the record cache (or the transaction);
// false on failure. The block stored comes back in `stored` (null for a transaction's copy that
// memory could not hold and that went to the transaction file). A block put in the record cache
// comes back marked in save: the caller ends the save (EndRecordSave) once the address table names
// the record where the block says it goes.
bool StoreRecord(TbHandle fields, TbHandle record, int32_t number, int16_t table, bool isNew, int32_t address,
                 int32_t packedLength, int16_t journalOperation, TbHandle* stored);
void EndRecordSave(TbHandle block);
// Whether some segment can take bytes (negative: the record's own size is not counted again), plus
// 4000 per indexed field and what open transactions hold.
bool CheckRoomForRecord(int16_t table, int32_t bytes);
int32_t CountIndexedFields(TbHandle fields);
// The table's count, kept until its descriptor changes.
int32_t TableIndexedFields(int16_t table);
void SetTableFieldList(int16_t table, TbHandle fields);
// -9998 when a unique field's value belongs to another record; 0 otherwise. Every unique field
// counts when `all` (a new record, or one unpacked without change marks), else the changed ones.
int16_t CheckUniqueFields(TbHandle fields, TbHandle record, int32_t number, int16_t table, bool all);
// The complement of the number removes the keys of every indexed field, else those marked changed
// in `marks` (the record's newer version, whose changes decide; the record itself when null).
void RemoveRecordKeys(TbHandle fields, TbHandle record, int32_t number, TbHandle marks = nullptr);
void RemoveSubrecordKeys(TbHandle fields, TbHandle firstSubrecord, int32_t number);
// Every indexed field's key (all), or those marked changed.
void InsertRecordKeys(TbHandle fields, TbHandle record, int32_t number, bool all);
// Marks every indexed field of the record changed, so that a save re-keys them all.
void MarkIndexedFieldsChanged(TbHandle fields, TbHandle record);
// The table's current record takes these packed contents, as the engine itself saves a record (a
// transaction's validation or its undoing, a journal's replay): its indexed fields are marked changed,
// since no client marked what changed. False when they cannot be read or memory lacks.
bool ReplaceCurrentContents(int16_t table, const uint8_t* packed, int32_t length);
// The record's keys of one index (a rebuild).
void InsertIndexKeys(TbHandle fields, TbHandle record, int32_t number, int16_t index);
int32_t FindRecordByKey(const LangValue& value, int16_t field, int16_t table);

// Bytes held by the open transactions of all processes.
int64_t TransactionHeldBytes();
void ChangeTransactionHeldBytes(int64_t delta);
