// DataFileWrites: the flush gathers every changed block into a batch without yielding, so the batch
// is one consistent state of the whole file; blocks free on disk go in place at once (grouped into
// vectored writes), the others through the sealed journal. Only after every write succeeded are the
// blocks marked unchanged and the on-disk bitmaps taken as those in memory.
// Saved records whose blocks the file on disk does not use are written ahead of the flush, a few
// megabytes at a time, and the disk is told to start on them: nothing on disk names those blocks
// until the flush, so a crash meanwhile loses nothing, and the flush is left with their sync alone.
// Written ahead, a record is as one read from the file (the address tables in memory name where it
// lies), so its block is given back to the cache like any other read; new address pages go ahead
// the same way. The records saved since the
// flush are listed, so that a flush visits those alone rather than every record the cache holds;
// should the list outgrow its bound, the flush walks the cache as before.
#include "server/engine/DataFileWrites.h"

#include <fcntl.h>
#include <liburing.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/FlushBatch.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordCache.h"
#include "server/engine/SegmentBitmaps.h"
#include "server/engine/StoredRecord.h"
#include "server/engine/Transactions.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "server/index/IndexPageSeal.h"
#include "server/index/Journal.h"

int16_t WriteAllAt(int fd, const void* bytes, size_t length, int64_t offset) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    ssize_t n = pwrite(fd, data, length, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 && errno == ENOSPC ? kEngineDiskFull : kEngineIOError;
    data += n;
    length -= size_t(n);
    offset += n;
  }
  return 0;
}

namespace {

constexpr uint32_t kJournalMagic = 0x514A4C46;  // "FLJQ" in memory order
constexpr uint32_t kJournalVersionWithoutIdentity = 1;
constexpr uint32_t kJournalVersion = 2;
constexpr int32_t kJournalHeadSizeWithoutIdentity = 32;
constexpr int32_t kJournalHeadSize = 48;  // then the data file's identity: its stamp and 12 zero bytes
constexpr int32_t kJournalIdentityAt = 32;
constexpr int32_t kJournalIdentitySize = 16;
constexpr int32_t kJournalEntryHead = 16;
constexpr TbTypeCode kJournalFileType = TbFourCC("Q9FJ");
constexpr char kJournalExtension[] = ".Q9W";
const uint8_t kZeros[256] = {};
constexpr size_t kMaxListedRecords = size_t(1) << 22;
constexpr int64_t kMaxAheadBytes = int64_t(64) << 20;
constexpr int32_t kMostWindowsBehind = 8;

DataFileWritesState& W() { return gEngineState.writes; }

uint64_t Checksum(const uint8_t* data, size_t length) {
  uint64_t h = 0x84222325CBF29CE4ull;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < length; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
  return h;
}

void ForgetAheadChunks() {
  W().ahead.clear();
  W().aheadBytes = 0;
}

void ForgetAheadChunksCovering(int32_t segment, int64_t start, int64_t length) {
  DataFileWritesState& w = W();
  std::erase_if(w.ahead, [&](const AheadChunk& c) {
    const bool covered = c.segment == segment && c.start < start + length && start < c.start + int64_t(c.bytes.size());
    if (covered) w.aheadBytes -= int64_t(c.bytes.size());
    return covered;
  });
}

int Descriptor(int32_t segment) {
  const SegmentInfo* s = Segment(segment);
  return s && s->open ? TbNativeFileHandle(s->refNum) : -1;
}

// Writes ahead reach the disk while the saves go on: when a window of them is full, the disk is
// started on all of it (small chunks too), and the files are synced in the kernel's time (the file
// system records where their new blocks lie) while the saves go on, one sync at a time; a save
// waits only when the disk is that many windows behind. Without that the disk falls behind a bulk
// load by as much as it wrote, and the flush, which the one thread serves every client behind,
// waits in its sync for all of it and for the file system to record the places of all of it.
void StartWriteBack(const std::vector<WriteBackSpan>& spans) {
  for (const WriteBackSpan& s : spans) {
    const int fd = Descriptor(s.segment);
    if (fd >= 0) sync_file_range(fd, off_t(s.low), off_t(s.high - s.low), SYNC_FILE_RANGE_WRITE);
  }
}

void CommitWrittenAhead(const std::vector<WriteBackSpan>& spans);

void NoteWrittenAhead(int32_t segment, int64_t start, int64_t length) {
  DataFileWritesState& w = W();
  auto span = std::find_if(w.filling.begin(), w.filling.end(),
                           [&](const WriteBackSpan& s) { return s.segment == segment; });
  if (span == w.filling.end()) {
    w.filling.push_back(WriteBackSpan{segment, start, start + length});
  } else {
    span->low = std::min(span->low, start);
    span->high = std::max(span->high, start + length);
  }
  w.fillingBytes += length;
  if (w.fillingBytes < w.writeBackWindowBytes) return;
  StartWriteBack(w.filling);
  CommitWrittenAhead(w.filling);
  w.filling.clear();
  w.fillingBytes = 0;
}

// A write of the changes syncs the files, which takes whatever the windows held.
void ForgetWriteBackWindows() {
  DataFileWritesState& w = W();
  w.filling.clear();
  w.fillingBytes = 0;
  w.windowsBehind = 0;
}


// Writes that need no journal, as they are found: consecutive ones gather in one buffer, which
// goes out when the next does not follow it or it is full.
// Its kind says what a chunk is to the chunks written ahead for a snapshot: a write of the changes
// leaves out a chunk the file already holds; a writer ahead of the snapshot keeps a copy of what it
// writes; any other write (records and pages written ahead between flushes) may cover one of them,
// which are then forgotten.
class DirectWriter {
 public:
  enum class Kind { kBetweenFlushes, kFlush, kAheadOfSnapshot };
  // Every byte reserved is written by the one who reserved it: the buffer starts uncleared.
  explicit DirectWriter(Kind kind = Kind::kBetweenFlushes)
      : fBuffer(std::make_unique_for_overwrite<uint8_t[]>(kCapacity)), fKind(kind) {}

  uint8_t* Reserve(int32_t segment, int32_t offset, int32_t length) {
    if (size_t(length) > kCapacity) return nullptr;
    if (fLength > 0 && (segment != fSegment || offset != fStart + fLength || size_t(fLength + length) > kCapacity)) Send();
    if (fLength == 0) {
      fSegment = segment;
      fStart = offset;
    }
    uint8_t* at = fBuffer.get() + fLength;
    fLength += length;
    ++fWrites;
    return at;
  }

