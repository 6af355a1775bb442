// BlockHeap: chunks from malloc, each a chunk header, a run of blocks and an end marker. A free
// block keeps its tree links in its data area; a block chained behind a node of the same size uses
// the parent link for the block before it in the chain, so that any free block leaves the tree in
// constant time when a neighbour absorbs it. Freeing a block that is already free is ignored.
#include "toolbox/values/BlockHeap.h"

#include <climits>
#include <cstdlib>
#include <new>

namespace {

// These links exist only while the block is free; once it is allocated, the caller's data
// overwrites them.
struct FreeLinks {
  HeapBlockHeader* smaller;
  HeapBlockHeader* larger;
  HeapBlockHeader* parent;    // for a chained block: the block before it in the chain
  HeapBlockHeader* sameSize;  // the next free block of exactly this size
};
// Every block must have room for the links when it is freed, which is why no block is made smaller
// than this.
static_assert(sizeof(FreeLinks) == kHeapMinimumData);

constexpr int32_t kChunkHeaderSize = int32_t(sizeof(HeapChunk));
constexpr int32_t kLargestRequest = INT32_MAX - kChunkHeaderSize - 4 * kHeapHeaderSize;

FreeLinks& Links(HeapBlockHeader* block) {
  return *reinterpret_cast<FreeLinks*>(reinterpret_cast<char*>(block) + kHeapHeaderSize);
}

char* DataOf(HeapBlockHeader* block) { return reinterpret_cast<char*>(block) + kHeapHeaderSize; }

// The sign of size carries the state: negative for a used block, positive for a free one.
int32_t DataSize(const HeapBlockHeader* block) { return block->size < 0 ? -block->size : block->size; }

HeapBlockHeader* NextBlock(HeapBlockHeader* block) {
  return reinterpret_cast<HeapBlockHeader*>(DataOf(block) + DataSize(block));
}

HeapBlockHeader* FirstBlockOf(const HeapChunk* chunk) {
  return reinterpret_cast<HeapBlockHeader*>(reinterpret_cast<char*>(const_cast<HeapChunk*>(chunk)) +
                                            kChunkHeaderSize);
}

// The two block headers are those of the first block and of the end marker.
size_t ChunkBytes(uint32_t usable) { return size_t(kChunkHeaderSize) + 2 * size_t(kHeapHeaderSize) + usable; }

// No used block can have size -1, since data areas are never smaller than kHeapMinimumData. Being
// negative, the marker also looks used to Free, which therefore never merges past the end of a
// chunk.
bool IsEndMarker(const HeapBlockHeader* block) { return block->size == -1; }

// A tree node has a parent link too, so the link alone decides nothing: the block is chained only
// if the one before it names it as sameSize.
bool IsChained(HeapBlockHeader* block) {
  HeapBlockHeader* before = Links(block).parent;
  return before && Links(before).sameSize == block;
}

// The mask works only while kHeapGrain is a power of two. A request of 0 bytes still gets a block
// of the minimum size.
int32_t RoundedSize(int32_t byteCount) {
  const int32_t rounded = (byteCount + kHeapGrain - 1) & ~(kHeapGrain - 1);
  return rounded < kHeapMinimumData ? kHeapMinimumData : rounded;
}

}  // namespace


// Forgets any chunks without freeing them, so it belongs on a new heap or one emptied by
// FreeAllChunks. A limit of 0 means no limit.
bool BlockHeap::Init() {
  chunkCount = 0;
  totalBytes = 0;
  limit = 0;
  firstChunk = nullptr;
  shortageProc = nullptr;
  growable = true;
  return AddChunk(kHeapChunkUsable) != nullptr;
}

