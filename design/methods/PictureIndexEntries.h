// PictureIndexEntries: the picture library's index ('PIC#' 128, host order: a 16-bit count, then
// 34-byte entries of a length-prefixed name in 32 bytes and the picture's 16-bit number), read
// entry by entry as far as the count and the block's size both allow.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kPictureIndexType = TbFourCC("PIC#");
constexpr int16_t kPictureIndexNumber = 128;

struct PictureIndexEntry {
  unsigned char name[32];  // length-prefixed, at most 31 characters
  int16_t number = 0;
};

std::vector<PictureIndexEntry> PictureIndexEntries(TbHandle index);
