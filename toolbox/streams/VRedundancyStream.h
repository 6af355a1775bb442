// VRedundancyStream: cuts what is written into sealed blocks of 2,024 bytes and follows every N
// of them with their parity block, the group opening with 'RDCY'. Reading checks every block of a
// group and rebuilds one damaged block from the others and the parity.
#pragma once

#include <cstdint>

#include "VSecuredBlock.h"
#include "VStream.h"

// RedundancyGroup as stored: the marker 'RDCY', N data blocks and their parity block.
constexpr int32_t RedundancyGroupSize(int32_t n) { return 4 + int32_t(sizeof(SecuredBlockLayout)) * (n + 1); }

class VRedundancyStream : public VStream {
 public:
  static constexpr int32_t kBlockSize = 2048;
  static constexpr int32_t kPayloadSize = kBlockSize - VSecuredBlock::kOverhead;  // 2,024

  // The inner stream is not owned; n: data blocks per parity block (at least 1).
  VRedundancyStream(VStream* inner, int32_t n);
  ~VRedundancyStream() override;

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

  void FreeBuffers();
  void WriteDataBlock(const uint8_t* bytes, int32_t count);
  int16_t ReadGroup();

  VStream* fInner;
  uint8_t* fWork = nullptr;      // writing: one payload; reading: one whole group
  uint8_t* fDelivery = nullptr;  // reading: the group's data
  int32_t fBuffered = 0;         // writing: bytes gathered; reading: bytes of data held
  int32_t fBufferSize = 0;
  int32_t fN;
  int32_t fDelivered = 0;
  int32_t fGroupSize;
  State fState = kClosed;
  VSecuredBlock fDataBlock;
  VSecuredChecksumBlock fParityBlock;
};
