// VMemBlock: one block of a memory manager, owned by the object, with a lock count so that nested
// users lock and unlock it in pairs. Copies share through the manager (the installed one copies).
#pragma once

#include <cstdint>

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

class VMemBlock : public VObject {
 public:
  VMemBlock(VBlockRef block, VMemoryMgr* source, VMemoryMgr* target);
  explicit VMemBlock(int32_t size, VMemoryMgr* manager = nullptr);
  VMemBlock(const void* data, int32_t size, VMemoryMgr* manager = nullptr);
  VMemBlock(int32_t size, uint8_t fill, VMemoryMgr* manager);
  VMemBlock(const VMemBlock& other);
  VMemBlock& operator=(const VMemBlock&) = delete;
  ~VMemBlock() override;

  char* Lock();
  int32_t Unlock();
  char* GetPointer() const { return fAddress; }
  void MakeWritable();
  bool SetSize(int32_t size);
  bool SetSizeFilled(int32_t size, uint8_t fill);
  bool WriteAt(const void* data, int32_t count, int32_t offset);
  void ReadAt(void* data, int32_t count, int32_t offset);
  VBlockRef Detach(VMemoryMgr** manager);
  void Adopt(VBlockRef block, VMemoryMgr* manager);
  bool MoveToManager(VMemoryMgr* manager);
  void Clear();

  VBlockRef GetBlock() const { return fBlock; }
  VMemoryMgr* GetManager() const { return fManager; }
  int32_t GetSize() const { return fBlock ? fManager->GetBlockSize(fBlock) : 0; }

 private:
  void ReleaseOwnBlock();

  VBlockRef fBlock = nullptr;
  VMemoryMgr* fManager = nullptr;
  int32_t fLockCount = 0;
  char* fAddress = nullptr;
};
