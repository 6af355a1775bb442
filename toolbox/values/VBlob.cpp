/*
 * Keeps a private copy of the caller's bytes in a memory manager block. The block is allocated,
 * locked and disposed of through gDefaultMemoryMgr, read afresh on each use, so that must remain
 * the same manager for the blob's lifetime.
 */
#include "toolbox/values/VBlob.h"

#include "platform/porting/TbMemory.h"

VBlob::VBlob(const void* bytes, int32_t count) : fCount(count) {
  VMemoryMgr* manager = gDefaultMemoryMgr;
  fBlock = manager->NewBlock(count, 0);
  if (!fBlock) return;
  char* data = manager->LockBlock(fBlock);
  if (count > 0) TbBlockMove(bytes, data, count);
  manager->UnlockBlock(fBlock);
}

VBlob::~VBlob() {
  if (!fBlock) return;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  manager->UnlockBlock(fBlock);
  manager->DisposeBlock(fBlock);
}

VValue* VBlob::Clone() const {
  if (!fBlock) return new VBlob;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  // The lock keeps data valid while the constructor allocates the second block, which could
  // otherwise move this one.
  char* data = manager->LockBlock(fBlock);
  VBlob* copy = new VBlob(data, fCount);
  manager->UnlockBlock(fBlock);
  // A copy without its block is discarded, so failure shows as null.
  if (copy && !copy->fBlock) {
    delete copy;
    return nullptr;
  }
  return copy;
}

bool VBlob::IsConvertible() const { return false; }

bool VBlob::IsNumeric() const { return false; }

int32_t VBlob::GetValueKind() const { return kValueBlob; }

int32_t VBlob::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }

void* VBlob::LockData() { return fBlock ? gDefaultMemoryMgr->LockBlock(fBlock) : nullptr; }

void VBlob::UnlockData() {
  if (fBlock) gDefaultMemoryMgr->UnlockBlock(fBlock);
}
