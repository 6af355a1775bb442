// ChunkCoderLZ3a: the fast coder of compressed blobs, LZRW3-A. Items are literals or copies of
// 3 to 18 bytes named by a 12-bit index into a table of 512 buckets of 8 earlier positions, which
// the expander rebuilds exactly as the compressor filled it; 16 items share a control word.
#pragma once

#include <cstdint>

// Room the compressor needs beyond the source length: a group of 16 copy items and its control
// word may pass the source length before the compressor falls back to the copy form.
constexpr int32_t kLZ3aOverrun = 34;

// The coders' table of earlier positions; the caller owns it, and each run fills it anew.
struct FastCoderWork {
  int32_t entries[4096];
};

// Writes a 4-byte flag field (0 coded, 1 the source stored as it is) and the body, and sets the
// bytes written; 0, or kCoderCannotFit when the capacity is below length + kLZ3aOverrun. It never
// fails otherwise: output that would not pay off becomes the stored form.
int32_t FastCompress(FastCoderWork* work, const uint8_t* source, int32_t length, uint8_t* destination,
                     int32_t capacity, int32_t* outputLength);
// Sets the bytes produced, never more than the capacity; 0, or kCoderCannotFit for inconsistent
// input or output that would not fit.
int32_t FastExpand(FastCoderWork* work, const uint8_t* coded, int32_t length, uint8_t* destination,
                   int32_t capacity, int32_t* outputLength);

// The same with a table of their own: the bytes written or produced, or a negative code
// (kCoderNoMemory when the table cannot be had).
int32_t CompressChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
int32_t ExpandChunkLZ3a(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
