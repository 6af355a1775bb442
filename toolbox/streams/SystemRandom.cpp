/*
 * Scales one TbRandom draw to the distance between the bounds; a draw of -32768 gives minimum.
 */
#include "toolbox/streams/SystemRandom.h"

#include <cstdlib>

#include "platform/porting/TbRandom.h"

int32_t SystemRandom(int32_t minimum, int32_t maximum) {
  int64_t distance = std::llabs(int64_t(maximum) - int64_t(minimum));
  return int32_t(minimum + ((distance * (int64_t(TbRandom()) + 32768)) >> 16));
}
