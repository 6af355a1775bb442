// ArchiveDataStart: the start of a folder archive's data part as its reader takes it from the
// segment stream. A catalog whose length is a whole number of compressed blocks leaves an empty
// block behind it (a 'Comp' header with both lengths 0), which the layers of the data part would
// take for damage; it is stepped over, and every other byte passes as it is.
#pragma once

#include <cstdint>

#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VSequentialStream.h"

class ArchiveDataStart : public VSequentialStream {
 public:
  explicit ArchiveDataStart(VStream* inner) : fInner(inner) {}  // not owned

  int16_t OpenReading() override;
  int16_t OpenWriting() override { return kStreamNotSupported; }
  int16_t CloseReading() override;
  int16_t CloseWriting(bool) override { return kStreamNotOpenForWriting; }
  int16_t PutRawData(const void*, int32_t) override { return kStreamNotOpenForWriting; }
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return kStreamRawNotOffered; }
  int32_t GetPos() override { return kStreamRawNotOffered; }

 private:
  // Reads the first bytes and keeps them, unless they are an empty block.
  void LookAtStart();

  VStream* fInner;
  bool fOpen = false;
  bool fLooked = false;
  uint8_t fHead[VCompressStream::kHeaderSize] = {};
  int32_t fHeld = 0;       // bytes of fHead still to hand out
  int32_t fDelivered = 0;  // of them, those handed out
  int16_t fHeadError = 0;  // what ended the look, answered once its bytes are out
};
