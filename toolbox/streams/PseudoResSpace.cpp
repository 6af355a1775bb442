// PseudoResSpace: the allocation scheme of a pseudo-resource file: bitmap blocks loaded on first
// use, first-fit allocation of whole units across regions, the regions an allocation adds (each
// with its own bitmap block placed after the allocation end), freeing, positioning that extends
// the file, and the consistency check that every data block's units are in use exactly once.
// The region table never moves, so an allocation that would need more regions than it holds is
// refused before anything changes.
//
// An update must leave the file as the old header or the new one names it, whenever it stops. So
// each region keeps two bitmaps: the units in use now, and the units held, those that a header on
// disk may name. A unit freed since the last update stays held, and is not given out again, until
// the header that no longer names it is on disk; the bitmap blocks written before that header are
// the union of both, so that the units of either state are in use on disk whichever header holds.
#include <algorithm>
#include <cstring>

#include "toolbox/values/BitArrays.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileLengths.h"

namespace {

// A loaded bitmap: the units in use, the units held, and a byte whose bit 0 says the block on disk
// is to be written again.
constexpr int32_t kHeldBitmap = kPseudoResBitmapSize;
constexpr int32_t kChangedByte = 2 * kPseudoResBitmapSize;
constexpr int32_t kBitmapHandleSize = kChangedByte + 1;
constexpr int32_t kZeroChunk = 65536;

int32_t* RegionTableOf(TbHandle table) { return reinterpret_cast<int32_t*>(*table); }
TbHandle* BitmapSlotsOf(TbHandle list) { return reinterpret_cast<TbHandle*>(*list); }
uint8_t* UseOf(TbHandle bitmap) { return reinterpret_cast<uint8_t*>(*bitmap); }
uint8_t* HeldOf(TbHandle bitmap) { return reinterpret_cast<uint8_t*>(*bitmap) + kHeldBitmap; }
bool IsChanged(TbHandle bitmap) { return ((*bitmap)[kChangedByte] & 1) != 0; }
void MarkChanged(TbHandle bitmap, bool changed) { (*bitmap)[kChangedByte] = changed ? 1 : 0; }

// What the file's bitmap block is to hold: the units in use or held.
void UnionOf(TbHandle bitmap, uint8_t* block) {
  for (int32_t k = 0; k < kPseudoResBitmapSize; ++k) block[k] = uint8_t(UseOf(bitmap)[k] | HeldOf(bitmap)[k]);
}

int64_t RoundUp(int64_t value, int64_t step) { return (value + step - 1) / step * step; }

void SetUnit(uint8_t* bitmap, int32_t unit, bool used) {
  const uint8_t bit = uint8_t(1u << (unit % 8));
  bitmap[unit / 8] = used ? uint8_t(bitmap[unit / 8] | bit) : uint8_t(bitmap[unit / 8] & ~bit);
}

bool UnitUsed(const uint8_t* bitmap, int32_t unit) { return (bitmap[unit / 8] >> (unit % 8)) & 1; }

// The regions an allocation of [start, end) ends with, the bitmap blocks of added regions
// included, and the allocation end it leaves.
int32_t RegionsAfter(int32_t regions, int64_t start, int64_t end, int64_t allocationEnd, int64_t* newEnd) {
  int64_t endAfter = std::max(allocationEnd, RoundUp(end, kPseudoResUnitSize));
  int32_t needed = std::max<int64_t>(regions, (end - 1) / kPseudoResRegionSize + 1);
  for (int32_t next = regions; next < needed; ++next) {
    const int64_t block = RoundUp(endAfter, kPseudoResBitmapSize);
    endAfter = block + kPseudoResBitmapSize;
    needed = int32_t(std::max<int64_t>(needed, (endAfter - 1) / kPseudoResRegionSize + 1));
  }
  (void)start;
  *newEnd = endAfter;
  return needed;
}

}  // namespace

