// ByteSwap: byte-order conversions done in place on unaligned memory, the big-endian form of
// 64-bit integers, the 80-bit extended-real form that big-endian data stores reals in, and the
// splitting of a 24-bit value into bytes. The streams and the resource converters use them.
#pragma once

#include <cstdint>

void SwapBytes16(void* address);
void SwapBytes32(void* address);
void SwapBytes64(void* address);

// From the last element to the first; nothing when count is not positive.
void SwapWordsInPlace(void* address, int32_t count);
void SwapLongsInPlace(void* address, int32_t count);

// A host 64-bit integer becomes eight big-endian bytes, most significant first.
void PackLong8BigEndian(void* address);
void PackLong8ArrayBigEndian(void* address, int32_t count);

// Ten bytes, big-endian: the 16-bit sign and exponent, then the 64-bit mantissa with its explicit
// integer bit. Reading rounds to the nearest double.
void DoubleToExtended80(const double* value, void* extended);
void Extended80ToDouble(const void* extended, double* value);
void DoublesToExtended80(const double* values, void* extended, int32_t count);
void Extended80sToDoubles(const void* extended, double* values, int32_t count);

void UnpackThreeBytes(uint32_t value, uint8_t* low, uint8_t* middle, uint8_t* high);
