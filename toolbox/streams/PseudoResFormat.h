// PseudoResFormat: the bytes of a pseudo-resource file: header, units and regions, bitmap blocks,
// region table, map entries, type lists and data heads, and the layout of a new file. Records are
// read and written field by field in host order; a file of the other order is converted as a
// whole record on its way in and out, so that these routines never see a foreign number.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Space: units of 64 bytes, regions of 4,096 units, one 512-byte bitmap block per region.
constexpr int32_t kPseudoResUnitSize = 64;
constexpr int32_t kPseudoResRegionUnits = 4096;
constexpr int32_t kPseudoResRegionSize = kPseudoResUnitSize * kPseudoResRegionUnits;  // 262,144
constexpr int32_t kPseudoResBitmapSize = kPseudoResRegionUnits / 8;                    // 512
constexpr int32_t kPseudoResMapRoomStep = 1024;  // the map's room is whole kilobytes

// Where a file made by this system keeps its parts. The region table holds 1,024 entries between
// its start and the first bitmap block, and never moves.
constexpr int32_t kPseudoResRegionTableStart = 64;
constexpr int32_t kPseudoResMaxRegions = 1024;
constexpr int32_t kPseudoResFirstBitmap = kPseudoResRegionTableStart + 4 * kPseudoResMaxRegions;  // 4,160
constexpr int32_t kPseudoResNewMapStart = kPseudoResFirstBitmap + kPseudoResBitmapSize;           // 4,672
constexpr int32_t kPseudoResNewFileSize = kPseudoResNewMapStart + kPseudoResMapRoomStep;          // 5,696

// Flags of the header (valid only under the magic).
constexpr uint32_t kPseudoResOpenMark = 0x00000001;  // a program has the file open for writing

// Attributes of a map entry. The file keeps the protection bits and the changed bit; the others
// live in memory only (the low 10 bits: a use counter on the client, the edit-lock owner on the
// server).
enum : uint16_t {
  kPseudoResLocked = 0x8000,
  kPseudoResPurgeable = 0x4000,
  kPseudoResChanged = 0x2000,  // on a remote mirror: stale
  kPseudoResWasPurgeable = 0x1000,
  kPseudoResProtected = 0x0800,
  kPseudoResProtectedVariant = 0x0400,
  kPseudoResStoredBits = 0x2c00,
  kPseudoResCounterBits = 0x03ff,
};

#pragma pack(push, 1)

struct PseudoResFileHeader {
  TbTypeCode signature;
  int32_t allocationEnd;
  int32_t mapPosition;
  int32_t regionTablePosition;
  int32_t mapLength;
  uint32_t flags;
  TbTypeCode magic;
  uint8_t zero[8];
};

// The stored form of a map entry. The block slot holds the loaded data in memory and is written
// as 0; the stamp counts seconds since 1904, -1 when unknown.
struct PseudoResMapEntry {
  uint32_t blockSlot;
  int32_t position;
  int32_t length;  // the data length plus the 8-byte head
  uint16_t attributes;
  int16_t id;
  uint32_t stamp;
};

struct PseudoResTypeList {
  int16_t count;
  TbTypeCode type;
  // count map entries follow
};

struct PseudoResDataHead {
  uint16_t mark;
  TbTypeCode type;
  int16_t id;
};

#pragma pack(pop)

static_assert(sizeof(PseudoResFileHeader) == 36);
static_assert(sizeof(PseudoResMapEntry) == 20);
static_assert(sizeof(PseudoResTypeList) == 6);
static_assert(sizeof(PseudoResDataHead) == 8);

// The byte-order templates of "ByteSwap.txt" that convert the records of a file of the other order:
// the header (seven longs and 8 bytes), one map entry (long, long, long, word, word, long) and a
// whole type list (its count as a word named for the array, its type, then the entries).
constexpr int16_t kPseudoResHeaderTemplate = 1;
constexpr int16_t kPseudoResEntryTemplate = 2;
constexpr int16_t kPseudoResTypeListTemplate = 4;

constexpr int32_t kPseudoResNameSlotSize = 32;  // a name of the name list: at most 31 characters
constexpr int32_t kPseudoResOldEntrySize = 16;  // the first version's entries lack the stamp
constexpr uint32_t kPseudoResUnknownStamp = 0xFFFFFFFF;

void EncodePseudoResHeader(const PseudoResFileHeader& header, uint8_t* bytes);
void DecodePseudoResHeader(const uint8_t* bytes, PseudoResFileHeader* header);
void EncodePseudoResEntry(const PseudoResMapEntry& entry, uint8_t* bytes);
void DecodePseudoResEntry(const uint8_t* bytes, PseudoResMapEntry* entry);
void DecodePseudoResOldEntry(const uint8_t* bytes, PseudoResMapEntry* entry);  // stamp left 0
void EncodePseudoResDataHead(const PseudoResDataHead& head, uint8_t* bytes);

bool IsPseudoResVersion(TbTypeCode signature);  // 'DDUU' to 'DDUY'

// The whole of a new, empty file, kPseudoResNewFileSize bytes in host order.
void BuildNewPseudoResFile(uint8_t* bytes);

// Units and rooms. Reckoned in 64 bits: the sizes and ends come from files.
inline int32_t PseudoResUnitsOf(int32_t bytes) {
  return int32_t((int64_t(bytes) + kPseudoResUnitSize - 1) / kPseudoResUnitSize);
}
inline int32_t PseudoResRoundToUnit(int32_t bytes) { return PseudoResUnitsOf(bytes) * kPseudoResUnitSize; }
inline int32_t PseudoResMapRoom(int32_t length) { return ((length - 1) | (kPseudoResMapRoomStep - 1)); }
inline int32_t PseudoResRegionCount(int32_t allocationEnd) {
  return int32_t((int64_t(allocationEnd) + kPseudoResRegionSize - 1) / kPseudoResRegionSize);
}
