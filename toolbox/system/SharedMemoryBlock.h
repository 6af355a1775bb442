// SharedMemoryBlock: a named block of memory the running programs of this computer share: one
// creates it with a size and an access mode, others open it by name, and all read and write byte
// ranges or 32-bit counters in it under a mutex that spans the programs. Every block created is
// listed in the registry until its creator closes it. The text is the block's name.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostSharedMemory.h"
#include "platform/host/HostSharedMutex.h"
#include "toolbox/values/SharedBlockServices.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

// Access modes: every instance writes; openers only read; only the creator writes.
enum : int32_t {
  kSharedMemoryAllWrite = 0,
  kSharedMemoryOpenersRead = 1,
  kSharedMemoryCreatorWrites = 2,
};

constexpr int32_t kSharedMemoryWaitMilliseconds = 5000;
constexpr int32_t kSharedMemoryLongestName = 252;
constexpr const char* kSharedMemoryRegistryKey = "SOFTWARE\\Q9\\SharedMemory 6.7";

class SharedMemoryBlock : public VAnsiText {
 public:
  SharedMemoryBlock() = default;
  SharedMemoryBlock(const VString& name, int32_t dataSize, int32_t accessMode, bool* ok);
  // A block of the memory block's size, holding a copy of it; none for a null memory block.
  SharedMemoryBlock(const VString& name, VMemoryMgr& manager, VBlockRef block, int32_t accessMode, bool* ok);
  SharedMemoryBlock(const SharedMemoryBlock&) = delete;
  SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;
  ~SharedMemoryBlock() override;

  void Create(const VString& name, int32_t dataSize, int32_t accessMode, bool* ok);
  void Open(const VString& name, bool* ok);

  // From the header, without the mutex; 0 and 0 without a mapping, a mutex or a view.
  int32_t GetSize(int32_t* accessMode) const;
  char* GetData() const;
  void Flush();

  int32_t Write(const void* source, int32_t count, int32_t offset);
  int32_t Read(void* destination, int32_t count, int32_t offset);
  int32_t GetCounter(int32_t offset);
  int32_t SetCounter(int32_t value, int32_t offset);
  int32_t AddToCounter(int32_t delta, int32_t offset);

  bool IsCreator() const { return fCreator; }

 private:
  enum class CounterOperation { kGet, kSet, kAdd };
  int32_t Counter(int32_t value, int32_t offset, CounterOperation operation);
  // The data size another program's header gives, never beyond what the mapping holds.
  int32_t BoundedSize() const;
  bool Writable() const;
  std::string SystemName() const;
  void Leave();

  bool fCreator = false;
  bool fReadOnlyView = false;
  HostSharedMemory fMapping;
  HostSharedMutex fMutex;
};

// The names of the blocks listed in the registry.
std::vector<VAnsiText> ListSharedMemoryBlocks();
void RegisterSharedMemoryName(const VString& name);
void UnregisterSharedMemoryName(const VString& name);
bool WaitSharedMemoryMutex(HostSharedMutex* mutex);
void ReleaseSharedMemoryMutex(HostSharedMutex* mutex);

// The reading of a named block into a memory manager's block that the system installs.
SharedBlockServices SystemSharedBlockServices();
