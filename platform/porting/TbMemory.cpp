// TbMemory: the handle heap. Master pointers live in records that are never given back to the
// system, so a disposed handle can still be recognised (and a second dispose refused) by its mark.
#include "platform/porting/TbMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"

struct TbMasterRecord {
  TbPtr data;  // first, so that a handle is the address of its record
  int32_t size;
  int32_t capacity;
  uint32_t mark;
  uint8_t state;
  TbMasterRecord* nextFree;
};

namespace {

constexpr uint32_t kLiveMark = 0x51394D48;  // 'Q9MH'
constexpr uint32_t kDeadMark = 0x44454144;  // 'DEAD'
constexpr uint32_t kPtrMark = 0x51395054;   // 'Q9PT'
constexpr int32_t kRecordsPerChunk = 256;

// Plain pointers carry their size and a mark in front of the data; 16 bytes keep the data aligned.
struct alignas(16) PtrHeader {
  int32_t size;
  uint32_t mark;
};

int64_t ParseBytes(const char* text) {
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  if (value <= 0) return 0;
  switch (end ? *end : 0) {
    case 'k': case 'K': return value << 10;
    case 'm': case 'M': return value << 20;
    case 'g': case 'G': return value << 30;
    default: return value;
  }
}

[[gnu::always_inline]] inline TbHeapState& TheHeap() { return CurrentPortingState().heap; }

// The handle calls run on every text and array operation of the language: the checks they make on
// each call are inlined, and only their rare branches are calls.
[[gnu::always_inline]] inline TbMasterRecord* RecordOf(TbHandle h) {
  if (!h) return nullptr;
  auto* record = reinterpret_cast<TbMasterRecord*>(h);
  return record->mark == kLiveMark ? record : nullptr;
}

// Every call of the layer ends here, most of them on hot paths (a handle's size or state): inlined.
[[gnu::always_inline]] inline TbOSErr SetError(TbOSErr err) {
  TheHeap().lastError = err;
  return err;
}

[[gnu::noinline, gnu::cold]] void SetBadHandleError(TbHandle h) { SetError(h ? kTbMemWZErr : kTbNilHandleErr); }

// The record of a live handle; otherwise null, with the error that says why.
[[gnu::always_inline]] inline TbMasterRecord* CheckedRecord(TbHandle h) {
  TbMasterRecord* record = RecordOf(h);
  if (!record) [[unlikely]] SetBadHandleError(h);
  return record;
}

// The largest size whose room, rounded up to 16 bytes, still fits 32 bits; larger ones are refused.
constexpr int32_t kLargestBlock = INT32_MAX & ~15;

int32_t RoundCapacity(int32_t size) {
  return size <= 0 ? 0 : (size + 15) & ~15;
}

[[gnu::noinline]] bool AddRecordChunk() {
  TbHeapState& heap = TheHeap();
  {
    auto* chunk = static_cast<TbMasterRecord*>(std::calloc(kRecordsPerChunk, sizeof(TbMasterRecord)));
    if (!chunk) return false;
    heap.chunks.push_back(chunk);
    const auto start = reinterpret_cast<uintptr_t>(chunk);
    heap.chunksByAddress.insert(std::upper_bound(heap.chunksByAddress.begin(), heap.chunksByAddress.end(), start), start);
    for (int32_t i = kRecordsPerChunk - 1; i >= 0; --i) {
      chunk[i].mark = kDeadMark;
      chunk[i].nextFree = heap.freeRecords;
      heap.freeRecords = &chunk[i];
    }
  }
  return true;
}

[[gnu::always_inline]] inline TbMasterRecord* TakeRecord() {
  TbHeapState& heap = TheHeap();
  if (!heap.freeRecords && !AddRecordChunk()) [[unlikely]]
    return nullptr;
  TbMasterRecord* record = heap.freeRecords;
  heap.freeRecords = record->nextFree;
  record->nextFree = nullptr;
  return record;
}

[[gnu::always_inline]] inline void GiveBackRecord(TbMasterRecord* record) {
  TbHeapState& heap = TheHeap();
  record->mark = kDeadMark;
  record->data = nullptr;
  record->size = record->capacity = 0;
  record->state = 0;
  record->nextFree = heap.freeRecords;
  heap.freeRecords = record;
}

[[gnu::always_inline]] inline void FreeData(TbMasterRecord* record) {
  if (record->data && record->data != TheHeap().emptyBlock) std::free(record->data);
  TheHeap().inUse -= record->capacity;
  record->data = nullptr;
  record->capacity = 0;
}

// Purgeable, unlocked blocks go first, as they always have; answers the bytes released.
int64_t PurgeBlocks(int64_t wanted, const TbMasterRecord* keep) {
  TbHeapState& heap = TheHeap();
  int64_t freed = 0;
  for (TbMasterRecord* chunk : heap.chunks) {
    for (int32_t i = 0; i < kRecordsPerChunk && freed < wanted; ++i) {
      TbMasterRecord& r = chunk[i];
      if (r.mark != kLiveMark || &r == keep) continue;
      if ((r.state & kTbHandlePurgeable) && !(r.state & kTbHandleLocked) && r.data) {
        freed += r.capacity;
        FreeData(&r);
        r.size = 0;
      }
    }
  }
  return freed;
}

// The low-memory procedure may ask which block is being grown, so as to leave it alone.
int32_t CallLowMemoryProc(int32_t bytesWanted, const TbMasterRecord* keep) {
  TbHeapState& heap = TheHeap();
  heap.inLowMemoryProc = true;
  heap.growing = const_cast<TbMasterRecord*>(keep);
  const int32_t freed = heap.lowMemoryProc(bytesWanted);
  heap.growing = nullptr;
  heap.inLowMemoryProc = false;
  return freed;
}

// Makes room for `extra` more bytes within the budget: purges, then asks the low-memory procedure,
// as long as each round frees something.
[[gnu::noinline]] bool MakeRoomOverBudget(int64_t extra, int32_t bytesWanted, const TbMasterRecord* keep) {
  TbHeapState& heap = TheHeap();
  while (heap.budget > 0 && heap.inUse + extra > heap.budget) {
    int64_t before = heap.inUse;
    int64_t shortBy = heap.inUse + extra - heap.budget;
    if (PurgeBlocks(shortBy, keep) > 0) continue;
    if (!heap.lowMemoryProc || heap.inLowMemoryProc) return false;
    int32_t freed = CallLowMemoryProc(bytesWanted, keep);
    if (freed <= 0 || heap.inUse >= before) return false;
  }
  return true;
}

[[gnu::always_inline]] inline bool MakeRoom(int64_t extra, int32_t bytesWanted, const TbMasterRecord* keep) {
  const TbHeapState& heap = TheHeap();
  if (heap.budget <= 0 || heap.inUse + extra <= heap.budget) [[likely]]
    return true;
  return MakeRoomOverBudget(extra, bytesWanted, keep);
}

// What the system refused, asked for again after each rescue that frees something.
[[gnu::noinline]] void* AllocateAfterRefusal(void* old, size_t bytes, int32_t bytesWanted, const TbMasterRecord* keep) {
  TbHeapState& heap = TheHeap();
  for (bool first = true;; first = false) {
    if (!first) {
      void* block = old ? std::realloc(old, bytes) : std::malloc(bytes);
      if (block) return block;
    }
    if (!heap.lowMemoryProc || heap.inLowMemoryProc) return nullptr;
    int64_t before = heap.inUse;
    PurgeBlocks(int64_t(bytes), keep);
    int32_t freed = CallLowMemoryProc(bytesWanted, keep);
    if (freed <= 0 && heap.inUse >= before) return nullptr;
  }
}

// malloc or realloc, with the same rescue when the system itself refuses.
[[gnu::always_inline]] inline void* Allocate(void* old, size_t bytes, int32_t bytesWanted, const TbMasterRecord* keep) {
  void* block = old ? std::realloc(old, bytes) : std::malloc(bytes);
  if (block) [[likely]]
    return block;
  return AllocateAfterRefusal(old, bytes, bytesWanted, keep);
}

TbHandle NewHandleImpl(int32_t size, bool clear) {
  if (size < 0) {
    SetError(kTbMemSCErr);
    return nullptr;
  }
  if (size > kLargestBlock) {
    SetError(kTbMemFullErr);
    return nullptr;
  }
  int32_t capacity = RoundCapacity(size);
  if (!MakeRoom(capacity, size, nullptr)) {
    SetError(kTbMemFullErr);
    return nullptr;
  }
  TbMasterRecord* record = TakeRecord();
  if (!record) {
    SetError(kTbMemFullErr);
    return nullptr;
  }
  char* data = TheHeap().emptyBlock;
  if (capacity > 0) {
    data = static_cast<char*>(Allocate(nullptr, size_t(capacity), size, nullptr));
    if (!data) {
      GiveBackRecord(record);
      SetError(kTbMemFullErr);
      return nullptr;
    }
    if (clear) std::memset(data, 0, size_t(capacity));
  }
  record->data = data;
  record->size = size;
  record->capacity = capacity;
  record->state = 0;
  record->mark = kLiveMark;
  TheHeap().inUse += capacity;
  SetError(kTbNoErr);
  return &record->data;
}

// Only a pointer the heap handed out has a header in front of it: no other address is read.
PtrHeader* HeaderOf(TbPtr p) {
  if (!p || !TheHeap().pointers.contains(p)) return nullptr;
  auto* header = reinterpret_cast<PtrHeader*>(p) - 1;
  return header->mark == kPtrMark ? header : nullptr;
}

// Whether the address is that of a master record in one of the heap's chunks.
bool InRecordChunk(TbHandle h) {
  const auto at = reinterpret_cast<uintptr_t>(h);
  const std::vector<uintptr_t>& starts = TheHeap().chunksByAddress;
  const auto after = std::upper_bound(starts.begin(), starts.end(), at);
  if (after == starts.begin()) return false;
  const uintptr_t first = *(after - 1);
  return at - first < kRecordsPerChunk * sizeof(TbMasterRecord) && (at - first) % sizeof(TbMasterRecord) == 0;
}

// A live record's block must hold its size; a dead one holds nothing; anything else is no mark of ours.
bool RecordIsWhole(const TbMasterRecord& r, const char* emptyBlock) {
  if (r.mark == kDeadMark) return r.data == nullptr && r.capacity == 0;
  if (r.mark != kLiveMark || r.size < 0 || r.size > r.capacity) return false;
  return r.capacity == 0 || (r.data != nullptr && r.data != emptyBlock);
}

[[gnu::noinline]] void CheckHeapNowAndReport() {
  const int32_t damaged = TbCheckHeapNow();
  TbHeapState& heap = TheHeap();
  if (damaged > 0 && !heap.damageReported)
    std::fprintf(stderr, "handle heap: %d damaged master records\n", damaged);
  heap.damageReported = damaged > 0;
}

[[gnu::always_inline]] inline void CheckHeapIfAsked() {
  if (TheHeap().checking) [[unlikely]]
    CheckHeapNowAndReport();
}

TbPtr NewPtrImpl(int32_t size, bool clear) {
  if (size < 0) {
    SetError(kTbMemSCErr);
    return nullptr;
  }
  size_t bytes = sizeof(PtrHeader) + size_t(size);
  if (!MakeRoom(int64_t(bytes), size, nullptr)) {
    SetError(kTbMemFullErr);
    return nullptr;
  }
  auto* header = static_cast<PtrHeader*>(Allocate(nullptr, bytes, size, nullptr));
  if (!header) {
    SetError(kTbMemFullErr);
    return nullptr;
  }
  header->size = size;
  header->mark = kPtrMark;
  TbPtr data = reinterpret_cast<TbPtr>(header + 1);
  if (clear) std::memset(data, 0, size_t(size));
  TheHeap().pointers.insert(data);
  TheHeap().inUse += int64_t(bytes);
  SetError(kTbNoErr);
  return data;
}

}  // namespace

