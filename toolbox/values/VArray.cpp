// VArray: every failure to grow is read from the porting layer's memory error after the resize;
// a resize that fails changes neither capacity nor count.
#include "toolbox/values/VArray.h"

#include <cstring>

#include "toolbox/values/SortedSearch.h"
#include "platform/porting/TbMemory.h"

namespace {

int32_t CompareAddresses(const void* a, const void* b) {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

VArray::VArray(int16_t elementSize, int16_t growStep, uint16_t flags)
    : fHandle(TbNewHandle(0)), fGrowStep(growStep), fElementSize(elementSize), fFlags(flags) {}

VArray::~VArray() {
  if (fHandle) TbDisposeHandle(fHandle);
}

bool VArray::ResizeTo(int32_t capacity) {
  if (!fHandle) return false;
  int64_t bytes = int64_t(capacity) * fElementSize;
  if (capacity < 0 || bytes > INT32_MAX) return false;
  TbSetHandleSize(fHandle, int32_t(bytes));
  if (TbMemError() != 0) return false;
  fCapacity = capacity;
  return true;
}

bool VArray::GrowByStep() {
  if (fCount < fCapacity) return true;
  ResizeTo(fCapacity + fGrowStep);
  return fCount < fCapacity;
}

int32_t VArray::Append(const void* element) {
  if (!GrowByStep()) return -1;
  std::memcpy(ElementAt(fCount), element, size_t(fElementSize));
  return fCount++;
}

int32_t VArray::Add(const void* element) {
  if (!IsKeptSorted()) return Append(element);
  int32_t position;
  FindSorted(element, &position);
  return InsertAt(element, position) ? position : -1;
}

bool VArray::InsertAt(const void* element, int32_t index) {
  if (index >= fCount) return Append(element) >= 0;
  if (!GrowByStep()) return false;
  if (index < 0) index = 0;
  std::memmove(ElementAt(index + 1), ElementAt(index), size_t(fCount - index) * size_t(fElementSize));
  std::memcpy(ElementAt(index), element, size_t(fElementSize));
  ++fCount;
  return true;
}

int32_t VArray::AddEmpty(int32_t n, bool zeroFill) {
  Reserve(n, false);
  if (n <= 0 || fCapacity - fCount < n) return -1;
  if (zeroFill) std::memset(ElementAt(fCount), 0, size_t(n) * size_t(fElementSize));
  int32_t first = fCount;
  fCount += n;
  return first;
}

void VArray::Reserve(int32_t n, bool addGrowStep) {
  int64_t wanted = int64_t(fCount) + n;
  if (fCapacity >= wanted) return;
  if (addGrowStep) wanted += fGrowStep;
  if (wanted <= INT32_MAX) ResizeTo(int32_t(wanted));
}

void VArray::GetAt(int32_t index, void* destination) const {
  std::memcpy(destination, ElementAt(index), size_t(fElementSize));
}

void VArray::DeleteAt(int32_t index) { RemoveRange(index, 1); }

void VArray::DeleteRange(int32_t index, int32_t n) { RemoveRange(index, n); }

void VArray::RemoveRange(int32_t index, int32_t n) {
  if (index < 0 || index >= fCount || n <= 0) return;
  if (n > fCount - index) n = fCount - index;
  std::memmove(ElementAt(index), ElementAt(index + n), size_t(fCount - index - n) * size_t(fElementSize));
  fCount -= n;
}

void VArray::DeleteLast() {
  if (fCount > 0) DeleteAt(GetCount() - 1);
}

void VArray::DeleteAll() {
  if (fHandle) {
    if (fLockCount > 0) TbUnlockHandle(fHandle);
    TbSetHandleSize(fHandle, 0);
  }
  fCount = fCapacity = 0;
  fLockCount = 0;
}

int32_t VArray::IndexOf(const void* element) {
  if (IsKeptSorted()) {
    int32_t position;
    return FindSorted(element, &position) ? position : -1;
  }
  VArrayLocker lock(*this);
  for (int32_t i = 0; i < fCount; ++i)
    if (CompareElements(ElementAt(i), element) == 0) return i;
  return -1;
}

void VArray::Lock() {
  if (!fHandle) return;
  if (fLockCount++ == 0) TbLockHandle(fHandle);
}

void VArray::Unlock() {
  if (!fHandle || fLockCount == 0) return;
  if (--fLockCount == 0) TbUnlockHandle(fHandle);
}

void VArray::Sort(bool ascending) {
  VArrayLocker lock(*this);
  int32_t n = GetCount();
  if (n <= 0) return;
  if (ascending)
    SortRange(0, n);
  else
    SortRangeReverse(0, n);
}

int32_t VArray::GetStorageSize() const { return fHandle ? TbGetHandleSize(fHandle) : 0; }

int32_t VArray::CompareElements(const void* a, const void* b) const { return CompareAddresses(a, b); }

bool VArray::FindSorted(const void* probe, int32_t* position) {
  const int32_t count = GetCount();
  VArrayLocker lock(*this);
  return FindSortedPlace(count, [&](int32_t i) { return CompareElements(probe, ElementAt(i)); }, position);
}

void VArray::Exchange(int32_t i, int32_t j) {
  char* a = ElementAt(i);
  char* b = ElementAt(j);
  for (int16_t k = 0; k < fElementSize; ++k) {
    char t = a[k];
    a[k] = b[k];
    b[k] = t;
  }
}

// Quicksort with the first element as pivot; recurses into the smaller part and loops on the
// larger one, so the depth stays logarithmic. Sign -1 turns both comparisons round.
template <int Sign>
void VArray::SortRangeSigned(int32_t first, int32_t end) {
  while (end - first > 1) {
    int32_t j = first + 1, i = end - 1;
    for (;;) {
      while (j < end && Sign * CompareElements(ElementAt(j), ElementAt(first)) <= 0) ++j;
      while (i > first && Sign * CompareElements(ElementAt(i), ElementAt(first)) >= 0) --i;
      if (j >= i) break;
      Exchange(i, j);
    }
    if (i == first) {
      ++first;
      continue;
    }
    Exchange(i, first);
    if (i - first >= end - i - 1) {
      SortRangeSigned<Sign>(i + 1, end);
      end = i;
    } else {
      SortRangeSigned<Sign>(first, i);
      first = i + 1;
    }
  }
}

void VArray::SortRange(int32_t first, int32_t end) { SortRangeSigned<1>(first, end); }

void VArray::SortRangeReverse(int32_t first, int32_t end) { SortRangeSigned<-1>(first, end); }

int32_t VArray::CopyFrom(const VArray& other) {
  DeleteAll();
  int32_t n = other.GetCount();
  if (n <= 0) return 1;
  if (AddEmpty(n, false) < 0) return 0;
  std::memcpy(GetData(), other.GetData(), size_t(n) * size_t(fElementSize));  // nothing can move here
  return 1;
}

void VArray::AttachHandle(TbHandle handle) {
  if (fHandle) {
    if (fLockCount > 0) TbUnlockHandle(fHandle);
    TbDisposeHandle(fHandle);
  }
  fHandle = handle;
  fLockCount = 0;
  fCount = fCapacity = handle ? TbGetHandleSize(handle) / fElementSize : 0;
}

TbHandle VArray::DetachHandle() {
  TbHandle handle = fHandle;
  if (handle) {
    if (fLockCount > 0) TbUnlockHandle(handle);
    if (fCapacity != fCount) TbSetHandleSize(handle, fCount * fElementSize);
  }
  fCount = fCapacity = 0;
  fLockCount = 0;
  fHandle = TbNewHandle(0);
  return handle;
}
