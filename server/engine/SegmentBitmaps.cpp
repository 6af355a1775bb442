// SegmentBitmaps: the page arrays are cache blocks of handles grown one page at a time; loaded pages
// are purgeable while unchanged, so the cache may take them back and they are read again. What the
// pool has no room for goes to ordinary memory: every allocation needs the bits, and a changed page
// may not be lost; pages outside the pool are freed once written.
#include "server/engine/SegmentBitmaps.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "server/engine/DataFileBytes.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CachePool.h"

namespace {

// The result points into the array's current block, so it is fetched again after anything that may
// resize that block, as GrowArray does before it clears the new entries.
TbHandle* Pages(TbHandle array) { return reinterpret_cast<TbHandle*>(*array); }

// Rounds up twice, from bytes to blocks and from blocks to pages. With 128-byte blocks an end of
// 300 gives (300 + 127) / 128 = 3 blocks, which need one page. The sum is taken in 64 bits so that
// an end near the 32-bit limit does not overflow.
int32_t PagesFor(const SegmentInfo* s) {
  if (s->end <= 0) return 0;
  const int32_t blocks = int32_t((int64_t(s->end) + s->blockSize - 1) / s->blockSize);
  return (blocks + kBlocksPerBitmapPage - 1) / kBlocksPerBitmapPage;
}

// Does not shrink: an array left longer by an append that failed later on is accepted as it is.
// New entries are cleared because a null entry means "no page loaded" or "no copy kept".
bool GrowArray(TbHandle& array, int32_t entries) {
  const int32_t old = CacheGetHandleSize(array) / int32_t(sizeof(TbHandle));
  if (entries <= old) return true;
  if (CacheSetHandleSizeAnywhere(&array, entries * int32_t(sizeof(TbHandle))) != 0) return false;
  std::memset(Pages(array) + old, 0, size_t(entries - old) * sizeof(TbHandle));
  return true;
}

int16_t ReadPage(SegmentInfo* s, int32_t page, uint8_t* into) {
  const int32_t address = BitmapPageAddresses(s)[page];
  // A page appended in memory has address 0 until it is placed in the file; it reads as all blocks
  // free.
  if (address <= 0) {
    std::memset(into, 0, kBitmapPageSize);
    return 0;
  }
  return ReadDataFileAt(into, kBitmapPageSize, address, 0);
}

}  // namespace

int32_t* BitmapPageAddresses(SegmentInfo* s) { return reinterpret_cast<int32_t*>(*s->pageTable); }

int16_t LoadSegmentBitmap(int32_t number) {
  SegmentInfo* s = Segment(number);
  if (!s) return EngineLastError = kEngineAddressOutOfRange;
  // A non-null page table is the mark of a loaded segment, which is why DisposeSegmentBitmap sets
  // it back to null.
  if (s->pageTable) return EngineLastError = 0;
  const int32_t count = PagesFor(s);
  s->largestRuns = CacheNewHandle(kBitmapPageTableEntries * 2, kCacheBlockBitTable);
  // At least one entry is allocated, so a segment without pages still gets non-null tables.
  s->pageTable = CacheNewHandleClear((count > 0 ? count : 1) * 4, kCacheBlockBitTable);
  s->loadedPages = CacheNewHandleClear((count > 0 ? count : 1) * int32_t(sizeof(TbHandle)), kCacheBlockBitTable);
  s->durablePages = CacheNewHandleClear((count > 0 ? count : 1) * int32_t(sizeof(TbHandle)), kCacheBlockBitTable);
  if (!s->largestRuns || !s->pageTable || !s->loadedPages || !s->durablePages) {
    DisposeSegmentBitmap(s);
    return EngineLastError = kEngineNoMemory;
  }
  // Bytes of 0xFF make every 16-bit hint -1, "not known", so LargestFreeRun scans a page when it
  // is first asked about it.
  std::memset(*s->largestRuns, 0xFF, kBitmapPageTableEntries * 2);
  s->pageCount = count;
  // Every page named by the table just read stands on disk; pages appended later have numbers from
  // this count upwards.
  s->durablePageCount = count;
  if (count > 0) {
    const int32_t place = MakeFileAddress(number, BitmapPageTableOffset(number));
    if (int16_t err = ReadDataFileAt(*s->pageTable, count * 4, place, 0)) {
      DisposeSegmentBitmap(s);
      return err;
    }
    ConvertLongs(*s->pageTable, count, DataFileIsBigEndian());
  }
  return EngineLastError = 0;
}

