// HostMetafileInternal: the metafile and its recorder as the recording and playing files share
// them. A record is a 16-byte head (type, size, argument count, block size), the arguments, then
// the block padded to 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "HostGdiTypes.h"

constexpr uint32_t kMetafileSignature = 0x464D3951;  // "Q9MF"
constexpr uint32_t kRecordHeadSize = 16;

struct HostRecordHead {
  uint32_t type;
  uint32_t size;
  uint32_t argumentCount;
  uint32_t blockSize;
};

static_assert(sizeof(HostRecordHead) == kRecordHeadSize);

struct HostMetafile {
  ENHMETAHEADER header{};
  std::u16string description;
  std::vector<uint8_t> records;
  int pixelWidth = 0, pixelHeight = 0;  // the frame on the reference device
};

struct HostMetafileRecorder {
  std::vector<uint8_t> records;
  uint32_t count = 0;
  std::unordered_map<uint32_t, int32_t> numbers;  // object serial -> number in the recording
  int32_t nextNumber = 0;
  RECT frame{};  // hundredths of a millimetre
  int pixelWidth = 0, pixelHeight = 0;
  std::u16string description;
  SIZE device{}, millimetres{};
  std::string fileName;
};

bool HostIsLiveMetafile(const HostMetafile* metafile);
std::vector<uint8_t> HostMetafileBits(const HostMetafile& metafile);
