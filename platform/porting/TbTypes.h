// TbTypes: the porting layer's base types as the whole program uses them. Their byte layouts are the
// classic toolbox ones (2-byte packing), because they are stored in resources and sent to the server.
#pragma once

#include <cstdint>

using TbOSErr = int16_t;
using TbPtr = char*;
using TbHandle = TbPtr*;          // points at the block's master pointer
using TbTypeCode = uint32_t;      // four characters, the first in the most significant byte
using TbStr255 = unsigned char[256];  // length byte, then at most 255 Mac Roman characters
using TbStr63 = unsigned char[64];

#pragma pack(push, 2)

struct TbRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// Vertical first: packed into one 32-bit word, the vertical coordinate is the low half.
struct TbPoint {
  int16_t v;
  int16_t h;
};

struct TbRGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

struct TbEventRecord {
  int16_t what;
  uint32_t message;
  uint32_t when;       // ticks
  TbPoint where;       // global coordinates
  uint16_t modifiers;  // 256 is the command key
};

// A file named by volume, folder id and name; the path layer maps the ids to folders.
struct TbFileSpec {
  int16_t vRefNum;
  int32_t parID;
  TbStr255 name;
};

#pragma pack(pop)

static_assert(sizeof(TbRect) == 8);
static_assert(sizeof(TbPoint) == 4);
static_assert(sizeof(TbRGBColor) == 6);
static_assert(sizeof(TbEventRecord) == 16);
static_assert(sizeof(TbFileSpec) == 262);

constexpr TbTypeCode TbFourCC(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
         (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

inline uint32_t TbPackPoint(TbPoint p) {
  return uint32_t(uint16_t(p.v)) | (uint32_t(uint16_t(p.h)) << 16);
}

inline TbPoint TbUnpackPoint(uint32_t packed) {
  return TbPoint{int16_t(packed & 0xFFFF), int16_t(packed >> 16)};
}

// Event kinds and modifier bits.
enum : int16_t {
  kTbNullEvent = 0,
  kTbMouseDown = 1,
  kTbMouseUp = 2,
  kTbKeyDown = 3,
  kTbKeyUp = 4,
  kTbAutoKey = 5,
  kTbUpdateEvt = 6,
  kTbDiskEvt = 7,
  kTbActivateEvt = 8,
  kTbOsEvt = 15,
};

enum : uint16_t {
  kTbActiveFlag = 0x0001,
  kTbBtnState = 0x0080,
  kTbCmdKey = 0x0100,
  kTbShiftKey = 0x0200,
  kTbAlphaLock = 0x0400,
  kTbOptionKey = 0x0800,
  kTbControlKey = 0x1000,
};