TbHandle CPseudoResFile::LoadBitmap(int32_t region) {
  if (!fBitmaps || region < 0 || region >= GetRegionCount()) return nullptr;
  if (TbHandle loaded = BitmapSlotsOf(fBitmaps)[region]) return loaded;
  TbHandle bitmap = TbNewHandleClear(kBitmapHandleSize);
  if (!bitmap) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  if (int16_t err = ReadFromFork(RegionTableOf(fRegionTable)[region], *bitmap, kPseudoResBitmapSize)) {
    TbDisposeHandle(bitmap);
    SetPseudoResError(err);
    return nullptr;
  }
  // What the disk marks in use may be named by its header: all of it is held.
  std::memcpy(HeldOf(bitmap), UseOf(bitmap), kPseudoResBitmapSize);
  BitmapSlotsOf(fBitmaps)[region] = bitmap;
  return bitmap;
}

// Grows the region table and the bitmap list to `regions`, each new region with a zeroed bitmap
// block marked changed (nothing of it held) and a table entry still to be placed.
static bool GrowRegions(TbHandle regionTable, TbHandle bitmaps, int32_t from, int32_t regions) {
  if (regions <= from) return true;
  TbHandle fresh[kPseudoResMaxRegions] = {};
  for (int32_t r = from; r < regions; ++r) {
    fresh[r - from] = TbNewHandleClear(kBitmapHandleSize);
    if (!fresh[r - from]) {
      for (int32_t k = 0; k < r - from; ++k) TbDisposeHandle(fresh[k]);
      return false;
    }
    MarkChanged(fresh[r - from], true);
  }
  TbSetHandleSize(regionTable, regions * int32_t(sizeof(int32_t)));
  bool grown = TbMemError() == kTbNoErr;
  if (grown) {
    TbSetHandleSize(bitmaps, regions * int32_t(sizeof(TbHandle)));
    grown = TbMemError() == kTbNoErr;
    if (!grown) TbSetHandleSize(regionTable, from * int32_t(sizeof(int32_t)));
  }
  if (!grown) {
    for (int32_t k = 0; k < regions - from; ++k) TbDisposeHandle(fresh[k]);
    return false;
  }
  for (int32_t r = from; r < regions; ++r) {
    RegionTableOf(regionTable)[r] = 0;
    BitmapSlotsOf(bitmaps)[r] = fresh[r - from];
  }
  return true;
}

int32_t CPseudoResFile::AllocateSpace(int32_t bytes) {
  if (bytes < 1) bytes = 1;
  const int32_t wanted = PseudoResUnitsOf(bytes);
  const int32_t regions = GetRegionCount();

  // First fit among the units neither in use nor held, a run carried from one region's block into
  // the next.
  int32_t run = 0;
  int32_t runStart = -1;
  bool found = false;
  uint8_t taken[kPseudoResBitmapSize];
  for (int32_t r = 0; r < regions; ++r) {
    TbHandle bitmap = LoadBitmap(r);
    if (!bitmap) return -1;
    UnionOf(bitmap, taken);
    const int32_t start = FindClearRun(taken, &run, wanted);
    if (start >= 0) runStart = r * kPseudoResRegionUnits + start;
    if (run >= wanted) {
      found = true;
      break;
    }
  }
  // A free run that reaches the end of the last region goes on past the allocation end.
  const int32_t startUnit = (found || run > 0) ? runStart : PseudoResUnitsOf(fAllocationEnd);
  const int64_t start = int64_t(startUnit) * kPseudoResUnitSize;
  const int64_t end = start + bytes;

  int64_t endAfter = 0;
  const int32_t needed = RegionsAfter(regions, start, end, fAllocationEnd, &endAfter);
  if (needed > kPseudoResMaxRegions || endAfter > INT32_MAX) {
    SetPseudoResError(kPseudoResFileFull);
    return -1;
  }
  if (!GrowRegions(fRegionTable, fBitmaps, regions, needed)) {
    SetPseudoResError(kPseudoResNoMemory);
    return -1;
  }

  auto markUsed = [this](int64_t from, int64_t to) {  // bytes [from, to)
    for (int32_t u = int32_t(from / kPseudoResUnitSize); u <= int32_t((to - 1) / kPseudoResUnitSize); ++u) {
      TbHandle bitmap = LoadBitmap(u / kPseudoResRegionUnits);
      SetUnit(UseOf(bitmap), u % kPseudoResRegionUnits, true);
      MarkChanged(bitmap, true);
    }
  };
  markUsed(start, end);
  fAllocationEnd = int32_t(std::max<int64_t>(fAllocationEnd, RoundUp(end, kPseudoResUnitSize)));
  for (int32_t r = regions; r < needed; ++r) {
    const int32_t block = int32_t(RoundUp(fAllocationEnd, kPseudoResBitmapSize));
    markUsed(block, block + kPseudoResBitmapSize);
    RegionTableOf(fRegionTable)[r] = block;
    fAllocationEnd = block + kPseudoResBitmapSize;
  }
  if (needed > regions) fRegionTableChanged = true;
  return int32_t(start);
}

