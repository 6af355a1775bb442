// VArray: a growable array of fixed-size elements packed in one relocatable handle. It grows by a
// step its creator chooses (not by doubling), and can keep itself sorted by binary search over a
// comparison that subclasses supply; the base comparison compares element addresses.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VStreamableObject.h"

enum : uint16_t { kArrayKeepSorted = 0x0001 };

class VArray : public VStreamableObject {
 public:
  VArray(int16_t elementSize, int16_t growStep, uint16_t flags);
  VArray(const VArray&) = delete;
  VArray& operator=(const VArray&) = delete;
  ~VArray() override;

  virtual int32_t CopyFrom(const VArray& other);       // 1 done, 0 out of memory
  virtual int32_t Add(const void* element);            // index, -1 on failure
  virtual int32_t AddEmpty(int32_t n, bool zeroFill);  // first new index, -1 on failure
  virtual bool InsertAt(const void* element, int32_t index);
  virtual void GetAt(int32_t index, void* destination) const;  // the index is not checked
  virtual void DeleteAt(int32_t index);
  virtual void DeleteRange(int32_t index, int32_t n);
  virtual void DeleteLast();
  virtual void DeleteAll();
  virtual int32_t IndexOf(const void* element);       // -1 when none is equal
  virtual void Reserve(int32_t n, bool addGrowStep);  // callers judge by the free room after it
  virtual int32_t GetCount() const { return fCount; }
  virtual void Lock();
  virtual void Unlock();
  virtual void Sort(bool ascending);
  virtual int32_t GetStorageSize() const;
  virtual int32_t CompareElements(const void* a, const void* b) const;  // -1, 0 or 1
  virtual int32_t Append(const void* element);                          // index, -1 on failure
  virtual void SortRange(int32_t first, int32_t end);
  virtual void SortRangeReverse(int32_t first, int32_t end);

  bool FindSorted(const void* probe, int32_t* position);
  bool GrowByStep();
  char* GetData() const { return fHandle ? *fHandle : nullptr; }
  void AttachHandle(TbHandle handle);
  TbHandle DetachHandle();  // the caller owns it; the array starts over empty

  int32_t GetCapacity() const { return fCapacity; }
  int16_t GetElementSize() const { return fElementSize; }
  int16_t GetLockCount() const { return fLockCount; }
  bool IsKeptSorted() const { return (fFlags & kArrayKeepSorted) != 0; }

 protected:
  char* ElementAt(int32_t index) const { return *fHandle + int64_t(index) * fElementSize; }
  bool ResizeTo(int32_t capacity);             // capacity in elements; false leaves the array as it was
  void RemoveRange(int32_t index, int32_t n);  // cut to the elements that exist

  int32_t fCount = 0;
  int32_t fCapacity = 0;
  TbHandle fHandle;
  int16_t fGrowStep;
  int16_t fElementSize;
  int16_t fLockCount = 0;
  uint16_t fFlags;

 private:
  void Exchange(int32_t i, int32_t j);
  template <int Sign>
  void SortRangeSigned(int32_t first, int32_t end);
};

// Locks an array for as long as pointers into its elements are used.
class VArrayLocker {
 public:
  explicit VArrayLocker(VArray& array) : fArray(array) { fArray.Lock(); }
  ~VArrayLocker() { fArray.Unlock(); }
  VArrayLocker(const VArrayLocker&) = delete;
  VArrayLocker& operator=(const VArrayLocker&) = delete;

 private:
  VArray& fArray;
};
