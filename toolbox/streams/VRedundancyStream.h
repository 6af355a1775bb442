// VRedundancyStream: cuts what is written into sealed blocks of 2,024 bytes and follows every N
// of them with their parity block, the group opening with 'RDCY'. Reading checks every block of a
// group and rebuilds one damaged block from the others and the parity.
#pragma once

#include <cstdint>

#include "toolbox/streams/VSecuredBlock.h"
#include "toolbox/streams/VFilterStream.h"

// RedundancyGroup as stored: the marker 'RDCY', N data blocks and their parity block.
constexpr int32_t RedundancyGroupSize(int32_t n) { return 4 + int32_t(sizeof(SecuredBlockLayout)) * (n + 1); }

class VRedundancyStream : public VFilterStream {
 public:
  static constexpr int32_t kBlockSize = 2048;
  static constexpr int32_t kPayloadSize = kBlockSize - VSecuredBlock::kOverhead;  // 2,024

  // The inner stream is not owned; n: data blocks per parity block (at least 1).
  VRedundancyStream(VStream* inner, int32_t n);
  ~VRedundancyStream() override;

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int32_t GetSize() override { return 0; }
  int32_t GetPos() override { return 0; }

 private:
  void FreeBuffers() override;
  int16_t Flush() override;  // the last data block, then empty ones until the group is complete
  void WriteDataBlock(const uint8_t* bytes, int32_t count);
  // Reads one group, checks its blocks, rebuilds a single damaged one and extracts the data.
  int16_t ReadNext() override;
  const uint8_t* HeldData() const override { return fDelivery; }

  uint8_t* fWork = nullptr;      // writing: one payload; reading: one whole group
  uint8_t* fDelivery = nullptr;  // reading: the group's data
  int32_t fBuffered = 0;         // writing: bytes gathered
  int32_t fBufferSize = 0;
  int32_t fN;
  int32_t fGroupSize;
  VSecuredBlock fDataBlock;
  VSecuredChecksumBlock fParityBlock;
};
