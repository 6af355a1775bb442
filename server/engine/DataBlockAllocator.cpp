// DataBlockAllocator: a search skips pages whose largest free run is too short without reading them,
// follows runs across page boundaries, and otherwise takes the segment's end; files grow ahead of
// need in steps of 128 KB plus a reserve, so that most allocations do not touch the file's length.
#include "server/engine/DataBlockAllocator.h"

#include <bit>
#include <cstring>

#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineBusyBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineVolumes.h"
#include "server/engine/SegmentBitmaps.h"
#include "server/engine/SegmentCreation.h"
#include "server/index/CacheWriter.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

constexpr int32_t kFileGrowthStep = 0x20000;
constexpr int32_t kReserve = 65536;
constexpr int32_t kEndingReserve = 4096;
constexpr int64_t kAddSegmentFreeSpace = 67108864;
constexpr int32_t kAlignNewPageBlocks = 8;

// The first run of `wanted` clear bits from page `first` on, following runs into the next pages;
// a run open at the last page goes on past the segment's end. Words of 64 bits are taken whole
// when all free or all used; within a mixed word the runs are found by counting bits.
int32_t SearchFrom(SegmentInfo* s, int32_t first, int32_t wanted, int32_t* nextPage) {
  int32_t runStart = -1, run = 0;
  for (int32_t page = first; page < s->pageCount; ++page) {
    const uint8_t* bits = BitmapPageBits(s, page);
    if (!bits) return -1;
    const int32_t base = page * kBlocksPerBitmapPage;
    int32_t w = 0;
    if (page == s->scanPage && s->scanWord > 0) {
      w = s->scanWord < kBitmapPageSize / 8 ? s->scanWord : kBitmapPageSize / 8;
      run = 0;  // the words passed over are full
    }
    bool fullSoFar = true;
    for (; w < kBitmapPageSize / 8; ++w) {
      uint64_t word;
      std::memcpy(&word, bits + w * 8, 8);
      if (word == ~uint64_t(0)) {
        run = 0;
        continue;
      }
      if (fullSoFar) {
        fullSoFar = false;
        s->scanPage = page;
        s->scanWord = w;
      }
      for (int32_t b = 0; b < 64;) {
        const uint64_t rest = word >> b;
        const int32_t free = rest == 0 ? 64 - b : std::countr_zero(rest);
        if (free > 0) {
          if (run == 0) runStart = base + w * 64 + b;
          run += free;
          if (run >= wanted) return runStart;
          b += free;
        }
        if (b >= 64) break;
        run = 0;
        b += std::countr_one(word >> b);
      }
    }
    if (run == 0) {
      *nextPage = page + 1;
      return -1;
    }
  }
  return runStart;  // open at the end of the last page
}

int32_t FindRun(SegmentInfo* s, int32_t wanted) {
  const int32_t threshold = wanted > 4090 ? 1 : wanted;
  // Pages known to be full are passed over at once: their hints would skip them one by one.
  while (s->firstOpenPage < s->pageCount && KnownLargestFreeRun(s, s->firstOpenPage) == 0) ++s->firstOpenPage;
  int32_t page = s->firstOpenPage;
  while (page < s->pageCount) {
    // A page without a hint is searched at once; its hint is computed only when it fails.
    const int16_t hint = KnownLargestFreeRun(s, page);
    if (hint >= 0 && hint < threshold) {
      ++page;
      continue;
    }
    int32_t next = s->pageCount;
    const int32_t start = SearchFrom(s, page, wanted, &next);
    if (start >= 0) return start;
    if (hint < 0) LargestFreeRun(s, page);
    page = next > page ? next : page + 1;
  }
  return -1;
}

int32_t MaximumEnd(const SegmentInfo* s, int32_t number, int32_t request) {
  int64_t maximum = ((int64_t(1) << (s->blockShift + 24)) - 1) & ~int64_t(s->blockSize - 1);
  if (s->sizeLimit > 0 && s->sizeLimit < maximum && request != kSystemRequest) maximum = s->sizeLimit;
  if (number != 1 || request != kSystemRequest) maximum = maximum - 65536 < 65536 ? 65536 : maximum - 65536;
  return int32_t(maximum);
}

