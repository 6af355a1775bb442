// CompressedBlob: a blob compressed in place into a self-describing container and expanded back.
// The container ('JiVa', the method, the length, then one guarded chunk per 32,000 bytes) is
// stored by applications in their data, so its layout is fixed and all numbers are big-endian.
#pragma once

#include <cstdint>

#include "language/commands/ChunkCoderLZ3a.h"
#include "language/commands/ChunkCoderLZSS.h"
#include "language/commands/CommandLibraryCodes.h"
#include "platform/porting/TbTypes.h"

constexpr int32_t kBlobHeadSize = 12;
constexpr int32_t kBlobChunkHeadSize = 16;
constexpr int32_t kBlobChunkSize = 32000;
constexpr int32_t kBlobSmallestCompressed = 255;  // shorter blobs are never compressed

// method: kBlobNotCompressed, kBlobLZSS or kBlobLZ3a from the head of a blob of at least 29 bytes
// that opens with the tag; otherwise 0 and the blob's own length as both lengths. A null handle
// gives 0, 0, 0.
void GetCompressionInfo(TbHandle handle, int32_t* method, int32_t* currentLength, int32_t* expandedLength);

// method kBlobLZ3a, anything else the LZSS coder. Answers the container's length, or
// kBlobTooShortToCompress, or the memory error when the work buffer or the resize fails.
int32_t CompressBlobHandle(int32_t method, TbHandle handle);
// Answers the expanded length, kBlobNoHandle, a code from kBlobNotAContainer to
// kBlobExpandedChunkWrong, or -108 when the handle cannot be given the working size. After a
// failure the handle's content is not defined.
int32_t ExpandBlobHandle(TbHandle handle);

// The head of a container as three words: the tag, the method's code and the expanded length.
struct CompressionHeader {
  uint32_t tag;
  uint32_t method;
  uint32_t length;
};
// Turns the head between the stored big-endian order and the host's, either way.
void SwapCompressionHeader(CompressionHeader* header);

// A blob's coder: its method and the work memory of that method, had once for all its chunks.
struct BlockCoder {
  int32_t method = kBlobLZSS;
  FastCoderWork* fast = nullptr;
  CompactCoder compact;
};
// 0 or -108; the caller always calls BlockCoderClose.
int32_t BlockCoderOpen(BlockCoder* coder, int32_t method);
void BlockCoderClose(BlockCoder* coder);

// Writes one chunk of `length` bytes (head and bytes) and moves the source past the chunk, the
// destination past what was written and `left` down by the length. The destination lies in
// another block, or in the same one where, when the chunk is stored raw and its head would reach
// the unread input, the `left` bytes from the source first move 16 bytes on (the room the caller
// left behind them). work holds 64,000 bytes.
void CompressBlock(BlockCoder* coder, uint8_t** source, uint8_t** destination, uint8_t* work, int32_t length,
                   int32_t* left);
// Reads one chunk of the `available` bytes at block and writes its `expected` bytes at
// destination (also when they prove wrong); moves both past them. Answers 0, kBlobNotAContainer
// when the chunk runs past the data, kBlobStoredChecksumWrong or kBlobExpandedChunkWrong.
// work holds 32,000 bytes.
int32_t ExpandBlock(BlockCoder* coder, const uint8_t** block, int32_t available, uint8_t** destination,
                    uint8_t* work, int32_t expected);