TbHeapState::TbHeapState() {
  if (const char* text = std::getenv("Q9_MEMORY_BUDGET")) budget = ParseBytes(text);
}

TbHandle TbNewHandle(int32_t size) {
  CheckHeapIfAsked();
  return NewHandleImpl(size, false);
}

TbHandle TbNewHandleClear(int32_t size) {
  CheckHeapIfAsked();
  return NewHandleImpl(size, true);
}

void TbCheckHeaps(int32_t on) {
  TheHeap().checking = on != 0;
  TheHeap().damageReported = false;
}

int32_t TbCheckHeapNow() {
  const TbHeapState& heap = TheHeap();
  int32_t damaged = 0;
  for (const TbMasterRecord* chunk : heap.chunks)
    for (int32_t i = 0; i < kRecordsPerChunk; ++i)
      if (!RecordIsWhole(chunk[i], heap.emptyBlock)) ++damaged;
  return damaged;
}

void TbSetHandleSize(TbHandle h, int32_t size) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  if (size < 0) {
    SetError(kTbMemSCErr);
    return;
  }
  if (size > kLargestBlock) {
    SetError(kTbMemFullErr);
    return;
  }
  if (size <= record->capacity && record->data) {
    record->size = size;
    SetError(kTbNoErr);
    return;
  }
  if (record->state & kTbHandleLocked) {
    SetError(kTbMemFullErr);  // a locked block cannot move to where it would fit
    return;
  }
  int32_t capacity = RoundCapacity(size);
  if (capacity == 0) {  // a purged block asked back at size 0
    record->data = TheHeap().emptyBlock;
    record->size = 0;
    SetError(kTbNoErr);
    return;
  }
  if (!MakeRoom(capacity - record->capacity, size, record)) {
    SetError(kTbMemFullErr);
    return;
  }
  char* old = record->data == TheHeap().emptyBlock ? nullptr : record->data;
  auto* data = static_cast<char*>(Allocate(old, size_t(capacity), size, record));
  if (!data) {
    SetError(kTbMemFullErr);
    return;
  }
  TheHeap().inUse += capacity - record->capacity;
  record->data = data;
  record->capacity = capacity;
  record->size = size;
  SetError(kTbNoErr);
}

