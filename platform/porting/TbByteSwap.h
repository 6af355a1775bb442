// TbByteSwap: the porting layer's byte-order swaps, in place: one 16-bit, one 32-bit or one 8-byte
// value, or a buffer of 16-bit or 32-bit words. They swap whatever the host order is.
#pragma once

#include <cstdint>

void TbSwapShort(void* value);
void TbSwapLong(void* value);
void TbSwapDouble(void* value);
void TbSwapShorts(void* words, int32_t count);
void TbSwapLongs(void* longs, int32_t count);