// An entry has three states: null (not loaded), a handle whose block was purged, and a handle with
// its block. A purged page can be read from disk again without loss, because TouchBitmapPage makes
// a page unpurgeable before it changes.
uint8_t* BitmapPageBits(SegmentInfo* s, int32_t page) {
  if (!s->pageTable || page < 0 || page >= s->pageCount) return nullptr;
  TbHandle& h = Pages(s->loadedPages)[page];
  CountCacheLookUp(kCacheKindBitTables, h && *h);
  if (h && *h) return reinterpret_cast<uint8_t*>(*h);
  if (!h) {
    h = CacheNewPurgeableHandle(kLoadedBitmapPageSize, kCacheBlockBitTable);
    if (!h) return nullptr;
  } else if (CacheSetHandleSizeAnywhere(&h, kLoadedBitmapPageSize) != 0) {
    return nullptr;
  }
  auto* bits = reinterpret_cast<uint8_t*>(*h);
  if (ReadPage(s, page, bits) != 0) {
    // Dropping the handle keeps a half-read block from passing for a loaded page at the next call.
    CacheDisposeHandle(h);
    h = nullptr;
    return nullptr;
  }
  bits[kBitmapPageChangedOffset] = 0;
  bits[kBitmapPageChangedOffset + 1] = 0;
  if (page == s->scanPage) s->scanWord = 0;  // read again: nothing is known of it
  return bits;
}

uint8_t* TouchBitmapPage(SegmentInfo* s, int32_t page) {
  uint8_t* bits = BitmapPageBits(s, page);
  if (!bits) return nullptr;
  CacheHNoPurge(Pages(s->loadedPages)[page]);  // before the copy's allocation can make room
  // The copy is taken at the first change after a write, while the bits still equal the disk. A
  // later touch finds the copy or the changed bit and leaves it alone. Pages from durablePageCount
  // on have no form on disk to keep.
  if (page < s->durablePageCount) {
    TbHandle& copy = Pages(s->durablePages)[page];
    if (!copy && !(bits[kBitmapPageChangedOffset] & 1)) {
      copy = CacheNewHandle(kBitmapPageSize, kCacheBlockBitTable);
      if (!copy) return nullptr;
      std::memcpy(*copy, bits, kBitmapPageSize);
    }
  }
  TbHandle h = Pages(s->loadedPages)[page];
  CacheHNoPurge(h);
  bits = reinterpret_cast<uint8_t*>(*h);
  bits[kBitmapPageChangedOffset] |= 1;
  reinterpret_cast<int16_t*>(*s->largestRuns)[page] = -1;
  // The touched page may be about to gain free blocks, so the mark moves down to it; it is not
  // raised here.
  if (page < s->firstOpenPage) s->firstOpenPage = page;
  return bits;
}

// pageCount is raised last, so a failure on the way leaves the segment with its old pages, at
// worst with longer arrays. durablePageCount stays, which tells RangeIsFreeOnDisk that the new
// page is not on disk.
bool AppendBitmapPage(SegmentInfo* s) {
  if (s->pageCount >= kBitmapPageTableEntries) return false;
  const int32_t n = s->pageCount + 1;
  if (CacheSetHandleSizeAnywhere(&s->pageTable, n * 4) != 0 || !GrowArray(s->loadedPages, n) ||
      !GrowArray(s->durablePages, n))
    return false;
  TbHandle page = CacheNewHandleClear(kLoadedBitmapPageSize, kCacheBlockBitTable);
  if (!page) return false;
  (*page)[kBitmapPageChangedOffset] = 1;
  BitmapPageAddresses(s)[n - 1] = 0;
  Pages(s->loadedPages)[n - 1] = page;
  reinterpret_cast<int16_t*>(*s->largestRuns)[n - 1] = -1;
  s->pageCount = n;
  s->pageTableChanged = 1;
  return true;
}