  void Write(const FlushWrite& w) {
    if (uint8_t* at = Reserve(w.segment, w.offset, w.length)) {
      std::memcpy(at, w.data, size_t(w.length));
      return;
    }
    Send();
    if (fKind == Kind::kBetweenFlushes) ForgetAheadChunksCovering(w.segment, w.offset, w.length);
    const int fd = Descriptor(w.segment);
    const int16_t err = fd < 0 ? kEngineAddressOutOfRange : WriteAllAt(fd, w.data, size_t(w.length), w.offset);
    if (err && !fError) fError = err;
    if (!err && fKind == Kind::kBetweenFlushes) NoteWrittenAhead(w.segment, w.offset, w.length);
    ++fWrites;
  }

  int16_t Finish() {
    Send();
    return fError;
  }

  int64_t Writes() const { return fWrites; }
  int64_t LeftOut() const { return fLeftOut; }

 private:
  static constexpr size_t kCapacity = size_t(1) << 20;
  static constexpr size_t kHandOverBytes = size_t(256) << 10;

  // Each chunk is handed to the disk as it goes out, so the device works while the next is
  // gathered and the sync that follows waits for little.
  //
  // Small chunks (a bitmap or index page each, thousands in a flush after a bulk load) are left to
  // that sync: handing each over on its own waits for room in the device's queue every time, which
  // a busy disk makes long.
  void Send() {
    if (fLength == 0) return;
    if (fKind == Kind::kFlush && HeldAlready()) {
      ++fLeftOut;
      fLength = 0;
      return;
    }
    if (fKind == Kind::kBetweenFlushes) ForgetAheadChunksCovering(fSegment, fStart, fLength);
    const int fd = Descriptor(fSegment);
    const int16_t err = fd < 0 ? kEngineAddressOutOfRange : WriteAllAt(fd, fBuffer.get(), size_t(fLength), fStart);
    if (err && !fError) fError = err;
    if (!err && fKind == Kind::kAheadOfSnapshot) KeepAheadChunk();
    if (!err && fKind != Kind::kAheadOfSnapshot && size_t(fLength) >= kHandOverBytes)
      sync_file_range(fd, off_t(fStart), off_t(fLength), SYNC_FILE_RANGE_WRITE);
    if (!err && fKind == Kind::kBetweenFlushes) NoteWrittenAhead(fSegment, fStart, fLength);
    fLength = 0;
  }

  bool HeldAlready() const {
    for (const AheadChunk& c : W().ahead)
      if (c.segment == fSegment && c.start == fStart && c.bytes.size() == size_t(fLength) &&
          std::memcmp(c.bytes.data(), fBuffer.get(), size_t(fLength)) == 0)
        return true;
    return false;
  }

  void KeepAheadChunk() {
    DataFileWritesState& w = W();
    if (w.aheadBytes + fLength > kMaxAheadBytes) return;
    w.ahead.push_back(AheadChunk{fSegment, fStart, std::vector<uint8_t>(fBuffer.get(), fBuffer.get() + fLength)});
    w.aheadBytes += fLength;
  }

