// VCompressStream: a filter stream that cuts what is written into 32 KB blocks, compresses each with
// one of the engine's two methods and seals it with MD5 digests of both forms. A block that does
// not shrink is stored as is. Reading checks the digests of every block, stored ones included.
#pragma once

#include <cstdint>

#include "toolbox/streams/VFilterStream.h"

class VCompressStream : public VFilterStream {
 public:
  static constexpr int32_t kBlockSize = 32768;
  static constexpr int32_t kCompressedSize = 65536;
  static constexpr int32_t kHeaderSize = 48;

  // method: 0 the compact coder, 1 the fast one, kStoreOnly to seal every block as it is (for
  // writing; reading takes each block's own). The inner stream is not owned.
  static constexpr int32_t kStoreOnly = -2;
  VCompressStream(VStream* inner, int32_t method);
  ~VCompressStream() override;

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int32_t GetSize() override { return kStreamRawNotOffered; }
  int32_t GetPos() override { return kStreamRawNotOffered; }

 private:
  int16_t Open(State state);
  bool AllocateBuffers();
  void FreeBuffers() override;
  int16_t Flush() override;
  int16_t ReadNext() override;  // reads, checks and expands the next block into the block buffer
  const uint8_t* HeldData() const override { return fBlock; }
  int16_t WriteBlock(int32_t length);

  int32_t fMethod;
  uint8_t* fCompressed = nullptr;
  int32_t fCompressedRead = 0;
  uint8_t* fBlock = nullptr;
  int32_t fOffset = 0;  // writing: the bytes gathered in the block buffer
  int32_t fBlockSize = kBlockSize;
  int32_t fStoredSize = 0;
  uint8_t fHeader[kHeaderSize] = {};
  uint8_t fHeaderReceived = 0;
};