// The run is carried from word to word. If blocks 60 to 63 are the free ones of the first word,
// the second word is all free and the third all used, run goes 4, 68, and 68 becomes the longest.
// Runs are not joined across pages.
int16_t LargestFreeRun(SegmentInfo* s, int32_t page) {
  int16_t& hint = reinterpret_cast<int16_t*>(*s->largestRuns)[page];
  if (hint >= 0) return hint;
  const uint8_t* bits = BitmapPageBits(s, page);
  // The hint stays -1, so a later call tries the page again.
  if (!bits) return 0;
  int32_t longest = 0, run = 0;
  for (int32_t w = 0; w < kBitmapPageSize / 8; ++w) {
    uint64_t word;
    std::memcpy(&word, bits + w * 8, 8);
    if (word == 0) {
      run += 64;
      continue;
    }
    if (word == ~uint64_t(0)) {
      if (run > longest) longest = run;
      run = 0;
      continue;
    }
    for (int32_t b = 0; b < 64; ++b) {
      if ((word >> b) & 1) {
        if (run > longest) longest = run;
        run = 0;
      } else {
        ++run;
      }
    }
  }
  hint = int16_t(run > longest ? run : longest);
  return hint;
}

// Answers true only when every block is known to be unused on disk; whatever cannot be told counts
// as in use.
bool RangeIsFreeOnDisk(int32_t number, int32_t offset, int32_t byteCount) {
  SegmentInfo* s = Segment(number);
  if (!s || !s->pageTable || byteCount <= 0) return false;
  const int32_t first = offset >> s->blockShift;
  // The last byte decides the last block: with a shift of 7, 300 bytes at offset 256 end at byte
  // 555 and cover blocks 2 to 4.
  const int32_t last = int32_t((int64_t(offset) + byteCount - 1) >> s->blockShift);
  for (int32_t block = first; block <= last; ++block) {
    // Blocks from the durable end on, like pages from durablePageCount on, are unknown to the file
    // on disk and so unused there.
    if (int64_t(block) << s->blockShift >= s->durableEnd) continue;
    const int32_t page = block / kBlocksPerBitmapPage;
    if (page >= s->durablePageCount) continue;
    const uint8_t* bits = nullptr;
    if (TbHandle copy = Pages(s->durablePages)[page]) {
      bits = reinterpret_cast<const uint8_t*>(*copy);
    } else {
      // Without a copy the page has not changed since the last write, so the loaded bits are the
      // bits on disk.
      TbHandle loaded = Pages(s->loadedPages)[page];
      if (!loaded || !*loaded) return false;  // not in memory: taken as in use
      bits = reinterpret_cast<const uint8_t*>(*loaded);
    }
    if (BlockBitSet(bits, block % kBlocksPerBitmapPage)) return false;
  }
  return true;
}

void ForgetDiskCopies(SegmentInfo* s) {
  for (int32_t p = 0; s->loadedPages && p < s->pageCount; ++p) {
    TbHandle& h = Pages(s->loadedPages)[p];
    if (!h || !*h) continue;
    if (IsCacheHandle(h)) {
      (*h)[kBitmapPageChangedOffset] = 0;
      CacheHPurge(h);
    } else {
      CacheDisposeHandle(h);
      h = nullptr;
    }
  }
  if (!s->durablePages) return;
  for (int32_t p = 0; p < s->pageCount; ++p) {
    TbHandle& copy = Pages(s->durablePages)[p];
    CacheDisposeHandle(copy);
    copy = nullptr;
  }
  // From here on RangeIsFreeOnDisk judges the file by the new pages and the new end.
  s->durablePageCount = s->pageCount;
  s->durableEnd = s->end;
}

// Loads nothing, unlike BitmapPageBits: the handle may be null or its block purged, and the caller
// has to check both.
TbHandle LoadedBitmapPage(SegmentInfo* s, int32_t page) {
  return s->loadedPages && page >= 0 && page < s->pageCount ? Pages(s->loadedPages)[page] : nullptr;
}

void DisposeSegmentBitmap(SegmentInfo* s) {
  for (TbHandle array : {s->loadedPages, s->durablePages}) {
    if (!array) continue;
    // The array's own size is used, not pageCount: LoadSegmentBitmap can come here before
    // pageCount is set, and a failed append can leave an array longer than the count.
    const int32_t n = CacheGetHandleSize(array) / int32_t(sizeof(TbHandle));
    for (int32_t p = 0; p < n; ++p) CacheDisposeHandle(Pages(array)[p]);
    CacheDisposeHandle(array);
  }
  CacheDisposeHandle(s->pageTable);
  CacheDisposeHandle(s->largestRuns);
  s->loadedPages = s->durablePages = s->pageTable = s->largestRuns = nullptr;
  s->pageCount = 0;
  s->scanWord = 0;
}
