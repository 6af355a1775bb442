// CacheWriter: the server's cache writer, a language process (entry 3 of the process table, kind
// -4) that writes the changed blocks of the cache to the data file: every flush interval, when a
// process asks for it, and soon after space ran short. A flush is one step for the data engine
// (CacheWriterServices): it does not yield, so no process sees a block half written. Callers that
// may not wait (the scheduler's own fiber, or before the writer exists) flush in place.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int16_t kCacheWriterProcessKind = -4;
constexpr int16_t kCacheWriterNameList = 170;
constexpr int32_t kDefaultFlushIntervalMinutes = 15;
constexpr uint32_t kTicksPerMinute = 3600;

// The writer process: made once (after the open sequence, whether it succeeded or not); its number.
int16_t StartCacheWriterProcess();
void CacheWriterProcessMain();
int16_t CacheWriterProcess();  // 0 while there is none
void StopCacheWriterProcess();  // the process ends at its next turn

// Writes everything changed now, in the calling process; 0 or the data engine's error.
int16_t FlushCache();
// Until nothing is left changed (a flush may leave blocks that were in the middle of a save).
int16_t FlushCacheFully();
// Wakes the writer; with wait, returns once it has written everything changed before the call.
// Without a writer process, or on the scheduler's own fiber, the flush runs in place.
int16_t FlushCacheNow(bool wait);
// While held, the flushes of the writer and of FlushCache leave the changed blocks in memory (the
// data file on disk stays as the last flush left it, for a backup to copy); FlushCacheFully, which
// the closing calls, still writes. Letting go makes the writer's next turn flush.
void HoldDataFileWrites(bool hold);
bool DataFileWritesHeld();
// The next turn of the writer flushes: its last flush moves far into the past.
void CacheWriteSoon();

int32_t CacheFlushIntervalMinutes();
void SetCacheFlushIntervalMinutes(int32_t minutes);
uint32_t CacheLastFlushTick();
void SetCacheLastFlushTick(uint32_t tick);
int16_t CacheLastFlushError();
int32_t CacheFlushCount();  // flushes done since start-up

// The block the writer is writing now (null none); a process that replaces or frees a block waits
// while it does.
void SetCacheBlockBeingWritten(TbHandle block);
TbHandle CacheBlockBeingWritten();
void WaitWhileCacheWritesBlock(TbHandle block);
bool CacheIsFlushing();
