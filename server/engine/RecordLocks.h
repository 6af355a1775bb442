// RecordLocks: record locks, per record and process, in memory only. Per table an array of page
// references, one per 512 record numbers; a page is a 1024-byte block of 16-bit owners (0 free, a
// process number, or its negation for a record the process pushed on its record stack), made on
// the first lock in its range and freed when it holds none. Records of the 18,000,000 range are
// never locked.
#pragma once

#include <cstdint>

constexpr int32_t kLockPageRecords = 512;

enum : int16_t {
  kLockOtherOwner = 0,    // locked by another owner: LastLockOwner tells who (0: no memory)
  kLockTaken = 1,         // locked, already locked by the same owner, or never locked (18,000,000 up)
  kLockNotLockable = -1,  // the number is not a record of the table
};

// The complement of the number asks for a pushed-record lock (owner -p).
int16_t LockRecord(int16_t table, int32_t record);
void UnlockRecord(int32_t record, int16_t table);
int16_t LastLockOwner();
int16_t GetRecordLockOwner(int16_t table, int32_t record);
int32_t CountLockedRecords(int16_t table, int16_t process, bool own);
void UnlockAllRecordsOfProcess(int16_t table, int16_t process);
// The locks of the records the process keeps while they are stacked (its end gives them back).
void UnlockStackedRecordsOfProcess(int16_t table, int16_t process);
void ExtendLockTables(int32_t oldTableCount);
void GrowTableLockPages(int16_t table);
void ReleaseLockTables();

void ShowRecordLockedMessage(int16_t table);
int16_t GetSemaphoreOwner(const unsigned char* name);