  std::unique_ptr<uint8_t[]> fBuffer;
  int32_t fSegment = 0;
  int64_t fStart = 0;
  int32_t fLength = 0;
  int16_t fError = 0;
  int64_t fWrites = 0;
  int64_t fLeftOut = 0;
  Kind fKind;
};

// Where a cached record goes on disk: its segment, offset and blocks (false for an unknown segment).
struct RecordPlace {
  int32_t segment, offset, padded;
};

bool PlaceOf(TbHandle block, RecordPlace* place) {
  const int32_t address = CachedRecordAddress(block);
  const SegmentInfo* s = Segment(AddressSegment(address));
  if (!s) return false;
  const int32_t stored = kStoredRecordHead + CacheGetHandleSize(block) - kCachedRecordHead;
  *place = RecordPlace{AddressSegment(address), AddressOffset(address),
                       (stored + s->blockSize - 1) / s->blockSize * s->blockSize};
  return true;
}

// The stored form of a cached record: head and data, padded with zeros to its blocks.
void EncodeCachedRecord(uint8_t* out, int32_t record, int16_t table, TbHandle block, int32_t padded, uint16_t date) {
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  const int32_t stored = kStoredRecordHead + length;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  EncodeStoredRecordHead(out, record, table, data, length, date);
  std::memcpy(out + kStoredRecordHead, data, size_t(length));
  std::memset(out + stored, 0, size_t(padded - stored));
}

void SortOnce(std::vector<SavedRecord>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The records to be written still (changed, some in the middle of a save), in table and record
// order: from the lists, or from the whole cache when they overflowed.
std::vector<SavedRecord> ChangedRecords() {
  DataFileWritesState& w = W();
  std::vector<SavedRecord> changed;
  if (w.listOverflowed) {
    for (int16_t t = 1; t <= TableCount(); ++t) {
      struct Context {
        std::vector<SavedRecord>* changed;
        int16_t table;
      } context{&changed, t};
      ForEachCachedRecord(t, [](int32_t record, TbHandle block, void* raw) {
        auto* c = static_cast<Context*>(raw);
        if (*block && (CachedRecordFlags(block) & kCachedRecordChanged)) c->changed->push_back({c->table, record});
        return true;
      }, &context);
    }
    return changed;
  }
  changed = w.leftChanged;
  changed.insert(changed.end(), w.saved.begin(), w.saved.end());
  SortOnce(changed);
  return changed;
}

// Records whose flags are exactly "changed" (not in the middle of a save): straight to the direct
// writer when the file on disk does not use their blocks.
void CollectRecords(const std::vector<SavedRecord>& changed, DirectWriter& direct, FlushBatch& batch) {
  const uint16_t date = TodayDateWord();
  for (const SavedRecord& r : changed) {
    TbHandle block = PeekCachedRecord(r.record, r.table);
    RecordPlace place;
    if (!block || CachedRecordFlags(block) != kCachedRecordChanged || !PlaceOf(block, &place)) continue;
    uint8_t* out = nullptr;
    if (RangeIsFreeOnDisk(place.segment, place.offset, place.padded))
      out = direct.Reserve(place.segment, place.offset, place.padded);
    if (!out) {
      out = batch.Add(place.segment, place.offset, place.padded);
      batch.Writes().back().direct = false;
    }
    EncodeCachedRecord(out, r.record, r.table, block, place.padded, date);
  }
}

// What stays changed of a list of records joins those left changed before. The list is put in order
// (and each record once) only when it has doubled since it last was, so that many records left at
// each write ahead cost their number's logarithm each, not a sort of the whole list every time.
void KeepChanged(std::vector<SavedRecord>& left) {
  DataFileWritesState& w = W();
  if (w.listOverflowed) return;
  w.leftChanged.insert(w.leftChanged.end(), left.begin(), left.end());
  if (w.leftChanged.size() > 2 * w.leftChangedSorted || w.leftChanged.size() > kMaxListedRecords) {
    SortOnce(w.leftChanged);
    w.leftChangedSorted = w.leftChanged.size();
  }
  if (w.leftChanged.size() > kMaxListedRecords) {
    w.leftChanged.clear();
    w.leftChangedSorted = 0;
    w.listOverflowed = true;
  }
}

// The stored form of a changed address page, `entries` long.
void EncodeAddressPage(uint8_t* out, TbHandle page, int32_t entries) {
  std::memcpy(out, *page + kAddressPageHead, size_t(entries) * kAddressEntrySize);
  ConvertLongs(out, entries * 2, DataFileIsBigEndian());
}

// Where a changed address page goes and how many entries it holds; false for an unchanged one.
bool ChangedAddressPage(int16_t table, int32_t page, TbHandle h, int32_t* address, int32_t* entries) {
  if (!h || !*h) return false;
  std::memcpy(address, *h, 4);
  if (*address == 0) return false;
  const int32_t present = (CacheGetHandleSize(h) - kAddressPageHead) / kAddressEntrySize;
  *entries = std::min(present, AddressPageEntries(*DirectoryEntry(table), page));
  return true;
}

// Changed address pages whose blocks the file on disk does not use, to the direct writer; the
// pages it took.
std::vector<TbHandle> WriteNewAddressPages(DirectWriter& direct) {
  std::vector<TbHandle> taken;
  for (int16_t t = 1; t <= TableCount(); ++t) {
    for (int32_t page = 0; page < DirectoryEntry(t)->pageCount; ++page) {
      TbHandle h = LoadedAddressPage(t, page);
      int32_t address = 0, entries = 0;
      if (!ChangedAddressPage(t, page, h, &address, &entries) ||
          !RangeIsFreeOnDisk(AddressSegment(address), AddressOffset(address), entries * kAddressEntrySize))
        continue;
      uint8_t* out = direct.Reserve(AddressSegment(address), AddressOffset(address), entries * kAddressEntrySize);
      if (!out) continue;
      EncodeAddressPage(out, h, entries);
      taken.push_back(h);
    }
  }
  return taken;
}

// The segment's changed bitmap pages that have a place in the file, each with its handle and address.
template <typename Visit>
void ForEachChangedBitmapPage(SegmentInfo* s, Visit visit) {
  const int32_t* addresses = BitmapPageAddresses(s);
  for (int32_t page = 0; page < s->pageCount; ++page) {
    TbHandle h = LoadedBitmapPage(s, page);
    if (h && *h && ((*h)[kBitmapPageChangedOffset] & 1) && addresses[page] > 0) visit(h, addresses[page]);
  }
}

// Changed allocation bitmap pages placed where the file on disk keeps nothing (those the segments
// grew by since the last flush), to the direct writer; the pages it took. Left to the flush, a bulk
// load's thousands of them were written there one by one, scattered over the whole file.
std::vector<TbHandle> WriteNewBitmapPages(DirectWriter& direct) {
  std::vector<TbHandle> taken;
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    if (!s->open || !s->pageTable) continue;
    ForEachChangedBitmapPage(s, [&](TbHandle h, int32_t address) {
      if (!RangeIsFreeOnDisk(AddressSegment(address), AddressOffset(address), kBitmapPageSize)) return;
      uint8_t* out = direct.Reserve(AddressSegment(address), AddressOffset(address), kBitmapPageSize);
      if (!out) return;
      std::memcpy(out, *h, kBitmapPageSize);
      taken.push_back(h);
    });
  }
  return taken;
}

// The records saved since the last time whose blocks the file on disk does not use go there now;
// once every write succeeded they are unchanged, the pool's to take back, and records the pool does
// not hold (its block records all taken) leave the cache, as a flush would have them: left for the
// flush, they made its cost grow with every record loaded past that point. Should one write fail,
// all are left for the flush. A record saved twice since (changed again, or deleted and its number
// given to a new one) is listed twice but has one block: it is taken once, since a block outside
// the pool is gone from the cache once the first of its entries is done with it.
void WriteSavedRecordsAhead() {
  DataFileWritesState& w = W();
  SortOnce(w.saved);
  DirectWriter direct;
  std::vector<TbHandle> written;
  std::vector<SavedRecord> left, writtenRecords;
  const uint16_t date = TodayDateWord();
  for (const SavedRecord& saved : w.saved) {
    TbHandle block = PeekCachedRecord(saved.record, saved.table);
    if (!block || !(CachedRecordFlags(block) & kCachedRecordChanged)) continue;
    RecordPlace place;
    uint8_t* out = nullptr;
    if (CachedRecordFlags(block) == kCachedRecordChanged && PlaceOf(block, &place) &&
        RangeIsFreeOnDisk(place.segment, place.offset, place.padded))
      out = direct.Reserve(place.segment, place.offset, place.padded);
    if (!out) {
      left.push_back(saved);
      continue;
    }
    EncodeCachedRecord(out, saved.record, saved.table, block, place.padded, date);
    written.push_back(block);
    writtenRecords.push_back(saved);
  }
  std::vector<TbHandle> pages = WriteNewAddressPages(direct);
  std::vector<TbHandle> bitmaps = WriteNewBitmapPages(direct);
  if (direct.Finish() == 0) {
    ++w.recordWrites;
    for (TbHandle page : pages) {
      std::memset(*page, 0, kAddressPageHead);
      if (IsCacheHandle(page)) CacheHPurge(page);  // one outside the pool stays until the flush frees it
    }
    for (TbHandle bitmap : bitmaps) {
      (*bitmap)[kBitmapPageChangedOffset] &= uint8_t(~1);
      if (IsCacheHandle(bitmap)) CacheHPurge(bitmap);
    }
    for (size_t i = 0; i < written.size(); ++i) {
      SetCachedRecordFlags(written[i], 0);
      if (IsCacheHandle(written[i]))
        CacheHPurge(written[i]);
      else
        RemoveCachedRecord(writtenRecords[i].record, writtenRecords[i].table);
    }
    w.writtenAhead += int64_t(written.size());
  } else {
    left.insert(left.end(), writtenRecords.begin(), writtenRecords.end());
  }
  w.saved.clear();
  w.savedBytes = 0;
  KeepChanged(left);
}

void CollectAddressTables(FlushBatch& batch) {
  const bool big = DataFileIsBigEndian();
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableDirectoryEntry* e = DirectoryEntry(t);
    TableRuntime* r = Runtime(t);
    for (int32_t page = 0; page < e->pageCount; ++page) {
      TbHandle h = LoadedAddressPage(t, page);
      int32_t address = 0, entries = 0;
      if (!ChangedAddressPage(t, page, h, &address, &entries)) continue;
      EncodeAddressPage(batch.Add(AddressSegment(address), AddressOffset(address), entries * kAddressEntrySize), h,
                        entries);
    }
    if (r->pageDirectoryChanged && r->pageDirectory && *r->pageDirectory && e->pageCount > 0) {
      uint8_t* out = batch.Add(AddressSegment(e->pageDirectory), AddressOffset(e->pageDirectory), e->pageCount * 4);
      std::memcpy(out, *r->pageDirectory, size_t(e->pageCount) * 4);
      ConvertLongs(out, e->pageCount, big);
    }
  }
}

