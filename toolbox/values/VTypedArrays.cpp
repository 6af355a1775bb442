// VTypedArrays: elements are read through memcpy; the handle's block is only 16-byte aligned, and
// a caller may pass an element from anywhere.
#include "toolbox/values/VTypedArrays.h"

#include <cstring>

#include "platform/porting/TbMemory.h"

namespace {

// Orders array elements for typed arrays and manages a growable run of bytes, whose count and
// offsets are in bytes. Comparisons load both elements by copy and give -1, 0 or 1. Appending and
// inserting first secure the room and only then ask for element addresses, since growing may move
// the block. The handle array can also own what its elements refer to.
template <typename T>
T Load(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Comparing instead of subtracting avoids overflow, as with INT32_MIN and 1, and also suits
// unsigned addresses.
template <typename T>
int32_t Compare(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

int32_t VWordArray::CompareElements(const void* a, const void* b) const {
  return Compare(Load<int16_t>(a), Load<int16_t>(b));
}

int32_t VLongArray::CompareElements(const void* a, const void* b) const {
  return Compare(Load<int32_t>(a), Load<int32_t>(b));
}

bool VDataArray::EnsureRoom(int32_t length) {
  int64_t needed = int64_t(fCount) + length;
  if (needed <= fCapacity) return true;
  // Rounds up to a multiple of the step above the need: with step 100, 250 gives 300 and 300 gives
  // 400. The step must not be 0.
  int64_t capacity = int64_t(fGrowStep) * (needed / fGrowStep + 1);
  return capacity <= INT32_MAX && ResizeTo(int32_t(capacity));
}

// Returns the offset where the bytes begin, or -1 with the contents unchanged.
int32_t VDataArray::AppendBytes(const void* source, int32_t length) {
  if (length < 0 || !EnsureRoom(length)) return -1;
  int32_t offset = fCount;
  std::memcpy(ElementAt(offset), source, size_t(length));
  fCount += length;
  return offset;
}

bool VDataArray::InsertBytes(const void* source, int32_t offset, int32_t length) {
  // An offset past the end leaves no gap: with 10 bytes, offset 50 appends at 10.
  if (offset >= fCount) return AppendBytes(source, length) >= 0;
  if (length < 0 || !EnsureRoom(length)) return false;
  if (offset < 0) offset = 0;
  // The tail must move before the copy overwrites it: with 10 bytes, inserting 3 at 4 moves bytes
  // 4 to 9 up to 7.
  TbBlockMove(ElementAt(offset), ElementAt(offset + length), fCount - offset);
  std::memcpy(ElementAt(offset), source, size_t(length));
  fCount += length;
  return true;
}

void VDataArray::DeleteBytes(int32_t offset, int32_t length) {
  // A range that does not lie wholly inside is ignored, not shortened.
  if (offset < 0 || length <= 0 || int64_t(offset) + length > fCount) return;
  TbBlockMove(ElementAt(offset + length), ElementAt(offset), fCount - offset - length);
  fCount -= length;
}

// The caller must keep the range within the count.
void VDataArray::ReadBytes(void* destination, int32_t offset, int32_t length) const {
  std::memcpy(destination, ElementAt(offset), size_t(length));
}

int32_t VDataArray::DropBytes(int32_t length) {
  fCount -= length;
  return length;
}

int32_t VPtrArray::CompareElements(const void* a, const void* b) const {
  // Addresses are compared as integers, because C++ does not specify the order of unrelated
  // pointers under '<'.
  return Compare(Load<uintptr_t>(a), Load<uintptr_t>(b));
}

void* VPtrArray::GetPtr(int32_t index) const { return Load<void*>(ElementAt(index)); }

VHandleArray::~VHandleArray() {
  if (fOwnsHandles) DisposeHandles();
}

int32_t VHandleArray::CompareElements(const void* a, const void* b) const {
  return Compare(Load<uintptr_t>(a), Load<uintptr_t>(b));
}

void VHandleArray::DisposeHandles() {
  for (int32_t i = fCount - 1; i >= 0; --i) {
    TbHandle h = GetHandle(i);
    if (!h) continue;
    TbDisposeHandle(h);
    TbHandle none = nullptr;
    // Clearing the element lets a later call, such as the destructor's, skip it. The count stays
    // the same.
    std::memcpy(ElementAt(i), &none, sizeof none);
  }
}

TbHandle VHandleArray::GetHandle(int32_t index) const { return Load<TbHandle>(ElementAt(index)); }

int32_t VRectArray::CompareElements(const void* a, const void* b) const {
  auto x = Load<TbRect>(a), y = Load<TbRect>(b);
  // Top decides, then left; rectangles that differ only in bottom or right count as equal.
  if (int32_t c = Compare(x.top, y.top)) return c;
  return Compare(x.left, y.left);
}
