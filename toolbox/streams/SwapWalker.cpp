// SwapWalker: the swaps go through the byte-swap routines of the values, which take unaligned
// addresses; host-order values are read with memcpy for the same reason.
#include "toolbox/streams/SwapWalker.h"

#include <algorithm>
#include <cstring>

#include "toolbox/values/ByteSwap.h"

bool SwapWalker::Short(int64_t offset) {
  if (!Fits(offset, 2)) {
    fOverrun = true;
    return false;
  }
  SwapBytes16(fBytes + offset);
  return true;
}

bool SwapWalker::Long(int64_t offset) {
  if (!Fits(offset, 4)) {
    fOverrun = true;
    return false;
  }
  SwapBytes32(fBytes + offset);
  return true;
}

// The range is cut at the end of the data, and a single byte left over stays unswapped. Overrun is
// set only when a whole short is lost: 0 to 6 over 5 bytes loses one, 0 to 5 over 4 bytes loses
// none.
void SwapWalker::Shorts(int64_t from, int64_t to) {
  if (from < 0 || to <= from) return;
  const int64_t end = std::min<int64_t>(to, fSize);
  if (end - from < to - from && (to - from) / 2 > (end - from) / 2) fOverrun = true;
  if (end > from) SwapWordsInPlace(fBytes + from, int32_t((end - from) / 2));
}

void SwapWalker::Longs(int64_t from, int64_t to) {
  if (from < 0 || to <= from) return;
  const int64_t end = std::min<int64_t>(to, fSize);
  if (end - from < to - from && (to - from) / 4 > (end - from) / 4) fOverrun = true;
  if (end > from) SwapLongsInPlace(fBytes + from, int32_t((end - from) / 4));
}

bool SwapWalker::Reverse(int64_t offset, int32_t length) {
  if (!Fits(offset, length)) {
    fOverrun = true;
    return false;
  }
  std::reverse(fBytes + offset, fBytes + offset + length);
  return true;
}

// The value is sign-extended, so a stored 0xFFFF answers -1 and a loop counting up to it never
// runs. Each call swaps the field, so a second call at the same offset would undo the first.
int32_t SwapWalker::Count16(int64_t offset) {
  if (!Fits(offset, 2)) {
    fOverrun = true;
    return 0;
  }
  int16_t value;
  // Only one of the two swaps runs, placed so that the memcpy sees host order in both directions.
  if (fToHost) SwapBytes16(fBytes + offset);
  std::memcpy(&value, fBytes + offset, 2);
  if (!fToHost) SwapBytes16(fBytes + offset);
  return value;
}

// Turns the -1 that Count16 answers for 0xFFFF into 65535.
int32_t SwapWalker::UnsignedCount16(int64_t offset) { return int32_t(uint16_t(Count16(offset))); }

int32_t SwapWalker::Count32(int64_t offset) {
  if (!Fits(offset, 4)) {
    fOverrun = true;
    return 0;
  }
  int32_t value;
  if (fToHost) SwapBytes32(fBytes + offset);
  std::memcpy(&value, fBytes + offset, 4);
  if (!fToHost) SwapBytes32(fBytes + offset);
  return value;
}

uint8_t SwapWalker::Byte(int64_t offset) {
  if (!Fits(offset, 1)) {
    fOverrun = true;
    return 0;
  }
  return fBytes[offset];
}

// Works on a copy, so a later range swap can cover the same field once, as operation 3 of
// SwapTokenizedCode does.
int32_t SwapWalker::Peek16(int64_t offset) {
  if (!Fits(offset, 2)) {
    fOverrun = true;
    return 0;
  }
  uint8_t bytes[2] = {fBytes[offset], fBytes[offset + 1]};
  if (fToHost) SwapBytes16(bytes);
  int16_t value;
  std::memcpy(&value, bytes, 2);
  return value;
}
