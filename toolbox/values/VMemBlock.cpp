/*
 * Keeps a block together with the manager that must release it, and routes locking, resizing and
 * copying through that manager. The methods that resize or write call MakeWritable first, so that
 * a shared block is replaced by a private duplicate before it changes. Lock and Unlock nest by a
 * count, and the address is kept only while that count is above zero. A failed allocation in a
 * constructor leaves the block null, which the resizing and writing methods answer with false.
 */
#include "toolbox/values/VMemBlock.h"

#include <cstring>

VMemBlock::VMemBlock(VBlockRef block, VMemoryMgr* source, VMemoryMgr* target) : VObject() {
  source = ManagerOrDefault(source);
  target = ManagerOrDefault(target);
  fManager = target;
  if (source == target) {
    fBlock = target->DuplicateBlock(block);
    return;
  }
  // Between two managers the bytes are copied, and the source block stays locked until the copy is
  // made.
  char* data = source->LockBlock(block);
  fBlock = target->NewBlockFromData(data, source->GetBlockSize(block));
  source->UnlockBlock(block);
}

VMemBlock::VMemBlock(int32_t size, VMemoryMgr* manager) : VObject(), fManager(ManagerOrDefault(manager)) {
  fBlock = fManager->NewBlock(size, 0);
}

VMemBlock::VMemBlock(const void* data, int32_t size, VMemoryMgr* manager)
    : VObject(), fManager(ManagerOrDefault(manager)) {
  fBlock = fManager->NewBlockFromData(data, size);
}

VMemBlock::VMemBlock(int32_t size, uint8_t fill, VMemoryMgr* manager)
    : VObject(), fManager(ManagerOrDefault(manager)) {
  if (fill == 0) {
    fBlock = fManager->NewClearedBlock(size, 0);
    return;
  }
  fBlock = fManager->NewBlock(size, 0);
  if (fBlock) {
    VMemoryMgr::FillMemoryBlock(fManager->LockBlock(fBlock), size, fill);
    fManager->UnlockBlock(fBlock);
  }
}

VMemBlock::VMemBlock(const VMemBlock& other) : VObject(), fManager(other.fManager) {
  fBlock = other.fBlock ? fManager->ShareBlock(other.fBlock) : nullptr;
}

VMemBlock::~VMemBlock() { ReleaseOwnBlock(); }

// Also resets the lock state, so addresses handed out by Lock end here, even if the count was
// above zero.
void VMemBlock::ReleaseOwnBlock() {
  if (fBlock && fManager) fManager->ReleaseBlock(fBlock);
  fBlock = nullptr;
  fLockCount = 0;
  fAddress = nullptr;
}

char* VMemBlock::Lock() {
  // The count rises even when there is no block or the lock fails, so a null answer still needs
  // its Unlock.
  if (++fLockCount == 1 && fBlock) fAddress = fManager->LockBlock(fBlock);
  return fAddress;
}

int32_t VMemBlock::Unlock() {
  if (--fLockCount > 0) return fLockCount;
  if (fBlock) fManager->UnlockBlock(fBlock);
  fAddress = nullptr;
  fLockCount = 0;
  return 0;
}

void VMemBlock::MakeWritable() {
  if (!fBlock || fManager->GetShareCount(fBlock) < 2) return;
  // The duplicate is made before the shared block is given up, so a failed copy does not lose the
  // contents.
  VBlockRef own = fManager->DuplicateBlock(fBlock);
  if (!own) return;
  fManager->ReleaseBlock(fBlock);
  fBlock = own;
}

bool VMemBlock::SetSize(int32_t size) {
  MakeWritable();
  return fBlock && fManager->SetBlockSize(fBlock, size);
}

bool VMemBlock::SetSizeFilled(int32_t size, uint8_t fill) {
  MakeWritable();
  if (!fBlock) return false;
  // The old size marks where the filling starts: growing from 10 to 16 fills 6 bytes at offset 10.
  // Shrinking fills nothing.
  int32_t old = fManager->GetBlockSize(fBlock);
  if (!fManager->SetBlockSize(fBlock, size)) return false;
  if (size > old) {
    if (char* p = Lock()) VMemoryMgr::FillMemoryBlock(p + old, size - old, fill);
    Unlock();
  }
  return true;
}

bool VMemBlock::WriteAt(const void* data, int32_t count, int32_t offset) {
  MakeWritable();
  if (!fBlock) return false;
  // The block only grows: 4 bytes at offset 10 need a size of 14, and a larger block keeps its
  // size.
  if (fManager->GetBlockSize(fBlock) < offset + count && !fManager->SetBlockSize(fBlock, offset + count))
    return false;
  char* p = Lock();
  if (!p) {
    Unlock();
    return false;
  }
  std::memmove(p + offset, data, size_t(count));
  Unlock();
  return true;
}

void VMemBlock::ReadAt(void* data, int32_t count, int32_t offset) {
  if (char* p = Lock()) std::memmove(data, p + offset, size_t(count));
  Unlock();
}

// Ownership passes to the caller, who needs the manager to release the block. Until Adopt or
// Clear, the object has no manager.
VBlockRef VMemBlock::Detach(VMemoryMgr** manager) {
  VBlockRef block = fBlock;
  if (manager) *manager = fManager;
  fBlock = nullptr;
  fManager = nullptr;
  fLockCount = 0;
  fAddress = nullptr;
  return block;
}

void VMemBlock::Adopt(VBlockRef block, VMemoryMgr* manager) {
  ReleaseOwnBlock();
  fBlock = block;
  fManager = ManagerOrDefault(manager);
}

bool VMemBlock::MoveToManager(VMemoryMgr* manager) {
  manager = ManagerOrDefault(manager);
  if (manager == fManager) return true;
  VBlockRef moved = nullptr;
  if (fBlock) {
    char* data = fManager->LockBlock(fBlock);
    moved = manager->NewBlockFromData(data, fManager->GetBlockSize(fBlock));
    fManager->UnlockBlock(fBlock);
    if (!moved) return false;
  }
  // The release needs the old manager, so the new one is stored afterwards. A failed copy has
  // already returned, leaving the object as it was.
  ReleaseOwnBlock();
  fBlock = moved;
  fManager = manager;
  return true;
}

void VMemBlock::Clear() {
  // After Detach there is no manager, so the default one supplies the empty block.
  VMemoryMgr* manager = fManager ? fManager : ManagerOrDefault(nullptr);
  ReleaseOwnBlock();
  fManager = manager;
  fBlock = manager->NewEmptyBlock();
}
