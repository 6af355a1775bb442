// VTypedArrays: the VArray kinds that fix the element size and the comparison: 16- and 32-bit
// numbers, bytes and byte runs, pointers, memory handles (optionally owned) and rectangles.
// Pointer and handle elements are pointer-sized.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArray.h"

class VWordArray : public VArray {
 public:
  VWordArray(int16_t growStep, uint16_t flags) : VArray(sizeof(int16_t), growStep, flags) {}
  int32_t CompareElements(const void* a, const void* b) const override;
};

class VLongArray : public VArray {
 public:
  VLongArray(int16_t growStep, uint16_t flags) : VArray(sizeof(int32_t), growStep, flags) {}
  int32_t CompareElements(const void* a, const void* b) const override;
};

// Keeps the base comparison: an element equals only itself.
class VByteArray : public VArray {
 public:
  explicit VByteArray(int16_t growStep) : VArray(1, growStep, 0) {}
};

// Count and capacity count bytes. Byte runs grow the capacity to the next multiple of the grow
// step strictly above what they need, so the grow step must be positive.
class VDataArray : public VByteArray {
 public:
  explicit VDataArray(int16_t growStep) : VByteArray(growStep) {}

  virtual int32_t AppendBytes(const void* source, int32_t length);  // the run's offset, -1 on failure
  virtual bool InsertBytes(const void* source, int32_t offset, int32_t length);
  virtual void DeleteBytes(int32_t offset, int32_t length);
  virtual void ReadBytes(void* destination, int32_t offset, int32_t length) const;  // unchecked
  virtual int32_t DropBytes(int32_t length);                                        // unchecked

  bool EnsureRoom(int32_t length);
};

class VPtrArray : public VArray {
 public:
  explicit VPtrArray(int16_t growStep) : VArray(sizeof(void*), growStep, 0) {}
  int32_t CompareElements(const void* a, const void* b) const override;
  int32_t AddPtr(void* pointer) { return Add(&pointer); }
  void* GetPtr(int32_t index) const;
};

// An owning array disposes of its handles when destroyed or asked; deleting elements never does.
class VHandleArray : public VArray {
 public:
  VHandleArray(int16_t growStep, bool ownsHandles, uint16_t flags)
      : VArray(sizeof(TbHandle), growStep, flags), fOwnsHandles(ownsHandles) {}
  ~VHandleArray() override;
  int32_t CompareElements(const void* a, const void* b) const override;
  virtual void DisposeHandles();
  TbHandle GetHandle(int32_t index) const;

 private:
  bool fOwnsHandles;
};

// Ordered by top, then left; bottom and right are not compared.
class VRectArray : public VArray {
 public:
  VRectArray(int16_t growStep, uint16_t flags) : VArray(sizeof(TbRect), growStep, flags) {}
  int32_t CompareElements(const void* a, const void* b) const override;
};
