/*
 * Fetches a record's block as the calling process sees it, has the part after the cache head
 * unpacked into a new buffer and gives the block back when it was handed over as owned.
 */
#include "server/engine/StoredRecordBuffers.h"

#include "server/engine/CurrentRecords.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/index/CachePool.h"

TbHandle StoredRecordBuffer(int16_t table, int32_t record) {
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  if (!block) return nullptr;
  // A block shorter than its head gives a negative length and a null buffer, but still reaches the
  // disposal below.
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  TbHandle buffer = length < 0 ? nullptr
                               : Installed<RecordFormServices>().unpackRecord(
                                     table, reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead), length);
  if (owned) CacheDisposeHandle(block);
  return buffer;
}