void CollectBitmaps(FlushBatch& batch) {
  const bool big = DataFileIsBigEndian();
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    if (!s->open || !s->pageTable) continue;
    ForEachChangedBitmapPage(s, [&](TbHandle h, int32_t address) {
      batch.AddCopy(AddressSegment(address), AddressOffset(address), *h, kBitmapPageSize);
    });
    if (s->pageTableChanged && s->pageCount > 0) {
      uint8_t* out = batch.Add(number, BitmapPageTableOffset(number), s->pageCount * 4);
      std::memcpy(out, BitmapPageAddresses(s), size_t(s->pageCount) * 4);
      ConvertLongs(out, s->pageCount, big);
    }
  }
}

bool SegmentRecordsChanged() {
  if (ChangedParts().segmentTable) return true;
  for (int32_t number = 1; number <= SegmentCount(); ++number)
    if (Segment(number)->endChanged || Segment(number)->recordChanged) return true;
  return false;
}

void CollectFixedParts(FlushBatch& batch) {
  const bool big = DataFileIsBigEndian();
  DataFileHeader& header = DataFileHeaderInMemory();
  if (SegmentRecordsChanged() && header.segmentTable != kNoAddress) {
    uint8_t* out = batch.Add(AddressSegment(header.segmentTable), AddressOffset(header.segmentTable),
                             SegmentTableSize());
    for (int32_t number = 1; number <= SegmentCount(); ++number)
      EncodeSegmentRecord(*Segment(number), big, out + (number - 1) * kSegmentRecordSize);
  }
  if (ChangedParts().directory || ChangedParts().directoryHead) {
    const int32_t size = ChangedParts().directory ? TableDirectorySize() : kTableDirectoryHeadSize;
    std::vector<uint8_t> whole(static_cast<size_t>(TableDirectorySize()));
    EncodeTableDirectory(whole.data(), big);
    batch.AddCopy(AddressSegment(header.tableDirectory), AddressOffset(header.tableDirectory), whole.data(), size);
  }
  if (ChangedParts().header) {
    // The header goes in place among the other blocks: it keeps saying that a write is in progress
    // until they are all there (a sealed journal is applied only to a file that says so).
    DataFileHeader image = header;
    image.state = kDataFileStateCacheWrite;
    image.stateArgument = -1;
    uint8_t bytes[sizeof(DataFileHeader)];
    EncodeDataFileHeader(image, big, bytes);
    batch.AddCopy(1, 0, bytes, sizeof bytes);
  }
  for (const Queued& q : W().queued)
    batch.AddCopy(AddressSegment(q.address), AddressOffset(q.address), q.bytes.data(), int32_t(q.bytes.size()));
}

// The identity and the blocks are sealed by one checksum, so a head of one data file cannot pass
// with the blocks of another. The caller brings it to disk.
int16_t WriteJournal(const std::vector<FlushWrite*>& writes) {
  size_t body = 0;
  for (const FlushWrite* w : writes) body += kJournalEntryHead + ((size_t(w->length) + 7) & ~size_t(7));
  std::vector<uint8_t> bytes(kJournalHeadSize + body, 0);
  const int32_t stamp = DirectoryHead().stamp;
  std::memcpy(bytes.data() + kJournalIdentityAt, &stamp, sizeof stamp);
  uint8_t* p = bytes.data() + kJournalHeadSize;
  for (const FlushWrite* w : writes) {
    const int32_t head[4] = {w->segment, w->offset, w->length, 0};
    std::memcpy(p, head, sizeof head);
    std::memcpy(p + kJournalEntryHead, w->data, size_t(w->length));
    p += kJournalEntryHead + ((size_t(w->length) + 7) & ~size_t(7));
  }
  const uint32_t head[2] = {kJournalMagic, kJournalVersion};
  const uint64_t words[3] = {uint64_t(writes.size()), uint64_t(body),
                             Checksum(bytes.data() + kJournalIdentityAt, kJournalIdentitySize + body)};
  std::memcpy(bytes.data(), head, sizeof head);
  std::memcpy(bytes.data() + 8, words, sizeof words);
  const int fd = TbNativeFileHandle(W().journalRef);
  if (fd < 0) return kEngineFileNotOpen;
  return WriteAllAt(fd, bytes.data(), bytes.size(), 0);
}

void EmptyJournal() {
  const int fd = TbNativeFileHandle(W().journalRef);
  if (fd >= 0) WriteAllAt(fd, kZeros, kJournalHeadSize, 0);
}

constexpr uint64_t kRefusedForTests = 1;

}  // namespace