int32_t TbGetHandleSize(TbHandle h) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return 0;
  SetError(kTbNoErr);
  return record->size;
}

void TbDisposeHandle(TbHandle h) {
  CheckHeapIfAsked();
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  FreeData(record);
  GiveBackRecord(record);
  SetError(kTbNoErr);
}

TbOSErr TbHandToHand(TbHandle* h) {
  if (!h) return SetError(kTbNilHandleErr);
  TbMasterRecord* source = RecordOf(*h);
  if (!source || !source->data) return SetError(source ? kTbNilHandleErr : kTbMemWZErr);
  uint8_t state = source->state;
  source->state |= kTbHandleLocked;  // keep the source in place while the copy is made
  TbHandle copy = TbNewHandle(source->size);
  source->state = state;
  if (!copy) return SetError(kTbMemFullErr);
  std::memcpy(*copy, source->data, size_t(source->size));
  *h = copy;
  return SetError(kTbNoErr);
}

TbOSErr TbMemError() { return TheHeap().lastError; }

TbPtr TbLockHandle(TbHandle h) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return nullptr;
  record->state |= kTbHandleLocked;
  SetError(kTbNoErr);
  return record->data;
}

void TbUnlockHandle(TbHandle h) { TbHUnlock(h); }

void TbHLock(TbHandle h) { TbLockHandle(h); }