void CPseudoResFile::FreeSpace(int32_t position, int32_t bytes) {
  if (bytes <= 0 || position < 0) return;
  const int64_t end = int64_t(position) + bytes;
  for (int32_t u = position / kPseudoResUnitSize; u <= int32_t((end - 1) / kPseudoResUnitSize); ++u) {
    TbHandle bitmap = LoadBitmap(u / kPseudoResRegionUnits);
    if (!bitmap) return;
    SetUnit(UseOf(bitmap), u % kPseudoResRegionUnits, false);
    MarkChanged(bitmap, true);
  }
}

bool CPseudoResFile::IsSpaceHeld(int32_t position, int32_t bytes) {
  if (bytes <= 0 || position < 0) return false;
  const int64_t end = int64_t(position) + bytes;
  for (int32_t u = position / kPseudoResUnitSize; u <= int32_t((end - 1) / kPseudoResUnitSize); ++u) {
    TbHandle bitmap = LoadBitmap(u / kPseudoResRegionUnits);
    if (bitmap && UnitUsed(HeldOf(bitmap), u % kPseudoResRegionUnits)) return true;
  }
  return false;
}

bool CPseudoResFile::BitmapsChanged() const {
  const int32_t regions = GetRegionCount();
  for (int32_t r = 0; r < regions; ++r) {
    TbHandle bitmap = BitmapSlotsOf(fBitmaps)[r];
    if (bitmap && IsChanged(bitmap)) return true;
  }
  return false;
}

bool CPseudoResFile::WriteBitmaps() {
  const int32_t regions = GetRegionCount();
  uint8_t block[kPseudoResBitmapSize];
  for (int32_t r = 0; r < regions; ++r) {
    TbHandle bitmap = BitmapSlotsOf(fBitmaps)[r];
    if (!bitmap || !IsChanged(bitmap)) continue;
    UnionOf(bitmap, block);
    if (int16_t err = WriteToFork(RegionTableOf(fRegionTable)[r], block, kPseudoResBitmapSize)) {
      SetPseudoResError(err);
      return false;
    }
    MarkChanged(bitmap, false);
  }
  return true;
}

// The header on disk now names what is in use: the units given up are free for the next
// allocations, and their blocks are to be written again so that the disk says so too.
void CPseudoResFile::ReleaseFreedSpace() {
  const int32_t regions = GetRegionCount();
  for (int32_t r = 0; r < regions; ++r) {
    TbHandle bitmap = BitmapSlotsOf(fBitmaps)[r];
    if (!bitmap || std::memcmp(UseOf(bitmap), HeldOf(bitmap), kPseudoResBitmapSize) == 0) continue;
    std::memcpy(HeldOf(bitmap), UseOf(bitmap), kPseudoResBitmapSize);
    MarkChanged(bitmap, true);
  }
}

