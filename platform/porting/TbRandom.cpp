// TbRandom: seed = seed x 16807 mod (2^31 - 1). The first number is drawn from a seed taken from
// the clock, so that two runs of the program do not draw the same ids.
#include "platform/porting/TbRandom.h"

#include <ctime>

namespace {

int32_t gSeed = 0;

}  // namespace

void TbSetRandomSeed(int32_t seed) {
  seed &= 0x7FFFFFFF;
  gSeed = seed == 0 || seed == 0x7FFFFFFF ? 1 : seed;
}

int16_t TbRandom() {
  if (gSeed == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    TbSetRandomSeed(int32_t(now.tv_sec ^ now.tv_nsec));
  }
  gSeed = int32_t((int64_t(gSeed) * 16807) % 0x7FFFFFFF);
  int16_t value = int16_t(gSeed & 0xFFFF);
  return value == -32768 ? 0 : value;
}
