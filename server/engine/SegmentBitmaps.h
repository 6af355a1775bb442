// SegmentBitmaps: a segment's allocation bitmap in memory: its page table, the pages loaded on
// first need as cache blocks, the largest-free-run hints, and, for each page changed since the
// data file was last written, a copy of the page as it stands on disk. The copies tell which
// blocks the file on disk does not use: data written there cannot damage what a crash leaves.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/engine/DataFileSegments.h"

// Makes the segment current and, the first time, reads its page table and makes its tables.
int16_t LoadSegmentBitmap(int32_t segment);
// The bits of a page, loaded when needed (or read again after the cache purged it); null on error.
uint8_t* BitmapPageBits(SegmentInfo* segment, int32_t page);
// Before a page's bits change: keeps its on-disk copy, marks it changed, forgets its hint.
uint8_t* TouchBitmapPage(SegmentInfo* segment, int32_t page);
// Appends an empty page (its address is given when it is placed); false without memory.
bool AppendBitmapPage(SegmentInfo* segment);
int32_t* BitmapPageAddresses(SegmentInfo* segment);
int16_t LargestFreeRun(SegmentInfo* segment, int32_t page);
// The hint as it stands: -1 when not known.
inline int16_t KnownLargestFreeRun(SegmentInfo* segment, int32_t page) {
  return reinterpret_cast<int16_t*>(*segment->largestRuns)[page];
}

inline bool BlockBitSet(const uint8_t* page, int32_t bit) { return (page[bit >> 3] >> (bit & 7)) & 1; }
inline void SetBlockBit(uint8_t* page, int32_t bit) { page[bit >> 3] |= uint8_t(1 << (bit & 7)); }
inline void ClearBlockBit(uint8_t* page, int32_t bit) { page[bit >> 3] &= uint8_t(~(1 << (bit & 7))); }

// Whether the file on disk leaves every block of the byte range unused (so that writing there
// before the change is complete harms nothing).
bool RangeIsFreeOnDisk(int32_t segment, int32_t offset, int32_t byteCount);
// After the changes were written: the pages on disk are those in memory; loaded pages become
// purgeable (those outside the pool are freed).
void ForgetDiskCopies(SegmentInfo* segment);
// Each loaded page handle and its number, for the writer.
TbHandle LoadedBitmapPage(SegmentInfo* segment, int32_t page);
void DisposeSegmentBitmap(SegmentInfo* segment);