// The header on disk is not known (its write or the sync after it failed): what either header
// names stays held.
void CPseudoResFile::HoldAllSpace() {
  const int32_t regions = GetRegionCount();
  for (int32_t r = 0; r < regions; ++r) {
    TbHandle bitmap = BitmapSlotsOf(fBitmaps)[r];
    if (!bitmap) continue;
    for (int32_t k = 0; k < kPseudoResBitmapSize; ++k) HeldOf(bitmap)[k] |= UseOf(bitmap)[k];
  }
}

TbOSErr CPseudoResFile::SeekExtending(int32_t position) {
  TbOSErr err = TbSetFPos(fForkRef, kTbFsFromStart, position);
  if (err != kTbEofErr) return err;
  int32_t physical = 0;
  if (GetFileLength(fForkRef, &physical) != kTbNoErr) return err;
  if (position <= physical || int64_t(position) >= int64_t(fAllocationEnd) + kPseudoResBitmapSize) return err;

  const int64_t extension = RoundUp(int64_t(position) - physical, kPseudoResBitmapSize);
  TbPtr zeros = TbNewPtrClear(int32_t(std::min<int64_t>(extension, kZeroChunk)));
  if (!zeros) return kPseudoResNoMemory;
  if (TbOSErr seek = TbSetFPos(fForkRef, kTbFsFromStart, physical)) {
    TbDisposePtr(zeros);
    return seek;
  }
  for (int64_t left = extension; left > 0;) {
    int32_t count = int32_t(std::min<int64_t>(left, kZeroChunk));
    if (TbOSErr write = TbFSWrite(fForkRef, &count, zeros)) {
      TbDisposePtr(zeros);
      return write;
    }
    left -= count;
  }
  TbDisposePtr(zeros);
  return TbSetFPos(fForkRef, kTbFsFromStart, position);
}

bool CPseudoResFile::Verify(PseudoResProgress progress, void* userData) {
  const int32_t regions = GetRegionCount();
  int32_t total = 0;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) total += fMap.CountEntries(t);

  TbHandle working = TbNewHandleClear(regions * kPseudoResBitmapSize);
  TbHandle loaded = TbNewHandleClear(regions);
  if (!working || !loaded) {
    if (working) TbDisposeHandle(working);
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  auto finish = [&](int16_t error) {
    TbDisposeHandle(working);
    TbDisposeHandle(loaded);
    SetPseudoResError(error);
    return error == 0;
  };
  if (progress && progress(0, total, userData)) return finish(kPseudoResCancelled);
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    if (progress && progress(t, total, userData)) return finish(kPseudoResCancelled);
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      const PseudoResEntry entry = *fMap.EntryAt(t, i);
      if (entry.length <= 0) continue;  // an entry without a data block
      if (entry.position < 0 || entry.position > fAllocationEnd) return finish(kPseudoResNotPseudoFile);
      const int64_t end = int64_t(entry.position) + entry.length;
      for (int64_t u = entry.position / kPseudoResUnitSize; u <= (end - 1) / kPseudoResUnitSize; ++u) {
        const int64_t region = u / kPseudoResRegionUnits;
        if (region >= regions) return finish(kPseudoResBeyondRegions);
        uint8_t* copy = reinterpret_cast<uint8_t*>(*working) + region * kPseudoResBitmapSize;
        if (!(*loaded)[region]) {
          TbHandle bitmap = LoadBitmap(int32_t(region));
          if (!bitmap) return finish(PseudoResError);
          std::memcpy(copy, UseOf(bitmap), kPseudoResBitmapSize);
          (*loaded)[region] = 1;
        }
        const int32_t unit = int32_t(u % kPseudoResRegionUnits);
        if (!UnitUsed(copy, unit)) return finish(kPseudoResUnitFree);
        SetUnit(copy, unit, false);
      }
    }
  }
  if (progress && progress(total, total, userData)) return finish(kPseudoResCancelled);
  return finish(0);
}
