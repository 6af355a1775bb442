// RecordCache: the saved records of a table kept in memory until the cache writer has written them
// and the cache takes them back: a three-level tree (record number bits 16-23, 8-15, 0-7) whose
// leaves are cache blocks of 6 bytes of head and the packed record: a flags byte (bit 0 changed,
// to be written; bit 1 in the middle of a save or a delete), a usage byte (1 to 10) and the
// 32-bit file address where the record goes.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kCachedRecordHead = 6;
enum : uint8_t {
  kCachedRecordChanged = 1,
  kCachedRecordInSave = 2,
};
constexpr uint8_t kMaxRecordUsage = 10;

inline uint8_t CachedRecordFlags(TbHandle block) { return uint8_t((*block)[0]); }
inline void SetCachedRecordFlags(TbHandle block, uint8_t flags) { (*block)[0] = char(flags); }
int32_t CachedRecordAddress(TbHandle block);
void SetCachedRecordAddress(TbHandle block, int32_t address);

TbHandle GetCachedRecord(int32_t record, int16_t table);
// For walks in record order: the places in the tree of the 256 records (group << 8) to
// (group << 8) + 255, null when no level holds them. A run stays where it is while
// RecordCacheShape() answers the same: a level is made or given back only with a change of it.
TbHandle* CachedRecordRun(int16_t table, int32_t group);
uint32_t RecordCacheShape();
// A block the cache took back, let go from its place.
void ForgetTakenBackRecord(TbHandle* place);
// The block at a place of a run (null: none), aged as GetCachedRecord ages it; the look-up is the
// caller's to count (CountCacheLookUps).
inline TbHandle TakeRunRecord(TbHandle* place) {
  TbHandle block = place ? *place : nullptr;
  if (!block) return nullptr;
  if (!*block) {
    ForgetTakenBackRecord(place);
    return nullptr;
  }
  uint8_t& usage = reinterpret_cast<uint8_t&>((*block)[1]);
  if (usage < kMaxRecordUsage) ++usage;
  return block;
}
// The cached block as it is, without counting a use (null when absent or taken back).
TbHandle PeekCachedRecord(int32_t record, int16_t table);
// Replaces the cached copy of the record (the new block takes over its usage); false without memory.
bool PutCachedRecord(int32_t record, int16_t table, TbHandle block);
void RemoveCachedRecord(int32_t record, int16_t table);
// Every cached record of the table, in record order; the visitor answers false to stop.
void ForEachCachedRecord(int16_t table, bool (*visit)(int32_t record, TbHandle block, void* context), void* context);
void DisposeRecordCache(int16_t table);
