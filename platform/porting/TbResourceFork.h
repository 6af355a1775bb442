// TbResourceFork: the classic resource-fork layout (header, data area, map with its type list,
// reference lists and names; every field big-endian). Reading checks each offset and length against
// the bytes at hand, so a damaged file is an error code; writing lays a whole file out again.
// Shared by the porting layer's resource files and the resource compiler, so it uses nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr uint32_t kTbForkHeaderSize = 16;
constexpr uint32_t kTbForkDataStart = 256;  // the header, then the areas kept for the system and the application
constexpr uint32_t kTbForkMapHeaderSize = 28;
constexpr uint32_t kTbForkTypeEntrySize = 8;
constexpr uint32_t kTbForkRefEntrySize = 12;
constexpr uint32_t kTbForkMaxDataOffset = 0xFFFFFF;  // data offsets in a reference are 24 bits
constexpr uint16_t kTbForkNoName = 0xFFFF;

struct TbForkHeader {
  uint32_t dataOffset = 0;
  uint32_t mapOffset = 0;
  uint32_t dataLength = 0;
  uint32_t mapLength = 0;
};

// One resource as the map describes it. The data offset counts from the start of the data area,
// where the resource's 4-byte length comes first.
struct TbForkEntry {
  TbTypeCode type = 0;
  int16_t id = 0;
  uint8_t attributes = 0;
  bool named = false;
  std::string name;  // Mac Roman, at most 255 bytes
  uint32_t dataOffset = 0;
};

struct TbForkMap {
  uint16_t fileAttributes = 0;
  std::vector<TbForkEntry> entries;  // type by type in the type list's order, each in its reference list's order
};

// A resource to write: its data in file form (big-endian), not owned.
struct TbForkResource {
  TbTypeCode type = 0;
  int16_t id = 0;
  uint8_t attributes = 0;
  bool named = false;
  std::string name;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// The 16-byte header, checked against the size of the whole file.
TbOSErr TbReadForkHeader(const uint8_t* bytes, uint64_t fileSize, TbForkHeader* header);

// The 16 bytes of a header, as the file starts with them and the map repeats them.
void TbWriteForkHeader(uint8_t* bytes, const TbForkHeader& header);

// The map, checked against its own length and the data area's.
TbOSErr TbReadForkMap(const uint8_t* map, uint32_t mapLength, uint32_t dataLength, TbForkMap* result);

// The length word at the start of a resource's data, checked against the data area.
TbOSErr TbReadForkDataLength(const uint8_t* lengthWord, uint32_t dataOffset, uint32_t dataLength,
                             uint32_t* length);

// Lays out a whole file: types in the order they first appear, resources of a type in the order
// given, data in the order given. Answers each resource's data offset (in the order given), or
// kTbAddResFailed when the layout's limits (24-bit data offsets, 16-bit map offsets) are passed.
TbOSErr TbBuildResourceFork(const std::vector<TbForkResource>& resources, uint16_t fileAttributes,
                            std::vector<uint8_t>* image, std::vector<uint32_t>* dataOffsets);
