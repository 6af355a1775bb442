// EntryOptions: the 71-byte block of entry options attached to form objects and dialog
// variables, kept only while it holds something other than its defaults; and the port helpers of
// the same wrappers.
#pragma once

#include <cstdint>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

#pragma pack(push, 1)
struct EntryOptions {
  int16_t listNumbers[3];  // -1 = none
  uint8_t flags[4];
  int16_t counts[2];
  unsigned char texts[2][28];  // length-prefixed, at most 27 characters
  uint8_t enabledFlag;         // 1 by default
};
#pragma pack(pop)
static_assert(sizeof(EntryOptions) == 71);

TbHandle NewEntryOptionsHandle();  // error in LastMemError
// Null variable: 0. A block with its defaults is disposed (the answer and LastMemError are the
// memory error) and the variable cleared; otherwise the block stays and the answer is its flag
// that defaults to 1.
int16_t DisposeEntryOptionsIfDefault(TbHandle* variable);

// Stores the pixel map in the current port when it is a colour port.
void SetPortPixMap(TbHandle pixMap);

// Two entries of the older code that copy bits: both are TbCopyBits.
struct TbBitMap;
void CopyBitsAlt(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                 const TbRect* destinationRect, int16_t mode, TbRegion* mask);
void CopyBitsAlt2(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                  const TbRect* destinationRect, int16_t mode, TbRegion* mask);
