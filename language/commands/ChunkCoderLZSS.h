// ChunkCoderLZSS: the compact coder of compressed blobs: LZSS over an 8 KB window with static
// Huffman codes in blocks, as the -lh5- bit stream lays them out.
#pragma once

#include <cstdint>

// Answers the bytes written, kCoderCannotFit when the coded form would exceed the capacity (the
// compressor then stops early), kCoderNoMemory.
int32_t CompressChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
// Produces exactly `expected` bytes of a sound stream; kCoderCannotFit when the code tables read
// are not sound; kCoderNoMemory. It never reads past the input or writes past `expected`.
int32_t ExpandChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t expected);
