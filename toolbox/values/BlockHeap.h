// BlockHeap: the toolbox's own heap of small and medium fixed blocks. Chunks come from the system
// and are carved into blocks; free blocks hang in a binary tree ordered by size (equal sizes chained
// behind one node), allocation takes the best fit and freeing merges neighbours at once.
// On 64-bit a block header is 16 bytes (a pointer, the signed size, the size asked for) and the
// smallest data area 32 (four tree links); data sizes are multiples of 8 so that blocks stay aligned.
#pragma once

#include <cstddef>
#include <cstdint>

// What BlockHeap::Validate finds at an address.
enum : int16_t {
  kHeapNotInChunk = 100,
  kHeapChunkStart = 101,
  kHeapInsideChunkHeader = 102,
  kHeapBlockHeaderStart = 103,
  kHeapInsideBlockHeader = 104,
  kHeapUsedDataStart = 105,
  kHeapFreeDataStart = 106,
  kHeapInsideUsedData = 107,
  kHeapInsideFreeData = 108,
};

struct HeapBlockHeader {
  HeapBlockHeader* previous;  // the block before in the chunk, null for the first
  int32_t size;               // data size: positive free, negative in use, -1 the end marker
  int32_t requested;          // the byte count asked for, while in use
};
static_assert(sizeof(HeapBlockHeader) == 16);

struct HeapChunk {
  uint32_t usableSize;
  HeapBlockHeader* firstOrRoot;  // the first chunk keeps the root of the free-block tree here
  HeapChunk* next;
  HeapBlockHeader* endMarker;
};
static_assert(sizeof(HeapChunk) == 32);

constexpr int32_t kHeapHeaderSize = int32_t(sizeof(HeapBlockHeader));
constexpr int32_t kHeapMinimumData = 32;       // room for the tree links of a free block
constexpr int32_t kHeapGrain = 8;              // data sizes are multiples of this
constexpr int32_t kHeapChunkUsable = 65528;    // 65535 rounded down to the grain
constexpr int32_t kHeapLimitMargin = 4096;

struct HeapStatistics {
  int32_t chunks, blocks, totalBytes, freeBlocks, freeBytes, largestFree, usedBlocks, usedBytes, largestUsed;
};

struct BlockHeap {
  // Answers non-zero when it freed something and the request should be tried again.
  using ShortageProc = int32_t (*)(int32_t byteCount);

  int32_t chunkCount;
  int32_t totalBytes;
  int32_t limit;  // 0 for none
  HeapChunk* firstChunk;
  ShortageProc shortageProc;
  bool growable;

  bool Init();  // false when the first chunk cannot be had
  void* Allocate(int32_t byteCount);
  void* AllocateWithRetry(int32_t byteCount);
  void Free(void* block);
  int16_t Validate(const void* address, const void** start = nullptr) const;
  void GetStatistics(HeapStatistics* statistics) const;
  int32_t GetFreeBytes() const;
  int32_t GetTotalBytes() const;
  int32_t GetUsedBytes() const;
  int32_t GetLargestUsed() const;
  int32_t GetLargestFree() const;
  void SetGrowable(bool flag) { growable = flag; }
  bool IsGrowable() const { return growable; }
  ShortageProc SetShortageProc(ShortageProc proc);
  void FreeAllChunks();

 private:
  HeapBlockHeader* Root() const { return firstChunk ? firstChunk->firstOrRoot : nullptr; }
  void SetRoot(HeapBlockHeader* root) { firstChunk->firstOrRoot = root; }
  HeapChunk* AddChunk(int32_t usable);
  bool Grow(int32_t size);
  HeapBlockHeader* TakeBestFit(int32_t size);
  void Insert(HeapBlockHeader* block);
  void Remove(HeapBlockHeader* block);
  void Replace(HeapBlockHeader* node, HeapBlockHeader* by);
};

// The toolbox's one heap, made first at start-up and deleted last.
extern BlockHeap*& gBlockHeap;
bool CreateToolboxHeap();
void DeleteToolboxHeap();

int32_t GetHeapBlockRequestedSize(const void* data);
bool IsValidHeapBlock(const void* data);
// The call-back handler that hands out the heap calls one or the other; they do nothing.
void BlockHeapHookOne(int32_t value);
void BlockHeapHookTwo(int32_t value);
