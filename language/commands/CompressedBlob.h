// CompressedBlob: a blob compressed in place into a self-describing container and expanded back.
// The container ('JiVa', the method, the length, then one guarded chunk per 32,000 bytes) is
// stored by applications in their data, so its layout is fixed and all numbers are big-endian.
#pragma once

#include <cstdint>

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

// Writes one chunk (head and stored bytes) at destination, which lies at least 16 bytes before
// the chunk or in another block; answers the bytes written. work holds 64,000 bytes.
int32_t PackChunk(int32_t method, const uint8_t* chunk, int32_t length, uint8_t* destination, uint8_t* work);
// Reads one chunk from the available bytes and writes its `expected` bytes at destination; sets
// the bytes the chunk took. Answers 0, kBlobNotAContainer when the chunk runs past the data,
// kBlobStoredChecksumWrong or kBlobExpandedChunkWrong. work holds 32,000 bytes.
int32_t UnpackChunk(int32_t method, const uint8_t* chunk, int32_t available, uint8_t* destination,
                    int32_t expected, uint8_t* work, int32_t* consumed);