HeapChunk* BlockHeap::AddChunk(int32_t usable) {
  // Written as a subtraction so that the test itself cannot overflow.
  if (usable > INT32_MAX - totalBytes) return nullptr;
  void* memory = std::malloc(ChunkBytes(uint32_t(usable)));
  if (!memory) return nullptr;
  HeapChunk* chunk = static_cast<HeapChunk*>(memory);
  HeapBlockHeader* first = FirstBlockOf(chunk);
  first->previous = nullptr;
  first->size = usable;
  first->requested = 0;
  HeapBlockHeader* end = NextBlock(first);
  end->previous = first;
  end->size = -1;
  end->requested = 0;
  chunk->usableSize = uint32_t(usable);
  chunk->next = nullptr;
  chunk->endMarker = end;
  // In the first chunk this field is the root of the free tree and starts out null; in later
  // chunks it names the chunk's first block. The chunk must be linked before Insert below, which
  // looks up that root.
  if (!firstChunk) {
    chunk->firstOrRoot = nullptr;
    firstChunk = chunk;
  } else {
    chunk->firstOrRoot = first;
    HeapChunk* last = firstChunk;
    while (last->next) last = last->next;
    last->next = chunk;
  }
  ++chunkCount;
  totalBytes += usable;
  Insert(first);
  return chunk;
}

bool BlockHeap::Grow(int32_t size) {
  if (!growable) return false;
  // Growth is refused only when the request would pass the limit and less than kHeapLimitMargin is
  // left below it.
  if (limit != 0 && int64_t(totalBytes) + size > limit && int64_t(limit) - totalBytes < kHeapLimitMargin) return false;
  return AddChunk(size > kHeapChunkUsable ? size : kHeapChunkUsable) != nullptr;
}

void* BlockHeap::Allocate(int32_t byteCount) {
  if (byteCount < 0 || byteCount > kLargestRequest) return nullptr;
  const int32_t size = RoundedSize(byteCount);
  HeapBlockHeader* block = TakeBestFit(size);
  if (!block) {
    if (!Grow(size)) return nullptr;
    // The new chunk has a free block of at least this size, so the second search finds one.
    block = TakeBestFit(size);
    if (!block) return nullptr;
  }
  // The block is split only if the rest can hold a header and the minimum data; otherwise the
  // caller gets all of it. Were these 16 and 32 bytes, a request for 64 would leave a block of 96
  // whole, while one of 112 would leave a free block of 32.
  if (block->size >= size + kHeapHeaderSize + kHeapMinimumData) {
    HeapBlockHeader* rest = reinterpret_cast<HeapBlockHeader*>(DataOf(block) + size);
    rest->previous = block;
    rest->size = block->size - size - kHeapHeaderSize;
    rest->requested = 0;
    // The block after the rest must point back to it, or Free would later merge with the wrong
    // neighbour.
    NextBlock(rest)->previous = rest;
    block->size = size;
    Insert(rest);
  }
  // TakeBestFit has already removed the block from the tree, so turning the sign is all it takes
  // to mark it used.
  block->size = -block->size;
  block->requested = byteCount;
  return DataOf(block);
}

// Tries again as long as the shortage procedure answers nonzero, so the procedure must answer 0
// once it has nothing more to give up, or the loop does not end.
void* BlockHeap::AllocateWithRetry(int32_t byteCount) {
  for (;;) {
    if (void* block = Allocate(byteCount)) return block;
    if (!shortageProc || shortageProc(byteCount) == 0) return nullptr;
  }
}

// Merges the block with a free neighbour on either side, so that two free blocks never lie next to
// each other. With 16-byte headers, freeing 32 bytes before a free block of 64 gives one block of
// 112.
void BlockHeap::Free(void* data) {
  if (!data) return;
  HeapBlockHeader* block = reinterpret_cast<HeapBlockHeader*>(static_cast<char*>(data) - kHeapHeaderSize);
  if (block->size >= 0) return;
  block->size = -block->size;
  HeapBlockHeader* next = NextBlock(block);
  if (next->size >= 0) {
    Remove(next);
    block->size += next->size + kHeapHeaderSize;
    NextBlock(block)->previous = block;
  }
  HeapBlockHeader* previous = block->previous;
  if (previous && previous->size >= 0) {
    // The neighbour must leave the tree before its size changes, because the tree is ordered by
    // size.
    Remove(previous);
    previous->size += block->size + kHeapHeaderSize;
    NextBlock(previous)->previous = previous;
    block = previous;
  }
  block->requested = 0;
  Insert(block);
}