void TbHUnlock(TbHandle h) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  record->state &= uint8_t(~kTbHandleLocked);
  SetError(kTbNoErr);
}

uint8_t TbHGetState(TbHandle h) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return 0;
  SetError(kTbNoErr);
  return record->state;
}

void TbHSetState(TbHandle h, uint8_t state) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  record->state = state & (kTbHandleLocked | kTbHandlePurgeable | kTbHandleResource);
  SetError(kTbNoErr);
}

namespace {
void ChangeState(TbHandle h, uint8_t set, uint8_t clear) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  record->state = uint8_t((record->state | set) & ~clear);
  SetError(kTbNoErr);
}
}  // namespace

void TbHPurge(TbHandle h) { ChangeState(h, kTbHandlePurgeable, 0); }
void TbHNoPurge(TbHandle h) { ChangeState(h, 0, kTbHandlePurgeable); }
void TbHSetRBit(TbHandle h) { ChangeState(h, kTbHandleResource, 0); }
void TbHClrRBit(TbHandle h) { ChangeState(h, 0, kTbHandleResource); }

void TbEmptyHandle(TbHandle h) {
  TbMasterRecord* record = CheckedRecord(h);
  if (!record) return;
  if (record->state & kTbHandleLocked) {
    SetError(kTbMemLockedErr);
    return;
  }
  FreeData(record);
  record->size = 0;
  SetError(kTbNoErr);
}

