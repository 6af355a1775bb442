// RecordReader: a record read in a batch is handed out only when the address table still names the
// place it was read from and the record cache holds no newer copy, since other processes may run
// between two calls; a batch read before records were written in place is read again, as a newer
// copy may have been written where it was read and left the cache. The read-ahead budget is all the records to read, one fifth of them, or none,
// as the room left in the cache allows.
#include "server/engine/RecordReader.h"

#include <algorithm>
#include <cstring>

#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineStatistics.h"
#include "server/engine/RecordCache.h"
#include "server/engine/StoredRecord.h"
#include "server/index/CachePool.h"

namespace {

// Hands out records one at a time from a list or a bitmap, lending cached copies in place and
// reading the others from the file in runs of adjacent blocks. A bitmap is walked first for its
// cached records; the rest are sorted by address and become the list that is then read in batches.
// Next drives all this, and what it hands out is good only until the following call, which
// releases the lent block and may refill the read buffer.
constexpr int32_t kReadBufferBytes = 128 * 1024;
constexpr size_t kBatchRecords = 1024;
constexpr int64_t kBytesPerRecordGuess = 512;

// For 1000 records, 512000 bytes of room allow all to be kept, 102400 or more allow 200, and less
// allows none.
int64_t ReadAheadBudget(int64_t records) {
  const int64_t room = CacheRoomLeft();
  if (room >= records * kBytesPerRecordGuess) return records;
  if (room >= records * kBytesPerRecordGuess / 5) return records / 5;
  return 0;
}

}  // namespace

// Puts cached records first, in their given order, then the others by file address. `permutation`,
// if given, is reordered alongside so that each record keeps its original position; inside a
// transaction nothing is moved.
void OrderRecordsByAddress(int16_t table, int32_t* records, int32_t count, int32_t* permutation) {
  if (InTransaction() || count <= 1) return;
  struct Item {
    int32_t address;
    int32_t record;
    int32_t from;
  };
  std::vector<Item> held, stored;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t from = permutation ? permutation[i] : i;
    if (GetCachedRecord(records[i], table)) {
      held.push_back(Item{0, records[i], from});
      continue;
    }
    int32_t size = 0;
    const int32_t address = records[i] < kTransactionRecordBase ? GetRecordAddress(records[i], table, &size) : -1;
    stored.push_back(Item{address, records[i], from});
  }
  std::sort(stored.begin(), stored.end(), [](const Item& a, const Item& b) {
    // Compared unsigned, negative addresses come after all real ones: -1 counts as 4294967295.
    // Equal addresses fall back on the record number, so the order does not depend on the sort.
    return uint32_t(a.address) < uint32_t(b.address) || (a.address == b.address && a.record < b.record);
  });
  int32_t at = 0;
  for (const std::vector<Item>* part : {&held, &stored}) {
    for (const Item& item : *part) {
      records[at] = item.record;
      if (permutation) permutation[at] = item.from;
      ++at;
    }
  }
}

// The list is not copied, so the caller's array must outlive the reader.
RecordReader::RecordReader(int16_t table, const int32_t* records, int32_t count)
    : fTable(table), fRecords(records), fCount(count < 0 ? 0 : count), fWalk(nullptr, 0),
      fBudget(ReadAheadBudget(fCount)) {}

// While the bitmap is walked `fCount` is its length in bits, and EndWalk turns it into the length
// of the list. The budget goes by the set bits, as only those are records to read.
RecordReader::RecordReader(int16_t table, const uint8_t* bits, int32_t bitCount)
    : fTable(table), fCount(bitCount < 0 ? 0 : bitCount), fBits(bits), fWalk(bits, fCount),
      fBudget(ReadAheadBudget(CountBits(bits, fCount))) {}

bool RecordReader::Lend(int32_t record, const uint8_t** packed, int32_t* length) {
  return LendBlock(GetCachedRecord(record, fTable), packed, length);
}

[[gnu::always_inline]] inline bool RecordReader::LendBlock(TbHandle block, const uint8_t** packed,
                                                           int32_t* length) {
  // A handle may outlive its contents, so both the handle and its block are tested.
  if (!block || !*block) return false;
  fLent = block;
  // The block stays locked while the caller reads from it, as the pointer handed out leads
  // straight into the cache; `fLent` remembers which block is out.
  CacheLockHandle(block);
  *packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  *length = CacheGetHandleSize(block) - kCachedRecordHead;
  return true;
}

