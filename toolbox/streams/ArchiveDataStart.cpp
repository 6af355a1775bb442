// ArchiveDataStart: a look at the first 4 bytes decides; only a 'Comp' marker (in either byte
// order) makes it read the rest of a block header, so a data part shorter than a header is never
// read past its end.
#include "toolbox/streams/ArchiveDataStart.h"
#include "toolbox/streams/FileCodes.h"

#include <cstring>

namespace {

constexpr int32_t kMarkerSize = 4;
constexpr int32_t kLengthsOffset = 8;  // the stored and the original size, 4 bytes each
constexpr int32_t kLengthsSize = 8;

bool IsBlockMarker(const uint8_t* bytes) {
  uint32_t marker = 0;
  std::memcpy(&marker, bytes, sizeof marker);
  return marker == uint32_t(kCompressBlockMarker) || marker == __builtin_bswap32(uint32_t(kCompressBlockMarker));
}

bool HoldsNoBytes(const uint8_t* header) {
  for (int32_t i = kLengthsOffset; i < kLengthsOffset + kLengthsSize; ++i)
    if (header[i] != 0) return false;
  return true;
}

}  // namespace

int16_t ArchiveDataStart::OpenReading() {
  if (fOpen) return kStreamAlreadyOpen;
  if (!fInner) return kStreamNoData;
  fError = fInner->OpenReading();
  if (fError != 0) return fError;
  fOpen = true;
  fLooked = false;
  fHeld = fDelivered = 0;
  fHeadError = 0;
  return 0;
}

int16_t ArchiveDataStart::CloseReading() {
  if (!fOpen) return kStreamNotOpen;
  fOpen = false;
  const int16_t closed = fInner->CloseReading();
  const int16_t result = fError > kStreamEndOfData ? fError : closed;
  fError = kStreamNotOpen;
  return result;
}

void ArchiveDataStart::LookAtStart() {
  fLooked = true;
  int32_t got = kMarkerSize;
  fHeadError = fInner->GetData(fHead, &got);
  fHeld = got;
  if (fHeadError != 0 || !IsBlockMarker(fHead)) return;
  got = VCompressStream::kHeaderSize - kMarkerSize;
  fHeadError = fInner->GetData(fHead + kMarkerSize, &got);
  fHeld += got;
  if (fHeadError == 0 && HoldsNoBytes(fHead)) fHeld = 0;
}

int16_t ArchiveDataStart::GetRawData(void* buffer, int32_t* count) {
  if (!fOpen) {
    *count = 0;
    return kStreamNotOpen;
  }
  if (!fLooked) LookAtStart();
  auto* out = static_cast<uint8_t*>(buffer);
  const int32_t wanted = *count;
  int32_t delivered = 0;
  const int32_t held = fHeld - fDelivered < wanted ? fHeld - fDelivered : wanted;
  if (held > 0) {
    std::memcpy(out, fHead + fDelivered, size_t(held));
    fDelivered += held;
    delivered = held;
  }
  int16_t error = 0;
  if (delivered < wanted) {  // what the look kept is all out
    if (fHeadError != 0) {
      error = fHeadError;
    } else {
      int32_t rest = wanted - delivered;
      error = fInner->GetData(out + delivered, &rest);
      delivered += rest;
    }
  }
  *count = delivered;
  return error;
}
