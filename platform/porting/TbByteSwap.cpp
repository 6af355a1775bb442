// TbByteSwap: byte by byte, so that unaligned values are safe.
#include "platform/porting/TbByteSwap.h"

#include <algorithm>

namespace {

// With width 4, the bytes 11 22 33 44 become 44 33 22 11; a second call restores them.
void Reverse(void* value, int width) {
  auto* bytes = static_cast<uint8_t*>(value);
  std::reverse(bytes, bytes + width);
}

}  // namespace

void TbSwapShort(void* value) { Reverse(value, 2); }

void TbSwapLong(void* value) { Reverse(value, 4); }

void TbSwapDouble(void* value) { Reverse(value, 8); }

// The count is in words, not bytes; zero or a negative count changes nothing.
void TbSwapShorts(void* words, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Reverse(static_cast<uint8_t*>(words) + 2 * i, 2);
}

void TbSwapLongs(void* longs, int32_t count) {
  for (int32_t i = 0; i < count; ++i) Reverse(static_cast<uint8_t*>(longs) + 4 * i, 4);
}
