// VStack: last-in first-out stacks of fixed-size entries in one block of the memory manager, which
// is created at the first push, grows by ten entries and stays locked while the stack lives. The
// typed forms fix the entry size; a pop from an empty stack answers null or 0.
#pragma once

#include <cstdint>

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

class VStack : public VObject {
 public:
  explicit VStack(int32_t entrySize);
  VStack(const VStack&) = delete;
  VStack& operator=(const VStack&) = delete;
  ~VStack() override;

  void Clear() { fCount = 0; }
  int32_t GetCount() const { return fCount; }
  int32_t GetCapacity() const { return fCapacity; }

 protected:
  // A push that cannot grow the block is refused and leaves the stack as it was.
  bool PushEntry(const void* entry);
  bool PopEntry(void* entry);
  const char* EntryAt(int32_t index) const { return fEntries + index * fEntrySize; }

 private:
  bool Grow();

  VBlockRef fBlock = nullptr;
  char* fEntries = nullptr;
  int32_t fEntrySize;
  int32_t fCount = 0;
  int32_t fCapacity = 0;
};

// Owns the objects still on it when it is destroyed.
class VObjectStack : public VStack {
 public:
  VObjectStack() : VStack(sizeof(VObject*)) {}
  ~VObjectStack() override;
  void Push(VObject* object) { PushEntry(&object); }
  VObject* Pop();
};

class VByteStack : public VStack {
 public:
  VByteStack() : VStack(1) {}
  void Push(uint8_t value) { PushEntry(&value); }
  uint8_t Pop();
};

// Entries are pointer-sized, so that a pointer fits as well as a 32-bit value.
class VLongStack : public VStack {
 public:
  VLongStack() : VStack(sizeof(intptr_t)) {}
  int32_t Push(intptr_t value);  // the new count, 0 when refused
  intptr_t Pop();
};

class VRealStack : public VStack {
 public:
  VRealStack() : VStack(sizeof(double)) {}
  void Push(double value) { PushEntry(&value); }
  double Pop();
};

class VWordStack : public VStack {
 public:
  VWordStack() : VStack(2) {}
  int32_t Push(int16_t value);  // the new count, 0 when refused
  int16_t Pop();
};