// Grows the file ahead of the new end; false when the volume has no room (the segment fails quietly).
bool GrowAhead(SegmentInfo* s, int32_t newEnd, int32_t request) {
  const int32_t reserve = request == kSystemRequest ? 0 : (EndingTransaction() ? kEndingReserve : kReserve);
  if (s->physicalLength >= int64_t(newEnd) + reserve) return true;
  const int64_t ahead = ((int64_t(newEnd) + kFileGrowthStep - 1) / kFileGrowthStep) * kFileGrowthStep + reserve;
  if (ahead <= INT32_MAX && SetSegmentFileLength(s, int32_t(ahead)) == 0) return true;
  if (reserve > 0) {
    int64_t freeBytes = 0;
    if (VolumeFreeBytes(s->spec, &freeBytes) != 0 || freeBytes <= int64_t(newEnd) - s->physicalLength) return false;
  }
  return SetSegmentFileLength(s, newEnd) == 0;
}

bool SetRunBits(SegmentInfo* s, int32_t start, int32_t count) {
  for (int32_t block = start; block < start + count;) {
    const int32_t page = block / kBlocksPerBitmapPage;
    while (page >= s->pageCount)
      if (!AppendBitmapPage(s)) return false;
    uint8_t* bits = TouchBitmapPage(s, page);
    if (!bits) return false;
    const int32_t stop = (page + 1) * kBlocksPerBitmapPage < start + count ? (page + 1) * kBlocksPerBitmapPage
                                                                             : start + count;
    for (; block < stop; ++block) SetBlockBit(bits, block % kBlocksPerBitmapPage);
  }
  return true;
}

// Places the pages appended since `firstNew` at the segment's end, each one using its own blocks.
bool PlaceNewPages(SegmentInfo* s, int32_t number, int32_t firstNew) {
  int32_t* addresses = nullptr;
  for (int32_t page = firstNew; page < s->pageCount; ++page) {
    int32_t offset = s->end;
    if (page == firstNew) {
      const int32_t align = kAlignNewPageBlocks * s->blockSize;
      offset = (s->end + align - 1) / align * align;
    }
    const int32_t blocks = kBitmapPageSize / s->blockSize;
    s->end = offset + kBitmapPageSize;
    if (!SetRunBits(s, offset / s->blockSize, blocks)) return false;  // may append a further page
    addresses = BitmapPageAddresses(s);
    addresses[page] = MakeFileAddress(number, offset);
  }
  if (s->physicalLength < s->end + 512 && GrowSegmentFile(s, s->end + 512) != 0) return false;
  s->pageTableChanged = 1;
  s->endChanged = 1;
  return true;
}

// One candidate segment; -1 when it cannot take the request (EngineLastError tells why, 0 for room).
int32_t AllocateInSegment(int32_t number, int32_t bytes, int32_t request) {
  SegmentInfo* s = Segment(number);
  if (int64_t(s->end) + bytes > kSegmentEndLimit) {
    EngineLastError = kEngineDiskFull;
    return -1;
  }
  BusyBitHolder busy(SegmentBusyBits(), number - 1);
  if (LoadSegmentBitmap(number) != 0) return -1;
  const int32_t wanted = (bytes + s->blockSize - 1) / s->blockSize;
  int32_t start = FindRun(s, wanted);
  if (start < 0) start = (s->end + s->blockSize - 1) / s->blockSize;
  const int64_t runEnd = int64_t(start) * s->blockSize + bytes;
  if (runEnd > s->end) {
    const int64_t newEnd = (runEnd + s->blockSize - 1) / s->blockSize * s->blockSize;
    if (newEnd > MaximumEnd(s, number, request) || !GrowAhead(s, int32_t(newEnd), request)) {
      EngineLastError = kEngineDiskFull;
      return -1;
    }
    s->end = int32_t(newEnd);
    s->endChanged = 1;
  }
  const int32_t pagesBefore = s->pageCount;
  if (!SetRunBits(s, start, wanted) || !PlaceNewPages(s, number, pagesBefore)) {
    EngineLastError = kEngineNoMemory;
    return -1;
  }
  MarkDataChanged();
  EngineLastError = 0;
  return MakeFileAddress(number, start * s->blockSize);
}

}  // namespace

