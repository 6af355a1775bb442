// TbTime: ticks (sixtieths of a second since start-up) from the monotonic clock. Ticks wrap at
// 32 bits after about 2.3 years; compare them only through the distance below, never with < or >.
#pragma once

#include <cstdint>

uint32_t TbTickCount();

// |a - b| taken on the 32-bit circle: right across the wrap, and for a start set in the future.
inline uint32_t TbTickDistance(uint32_t a, uint32_t b) {
  int32_t d = int32_t(a - b);
  return d < 0 ? uint32_t(0) - uint32_t(d) : uint32_t(d);
}