// Syncs handed to the kernel together, which runs them side by side, on copies of the descriptors
// (so that a file closed meanwhile is not another by the time a sync runs). Without a ring (an old
// kernel, or one that refuses them) nothing is handed over and the caller syncs itself.
class DiskSteps {
 public:
  DiskSteps() = default;
  DiskSteps(const DiskSteps&) = delete;
  DiskSteps& operator=(const DiskSteps&) = delete;
  ~DiskSteps() { Abandon(); }

  bool Begin() {
    Adopt();
    if (fPending > 0 || fBroken) return false;
    if (!fHasRing) fHasRing = io_uring_queue_init(kEntries, &fRing, 0) == 0;
    fOwner = getpid();
    fBroken = !fHasRing;
    fQueued = 0;
    return fHasRing;
  }

  bool Sync(int fd) {
    const int copy = Copy(fd);
    io_uring_sqe* entry = copy >= 0 ? io_uring_get_sqe(&fRing) : nullptr;
    if (!entry) return false;
    io_uring_prep_fsync(entry, copy, IORING_FSYNC_DATASYNC);
    io_uring_sqe_set_data64(entry, W().failSyncsForTests ? kRefusedForTests : 0);
    ++fQueued;
    return true;
  }

  // Hands over what was queued; false when nothing was, or when the kernel took only part of it
  // (that part is waited for and the ring let go).
  bool Submit() {
    if (fQueued == 0) return false;
    int submitted;
    do submitted = io_uring_submit(&fRing);
    while (submitted == -EINTR);
    if (submitted != int(fQueued)) {
      fPending = submitted > 0 ? unsigned(submitted) : 0;
      Wait();
      Abandon();
      return false;
    }
    fPending = fQueued;
    fQueued = 0;
    return true;
  }

  bool Pending() {
    Adopt();
    return fPending > 0;
  }

  // Whether a step handed over ran and failed, or could not be waited for; told once.
  bool TakeFailure() {
    const bool failed = fFailed;
    fFailed = false;
    return failed;
  }

  // Takes what has completed without waiting; whether nothing is left pending.
  bool Poll() {
    Adopt();
    while (fPending > 0) {
      io_uring_cqe* done = nullptr;
      if (io_uring_peek_cqe(&fRing, &done) != 0 || !done) return false;
      Reap(done);
    }
    CloseCopies();
    return true;
  }

  // Waits for every step handed over; whether all of them did what they were to do.
  bool Wait() {
    Adopt();
    while (fPending > 0) {
      io_uring_cqe* done = nullptr;
      int rc;
      do rc = io_uring_wait_cqe(&fRing, &done);
      while (rc == -EINTR);
      if (rc < 0) {
        Abandon();
        fFailed = true;
        return false;
      }
      Reap(done);
    }
    CloseCopies();
    return !fFailed;
  }

 private:
  static constexpr unsigned kEntries = 64;

  // A child made by fork shares its parent's ring: it lets go of its copy, and of the steps, which
  // are the parent's, and makes its own.
  void Adopt() {
    if (!fHasRing || fOwner == getpid()) return;
    io_uring_queue_exit(&fRing);
    fHasRing = false;
    fPending = fQueued = 0;
    CloseCopies();
  }

  void Reap(io_uring_cqe* done) {
    if (done->res < 0 || io_uring_cqe_get_data64(done) == kRefusedForTests) fFailed = true;
    io_uring_cqe_seen(&fRing, done);
    --fPending;
  }

  int Copy(int fd) {
    if (!fHasRing || fd < 0) return -1;
    const int copy = dup(fd);
    if (copy >= 0) fCopies.push_back(copy);
    return copy;
  }

  void CloseCopies() {
    for (int fd : fCopies) close(fd);
    fCopies.clear();
  }

  // The ring is let go (its steps still run or are cancelled by the kernel) and not used again.
  void Abandon() {
    if (fHasRing) io_uring_queue_exit(&fRing);
    fHasRing = false;
    fBroken = true;
    fPending = fQueued = 0;
    CloseCopies();
  }

  io_uring fRing{};
  bool fHasRing = false;
  pid_t fOwner = 0;
  bool fBroken = false;
  bool fFailed = false;
  unsigned fQueued = 0;
  unsigned fPending = 0;
  std::vector<int> fCopies;
};

void DiskStepsDeleter::operator()(DiskSteps* steps) const { delete steps; }

