#include "toolbox/streams/VFilterStream.h"

#include <cstring>

int16_t VFilterStream::CloseReading() {
  if (fState == kWriting) return kStreamOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  FreeBuffers();
  fState = kClosed;
  int16_t closed = fInner->CloseReading();
  int16_t result = fError > kStreamEndOfData ? fError : closed;
  fError = kStreamNotOpen;
  return result;
}

int16_t VFilterStream::CloseWriting(bool) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  int16_t written = Flush();
  FreeBuffers();
  fState = kClosed;
  int16_t closed = fInner->CloseWriting(true);
  fError = kStreamNotOpen;
  return written != 0 ? written : closed;
}

int16_t VFilterStream::GetRawData(void* buffer, int32_t* count) {
  if (fState == kWriting) return kStreamOpenForWriting;
  if (fState == kClosed) {
    *count = 0;
    return kStreamNotOpen;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t wanted = *count;
  int32_t delivered = 0;
  for (;;) {
    int32_t rest = fHeld - fDelivered;
    int32_t piece = wanted - delivered < rest ? wanted - delivered : rest;
    if (piece > 0) {
      std::memcpy(out + delivered, HeldData() + fDelivered, size_t(piece));
      fDelivered += piece;
      delivered += piece;
    }
    if (delivered >= wanted || fError != 0) break;
    fError = ReadNext();
  }
  *count = delivered;
  return fError;
}
