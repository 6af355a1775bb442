/*
 * Turns an array value and an element number into an address inside the array's handle. Element
 * sizes come from the tag, or for strings from the word at the start of the handle, and the
 * address functions compare the element's end with the handle's real size before they touch it.
 * Booleans have no size in bytes and go through their own word functions. Addresses point into the
 * handle's block, so they hold only while that block stays where it is.
 */
#include "toolbox/values/ArrayLayouts.h"

#include <cstring>

#include "platform/porting/TbMemory.h"

namespace {
constexpr int32_t kDateSize = 6;

int32_t HandleSize(TbHandle h) { return h ? TbGetHandleSize(h) : 0; }

int32_t StringArraySize(const LangValue& array) {
  // A missing handle counts as size 0 and stops here, before it is dereferenced.
  if (HandleSize(array.array.handle) < kStringArrayHead) return 0;
  int16_t size;
  std::memcpy(&size, *array.array.handle, 2);
  return size > 0 ? size : 0;
}
}  // namespace

int32_t ArrayElementSize(const LangValue& array) {
  switch (array.tag) {
    case kLang2DArray: return kStoredValueSize;
    case kLangRealArray:
    case kLangLong8Array: return 8;
    case kLangIntegerArray: return 2;
    case kLangLongArray:
    case kLangTimeArray: return 4;
    case kLangDateArray: return kDateSize;
    case kLangTextArray: return int32_t(sizeof(LangTextElement));
    case kLangPictureArray:
    case kLangBlobArray: return int32_t(sizeof(TbHandle));
    case kLangPointerArray: return kPointerRecordSize;
    case kLangStringArray: return StringArraySize(array);
    default: return 0;
  }
}

// Capacities 4 and 5 both give 6.
int32_t StringElementSizeFor(int32_t capacity) { return (capacity + 2) & ~1; }

// With count 3, 4-byte elements and a 10-byte handle, 4 elements are asked for and 2 held, so the
// answer is 2.
int32_t ElementsInBlock(const LangValue& array, int32_t elementSize) {
  int64_t asked = int64_t(array.array.count) + 1;
  if (asked <= 0 || elementSize <= 0) return 0;
  int64_t bytes = HandleSize(array.array.handle) - (array.tag == kLangStringArray ? kStringArrayHead : 0);
  int64_t held = bytes > 0 ? bytes / elementSize : 0;
  return int32_t(asked < held ? asked : held);
}

char* ArrayElementAddress(const LangValue& array, int32_t i) {
  const int32_t size = ArrayElementSize(array);
  if (i < 0 || size <= 0 || i > array.array.count) return nullptr;
  const int64_t head = array.tag == kLangStringArray ? kStringArrayHead : 0;
  // The element must lie whole in the block: tested by where it ends, which needs no division (an
  // element is read in every turn of the loops that fill arrays).
  if (head + (int64_t(i) + 1) * size > HandleSize(array.array.handle)) return nullptr;
  return *array.array.handle + head + int64_t(i) * size;
}

// Booleans round up to whole words: n = 15 takes 2 bytes, n = 16 takes 4.
int64_t ArrayBlockSize(uint8_t tag, int32_t n, int32_t elementSize) {
  int64_t count = int64_t(n) + 1;
  if (tag == kLangBooleanArray) return (count + 15) / 16 * 2;
  if (tag == kLangStringArray) return kStringArrayHead + count * elementSize;
  return count * elementSize;
}

// Element 17 lies in word 1 at byte 2, as bit 1, so the handle must hold at least 4 bytes.
char* BooleanWordAddress(const LangValue& array, int32_t i) {
  if (i < 0 || i > array.array.count || int64_t(i / 16) * 2 + 2 > HandleSize(array.array.handle)) return nullptr;
  return *array.array.handle + (i / 16) * 2;
}

bool GetBooleanElement(const LangValue& array, int32_t i) {
  const char* at = BooleanWordAddress(array, i);
  if (!at) return false;
  uint16_t word;
  std::memcpy(&word, at, 2);
  return (word >> (i % 16)) & 1;
}

void SetBooleanElement(const LangValue& array, int32_t i, bool on) {
  char* at = BooleanWordAddress(array, i);
  if (!at) return;
  uint16_t word;
  std::memcpy(&word, at, 2);
  uint16_t bit = uint16_t(1u << (i % 16));
  word = on ? uint16_t(word | bit) : uint16_t(word & ~bit);
  std::memcpy(at, &word, 2);
}
