// TbRandom: seed = seed x 16807 mod (2^31 - 1). The first number is drawn from a seed taken from
// the clock, so that two runs of the program do not draw the same ids.
#include "platform/porting/TbRandom.h"

#include <ctime>

#include "platform/porting/PortingState.h"

namespace {

int32_t& Seed() { return CurrentPortingState().devices.randomSeed; }

}  // namespace

void TbSetRandomSeed(int32_t seed) {
  seed &= 0x7FFFFFFF;
  Seed() = seed == 0 || seed == 0x7FFFFFFF ? 1 : seed;
}

int16_t TbRandom() {
  if (Seed() == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    TbSetRandomSeed(int32_t(now.tv_sec ^ now.tv_nsec));
  }
  Seed() = int32_t((int64_t(Seed()) * 16807) % 0x7FFFFFFF);
  int16_t value = int16_t(Seed() & 0xFFFF);
  return value == -32768 ? 0 : value;
}
