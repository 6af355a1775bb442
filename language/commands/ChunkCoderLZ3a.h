// ChunkCoderLZ3a: the fast coder of compressed blobs, LZRW3-A. Items are literals or copies of
// 3 to 18 bytes named by a 12-bit index into a table of 512 buckets of 8 earlier positions, which
// the expander rebuilds exactly as the compressor filled it; 16 items share a control word.
#pragma once

#include <cstdint>

// Room the compressor needs beyond the source length: a group of 16 copy items and its control
// word may pass the source length before the compressor falls back to the copy form.
constexpr int32_t kLZ3aOverrun = 34;

// Answers the bytes written: a 4-byte flag field (0 coded, 1 the source stored as it is) and the
// body; kCoderCannotFit when the capacity is below count + kLZ3aOverrun, kCoderNoMemory.
int32_t CompressChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
// Answers the bytes produced, never more than the capacity; kCoderCannotFit for inconsistent
// input or output that would not fit, kCoderNoMemory.
int32_t ExpandChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
