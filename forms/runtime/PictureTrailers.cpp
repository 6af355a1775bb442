/*
 * Finds, reads and writes the trailer at the end of a picture's handle; the reading, writing and
 * appending calls all reach it through TrailerOf, which gives null for a missing or too short
 * picture.
 */
#include "forms/runtime/PictureTrailers.h"

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

int16_t BigEndianAt(const char* at) {
  return int16_t(uint16_t(uint8_t(at[0])) << 8 | uint8_t(at[1]));
}

void PutBigEndian(char* at, int16_t value) {
  at[0] = char(uint16_t(value) >> 8);
  at[1] = char(uint16_t(value) & 0xFF);
}

char* TrailerOf(TbHandle picture) {
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictureTrailerSize) return nullptr;
  return *picture + TbGetHandleSize(picture) - kPictureTrailerSize;
}

}  // namespace

bool ReadPictureTrailer(TbHandle picture, PictureTrailer* trailer) {
  *trailer = PictureTrailer{};
  char* at = TrailerOf(picture);
  if (!at) return false;
  // A mode of 0 to 7 has a zero high byte, so mode 3 stored as 03 00 is swapped to 00 03, in the
  // picture's own data.
  if (at[4] != 0) SwapWordsInPlace(at, kPictureTrailerSize / 2);  // the other byte order: the three words swapped in place
  trailer->vertical = BigEndianAt(at);
  trailer->horizontal = BigEndianAt(at + 2);
  trailer->mode = BigEndianAt(at + 4);
  return true;
}

bool WritePictureTrailer(TbHandle picture, const PictureTrailer& trailer) {
  char* at = TrailerOf(picture);
  if (!at) return false;
  PutBigEndian(at, trailer.vertical);
  PutBigEndian(at + 2, trailer.horizontal);
  PutBigEndian(at + 4, trailer.mode);
  return true;
}

bool AppendPictureTrailer(TbHandle picture, const PictureTrailer& trailer) {
  if (!picture) return false;
  // Growing may move the block, so WritePictureTrailer looks up the address afresh.
  if (SetMemHandleSize(picture, TbGetHandleSize(picture) + kPictureTrailerSize) != 0) return false;
  return WritePictureTrailer(picture, trailer);
}
