// VInterlacingStream: shuffles what is written in chunks of 2,048 bytes within frames of 3A + 1
// chunks, chunk k of a frame going to slot (k x A) mod (3A + 1), so that neighbouring chunks lie A
// chunks apart in the file and a run of damaged bytes touches sealed blocks of different groups.
#pragma once

#include <cstdint>

#include "toolbox/streams/VFilterStream.h"

// The head of an InterlacedFrame as stored: marker 'INTR', the frame's number from 1 and its data
// length; the 3A + 1 slots of 2,048 bytes follow.
struct InterlacedFrameHead {
  int32_t marker;
  int32_t number;
  int32_t length;
};
static_assert(sizeof(InterlacedFrameHead) == 12);

class VInterlacingStream : public VFilterStream {
 public:
  static constexpr int32_t kChunkSize = 2048;

  // The inner stream is not owned; a: the interlacing step (at least 1).
  VInterlacingStream(VStream* inner, int32_t a);
  ~VInterlacingStream() override;

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int32_t GetSize() override { return 0; }
  int32_t GetPos() override { return 0; }

 private:
  int16_t Open(State state);
  void FreeBuffers() override;
  int16_t Flush() override;
  void PlaceChunk(bool final);
  // Reads the next frame and puts its chunks back in order; a data length beyond the frame is damage.
  int16_t ReadNext() override;
  const uint8_t* HeldData() const override { return fOrdered; }

  int32_t fA;
  int32_t fNextSlot = 0;
  int32_t fFramesWritten = 0;
  int32_t fChunkSize = kChunkSize;
  int32_t fFrameSize;
  int32_t fSlots;
  int32_t fPlaced = 0;  // writing: the chunks placed in the frame
  uint8_t* fFrame = nullptr;
  uint8_t* fOrdered = nullptr;  // reading: the frame's chunks back in order
  uint8_t* fChunk = nullptr;
  int32_t fChunkFill = 0;
};
