// FlagBits: bit sets kept as plain byte arrays, bit n being bit (n mod 8) of byte n / 8 counted from
// the least significant bit. The caller knows the set holds bit n.
#pragma once

#include <cstdint>

int16_t TestFlagBit(const void* bits, int32_t number);  // 0 or 1
void SetFlagBit(void* bits, int32_t number);
void ClearFlagBit(void* bits, int32_t number);