// Asked of addresses from outside (a plug-in's block): one that is no record of ours is not read.
bool TbIsHandle(TbHandle h) { return InRecordChunk(h) && RecordOf(h) != nullptr; }

TbPtr TbNewPtr(int32_t size) { return NewPtrImpl(size, false); }

TbPtr TbNewPtrClear(int32_t size) { return NewPtrImpl(size, true); }

void TbDisposePtr(TbPtr p) {
  PtrHeader* header = HeaderOf(p);
  if (!header) {
    SetError(p ? kTbMemWZErr : kTbNilHandleErr);
    return;
  }
  TheHeap().inUse -= int64_t(sizeof(PtrHeader)) + header->size;
  TheHeap().pointers.erase(p);
  header->mark = kDeadMark;
  std::free(header);
  SetError(kTbNoErr);
}

int32_t TbGetPtrSize(TbPtr p) {
  PtrHeader* header = HeaderOf(p);
  if (!header) {
    SetError(p ? kTbMemWZErr : kTbNilHandleErr);
    return 0;
  }
  SetError(kTbNoErr);
  return header->size;
}

void TbBlockMove(const void* source, void* destination, int32_t count) {
  if (count > 0) std::memmove(destination, source, size_t(count));
}

int32_t TbFreeMem() {
  TbHeapState& heap = TheHeap();
  int64_t room;
  if (heap.budget > 0) {
    room = heap.budget - heap.inUse;
  } else {
    room = int64_t(sysconf(_SC_AVPHYS_PAGES)) * int64_t(sysconf(_SC_PAGESIZE));
  }
  if (room < 0) return 0;
  return room > INT32_MAX ? INT32_MAX : int32_t(room);
}

void TbSetLowMemoryProc(TbLowMemoryProc proc) { TheHeap().lowMemoryProc = proc; }

TbHandle TbGrowZoneHandle() {
  TbMasterRecord* growing = TheHeap().growing;
  return growing ? &growing->data : nullptr;
}

TbLowMemoryProc TbGetLowMemoryProc() { return TheHeap().lowMemoryProc; }

void TbSetMemoryBudget(int64_t bytes) { TheHeap().budget = bytes > 0 ? bytes : 0; }

int64_t TbGetMemoryBudget() { return TheHeap().budget; }

int64_t TbMemoryInUse() { return TheHeap().inUse; }

// /proc/self/statm gives the address space and the resident set in pages.
void TbMemoryFigures(int64_t figures[kTbMemoryFigureCount]) {
  figures[0] = figures[1] = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
  std::fclose(statm);
  const long page = sysconf(_SC_PAGESIZE);
  if (!read || page <= 0 || size < 0 || resident < 0 || size > INT64_MAX / page || resident > size) return;
  figures[0] = int64_t(resident) * page;
  figures[1] = int64_t(size) * page;
}
