// TbRandom: the porting layer's pseudo-random numbers, as QuickDraw's Random gives them: a
// Park-Miller generator whose low 16 bits are answered, -32767 to 32767.
#pragma once

#include <cstdint>

int16_t TbRandom();
// The generator's state; 0 is not a seed (it is taken as 1).
void TbSetRandomSeed(int32_t seed);