RecordReader::~RecordReader() {
  Release();
  CountWalkLookUps();
}

void RecordReader::CountWalkLookUps() {
  if (fWalkLookUps > 0) CountCacheLookUps(kCacheKindRecords, fWalkLookUps, fWalkHits);
  // Zeroed after reporting, so that the destructor does not count the same look-ups again.
  fWalkLookUps = fWalkHits = 0;
}

int32_t RecordReader::NextOfSource() {
  // The record that ended the last batch was already taken from the list, so it must come first or
  // it would be lost.
  if (fPeeked >= 0) {
    const int32_t r = fPeeked;
    fPeeked = -1;
    return r;
  }
  return fPosition < fCount ? fRecords[fPosition++] : -1;
}

void RecordReader::FindRun(int32_t group) {
  CountWalkLookUps();
  fRun = CachedRecordRun(fTable, group);
  fRunGroup = group;
  fRunShape = RecordCacheShape();
}

// The bitmap's walk: a held record is lent at once, the others kept with their addresses; at the
// walk's end they are ordered as OrderRecordsByAddress orders them and become the list to read.
[[gnu::always_inline]] inline bool RecordReader::NextHeld(const uint8_t** packed, int32_t* length, int32_t* record) {
  for (int32_t r = fWalk.Next(); r >= 0; r = fWalk.Next()) {
    ++fWalkLookUps;
    if (LendBlock(TakeRunRecord(RunOf(r)), packed, length)) {
      ++fWalkHits;
      *record = r;
      return true;
    }
    KeepStored(r);
  }
  EndWalk();
  return false;
}

// The address kept here serves only for sorting; Next asks the address table again before reading.
void RecordReader::KeepStored(int32_t record) {
  int32_t size = 0;
  fStored.push_back(StoredPlace{GetRecordAddress(record, fTable, &size), record});
}

void RecordReader::EndWalk() {
  CountWalkLookUps();
  const auto byAddress = [](const StoredPlace& a, const StoredPlace& b) {
    return uint32_t(a.address) < uint32_t(b.address) || (a.address == b.address && a.record < b.record);
  };
  // Records saved one after the other lie in their numbers' order: most walks need no sort.
  if (!std::is_sorted(fStored.begin(), fStored.end(), byAddress)) std::sort(fStored.begin(), fStored.end(), byAddress);
  fStoredRecords.resize(fStored.size());
  for (size_t i = 0; i < fStored.size(); ++i) fStoredRecords[i] = fStored[i].record;
  fStored.clear();
  // Without the bitmap, Next goes on to the list. From here `fRecords` points into
  // `fStoredRecords`, which must not be resized while it is being read.
  fBits = nullptr;
  fRecords = fStoredRecords.data();
  fCount = int32_t(fStoredRecords.size());
  fPosition = 0;
}

// Gathers records for as long as each starts where the block-rounded space of the previous one
// ends, then reads them all at once. The size limit applies to added records only, so a first
// record larger than 128 KB is still read whole.
void RecordReader::ReadBatch(int32_t first, int32_t address, int32_t size) {
  fBatch.clear();
  fBatchAt = 0;
  fBatch.push_back(Entry{first, address, 0, size});
  int32_t total = RoundToDataBlock(size);
  for (;;) {
    const int32_t next = NextOfSource();
    if (next < 0) break;
    int32_t nextSize = 0;
    // A cached record or one of the transaction range gets -1, which ends the run just as a gap in
    // the file does.
    const int32_t nextAddress = next < kTransactionRecordBase && !GetCachedRecord(next, fTable)
                                    ? GetRecordAddress(next, fTable, &nextSize)
                                    : -1;
    const Entry& last = fBatch.back();
    if (nextAddress <= 0 || nextAddress != last.address + RoundToDataBlock(last.size) ||
        total + RoundToDataBlock(nextSize) > kReadBufferBytes || fBatch.size() >= kBatchRecords) {
      fPeeked = next;
      break;
    }
    fBatch.push_back(Entry{next, nextAddress, total, nextSize});
    total += RoundToDataBlock(nextSize);
  }
  // The last block of the batch may end the segment before a whole block.
  const SegmentInfo* segment = Segment(AddressSegment(address));
  const int64_t left = segment ? int64_t(segment->end) - AddressOffset(address) : 0;
  if (total > left) total = int32_t(left < 0 ? 0 : left);
  fBuffer.resize(size_t(total));
  // Noted before the read, so that a write coming in during it makes the numbers differ and the
  // batch is read again.
  fBufferSerial = RecordWritesSerial();
  // A failed read empties the batch: its records are passed over and Next continues with the one
  // set aside.
  if (total <= 0 || ReadDataFileAt(fBuffer.data(), total, address, 0) != 0) fBatch.clear();
}

