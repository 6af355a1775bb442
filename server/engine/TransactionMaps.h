// TransactionMaps: a process's record changes inside a transaction, per table two three-level maps
// (record number bits 16-23, 8-15, 0-7): the changed records of the data file and the records
// created in the transaction (number - 18,000,000). An entry is 0 (no change), -1 (deleted), an
// odd number o (the contents lie in the transaction file at offset o - 1) or the handle of a copy.
// A copy is a block in the record cache's form: flags, usage, the copy's offset in the
// transaction file (-1 none), then the packed record.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct EngineProcess;

constexpr intptr_t kTransactionEntryNone = 0;
constexpr intptr_t kTransactionEntryDeleted = -1;

// Stores an entry (a copy handle, -1, or a file offset + 1), releasing the previous one; false
// without memory.
bool PutTransactionRecord(int32_t record, int16_t table, intptr_t value);
// 0, -1 or the handle of the record's new contents (read back from the transaction file when it
// was spilled); a negative record number asks without reading back (answers 1 for a spilled copy).
intptr_t FindTransactionRecord(int32_t record, int16_t table);
bool ChangedInTransaction(EngineProcess& process, int16_t table, int32_t record);

// Every entry of a map in ascending order (its record number and value), for validation and
// cancellation; the visitor may clear the entry it is given.
void ForEachTransactionEntry(TbHandle map, void (*visit)(int32_t index, intptr_t& entry, void* context), void* context);
void DisposeTransactionMap(TbHandle* map);  // frees the map's levels (not the copies)
