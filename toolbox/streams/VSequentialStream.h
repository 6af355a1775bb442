// VSequentialStream: the base of streams that only go forward (the archive layers and the segment
// cutter): sizes and positions cannot be set or moved, nothing is searched, and what remains to be
// read cannot be told.
#pragma once

#include "toolbox/values/VStream.h"

class VSequentialStream : public VStream {
 public:
  int16_t SetSize(int32_t) override { return kStreamRawNotOffered; }
  int16_t SetPos(int32_t) override { return kStreamRawNotOffered; }
  int16_t MovePos(int32_t) override { return kStreamRawNotOffered; }
  int32_t FindByte(uint8_t) override { return 0; }
  int32_t FindWord(int16_t) override { return 0; }
  int32_t FindLong(int32_t) override { return 0; }
  int64_t GetRemaining() override { return kRemainingUnknown; }
};
