// SystemRandom: a pseudo-random number between minimum and maximum, as the system object draws
// it (VSystem::RandomBetween): minimum + ((|maximum - minimum| x (TbRandom + 32768)) >> 16), the
// product in 64 bits. The streams draw archive ids and new resource ids with it.
#pragma once

#include <cstdint>

int32_t SystemRandom(int32_t minimum, int32_t maximum);
