// VMemoryMgr: the toolbox's memory-manager interface. The newer code allocates only through it;
// VMemoryMgr_Mac, the one installed, makes a block a relocatable porting-layer handle and a
// pointer a plain porting-layer pointer. It shares by copying, so every block has one holder.
#pragma once

#include <cstdint>

#include "platform/porting/TbMemory.h"

using VBlockRef = TbHandle;  // opaque to callers

constexpr int32_t kMemoryMgrSharedBlockMissing = 100;

class VMemoryMgr {
 public:
  VMemoryMgr() = default;
  VMemoryMgr(const VMemoryMgr&) = delete;
  VMemoryMgr& operator=(const VMemoryMgr&) = delete;
  virtual ~VMemoryMgr() = default;

  // The shared block's name is given as ANSI text here; string values convert on their way in.
  virtual VBlockRef NewBlockFromSharedMemory(const char* name);
  virtual VBlockRef NewBlock(int32_t size, int32_t flags) = 0;
  virtual VBlockRef DuplicateBlock(VBlockRef block) = 0;
  virtual VBlockRef NewBlockFromData(const void* data, int32_t size) = 0;
  virtual VBlockRef NewEmptyBlock();
  virtual VBlockRef NewClearedBlock(int32_t size, int32_t flags) = 0;
  virtual void DisposeBlock(VBlockRef block) = 0;
  virtual char* LockBlock(VBlockRef block) = 0;
  virtual void UnlockBlock(VBlockRef block) = 0;
  virtual int32_t GetBlockSize(VBlockRef block) = 0;
  virtual bool SetBlockSize(VBlockRef block, int32_t size) = 0;
  virtual bool SetBlockSizeCleared(VBlockRef block, int32_t size) = 0;
  virtual bool IsBlockLocked(VBlockRef block) = 0;
  virtual TbHandle BlockToHandle(VBlockRef block, int32_t flag) = 0;
  virtual VBlockRef HandleToBlock(TbHandle handle, int32_t flag) = 0;
  virtual char* NewPtr(int32_t size) = 0;
  virtual char* NewPtrFromBlock(VBlockRef block) = 0;  // null for no block
  virtual char* NewClearedPtr(int32_t size) = 0;
  virtual void DisposePtr(void* pointer) = 0;
  virtual int32_t GetFreeMemory() = 0;
  virtual VBlockRef ShareBlock(VBlockRef block);
  virtual void ReleaseBlock(VBlockRef block);
  virtual int32_t GetShareCount(VBlockRef block);

  // Fills by bytes up to a 4-byte boundary, then by words, then the last bytes.
  static void* FillMemoryBlock(void* destination, int32_t length, uint8_t byte);

  // The outcome of the last request that allocates: 0, or why it was not met.
  int32_t GetLastError() const { return fLastError; }

 protected:
  int32_t fLastError = 0;
};

class VMemoryMgr_Mac : public VMemoryMgr {
 public:
  VBlockRef NewBlock(int32_t size, int32_t flags) override;
  VBlockRef DuplicateBlock(VBlockRef block) override;
  VBlockRef NewBlockFromData(const void* data, int32_t size) override;
  VBlockRef NewClearedBlock(int32_t size, int32_t flags) override;
  void DisposeBlock(VBlockRef block) override;
  char* LockBlock(VBlockRef block) override;
  void UnlockBlock(VBlockRef block) override;
  int32_t GetBlockSize(VBlockRef block) override;
  bool SetBlockSize(VBlockRef block, int32_t size) override;
  bool SetBlockSizeCleared(VBlockRef block, int32_t size) override;
  bool IsBlockLocked(VBlockRef block) override;
  TbHandle BlockToHandle(VBlockRef block, int32_t flag) override;
  VBlockRef HandleToBlock(TbHandle handle, int32_t flag) override;
  char* NewPtr(int32_t size) override;
  char* NewPtrFromBlock(VBlockRef block) override;
  char* NewClearedPtr(int32_t size) override;
  void DisposePtr(void* pointer) override;
  int32_t GetFreeMemory() override;

 private:
  template <typename Result>
  Result Noted(Result result);
};

// The default manager: created at toolbox start-up, used wherever a caller passes none.
extern VMemoryMgr*& gDefaultMemoryMgr;

inline VMemoryMgr* ManagerOrDefault(VMemoryMgr* manager) {
  return manager ? manager : gDefaultMemoryMgr;
}
