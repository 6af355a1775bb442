/*
 * Hands out storage with a small header in front of each object, whose state tells whether the
 * object is live. Released slots go to a free list for their exact size and are taken from there
 * before new memory is requested. A fresh slot starts out not live until GdiSlotSetLive marks it.
 */
#include "platform/host/HostGdiSlots.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/host/HostState.h"

namespace {

constexpr uint64_t kLive = 0x4C49564547444931ull;  // "1IDGEVIL"
constexpr uint64_t kFree = 0;

}  // namespace

struct alignas(16) HostGdiSlotHeader {
  uint64_t state;
  uint64_t size;
};

namespace {

using SlotHeader = HostGdiSlotHeader;
using FreeList = HostGdiFreeList;

static_assert(sizeof(SlotHeader) == 16);

// In the host's record, never destroyed: objects released by destructors at exit still find their list.
std::vector<FreeList>& FreeLists() { return CurrentHostState().objects.gdiFreeLists; }

FreeList& ListFor(std::size_t size) {
  for (FreeList& list : FreeLists())
    if (list.size == size) return list;
  // Adding a list may move the others, so a reference from an earlier call must not be kept across
  // this one.
  FreeLists().push_back(FreeList{size, {}});
  return FreeLists().back();
}

SlotHeader* HeaderOf(const void* object) {
  return reinterpret_cast<SlotHeader*>(const_cast<char*>(static_cast<const char*>(object)) - sizeof(SlotHeader));
}

}  // namespace

void* GdiSlotAllocate(std::size_t size) {
  FreeList& list = ListFor(size);
  SlotHeader* header = nullptr;
  if (!list.slots.empty()) {
    header = list.slots.back();
    list.slots.pop_back();
  } else {
    // aligned_alloc wants a multiple of the alignment: a 40-byte object needs 16 + 40, rounded up
    // to 64.
    header = static_cast<SlotHeader*>(std::aligned_alloc(16, (sizeof(SlotHeader) + size + 15) & ~std::size_t(15)));
    if (!header) return nullptr;
  }
  header->state = kFree;
  header->size = size;
  return header + 1;
}

void GdiSlotRelease(void* object, std::size_t size) {
  if (!object) return;
  SlotHeader* header = HeaderOf(object);
  header->state = kFree;
  ListFor(size).slots.push_back(header);
}

bool GdiSlotLive(const void* object) { return object && HeaderOf(object)->state == kLive; }

void GdiSlotSetLive(void* object, bool live) {
  if (object) HeaderOf(object)->state = live ? kLive : kFree;
}
