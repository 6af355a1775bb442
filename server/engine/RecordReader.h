// RecordReader: reads the stored contents of many records of a table for a query's record-by-record
// phase, a sort's keys or the filling of arrays, without making them current: records held in the
// record cache are handed out from it, the others are read in batches of records that follow each
// other in the data file (one read of up to 128 KB and 1024 records), each checked as a load checks
// it. Copies of what it reads enter the record cache while the cache has room for them. Used outside
// transactions only (a transaction's records are not in the data file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/EngineBits.h"
#include "server/engine/RecordCache.h"
#include "server/index/CachePool.h"

// Records held in the record cache first (in their order), then the others by data-file address,
// so that reading them goes forward through the file. With a permutation, permutation[i] tells
// where records[i] came from. Nothing moves inside a transaction.
void OrderRecordsByAddress(int16_t table, int32_t* records, int32_t count, int32_t* permutation);

class RecordReader {
 public:
  // Over a list of record numbers, walked in its order, or a bitmap of the table's records, walked
  // in the order OrderRecordsByAddress gives them (the held ones handed out as the walk meets them,
  // the others read afterwards by address), without listing and looking up every record first.
  RecordReader(int16_t table, const int32_t* records, int32_t count);
  RecordReader(int16_t table, const uint8_t* bits, int32_t bitCount);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The next record that can be read: its number, and its packed contents (valid until the next
  // call); -1 at the end. Deleted and damaged records are passed over (a damaged one registered).
  int32_t Next(const uint8_t** packed, int32_t* length);
  // The bitmap's walk over the records held in the record cache, each handed to
  // decide(record, packed, length) without being lent, for a decide that makes no block, frees
  // no memory and yields to no one (so that no cached block can go meanwhile): until `most` were
  // decided or decide answers false, which gives that record back to Next (lent, ahead of any
  // other). Answers how many were decided; Next goes on with the records the walk has not met
  // yet, as it does with those not held.
  template <typename Decide>
  int32_t DecideHeld(int32_t most, Decide decide);

 private:
  struct Entry {
    int32_t record;
    int32_t address;
    int32_t offset;  // in the buffer
    int32_t size;    // as stored, head included
  };
  int32_t NextOfSource();
  bool NextHeld(const uint8_t** packed, int32_t* length, int32_t* record);
  void EndWalk();
  bool Lend(int32_t record, const uint8_t** packed, int32_t* length);
  bool LendBlock(TbHandle block, const uint8_t** packed, int32_t* length);
  // The run of the record cache the record lies in, found again only when the walk enters another
  // group of 256 records or the tree changed its shape (other processes run between two calls).
  TbHandle* RunOf(int32_t record) {
    const int32_t group = record >> 8;
    if (group != fRunGroup || fRunShape != RecordCacheShape()) FindRun(group);
    return fRun ? &fRun[record & 0xFF] : nullptr;
  }
  void FindRun(int32_t group);
  // A scan spends most of its time waiting for each record's handle and then its bytes: those of
  // the records a few places ahead in the run are asked for meanwhile (the walk is most often
  // dense; a place it skips costs only the look).
  void PrefetchAhead(int32_t at) const {
    constexpr int32_t kHandlesAhead = 8, kBytesAhead = 4;
    if (at + kHandlesAhead < 256 && fRun[at + kHandlesAhead]) __builtin_prefetch(fRun[at + kHandlesAhead]);
    if (at + kBytesAhead < 256)
      if (TbHandle ahead = fRun[at + kBytesAhead]; ahead && *ahead) __builtin_prefetch(*ahead);
  }
  void KeepStored(int32_t record);
  void Release() {
    if (fLent) CacheUnlockHandle(fLent);
    fLent = nullptr;
  }
  void ReadBatch(int32_t first, int32_t address, int32_t size);
  bool ReadBatchAgain();
  void KeepInCache(const Entry& e, const uint8_t* packed, int32_t length);

  int16_t fTable;
  const int32_t* fRecords = nullptr;
  int32_t fCount = 0;
  const uint8_t* fBits = nullptr;
  SetBitWalk fWalk;
  // The record cache's run of the group of 256 records the bitmap's walk is in, while the cache's
  // shape stands.
  int32_t fRunGroup = -1;
  uint32_t fRunShape = 0;
  TbHandle* fRun = nullptr;
  int32_t fWalkLookUps = 0;  // the walk's look-ups in the record cache not yet counted
  int32_t fWalkHits = 0;
  void CountWalkLookUps();
  struct StoredPlace {
    int32_t address;
    int32_t record;
  };
  std::vector<StoredPlace> fStored;     // a bitmap's records not held, met so far
  std::vector<int32_t> fStoredRecords;  // the same by address, then read as the list
  int32_t fPosition = 0;
  int32_t fPeeked = -1;
  std::vector<Entry> fBatch;
  size_t fBatchAt = 0;
  std::vector<uint8_t> fBuffer;
  uint64_t fBufferSerial = 0;  // the data file's record writes when the buffer was read
  TbHandle fLent = nullptr;
  int64_t fBudget = 0;
  int32_t fGivenBack = -1;  // a held record DecideHeld gave back, Next's next answer
};

template <typename Decide>
int32_t RecordReader::DecideHeld(int32_t most, Decide decide) {
  Release();
  if (!fBits || fGivenBack >= 0) return 0;
  // Other processes may have run since the last call; within the run only a record kept to be read
  // from the file reaches the cache, and the shape is asked again after it.
  if (fRunShape != RecordCacheShape()) fRunGroup = -1;
  int32_t handed = 0;
  while (handed < most) {
    const int32_t r = fWalk.Next();
    if (r < 0) {
      EndWalk();
      break;
    }
    ++fWalkLookUps;
    if ((r >> 8) != fRunGroup) FindRun(r >> 8);
    if (fRun) PrefetchAhead(r & 0xFF);
    TbHandle block = TakeRunRecord(fRun ? &fRun[r & 0xFF] : nullptr);
    if (!block || !*block) {
      KeepStored(r);
      if (fRunShape != RecordCacheShape()) fRunGroup = -1;
      continue;
    }
    ++fWalkHits;
    const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
    if (!decide(r, packed, CacheGetHandleSize(block) - kCachedRecordHead)) {
      fGivenBack = r;
      break;
    }
    ++handed;
  }
  return handed;
}
