/*
 * A 16-bit maximum, and a reader that takes six bytes off the end of a handle.
 */
#include "toolbox/graphics/ToolboxUtilities.h"

#include <cstring>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr int32_t kTrailerSize = 6;

}  // namespace

int16_t MaxShort(int16_t a, int16_t b) { return a > b ? a : b; }

void ReadHandleTrailer(TbHandle handle, int16_t* shortValue, int32_t* longValue) {
  *shortValue = 0;
  *longValue = 0;
  if (!handle || !*handle || TbGetHandleSize(handle) < kTrailerSize) return;
  uint8_t trailer[kTrailerSize];
  // In a 10-byte handle these are bytes 4 to 9. Copying avoids reading a 32-bit value at an
  // unaligned address.
  std::memcpy(trailer, *handle + TbGetHandleSize(handle) - kTrailerSize, kTrailerSize);
  if (trailer[4] != 0) TbSwapShorts(trailer, 3);
  std::memcpy(longValue, trailer, 4);
  std::memcpy(shortValue, trailer + 4, 2);
}