namespace {

DiskSteps& Steps() {
  std::unique_ptr<DiskSteps, DiskStepsDeleter>& steps = gEngineState.diskSteps;
  if (!steps) steps.reset(new DiskSteps);
  return *steps;
}

// The kernel tells a file's failed write-back once, to the first sync that asks (the copies of a
// descriptor share what it was told): a sync ahead that failed is kept for the next flush to report,
// as its own sync, which asks after it, would find nothing wrong.
void NoteStepsFailed(DiskSteps& steps) {
  if (steps.TakeFailure()) W().syncAheadFailed = true;
}

void CommitWrittenAhead(const std::vector<WriteBackSpan>& spans) {
  DiskSteps& steps = Steps();
  // One sync at a time: while the last still runs, this window waits for the next, unless the disk
  // is too far behind.
  DataFileWritesState& w = W();
  if (!steps.Poll()) {
    if (++w.windowsBehind < kMostWindowsBehind) return;
    steps.Wait();
  }
  NoteStepsFailed(steps);
  w.windowsBehind = 0;
  if (!steps.Begin()) return;
  for (const WriteBackSpan& span : spans) steps.Sync(Descriptor(span.segment));
  steps.Submit();
  NoteStepsFailed(steps);  // those the kernel took when it took only part of them
}

std::vector<int> OpenSegmentDescriptors() {
  std::vector<int> fds;
  for (int32_t number = 1; number <= SegmentCount(); ++number)
    if (const int fd = Descriptor(number); fd >= 0) fds.push_back(fd);
  return fds;
}

// The blocks written where the file on disk uses nothing and the journal, to disk side by side: a
// journal on disk before those blocks is harmless, as it is applied only once the header says that
// a write is in progress, which is written after both.
int16_t SyncFilesWithJournal() {
  const int journal = TbNativeFileHandle(W().journalRef);
  if (journal < 0) return kEngineFileNotOpen;
  DiskSteps& steps = Steps();
  if (steps.Begin()) {
    bool all = steps.Sync(journal);
    for (int fd : OpenSegmentDescriptors()) all = all && steps.Sync(fd);
    const bool handed = steps.Submit();
    if (handed) steps.Wait();
    // A step that failed took the kernel's one report of it: a sync made again would pass.
    if (steps.TakeFailure()) return kEngineIOError;
    // Those not handed over are made again one by one.
    if (handed && all) return 0;
  }
  if (int16_t err = FlushSegmentFiles()) return err;
  return fdatasync(journal) == 0 ? 0 : kEngineIOError;
}

int16_t FinishWriteInPlace() {
  if (int16_t err = FlushSegmentFiles()) return err;
  if (int16_t err = WriteDataFileState(kDataFileStateNone, -1)) return err;
  EmptyJournal();
  return 0;
}

// The end of a write of the changes: the blocks written in place reach the disk, then the header
// says that no write is in progress, then the journal is emptied, each once the one before is done.
// A header that said so before the blocks were on disk would leave a crash with part of them and a
// journal nobody applies; an empty journal beside a header still saying a write is in progress
// makes the file refused.
int16_t EndWrite() {
  if (W().endsHeld) {
    W().endHeld = true;
    return 0;
  }
  return FinishWriteInPlace();
}

// Everything written: blocks unchanged (records the pool does not hold leave the cache), the
// on-disk bitmaps are those in memory. Records in the middle of a save stay listed.
void MarkWritten(const std::vector<SavedRecord>& changed) {
  std::vector<SavedRecord> left;
  for (const SavedRecord& r : changed) {
    TbHandle block = PeekCachedRecord(r.record, r.table);
    if (!block) continue;
    if (CachedRecordFlags(block) != kCachedRecordChanged) {
      if (CachedRecordFlags(block) & kCachedRecordChanged) left.push_back(r);
      continue;
    }
    SetCachedRecordFlags(block, 0);
    if (IsCacheHandle(block)) {
      CacheHPurge(block);
    } else {
      RemoveCachedRecord(r.record, r.table);
    }
  }
  DataFileWritesState& w = W();
  w.saved.clear();
  w.savedBytes = 0;
  w.leftChanged.clear();
  w.leftChangedSorted = 0;
  w.listOverflowed = false;
  KeepChanged(left);
  for (int16_t t = 1; t <= TableCount(); ++t) {
    AddressPagesWritten(t);
    DirectoryEntry(t)->changed = 0;
    TableRuntime* r = Runtime(t);
    if (r->pageDirectoryChanged && r->pageDirectory) CacheHPurge(r->pageDirectory);
    r->pageDirectoryChanged = false;
  }
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    s->endChanged = s->recordChanged = s->pageTableChanged = 0;
    ForgetDiskCopies(s);
  }
  IndexStorageWritten();
  W().queued.clear();
  ++W().recordWrites;
  ChangedParts() = DataFileChanges{};
}

// What a write of the changes writes: the direct writer takes at once what goes where the file on
// disk uses nothing (records first, then the pages); the rest is answered, to go through the journal.
std::vector<FlushWrite*> CollectChanges(const std::vector<SavedRecord>& changed, DirectWriter& direct,
                                        FlushBatch& batch) {
  CollectRecords(changed, direct, batch);
  const size_t recordsJournaled = batch.Writes().size();
  CollectAddressTables(batch);
  CollectBitmaps(batch);
  CollectIndexStorageWrites(batch);
  CollectFixedParts(batch);
  std::vector<FlushWrite*> journaled;
  for (size_t i = 0; i < batch.Writes().size(); ++i) {
    FlushWrite& w = batch.Writes()[i];
    if (i >= recordsJournaled && RangeIsFreeOnDisk(w.segment, w.offset, w.length)) {
      direct.Write(w);
    } else {
      journaled.push_back(&w);
    }
  }
  return journaled;
}

// Secured deletion: once the write that freed them is on disk, the blocks of the records deleted
// since are cleared, unless a new record took them meanwhile.
void EraseFreedRecords() {
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableRuntime* r = Runtime(t);
    for (int32_t address : r->freedAddresses) {
      uint8_t bytes[kStoredRecordHead];
      StoredRecordHead head;
      if (ReadDataFileAt(bytes, kStoredRecordHead, address, 0) != 0 || !DecodeStoredRecordHead(bytes, &head) ||
          head.length < 0)
        continue;
      const int32_t size = RoundToDataBlock(kStoredRecordHead + head.length);
      const SegmentInfo* segment = Segment(AddressSegment(address));
      const int fd = Descriptor(AddressSegment(address));
      if (!segment || fd < 0 || int64_t(AddressOffset(address)) + size > segment->end ||
          !AreDataBlocksFree(address, size))
        continue;
      const std::vector<uint8_t> zeros(size_t(size), 0);
      WriteAllAt(fd, zeros.data(), zeros.size(), AddressOffset(address));
    }
    r->freedAddresses.clear();
  }
}

}  // namespace

int16_t QueueDataFileWrite(int32_t address, const void* data, int32_t length) {
  if (!Segment(AddressSegment(address)) || length <= 0) return kEngineAddressOutOfRange;
  const auto* bytes = static_cast<const uint8_t*>(data);
  W().queued.push_back(Queued{address, std::vector<uint8_t>(bytes, bytes + length)});
  MarkDataChanged();
  return 0;
}

bool QueuedDataFileWritesEmpty() { return W().queued.empty(); }

void NoteSavedRecord(int16_t table, int32_t record, int32_t storedBytes) {
  DataFileWritesState& w = W();
  if (w.savedBytes >= w.writeAheadBytes && !DataFileIsReadOnly()) WriteSavedRecordsAhead();
  w.saved.push_back(SavedRecord{table, record});
  w.savedBytes += storedBytes;
}

void ForgetSavedRecords() {
  ForgetAheadChunks();
  ForgetWriteBackWindows();
  W().saved.clear();
  W().savedBytes = 0;
  W().leftChanged.clear();
  W().leftChangedSorted = 0;
  W().listOverflowed = false;
}

uint64_t RecordWritesSerial() { return W().recordWrites; }

void SetWriteAheadBytes(int64_t bytes) { W().writeAheadBytes = bytes > 0 ? bytes : kWriteAheadBytes; }

int64_t WriteAheadBytes() { return W().writeAheadBytes; }

void SetWriteBackWindowBytes(int64_t bytes) {
  W().writeBackWindowBytes = bytes > 0 ? bytes : kWriteBackWindowBytes;
}

