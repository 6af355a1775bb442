// VInterlacingStream: a frame is 'INTR', its number from 1, its data length and all its slots;
// the close always writes one last frame, of data length 0 when the data ended with a frame.
#include "toolbox/streams/VInterlacingStream.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileCodes.h"

// A step of 4 gives 13 slots and frames of 26,624 bytes. The step and three times the step plus 1
// share no divisor, so stepping round the frame meets each slot exactly once before it returns to
// slot 0.
VInterlacingStream::VInterlacingStream(VStream* inner, int32_t a)
    : VFilterStream(inner), fA(a < 1 ? 1 : a), fFrameSize((3 * fA + 1) * kChunkSize), fSlots(3 * fA + 1) {}

VInterlacingStream::~VInterlacingStream() { FreeBuffers(); }

void VInterlacingStream::FreeBuffers() {
  for (uint8_t** buffer : {&fFrame, &fOrdered, &fChunk}) {
    if (*buffer) TbDisposePtr(reinterpret_cast<TbPtr>(*buffer));
    *buffer = nullptr;
  }
}

// Both directions get all three buffers. A failure frees them and leaves fState closed, so opening
// can be tried again.
int16_t VInterlacingStream::Open(State state) {
  if (fState != kClosed) return kStreamAlreadyOpen;
  if (!fInner) return kStreamNoData;
  // The frame starts as zeros, so slots that are never filled are written as zeros.
  fFrame = reinterpret_cast<uint8_t*>(TbNewPtrClear(fFrameSize));
  fOrdered = reinterpret_cast<uint8_t*>(TbNewPtrClear(fFrameSize));
  fChunk = reinterpret_cast<uint8_t*>(TbNewPtrClear(kChunkSize));
  if (!fFrame || !fOrdered || !fChunk) {
    FreeBuffers();
    return fError = kStreamNoMemory;
  }
  fError = state == kReading ? fInner->OpenReading() : fInner->OpenWriting();
  if (fError != 0) {
    FreeBuffers();
    return fError;
  }
  fNextSlot = fFramesWritten = fPlaced = fHeld = fDelivered = fChunkFill = 0;
  fState = state;
  return 0;
}

int16_t VInterlacingStream::OpenReading() { return Open(kReading); }

int16_t VInterlacingStream::OpenWriting() { return Open(kWriting); }

void VInterlacingStream::PlaceChunk(bool final) {
  // The last chunk may be partial; the rest of its slot keeps the zeros already there.
  std::memcpy(fFrame + fNextSlot * kChunkSize, fChunk, size_t(final ? fChunkFill : kChunkSize));
  ++fPlaced;
  if (!final && fPlaced < fSlots) {
    fNextSlot += fA;
    // One subtraction is enough since the step is smaller than the slot count. With step 4 the
    // slots run 0, 4, 8, 12, 3, 7, 11, 2 and so on.
    if (fNextSlot >= fSlots) fNextSlot -= fSlots;
    fChunkFill = 0;
    return;
  }
  fInner->PutLong(kInterlacedFrameMarker).PutLong(++fFramesWritten);
  // The length counts data, not slots: two full chunks and a last one of 100 bytes give 100 + 2 x
  // 2,048 = 4,196. With nothing left over, the final call gives 0.
  fInner->PutLong((final ? fChunkFill : kChunkSize) + (fPlaced - 1) * kChunkSize);
  fInner->PutData(fFrame, fFrameSize);
  // Clearing keeps bytes of this frame from showing up in unused slots of the next.
  std::memset(fFrame, 0, size_t(fFrameSize));
  fNextSlot = fPlaced = fChunkFill = 0;
}

int16_t VInterlacingStream::PutRawData(const void* data, int32_t count) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0 && fInner->GetError() == 0) {
    int32_t piece = kChunkSize - fChunkFill < count ? kChunkSize - fChunkFill : count;
    std::memcpy(fChunk + fChunkFill, bytes, size_t(piece));
    fChunkFill += piece;
    bytes += piece;
    count -= piece;
    // A chunk is placed as soon as it is full, so there is room in fChunk at the start of each
    // round and every piece is at least one byte.
    if (fChunkFill == kChunkSize) PlaceChunk(false);
  }
  return fInner->GetError();
}

int16_t VInterlacingStream::Flush() {
  // The final chunk is placed even when it is empty, which is what produces the closing frame.
  PlaceChunk(true);
  return fInner->GetError();
}

int16_t VInterlacingStream::ReadNext() {
  // Zeroed first, so that a failure on the way leaves no old data to deliver.
  fHeld = fDelivered = 0;
  int32_t marker = fInner->GetLong();
  if (fInner->GetError() != 0) return fInner->GetError();
  if (marker != kInterlacedFrameMarker) {
    // A marker with its bytes reversed shows a file of the other byte order. The inner stream is
    // switched before the number and length are read; any other value is damage.
    if (marker != int32_t(__builtin_bswap32(uint32_t(kInterlacedFrameMarker)))) return kStreamDamaged;
    fInner->SetByteOrder(kByteOrderBigEndian, kByteOrderLittleEndian);
  }
  // The frame number is read to step over it and isn't checked.
  fInner->GetLong();
  int32_t length = fInner->GetLong();
  int32_t got = fFrameSize;
  int16_t error = fInner->GetData(fFrame, &got);
  if (error != 0 || got < fFrameSize) return error != 0 ? error : int16_t(kStreamEndOfData);
  if (length < 0 || length > fFrameSize) return kStreamDamaged;
  int32_t slot = 0;
  // Follows the same slot sequence as PlaceChunk and stops once the length is covered: 4,196 bytes
  // take three chunks. Whole chunks are copied, and fHeld tells how much of them is data.
  for (int32_t k = 0; k < fSlots && k * kChunkSize < length; ++k) {
    std::memcpy(fOrdered + k * kChunkSize, fFrame + slot * kChunkSize, kChunkSize);
    slot += fA;
    if (slot >= fSlots) slot -= fSlots;
  }
  fHeld = length;
  return 0;
}
