// ChunkCoderLZSS: the compact coder of compressed blobs: LZSS over an 8 KB window with static
// Huffman codes in blocks, as the -lh5- bit stream lays them out.
#pragma once

#include <cstdint>

// The compact coder's work memory, allocated once for all the chunks of a blob.
struct CompactCoder {
  int32_t* finder = nullptr;  // hash heads, then the chain of earlier positions
  uint8_t* pending = nullptr;  // items waiting to be sent as one block
  int32_t pendingSize = 0;
  void* expander = nullptr;  // the expander's code tables
};

// 0, or kCoderNoMemory; the caller always calls CompactCoderClose, which frees what was had.
int32_t CompactCoderOpen(CompactCoder* coder);
void CompactCoderClose(CompactCoder* coder);

int32_t CompressChunkLZSS(CompactCoder* coder, const uint8_t* source, int32_t count, uint8_t* destination,
                          int32_t capacity);
int32_t ExpandChunkLZSS(CompactCoder* coder, const uint8_t* source, int32_t count, uint8_t* destination,
                        int32_t expected);
// The bytes of the expander's tables.
int32_t LzssExpanderSize();

// Answers the bytes written, kCoderCannotFit when the coded form would exceed the capacity (the
// compressor then stops early), kCoderNoMemory.
int32_t CompressChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t capacity);
// Produces exactly `expected` bytes of a sound stream; kCoderCannotFit when the code tables read
// are not sound; kCoderNoMemory. It never reads past the input or writes past `expected`.
int32_t ExpandChunkLZSS(const uint8_t* source, int32_t count, uint8_t* destination, int32_t expected);
// (These two open and close a coder of their own.)