void WriteIndexPagesAhead(int16_t index, const std::vector<int32_t>& pages) {
  if (DataFileIsReadOnly() || CacheIsFlushing()) return;
  DirectWriter direct;
  std::vector<std::pair<int32_t, TbHandle>> written;
  for (int32_t page : pages) {
    TbHandle h = GetCachedIndexPage(page, index, false);
    if (!h || !*h || !(*h)[kIndexPageChangedOffset] || CacheHandleIsLocked(h) || h == CacheBlockBeingWritten())
      continue;
    int32_t size = 0;
    const int32_t address = GetIndexPageAddress(page, index, &size);
    const int32_t length = CacheGetHandleSize(h) < size ? CacheGetHandleSize(h) : size;
    if (address <= kIndexDamagedAddressLimit || length <= 0 ||
        !RangeIsFreeOnDisk(AddressSegment(address), AddressOffset(address), length))
      continue;
    uint8_t* out = direct.Reserve(AddressSegment(address), AddressOffset(address), length);
    if (!out) continue;
    SealIndexPage(reinterpret_cast<uint8_t*>(*h), length);
    std::memcpy(out, *h, size_t(length));
    written.emplace_back(page, h);
  }
  if (direct.Finish() != 0) return;  // left changed, for the flush
  for (const auto& [page, h] : written) {
    (*h)[kIndexPageChangedOffset] = 0;
    if (IsCacheHandle(h)) {
      CacheHPurge(h);
    } else {
      DropWrittenIndexPage(page, index);
    }
  }
}

bool EngineHasChanges() { return SegmentCount() > 0 && !DataFileIsReadOnly() && ChangedParts().data; }

int16_t WriteEngineChanges() {
  if (!EngineHasChanges()) return 0;
  // The end of the last write goes first: this one writes the journal and the header again. A
  // write that failed among its blocks in place is completed from its journal, as an opening would.
  if (int16_t err = SettleDataFileWrites()) return err;
  if (DataFileHeaderInMemory().state == kDataFileStateCacheWrite && ApplyFlushJournal(0)) {
    if (int16_t err = FinishWriteInPlace()) return err;
  }
  // The chunks written ahead serve this write only, whatever its outcome.
  struct Forget {
    ~Forget() { ForgetAheadChunks(); }
  } forget;
  // A validation that another process is applying is written once it is whole.
  const int16_t validating = WriteSectionOwner();
  if (validating >= 0 && validating != CurrentEngineProcessNumber()) return 0;
  // The journal first: the directory's head names its last operation as held by the file.
  if (int16_t err = FlushJournal()) return err;
  TableDirectoryHead& head = DirectoryHead();
  if (head.lastOperation != JournalCurrentOperation()) {
    head.lastOperation = JournalCurrentOperation();
    ChangedParts().directoryHead = true;
  }
  FlushBatch batch;
  DirectWriter direct(DirectWriter::Kind::kFlush);
  const std::vector<SavedRecord> changed = ChangedRecords();
  const std::vector<FlushWrite*> journaled = CollectChanges(changed, direct, batch);
  if (int16_t err = direct.Finish()) return err;
  W().counts = FlushCounts{direct.Writes(), int64_t(journaled.size()), W().writtenAhead, direct.LeftOut()};
  W().writtenAhead = 0;
  if (journaled.empty()) {
    if (int16_t err = FlushSegmentFiles()) return err;
  } else {
    if (int16_t err = WriteJournal(journaled)) return err;
    if (int16_t err = SyncFilesWithJournal()) return err;
    if (int16_t err = WriteDataFileState(kDataFileStateCacheWrite, -1)) return err;
    for (const FlushWrite* w : journaled) {
      const int fd = Descriptor(w->segment);
      if (fd < 0) return kEngineAddressOutOfRange;
      if (int16_t err = WriteAllAt(fd, w->data, size_t(w->length), w->offset)) return err;
    }
    if (int16_t err = EndWrite()) return err;
  }
  ForgetWriteBackWindows();
  MarkWritten(changed);
  EraseFreedRecords();
  return 0;
}

int16_t SettleDataFileWrites() {
  if (W().endHeld) {
    W().endHeld = false;
    return FinishWriteInPlace();
  }
  DiskSteps& steps = Steps();
  if (steps.Pending()) steps.Wait();
  NoteStepsFailed(steps);
  // Reported once, as the kernel reports it.
  if (!W().syncAheadFailed) return 0;
  W().syncAheadFailed = false;
  return kEngineIOError;
}

int16_t WriteEngineChangesAhead() {
  ForgetAheadChunks();
  if (!EngineHasChanges() || CacheIsFlushing()) return 0;
  const int16_t validating = WriteSectionOwner();
  if (validating >= 0 && validating != CurrentEngineProcessNumber()) return 0;
  FlushBatch batch;
  DirectWriter direct(DirectWriter::Kind::kAheadOfSnapshot);
  CollectChanges(ChangedRecords(), direct, batch);
  const int16_t err = direct.Finish();
  if (err != 0) ForgetAheadChunks();
  return err;
}

int64_t EngineFreeCacheMemory(int64_t) { return 0; }

TbFileSpec FlushJournalSpec(const TbFileSpec& dataFile) {
  TbFileSpec spec = dataFile;
  int32_t length = spec.name[0];
  for (int32_t i = length; i >= 1; --i) {
    if (spec.name[i] == '.') {
      length = i - 1;
      break;
    }
  }
  const int32_t extension = int32_t(sizeof kJournalExtension) - 1;
  if (length + extension > 255) length = 255 - extension;
  std::memcpy(spec.name + 1 + length, kJournalExtension, size_t(extension));
  spec.name[0] = uint8_t(length + extension);
  return spec;
}

int16_t OpenFlushJournal(const TbFileSpec& dataFile, bool readOnly) {
  CloseFlushJournal();
  const TbFileSpec spec = FlushJournalSpec(dataFile);
  TbOSErr err = TbOpenDataFork(&spec, readOnly ? kTbFsRdPerm : kTbFsRdWrPerm, &W().journalRef);
  if (err == kTbFnfErr && readOnly) {
    W().journalRef = 0;
    return 0;
  }
  if (err == kTbFnfErr) {
    if ((err = TbCreateFileSpec(&spec, kProgramCreator, kJournalFileType, 0)) != 0) return err;
    err = TbOpenDataFork(&spec, kTbFsRdWrPerm, &W().journalRef);
  }
  if (err != 0) W().journalRef = 0;
  return err;
}

