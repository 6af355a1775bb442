/*
 * Supplies block operations for the values above. The base class treats sharing as copying, so
 * releasing a share is a plain disposal and a block counts one holder. VMemoryMgr_Mac uses handles
 * directly as blocks and passes its allocating and resizing results through Noted, which records
 * the last error.
 */
#include "toolbox/values/VMemoryMgr.h"

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "toolbox/values/SharedBlockServices.h"


VBlockRef VMemoryMgr::NewBlockFromSharedMemory(const char* name) {
  VBlockRef block = Installed<SharedBlockServices>().newBlockFromSharedMemory(*this, name);
  fLastError = block ? 0 : kMemoryMgrSharedBlockMissing;
  return block;
}

VBlockRef VMemoryMgr::NewEmptyBlock() { return NewBlock(0, 0); }

VBlockRef VMemoryMgr::ShareBlock(VBlockRef block) { return DuplicateBlock(block); }

void VMemoryMgr::ReleaseBlock(VBlockRef block) { DisposeBlock(block); }

int32_t VMemoryMgr::GetShareCount(VBlockRef block) { return block ? 1 : 0; }

// Fills single bytes up to a 4-byte boundary, then whole words, then the tail: 9 bytes from an
// address one past a boundary go as 3, 4 and 2. Returns the address after the last byte written,
// or the destination itself when length is not positive.
void* VMemoryMgr::FillMemoryBlock(void* destination, int32_t length, uint8_t byte) {
  auto* p = static_cast<uint8_t*>(destination);
  if (length <= 0) return p;
  uint8_t* end = p + length;
  while (p < end && (reinterpret_cast<uintptr_t>(p) & 3) != 0) *p++ = byte;
  // The multiplication repeats the byte in all four places: 0xAB gives 0xABABABAB.
  uint32_t word = 0x01010101u * byte;
  for (; end - p >= 4; p += 4) std::memcpy(p, &word, 4);
  while (p < end) *p++ = byte;
  return p;
}

// Each request that allocates leaves its outcome as the last error: 0 when met, else the porting
// layer's memory error, so that a reader whose block could not grow answers why.
template <typename Result>
Result VMemoryMgr_Mac::Noted(Result result) {
  TbOSErr error = TbMemError();
  // A failed result never leaves 0 as the last error: if the porting layer reports none, memory
  // full is recorded.
  fLastError = result ? 0 : (error != 0 ? error : kTbMemFullErr);
  return result;
}

VBlockRef VMemoryMgr_Mac::NewBlock(int32_t size, int32_t) { return Noted(TbNewHandle(size)); }

VBlockRef VMemoryMgr_Mac::DuplicateBlock(VBlockRef block) {
  // TbHandToHand replaces the handle it is given with the copy. On failure the variable could
  // still name the original, so it is set to null and the caller cannot take that for a duplicate.
  TbHandle copy = block;
  if (TbHandToHand(&copy) != 0) copy = nullptr;
  return Noted(copy);
}

VBlockRef VMemoryMgr_Mac::NewBlockFromData(const void* data, int32_t size) {
  TbHandle h = TbNewHandle(size);
  if (h) TbBlockMove(data, *h, size);
  return Noted(h);
}

VBlockRef VMemoryMgr_Mac::NewClearedBlock(int32_t size, int32_t) { return Noted(TbNewHandleClear(size)); }

void VMemoryMgr_Mac::DisposeBlock(VBlockRef block) { TbDisposeHandle(block); }

char* VMemoryMgr_Mac::LockBlock(VBlockRef block) { return TbLockHandle(block); }

void VMemoryMgr_Mac::UnlockBlock(VBlockRef block) { TbUnlockHandle(block); }

int32_t VMemoryMgr_Mac::GetBlockSize(VBlockRef block) { return TbGetHandleSize(block); }

bool VMemoryMgr_Mac::SetBlockSize(VBlockRef block, int32_t size) {
  TbSetHandleSize(block, size);
  // The resize call's outcome is read from the error and from the size actually reached; both must
  // agree.
  return Noted(TbMemError() == 0 && TbGetHandleSize(block) == size);
}

bool VMemoryMgr_Mac::SetBlockSizeCleared(VBlockRef block, int32_t size) {
  int32_t old = GetBlockSize(block);
  if (!SetBlockSize(block, size)) return false;
  // The block is dereferenced only after the resize, which may have moved its data.
  if (size > old) FillMemoryBlock(*block + old, size - old, 0);
  return true;
}

bool VMemoryMgr_Mac::IsBlockLocked(VBlockRef block) { return (TbHGetState(block) & kTbHandleLocked) != 0; }

// Block and handle are the same thing here, so no copy is made; the handle is just unlocked first.
TbHandle VMemoryMgr_Mac::BlockToHandle(VBlockRef block, int32_t) {
  TbUnlockHandle(block);
  return block;
}

VBlockRef VMemoryMgr_Mac::HandleToBlock(TbHandle handle, int32_t) { return handle; }

char* VMemoryMgr_Mac::NewPtr(int32_t size) { return Noted(TbNewPtr(size)); }

char* VMemoryMgr_Mac::NewPtrFromBlock(VBlockRef block) {
  // A null block returns early and leaves the last error unchanged.
  if (!block) return nullptr;
  int32_t size = TbGetHandleSize(block);
  char* p = TbNewPtr(size);
  if (p) TbBlockMove(*block, p, size);
  return Noted(p);
}

char* VMemoryMgr_Mac::NewClearedPtr(int32_t size) { return Noted(TbNewPtrClear(size)); }

void VMemoryMgr_Mac::DisposePtr(void* pointer) { TbDisposePtr(static_cast<TbPtr>(pointer)); }

int32_t VMemoryMgr_Mac::GetFreeMemory() { return TbFreeMem(); }
