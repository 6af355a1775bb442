/*
 * Serves reads from a memory block through two pieces of state, a byte position and an error that
 * stays until it is cleared. A read copies what is left, moves the position and stores end-of-data
 * when it runs short; setting a position inside the block clears that error again. The searches
 * start at the position, leave it where it is and answer an offset from the block's start plus
 * one, so 0 is free to mean not found.
 */
#include "toolbox/streams/VPtrStream.h"

#include <cstring>

VPtrStream::VPtrStream(const void* data, int32_t size)
    : fData(static_cast<const char*>(data)), fSize(size < 0 ? 0 : uint32_t(size)) {}

int16_t VPtrStream::OpenReading() {
  if (fOpen) return kStreamAlreadyOpen;
  fPosition = 0;
  fError = 0;
  fOpen = true;
  return 0;
}

int16_t VPtrStream::CloseReading() {
  if (!fOpen || !fData || fError > kStreamEndOfData) return fError;
  fOpen = false;
  fError = kStreamNotOpen;
  return 0;
}

int16_t VPtrStream::GetRawData(void* buffer, int32_t* count) {
  if (fError > 0) {
    *count = 0;
    return fError;
  }
  if (*count < 0) *count = 0;
  if (fPosition > fSize) {
    *count = 0;
    return fError = kStreamEndOfData;
  }
  uint32_t rest = fSize - fPosition;
  // With 10 bytes, position 8 and a count of 4, two bytes are copied and end-of-data is stored;
  // the next read gives none.
  if (rest < uint32_t(*count)) {
    *count = int32_t(rest);
    fError = kStreamEndOfData;
  }
  if (*count > 0) std::memcpy(buffer, fData + fPosition, size_t(*count));
  fPosition += uint32_t(*count);
  return fError;
}

int32_t VPtrStream::GetPos() { return fOpen && fError <= kStreamEndOfData ? int32_t(fPosition) : -1; }

int16_t VPtrStream::SetPos(int32_t position) {
  if (fError > kStreamEndOfData) return fError;
  fError = 0;
  // A negative position becomes a huge unsigned one and so counts as beyond the end.
  fPosition = uint32_t(position);
  if (fPosition > fSize) fError = kStreamEndOfData;
  return fError;
}

int32_t VPtrStream::FindBytes(const void* value, int32_t size) const {
  if (fError != 0 || !fData) return 0;
  // The 64-bit index keeps the sum from wrapping.
  for (uint64_t i = fPosition; i + uint32_t(size) <= fSize; ++i)
    if (std::memcmp(fData + i, value, size_t(size)) == 0) return int32_t(i + 1);
  return 0;
}

int32_t VPtrStream::FindByte(uint8_t value) { return FindBytes(&value, 1); }

int32_t VPtrStream::FindWord(int16_t value) { return FindBytes(&value, 2); }

int32_t VPtrStream::FindLong(int32_t value) { return FindBytes(&value, 4); }