// Each larger block met becomes the candidate and the search goes on among smaller ones, so the
// last candidate is the tightest fit. With 100 at the root, 60 below it and 80 as the larger child
// of 60, a request for 70 passes 100 and 60 and takes 80.
HeapBlockHeader* BlockHeap::TakeBestFit(int32_t size) {
  HeapBlockHeader* candidate = nullptr;
  HeapBlockHeader* node = Root();
  while (node) {
    if (node->size == size) {
      candidate = node;
      break;
    }
    if (node->size > size) {
      candidate = node;
      node = Links(node).smaller;
    } else {
      node = Links(node).larger;
    }
  }
  if (!candidate) return nullptr;
  // A chained block is preferred to the node itself, since taking it leaves the shape of the tree
  // alone.
  HeapBlockHeader* taken = Links(candidate).sameSize ? Links(candidate).sameSize : candidate;
  Remove(taken);
  return taken;
}

// The block's size must be final here, as it decides the place in the tree.
void BlockHeap::Insert(HeapBlockHeader* block) {
  FreeLinks& links = Links(block);
  links = FreeLinks{nullptr, nullptr, nullptr, nullptr};
  HeapBlockHeader* node = Root();
  if (!node) {
    SetRoot(block);
    return;
  }
  for (;;) {
    FreeLinks& at = Links(node);
    if (block->size == node->size) {
      // The block goes in directly behind the node, ahead of the rest of the chain, so the length
      // of the chain does not matter.
      links.sameSize = at.sameSize;
      if (at.sameSize) Links(at.sameSize).parent = block;
      links.parent = node;
      at.sameSize = block;
      return;
    }
    HeapBlockHeader** side = block->size < node->size ? &at.smaller : &at.larger;
    if (!*side) {
      *side = block;
      links.parent = node;
      return;
    }
    node = *side;
  }
}

// Changes only the link from above and the parent link of the replacement; the children of the
// replaced node are left to the caller.
void BlockHeap::Replace(HeapBlockHeader* node, HeapBlockHeader* by) {
  HeapBlockHeader* parent = Links(node).parent;
  if (by) Links(by).parent = parent;
  if (!parent) {
    SetRoot(by);
  } else if (Links(parent).smaller == node) {
    Links(parent).smaller = by;
  } else {
    Links(parent).larger = by;
  }
}

void BlockHeap::Remove(HeapBlockHeader* block) {
  FreeLinks& links = Links(block);
  if (IsChained(block)) {
    Links(links.parent).sameSize = links.sameSize;
    if (links.sameSize) Links(links.sameSize).parent = links.parent;
    return;
  }
  HeapBlockHeader* heir = links.sameSize;
  if (!heir) {
    if (links.smaller && links.larger) {
      // The largest block of the smaller side leaves its place to its own smaller child.
      heir = links.smaller;
      while (Links(heir).larger) heir = Links(heir).larger;
      // An heir from deeper down is first taken out of its place; it has no larger child, so its
      // smaller one can step in. Removing 50 with 30 on its smaller side, 40 as the larger child
      // of 30 and 35 below 40 puts 40 in the place of 50 and 35 under 30.
      if (heir != links.smaller) {
        Replace(heir, Links(heir).smaller);
        Links(heir).smaller = links.smaller;
      }
    } else {
      Replace(block, links.smaller ? links.smaller : links.larger);
      return;
    }
  } else {
    // The first chained block becomes the node; the rest of the chain stays behind it.
    Links(heir).smaller = links.smaller;
  }
  Links(heir).larger = links.larger;
  // Both children may have come from the removed block, so their parent links are set to the heir.
  if (Links(heir).smaller) Links(Links(heir).smaller).parent = heir;
  if (Links(heir).larger) Links(Links(heir).larger).parent = heir;
  Replace(block, heir);
}

