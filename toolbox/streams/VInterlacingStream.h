// VInterlacingStream: shuffles what is written in chunks of 2,048 bytes within frames of 3A + 1
// chunks, chunk k of a frame going to slot (k x A) mod (3A + 1), so that neighbouring chunks lie A
// chunks apart in the file and a run of damaged bytes touches sealed blocks of different groups.
#pragma once

#include <cstdint>

#include "VStream.h"

// The head of an InterlacedFrame as stored: marker 'INTR', the frame's number from 1 and its data
// length; the 3A + 1 slots of 2,048 bytes follow.
struct InterlacedFrameHead {
  int32_t marker;
  int32_t number;
  int32_t length;
};
static_assert(sizeof(InterlacedFrameHead) == 12);

class VInterlacingStream : public VStream {
 public:
  static constexpr int32_t kChunkSize = 2048;

  // The inner stream is not owned; a: the interlacing step (at least 1).
  VInterlacingStream(VStream* inner, int32_t a);
  ~VInterlacingStream() override;

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t CloseReading() override;
  int16_t CloseWriting(bool cut) override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return 0; }
  int32_t GetPos() override { return 0; }
  int16_t SetSize(int32_t) override { return kStreamRawNotOffered; }
  int16_t SetPos(int32_t) override { return kStreamRawNotOffered; }
  int16_t MovePos(int32_t) override { return kStreamRawNotOffered; }
  int32_t FindByte(uint8_t) override { return 0; }
  int32_t FindWord(int16_t) override { return 0; }
  int32_t FindLong(int32_t) override { return 0; }

 private:
  enum State : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

  int16_t Open(State state);
  void FreeBuffers();
  void PlaceChunk(bool final);
  int16_t ReadFrame();

  VStream* fInner;
  int32_t fA;
  int32_t fNextSlot = 0;
  int32_t fFramesWritten = 0;
  int32_t fChunkSize = kChunkSize;
  int32_t fFrameSize;
  int32_t fSlots;
  int32_t fPlaced = 0;  // writing: chunks placed; reading: data length of the current frame
  uint8_t* fFrame = nullptr;
  uint8_t* fOrdered = nullptr;  // reading: the frame's chunks back in order
  int32_t fDelivered = 0;
  uint8_t* fChunk = nullptr;
  int32_t fChunkFill = 0;
  State fState = kClosed;
};