void CloseFlushJournal() {
  SettleDataFileWrites();
  if (W().journalRef) TbCloseFile(W().journalRef);
  W().journalRef = 0;
}

namespace {

// A sealed journal read whole and checked: its identity (none for the first version), its entries.
struct SealedJournal {
  bool sealed = false;
  bool identified = false;
  int32_t stamp = 0;
  uint64_t count = 0;
  std::vector<uint8_t> body;
};

SealedJournal ReadSealedJournal() {
  SealedJournal journal;
  const int fd = TbNativeFileHandle(W().journalRef);
  if (fd < 0) return journal;
  uint8_t head[kJournalHeadSize];
  if (pread(fd, head, kJournalHeadSizeWithoutIdentity, 0) != ssize_t(kJournalHeadSizeWithoutIdentity)) return journal;
  uint32_t magic[2];
  uint64_t words[3];
  std::memcpy(magic, head, sizeof magic);
  std::memcpy(words, head + 8, sizeof words);
  if (magic[0] != kJournalMagic || (magic[1] != kJournalVersion && magic[1] != kJournalVersionWithoutIdentity))
    return journal;
  const bool identified = magic[1] == kJournalVersion;
  const int32_t headSize = identified ? kJournalHeadSize : kJournalHeadSizeWithoutIdentity;
  const off_t length = lseek(fd, 0, SEEK_END);
  if (length < headSize || words[1] > uint64_t(length - headSize)) return journal;
  if (identified && pread(fd, head + kJournalIdentityAt, kJournalIdentitySize, kJournalIdentityAt) != kJournalIdentitySize)
    return journal;
  std::vector<uint8_t> sealed(size_t(identified ? kJournalIdentitySize : 0) + size_t(words[1]));
  if (identified) std::memcpy(sealed.data(), head + kJournalIdentityAt, kJournalIdentitySize);
  const size_t bodyAt = identified ? kJournalIdentitySize : 0;
  if (words[1] > 0 && pread(fd, sealed.data() + bodyAt, size_t(words[1]), headSize) != ssize_t(words[1])) return journal;
  if (Checksum(sealed.data(), sealed.size()) != words[2]) return journal;
  journal.sealed = true;
  journal.identified = identified;
  if (identified) std::memcpy(&journal.stamp, sealed.data(), sizeof journal.stamp);
  journal.count = words[0];
  journal.body.assign(sealed.begin() + long(bodyAt), sealed.end());
  return journal;
}

// The state and the stamp the data file has on disk now (segment 1 open): before or after the
// journal's blocks, both are the same file's.
bool ReadDiskIdentity(uint8_t* state, int32_t* stamp, bool* stampKnown) {
  uint8_t bytes[sizeof(DataFileHeader)];
  if (ReadDataFileAt(bytes, sizeof bytes, MakeFileAddress(1, 0), 0) != 0 || GetFirstWord(bytes) >= 0) return false;
  DataFileHeader header;
  const bool big = HeaderIsBigEndian(bytes);
  DecodeDataFileHeader(bytes, big, &header);
  *state = header.state;
  uint8_t head[kTableDirectoryHeadSize];
  TableDirectoryHead directory;
  *stampKnown = AddressSegment(header.tableDirectory) == 1 &&
                ReadDataFileAt(head, sizeof head, header.tableDirectory, 0) == 0;
  if (*stampKnown) {
    DecodeTableDirectoryHead(head, big, &directory);
    *stamp = directory.stamp;
  }
  return true;
}

}  // namespace

FlushJournalVerdict JudgeFlushJournal() {
  const SealedJournal journal = ReadSealedJournal();
  if (!journal.sealed) return FlushJournalVerdict::kNone;
  uint8_t state = 0;
  int32_t stamp = 0;
  bool stampKnown = false;
  if (!ReadDiskIdentity(&state, &stamp, &stampKnown)) return FlushJournalVerdict::kNotThisFile;
  if (journal.identified && stampKnown && journal.stamp != stamp) return FlushJournalVerdict::kNotThisFile;
  if (state != kDataFileStateCacheWrite)
    return journal.identified ? FlushJournalVerdict::kNoWriteInProgress : FlushJournalVerdict::kOlderNoWriteInProgress;
  return FlushJournalVerdict::kApply;
}

namespace {

// Each entry of a sealed journal in turn (segment, offset, bytes), while `visit` answers true;
// false for a journal that is not sealed, is cut short or whose visit stopped.
template <typename Visit>
bool ForEachJournalEntry(Visit visit) {
  const SealedJournal journal = ReadSealedJournal();
  if (!journal.sealed) return false;
  const std::vector<uint8_t>& body = journal.body;
  size_t at = 0;
  for (uint64_t i = 0; i < journal.count; ++i) {
    if (body.size() - at < size_t(kJournalEntryHead)) return false;
    int32_t entry[4];
    std::memcpy(entry, body.data() + at, sizeof entry);
    const size_t span = (size_t(uint32_t(entry[2])) + 7) & ~size_t(7);
    if (entry[2] < 0 || entry[1] < 0 || span > body.size() - at - kJournalEntryHead) return false;
    if (!visit(entry[0], entry[1], body.data() + at + kJournalEntryHead, size_t(entry[2]))) return false;
    at += kJournalEntryHead + span;
  }
  return true;
}

}  // namespace

bool ApplyFlushJournal(int32_t segment) {
  return ForEachJournalEntry([&](int32_t entrySegment, int32_t offset, const uint8_t* bytes, size_t length) {
    const int target = segment == 0 || entrySegment == segment ? Descriptor(entrySegment) : -1;
    if (target >= 0) WriteAllAt(target, bytes, length, offset);
    return true;
  });
}

bool FlushJournalInPlace() {
  std::vector<uint8_t> held;
  return ForEachJournalEntry([&](int32_t segment, int32_t offset, const uint8_t* bytes, size_t length) {
    const int target = Descriptor(segment);
    held.resize(length);
    return target >= 0 && pread(target, held.data(), length, off_t(offset)) == ssize_t(length) &&
           std::memcmp(held.data(), bytes, length) == 0;
  });
}

void ForgetFlushJournal() { EmptyJournal(); }

FlushCounts LastFlushCounts() { return W().counts; }

void HoldWriteEndsForTests(bool hold) { W().endsHeld = hold; }

void FailDiskSyncsForTests(bool fail) { W().failSyncsForTests = fail; }
