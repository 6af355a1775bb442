/*
 * Hands out room for pending writes from one-megabyte chunks that never move, so pointers stay
 * good as more are added; larger blocks get an allocation of their own.
 */
#include "server/engine/FlushBatch.h"

#include <cstring>

uint8_t* FlushBatch::Take(size_t length) {
  length = (length + 7) & ~size_t(7);
  if (length > kChunk) {
    fLarge.emplace_back(new uint8_t[length]);
    return fLarge.back().get();
  }
  // fUsed starts full, so the first non-empty small block creates a chunk here.
  if (fUsed + length > kChunk) {
    fChunks.emplace_back(new uint8_t[kChunk]);
    fUsed = 0;
  }
  uint8_t* p = fChunks.back().get() + fUsed;
  fUsed += length;
  return p;
}

uint8_t* FlushBatch::Add(int32_t segment, int32_t offset, int32_t length) {
  uint8_t* data = Take(size_t(length));
  fWrites.push_back(FlushWrite{segment, offset, length, data, false});
  return data;
}

void FlushBatch::AddCopy(int32_t segment, int32_t offset, const void* data, int32_t length) {
  std::memcpy(Add(segment, offset, length), data, size_t(length));
}