bool RecordReader::ReadBatchAgain() {
  fBufferSerial = RecordWritesSerial();
  return !fBatch.empty() &&
         ReadDataFileAt(fBuffer.data(), int32_t(fBuffer.size()), fBatch.front().address, 0) == 0;
}

// Copies a record into the cache while the budget lasts. The first refusal, for want of memory or
// by the cache, sets the budget to 0, so later records are not tried in vain.
void RecordReader::KeepInCache(const Entry& e, const uint8_t* packed, int32_t length) {
  if (fBudget <= 0) return;
  TbHandle block = CacheNewHandle(kCachedRecordHead + length, kCacheBlockTable);
  if (!block) {
    fBudget = 0;
    return;
  }
  std::memset(*block, 0, kCachedRecordHead);
  SetCachedRecordAddress(block, e.address);
  if (length > 0) std::memcpy(*block + kCachedRecordHead, packed, size_t(length));
  if (PutCachedRecord(e.record, fTable, block)) {
    // The block now belongs to the cache and may be purged; a refused one is still ours and is
    // disposed of below.
    CacheHPurge(block);
    --fBudget;
  } else {
    CacheDisposeHandle(block);
    fBudget = 0;
  }
}

int32_t RecordReader::Next(const uint8_t** packed, int32_t* length) {
  Release();
  if (const int32_t r = fGivenBack; r >= 0) {
    fGivenBack = -1;
    // Already counted and aged when it was handed.
    TbHandle* place = RunOf(r);
    if (LendBlock(place ? *place : nullptr, packed, length)) return r;
    KeepStored(r);
  }
  int32_t held = -1;
  if (fBits && NextHeld(packed, length, &held)) return held;
  for (;;) {
    if (fBatchAt < fBatch.size()) {
      const Entry e = fBatch[fBatchAt++];
      // A copy that entered the cache after the batch was read is preferred to the bytes in the
      // buffer.
      if (Lend(e.record, packed, length)) return e.record;
      int32_t size = 0;
      if (GetRecordAddress(e.record, fTable, &size) != e.address) continue;
      // Reading again refreshes the noted serial, so a single write costs one more read and not
      // one for every remaining record.
      if (fBufferSerial != RecordWritesSerial() && !ReadBatchAgain()) {
        fBatch.clear();
        continue;
      }
      uint8_t* stored = fBuffer.data() + e.offset;
      // The last record may be cut off by the end of the segment: at offset 1024 in a buffer of
      // 1200 bytes, a size of 300 leaves 176 to check.
      const int32_t available = int32_t(fBuffer.size()) - e.offset;
      int32_t dataLength = 0;
      if (!CheckStoredRecord(stored, available < e.size ? available : e.size, fTable, e.record, &dataLength)) continue;
      *packed = stored + kStoredRecordHead;
      *length = dataLength;
      // The cache gets a copy, and the caller's pointers stay in the read buffer whether or not
      // the record was kept.
      KeepInCache(e, *packed, *length);
      return e.record;
    }
    const int32_t record = NextOfSource();
    if (record < 0) return -1;
    if (record >= kTransactionRecordBase) continue;
    if (Lend(record, packed, length)) return record;
    int32_t size = 0;
    const int32_t address = GetRecordAddress(record, fTable, &size);
    // An entry without a positive address or too small for the stored head is passed over;
    // otherwise the new batch is served from the top of the loop.
    if (address > 0 && size >= kStoredRecordHead) ReadBatch(record, address, size);
  }
}
