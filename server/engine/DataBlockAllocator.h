// DataBlockAllocator: space in the data file's segments, handed out in blocks of the segment's block
// size (128 bytes; 64 in segment 1 of older files) from the allocation bitmaps. Segment requests:
// 0 any segment in order, n only segment n, -1 the system's own (segment 1, no size limit, no
// reserve, allowed inside a transaction).
#pragma once

#include <cstdint>

constexpr int32_t kSystemRequest = -1;
constexpr int32_t kAnySegment = 0;

// The file address of the first block, or -1 (EngineLastError tells why); inside a transaction
// anything but the system request answers 0x7FFFFFC0 and takes nothing.
int32_t AllocateDataBlocks(int32_t byteCount, int32_t segmentRequest);
// The same, adding a segment when none has room and the database's option 'SGMA' is on.
int32_t AllocateDataBlocksOrAddSegment(int32_t byteCount, int32_t segmentRequest);
void FreeDataBlocks(int32_t address, int32_t byteCount);
bool AreDataBlocksFree(int32_t address, int32_t byteCount);
int32_t RoundToDataBlock(int32_t byteCount);
// 0 (also when the volume has less than 64 MB free and nothing was done) or -1.
int32_t AddSegmentWhenFull();
bool AddSegmentOptionOn();
