/*
 * Each array is one relocatable block: a four-byte header, then the elements packed end to end.
 * Operations copy the header out, work on the copy and write it back. Insertion grows the block
 * first and shifts the tail afterwards; deletion shifts first and shrinks last, so the elements
 * that stay are inside the block throughout.
 */
#include "toolbox/graphics/HandleArrays.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"

namespace {

constexpr int32_t kHeader = 4;

struct Header {
  int16_t count;
  int16_t size;
};

Header Read(TbHandle array) {
  Header h;
  std::memcpy(&h, *array, sizeof h);
  return h;
}

void Write(TbHandle array, const Header& h) { std::memcpy(*array, &h, sizeof h); }

int16_t Index(int16_t index) { return index < 0 ? int16_t(0) : index; }

// The handle unlocked for a resize, its state put back at the end of the scope.
class Unlocked {
 public:
  // The state is read before the unlock, because member initialisers run before the body; the
  // other way round the destructor would put back an unlocked state.
  explicit Unlocked(TbHandle h) : fHandle(h), fState(TbHGetState(h)) { TbHUnlock(h); }
  ~Unlocked() { TbHSetState(fHandle, fState); }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  TbHandle fHandle;
  uint8_t fState;
};

bool Valid(TbHandle array) { return array && *array && TbGetHandleSize(array) >= kHeader; }

}  // namespace

TbHandle NewHandleArray(int16_t elementSize) {
  TbHandle array = TbNewHandle(kHeader);
  if (array) Write(array, Header{0, elementSize});
  return array;
}

void GrowHandleArray(TbHandle array, int16_t count) {
  if (!Valid(array) || count <= 0) return;
  Unlocked unlocked(array);
  Header h = Read(array);
  // The sum and product are 32-bit, so the byte size can pass 32767; 3 elements of 8 bytes grown
  // by 2 give 4 + 5 * 8 = 44.
  TbSetHandleSize(array, kHeader + (int32_t(h.count) + count) * h.size);
  if (TbMemError() != 0) return;
  h.count = int16_t(h.count + count);
  Write(array, h);
}

void AppendHandleArrayElement(TbHandle array) { GrowHandleArray(array, 1); }

void InsertHandleArrayElements(TbHandle array, int16_t index, const void* data, int16_t count) {
  if (!Valid(array) || count <= 0) return;
  int16_t before = Read(array).count;
  GrowHandleArray(array, count);
  Header h = Read(array);
  // A failed growth leaves the count unchanged, and shifting then would write past the end of the
  // block.
  if (h.count != before + count) return;
  int32_t at = std::min<int32_t>(Index(index), before);
  // Taken after the growth, since a resize can move the block.
  char* base = *array + kHeader;
  // With 5 elements and 2 inserted at index 2, elements 2 to 4 move to 4 to 6; the ranges overlap,
  // hence memmove.
  std::memmove(base + (at + count) * h.size, base + at * h.size, size_t(before - at) * h.size);
  if (data) std::memcpy(base + at * h.size, data, size_t(count) * h.size);
}

void InsertHandleArrayElement(TbHandle array, int16_t index, const void* data) {
  InsertHandleArrayElements(array, index, data, 1);
}

void DeleteHandleArrayElements(TbHandle array, int16_t index, int16_t count) {
  if (!Valid(array) || count <= 0) return;
  Unlocked unlocked(array);
  Header h = Read(array);
  int32_t at = Index(index);
  if (at > h.count - 1) return;
  int32_t n = std::min<int32_t>(count, h.count - at);
  char* base = *array + kHeader;
  std::memmove(base + at * h.size, base + (at + n) * h.size, size_t(h.count - at - n) * h.size);
  h.count = int16_t(h.count - n);
  Write(array, h);
  TbSetHandleSize(array, kHeader + int32_t(h.count) * h.size);
}

void DeleteHandleArrayElement(TbHandle array, int16_t index) { DeleteHandleArrayElements(array, index, 1); }

void ClearHandleArray(TbHandle array) {
  if (!Valid(array)) return;
  Unlocked unlocked(array);
  Header h = Read(array);
  TbSetHandleSize(array, kHeader);
  // The element size survives, so the emptied array can be grown again.
  Write(array, Header{0, h.size});
}

void FreeHandleArray(TbHandle* array) {
  if (!array || !*array) return;
  TbHUnlock(*array);
  TbDisposeHandle(*array);
  *array = nullptr;
}