// Finds the chunk whose range holds the address, then walks its blocks from the first. *start is
// written only when the address lies inside a header or data area, not when it is exactly at a
// start or in no chunk.
int16_t BlockHeap::Validate(const void* address, const void** start) const {
  const char* p = static_cast<const char*>(address);
  for (const HeapChunk* chunk = firstChunk; chunk; chunk = chunk->next) {
    const char* base = reinterpret_cast<const char*>(chunk);
    if (p < base || p >= base + ChunkBytes(chunk->usableSize)) continue;
    if (p == base) return kHeapChunkStart;
    if (p < base + kChunkHeaderSize) {
      if (start) *start = base;
      return kHeapInsideChunkHeader;
    }
    for (HeapBlockHeader* block = FirstBlockOf(chunk);; block = NextBlock(block)) {
      const char* header = reinterpret_cast<const char*>(block);
      if (p == header) return kHeapBlockHeaderStart;
      if (p < header + kHeapHeaderSize) {
        if (start) *start = header;
        return kHeapInsideBlockHeader;
      }
      if (IsEndMarker(block)) break;
      const char* data = DataOf(block);
      if (p < data + DataSize(block)) {
        const bool used = block->size < 0;
        if (p == data) return used ? kHeapUsedDataStart : kHeapFreeDataStart;
        if (start) *start = data;
        return used ? kHeapInsideUsedData : kHeapInsideFreeData;
      }
    }
  }
  return kHeapNotInChunk;
}

// Used and free bytes count data areas only, while totalBytes includes the headers between blocks:
// a chunk cut into three blocks shows two headers' worth of difference.
void BlockHeap::GetStatistics(HeapStatistics* s) const {
  *s = HeapStatistics{};
  for (const HeapChunk* chunk = firstChunk; chunk; chunk = chunk->next) {
    ++s->chunks;
    s->totalBytes += int32_t(chunk->usableSize);
    for (HeapBlockHeader* block = FirstBlockOf(chunk); !IsEndMarker(block); block = NextBlock(block)) {
      ++s->blocks;
      const int32_t size = DataSize(block);
      if (block->size < 0) {
        ++s->usedBlocks;
        s->usedBytes += size;
        if (size > s->largestUsed) s->largestUsed = size;
      } else {
        ++s->freeBlocks;
        s->freeBytes += size;
        if (size > s->largestFree) s->largestFree = size;
      }
    }
  }
}

// This and the four functions after it walk every block of the heap on each call.
int32_t BlockHeap::GetFreeBytes() const {
  HeapStatistics s;
  GetStatistics(&s);
  return s.freeBytes;
}

int32_t BlockHeap::GetTotalBytes() const {
  HeapStatistics s;
  GetStatistics(&s);
  return s.totalBytes;
}

int32_t BlockHeap::GetUsedBytes() const {
  HeapStatistics s;
  GetStatistics(&s);
  return s.usedBytes;
}

int32_t BlockHeap::GetLargestUsed() const {
  HeapStatistics s;
  GetStatistics(&s);
  return s.largestUsed;
}

int32_t BlockHeap::GetLargestFree() const {
  HeapStatistics s;
  GetStatistics(&s);
  return s.largestFree;
}

// Answers the former procedure, so that a caller can put it back later.
BlockHeap::ShortageProc BlockHeap::SetShortageProc(ShortageProc proc) {
  ShortageProc previous = shortageProc;
  shortageProc = proc;
  return previous;
}

// Every pointer handed out by the heap is invalid afterwards, and the free tree goes with the
// first chunk that held its root.
void BlockHeap::FreeAllChunks() {
  for (HeapChunk* chunk = firstChunk; chunk;) {
    HeapChunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  firstChunk = nullptr;
  chunkCount = 0;
  totalBytes = 0;
}

bool CreateToolboxHeap() {
  if (gBlockHeap) return true;
  BlockHeap* heap = new (std::nothrow) BlockHeap();
  if (!heap) return false;
  if (!heap->Init()) {
    heap->FreeAllChunks();
    delete heap;
    return false;
  }
  // The global is set only after Init has succeeded, so other code never sees a heap without a
  // chunk.
  gBlockHeap = heap;
  return true;
}

void DeleteToolboxHeap() {
  if (!gBlockHeap) return;
  gBlockHeap->FreeAllChunks();
  delete gBlockHeap;
  gBlockHeap = nullptr;
}

// Reads the header in front of the data without any check, so the pointer must come from this
// heap. The answer is the size asked for, not the rounded one.
int32_t GetHeapBlockRequestedSize(const void* data) {
  return reinterpret_cast<const HeapBlockHeader*>(static_cast<const char*>(data) - kHeapHeaderSize)->requested;
}

bool IsValidHeapBlock(const void* data) { return gBlockHeap && gBlockHeap->Validate(data) == kHeapUsedDataStart; }

void BlockHeapHookOne(int32_t) {}
void BlockHeapHookTwo(int32_t) {}
