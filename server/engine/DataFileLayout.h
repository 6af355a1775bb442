// DataFileLayout: the fixed layouts at the start of a data file (".Q9D") and its segment files
// (".Q9S"): the 64-byte header, the 326-byte records of the segment table, the allocation bitmap's
// sizes and places, and the file address that names a stored block (segment number minus 1 in the
// low 6 bits, the byte offset, a multiple of 64, in the others).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDataFileSignature = 0xFEFFFFFF;
constexpr int16_t kDataFileFormatVersion = 3;
constexpr int16_t kDataFileOpenMark = 1;
constexpr int32_t kMaxSegments = 64;
constexpr int32_t kSegmentEndLimit = 0x7FFFF000;
constexpr int32_t kDefaultBlockSize = 128;
constexpr int16_t kDefaultBlockShift = 7;
constexpr int32_t kOldBlockSize = 64;
constexpr int16_t kOldBlockShift = 6;

// The allocation bitmap: one bit per block, cut into 512-byte pages of 4096 blocks; a segment's
// page table of 4096 32-bit page addresses lies right after the header's block in segment 1, at 512
// in the others. A loaded page is its 512 bytes and a byte whose bit 0 means changed.
constexpr int32_t kBitmapPageSize = 512;
constexpr int32_t kBlocksPerBitmapPage = 4096;
constexpr int32_t kBitmapPageTableEntries = 4096;
constexpr int32_t kLoadedBitmapPageSize = kBitmapPageSize + 2;
constexpr int32_t kBitmapPageChangedOffset = kBitmapPageSize;
constexpr int32_t kOtherSegmentPageTableOffset = 512;
constexpr int32_t kNewFileZeroBlocks = 18;
constexpr int32_t kNewFileZeroBlockSize = 1024;
// A new segment 2 to 64: its first bitmap page, then four zero bytes, then its end.
constexpr int32_t kOtherSegmentFirstPage = 16896;
constexpr int32_t kOtherSegmentEnd = 17536;

// Operation states of the header.
enum : uint8_t {
  kDataFileStateNone = 0,
  kDataFileStateCacheWrite = 5,  // the cache writer is emptying its buffer
};

// The header, 64 bytes at offset 0 of segment 1, in memory in host order.
struct DataFileHeader {
  uint32_t signature;
  uint8_t state;
  uint8_t reserved;
  int16_t stateArgument;
  int32_t tableDirectory;
  int32_t segmentCount;
  int32_t segmentTable;
  int16_t openMark;
  int16_t formatVersion;
  int32_t preferencesLength;
  int32_t preferencesAddress;
  uint8_t zero[32];
};
static_assert(sizeof(DataFileHeader) == 64);
static_assert(offsetof(DataFileHeader, state) == 4 && offsetof(DataFileHeader, stateArgument) == 6);
static_assert(offsetof(DataFileHeader, tableDirectory) == 8 && offsetof(DataFileHeader, segmentCount) == 12);
static_assert(offsetof(DataFileHeader, segmentTable) == 16 && offsetof(DataFileHeader, openMark) == 20);
static_assert(offsetof(DataFileHeader, formatVersion) == 22 && offsetof(DataFileHeader, preferencesLength) == 24);
static_assert(offsetof(DataFileHeader, preferencesAddress) == 28 && offsetof(DataFileHeader, zero) == 32);

// Reading answers whether the first word says big-endian; a file whose first word is not negative
// is no data file (the caller checks the signature).
bool HeaderIsBigEndian(const uint8_t* bytes);
void DecodeDataFileHeader(const uint8_t* bytes, bool bigEndian, DataFileHeader* header);
void EncodeDataFileHeader(const DataFileHeader& header, bool bigEndian, uint8_t* bytes);

// A record of the segment table; the other bytes of the 326 are zero.
constexpr int32_t kSegmentRecordSize = 326;
enum : int32_t {
  kSegmentRecordEnd = 0,
  kSegmentRecordPath = 40,        // 256 bytes, length-prefixed
  kSegmentRecordBlockSize = 300,
  kSegmentRecordBlockShift = 304,
  kSegmentRecordSizeLimit = 322,
};

// File addresses.
inline int32_t AddressSegment(int32_t address) { return (address & 63) + 1; }
inline int32_t AddressOffset(int32_t address) { return address & ~63; }
inline int32_t MakeFileAddress(int32_t segment, int32_t offset) { return offset + (segment - 1); }

// The header's first 32-bit word as the host reads it (negative for a data file).
int32_t GetFirstWord(const uint8_t* bytes);
