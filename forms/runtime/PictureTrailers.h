// PictureTrailers: the trailer that ends a picture value's data: its last 6 bytes, three 16-bit
// big-endian words (vertical offset, horizontal offset, transfer mode 0 to 7). A trailer whose mode
// word starts with a non-zero byte was written in the other byte order; it is swapped in place when
// read.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kPictureTrailerSize = 6;

struct PictureTrailer {
  int16_t vertical = 0;
  int16_t horizontal = 0;
  int16_t mode = 0;
};

// False (and a zero trailer) for a picture too short to hold one.
bool ReadPictureTrailer(TbHandle picture, PictureTrailer* trailer);
// Over the last 6 bytes; false when the picture is too short.
bool WritePictureTrailer(TbHandle picture, const PictureTrailer& trailer);
// The picture grown by 6 bytes, then the trailer written; false when it cannot grow.
bool AppendPictureTrailer(TbHandle picture, const PictureTrailer& trailer);
