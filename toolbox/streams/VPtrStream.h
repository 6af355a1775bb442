// VPtrStream: a read-only stream over a fixed block of memory that the caller owns; every write
// answers 205. The archive streams parse their fixed-size headers through it.
#pragma once

#include <cstdint>

#include "toolbox/values/VStream.h"

class VPtrStream : public VStream {
 public:
  VPtrStream(const void* data, int32_t size);

  int16_t OpenReading() override;
  int16_t OpenWriting() override { return kStreamNotSupported; }
  // After a read that ran into the end the close still answers 0.
  int16_t CloseReading() override;
  int16_t CloseWriting(bool) override { return kStreamNotSupported; }
  int16_t PutRawData(const void*, int32_t) override { return kStreamNotSupported; }
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return int32_t(fSize); }
  int32_t GetPos() override;
  int16_t SetSize(int32_t) override { return kStreamNotSupported; }
  // A position beyond the end stores 200.
  int16_t SetPos(int32_t position) override;
  int16_t MovePos(int32_t offset) override { return SetPos(int32_t(fPosition + uint32_t(offset))); }
  int32_t FindByte(uint8_t value) override;
  int32_t FindWord(int16_t value) override;
  int32_t FindLong(int32_t value) override;

 private:
  int32_t FindBytes(const void* value, int32_t size) const;

  bool fOpen = false;
  const char* fData;
  uint32_t fPosition = 0;
  uint32_t fSize;
};
