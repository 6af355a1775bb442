// VFilterStream: what the archive layers stacked on another stream share: the inner stream (not
// owned), the open state, the closes, and the reading loop that hands out what the last unit read
// from the inner stream holds before it reads the next one.
#pragma once

#include <cstdint>

#include "toolbox/streams/VSequentialStream.h"

class VFilterStream : public VSequentialStream {
 public:
  // A close gives the buffers back and closes the inner stream. Reading answers an error past
  // the end of the data, else the inner close's; writing answers what Flush answered, else the
  // inner close's.
  int16_t CloseReading() override;
  int16_t CloseWriting(bool cut) override;
  int16_t GetRawData(void* buffer, int32_t* count) override;

 protected:
  enum State : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

  explicit VFilterStream(VStream* inner) : fInner(inner) {}

  // Writes what is still gathered; answers the error the close reports.
  virtual int16_t Flush() = 0;
  virtual void FreeBuffers() = 0;
  // Reads the next unit: sets fHeld (fDelivered back to 0) and answers 0, or the error that ends
  // the reading.
  virtual int16_t ReadNext() = 0;
  virtual const uint8_t* HeldData() const = 0;

  VStream* fInner;
  State fState = kClosed;
  int32_t fHeld = 0;       // reading: the bytes the current unit holds
  int32_t fDelivered = 0;  // of them, those already handed out
};
