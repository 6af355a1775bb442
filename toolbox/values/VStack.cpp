// VStack: the block is unlocked only while it is resized, so entries never move under a push.
#include "toolbox/values/VStack.h"

#include <cstring>

namespace {

// Counted in entries, not bytes, so the size of the resize follows from fEntrySize: ten more
// pointer-sized entries cost 80 bytes where pointers take 8, ten more words cost 20.
constexpr int32_t kStackGrowStep = 10;

}  // namespace

VStack::VStack(int32_t entrySize) : fEntrySize(entrySize) {}

// The block is still locked from the last Grow, so it is unlocked before it is disposed of. A
// stack that never took a push has no block and nothing to release.
VStack::~VStack() {
  if (!fBlock) return;
  gDefaultMemoryMgr->UnlockBlock(fBlock);
  gDefaultMemoryMgr->DisposeBlock(fBlock);
}

bool VStack::Grow() {
  VMemoryMgr* manager = gDefaultMemoryMgr;
  int32_t capacity = fCapacity + kStackGrowStep;
  int32_t bytes = capacity * fEntrySize;
  bool grown = true;
  if (!fBlock) {
    fBlock = manager->NewClearedBlock(bytes, 0);
    if (!fBlock) return false;
  } else {
    manager->UnlockBlock(fBlock);
    grown = manager->SetBlockSizeCleared(fBlock, bytes);
  }
  // Runs after a failed resize too: the resize may have moved the block, and it was unlocked for
  // it, so the address is taken again and the lock restored.
  fEntries = manager->LockBlock(fBlock);
  // Capacity follows a successful resize, since PushEntry trusts it as the bound for its copy.
  if (grown) fCapacity = capacity;
  return grown;
}

bool VStack::PushEntry(const void* entry) {
  if (fCount + 1 > fCapacity && !Grow()) return false;
  std::memcpy(fEntries + fCount * fEntrySize, entry, size_t(fEntrySize));
  ++fCount;
  return true;
}

bool VStack::PopEntry(void* entry) {
  // The caller's variable is left untouched here, which is why the typed Pop forms preset theirs
  // to null or 0.
  if (fCount == 0) return false;
  --fCount;
  std::memcpy(entry, fEntries + fCount * fEntrySize, size_t(fEntrySize));
  return true;
}

VObjectStack::~VObjectStack() {
  // The base destructor runs after this body, so the block is still there and locked while the
  // pointers are copied out.
  for (int32_t i = 0; i < GetCount(); ++i) {
    VObject* object;
    std::memcpy(&object, EntryAt(i), sizeof object);
    delete object;
  }
}

VObject* VObjectStack::Pop() {
  VObject* object = nullptr;
  PopEntry(&object);
  return object;
}

uint8_t VByteStack::Pop() {
  uint8_t value = 0;
  PopEntry(&value);
  return value;
}

int32_t VLongStack::Push(intptr_t value) { return PushEntry(&value) ? GetCount() : 0; }

intptr_t VLongStack::Pop() {
  intptr_t value = 0;
  PopEntry(&value);
  return value;
}

double VRealStack::Pop() {
  double value = 0.0;
  PopEntry(&value);
  return value;
}

int32_t VWordStack::Push(int16_t value) { return PushEntry(&value) ? GetCount() : 0; }

int16_t VWordStack::Pop() {
  int16_t value = 0;
  PopEntry(&value);
  return value;
}