int32_t AllocateDataBlocks(int32_t byteCount, int32_t request) {
  if (request != kSystemRequest && InTransaction()) return kTransactionAddress;
  const int32_t bytes = byteCount <= 0 ? 1 : byteCount;
  int16_t lastFailure = kEngineDiskFull;
  const int32_t first = request > 0 ? request : 1;
  const int32_t last = request > 0 ? request : (request == kSystemRequest ? 1 : SegmentCount());
  for (int32_t number = first; number <= last; ++number) {
    SegmentInfo* s = Segment(number);
    if (!s || !s->open || s->error) continue;
    const int32_t address = AllocateInSegment(number, bytes, request);
    if (address >= 0) return address;
    lastFailure = EngineLastError;
  }
  EngineLastError = lastFailure;
  if (lastFailure != kEngineDiskFull) ReportEngineError(kPlaceAllocation, lastFailure);
  return -1;
}

int32_t AllocateDataBlocksOrAddSegment(int32_t byteCount, int32_t request) {
  int32_t address = AllocateDataBlocks(byteCount, request);
  if (address <= 0 && AddSegmentOptionOn() && AddSegmentWhenFull() == 0) address = AllocateDataBlocks(byteCount, request);
  return address;
}

void FreeDataBlocks(int32_t address, int32_t byteCount) {
  if (InTransaction() || byteCount < 1 || address == kNoAddress) return;
  const int32_t number = AddressSegment(address);
  SegmentInfo* s = Segment(number);
  if (!s) {
    ReportEngineError(kPlaceAllocation, kEngineAddressOutOfRange);
    return;
  }
  BusyBitHolder busy(SegmentBusyBits(), number - 1);
  if (LoadSegmentBitmap(number) != 0) return;
  const int32_t first = AddressOffset(address) / s->blockSize;
  const int32_t count = (byteCount + s->blockSize - 1) / s->blockSize;
  for (int32_t block = first; block < first + count; ++block) {
    const int32_t page = block / kBlocksPerBitmapPage;
    uint8_t* bits = page >= 0 && page < s->pageCount ? TouchBitmapPage(s, page) : nullptr;
    if (!bits) {
      EngineLastError = kEngineAddressOutOfRange;
      ReportEngineError(kPlaceAllocation, kEngineAddressOutOfRange);
      break;
    }
    ClearBlockBit(bits, block % kBlocksPerBitmapPage);
    if (page == s->scanPage && (block % kBlocksPerBitmapPage) / 64 < s->scanWord)
      s->scanWord = (block % kBlocksPerBitmapPage) / 64;
  }
  MarkDataChanged();
}

bool AreDataBlocksFree(int32_t address, int32_t byteCount) {
  if (byteCount < 1) return true;
  const int32_t number = AddressSegment(address);
  SegmentInfo* s = Segment(number);
  if (!s || LoadSegmentBitmap(number) != 0) return false;
  const int32_t first = AddressOffset(address) / s->blockSize;
  const int32_t count = (byteCount + s->blockSize - 1) / s->blockSize;
  for (int32_t block = first; block < first + count; ++block) {
    const int32_t page = block / kBlocksPerBitmapPage;
    if (page >= s->pageCount) continue;
    const uint8_t* bits = BitmapPageBits(s, page);
    if (!bits || BlockBitSet(bits, block % kBlocksPerBitmapPage)) return false;
  }
  return true;
}

int32_t RoundToDataBlock(int32_t byteCount) {
  const SegmentInfo* first = Segment(1);
  const int32_t size = first ? first->blockSize : kDefaultBlockSize;
  return (byteCount + size - 1) / size * size;
}

bool AddSegmentOptionOn() {
  return ReadPseudoResourceByte(kAddSegmentOption, kAddSegmentOptionNumber, 0) != 0 ||
         ReadPseudoResourceByte(kAutomaticSegmentsSetting, kAddSegmentOptionNumber, 0) != 0;
}

int32_t AddSegmentWhenFull() {
  SegmentInfo* last = Segment(SegmentCount());
  if (!last || SegmentCount() >= kMaxSegments) return -1;
  int64_t freeBytes = 0;
  if (VolumeFreeBytes(last->spec, &freeBytes) != 0 || freeBytes < kAddSegmentFreeSpace) return 0;
  const int32_t count = SegmentCount();
  if (!CreateSegment(kSegmentsCreateFiles, count, true)) return -1;
  InitSegments(count, kSegmentsCreateFiles, false);
  return SegmentCount() > count ? 0 : -1;
}
