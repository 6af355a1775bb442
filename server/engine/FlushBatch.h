// FlushBatch: the blocks that one write of the data file's changes takes to disk, gathered from the
// engine's parts (records, address tables, bitmaps, directory, header, index storage) before any is
// written. The bytes of each write are copied into the batch, so that the parts may go on changing
// once the batch is gathered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct FlushWrite {
  int32_t segment;
  int32_t offset;
  int32_t length;
  const uint8_t* data;
  bool direct;  // the file on disk does not use these blocks
};

class FlushBatch {
 public:
  // Room for `length` bytes that become the write at (segment, offset); its bytes are the caller's
  // to fill.
  uint8_t* Add(int32_t segment, int32_t offset, int32_t length);
  void AddCopy(int32_t segment, int32_t offset, const void* data, int32_t length);
  std::vector<FlushWrite>& Writes() { return fWrites; }
  bool Empty() const { return fWrites.empty(); }

 private:
  static constexpr size_t kChunk = size_t(1) << 20;
  uint8_t* Take(size_t length);

  std::vector<FlushWrite> fWrites;
  std::vector<std::unique_ptr<uint8_t[]>> fChunks;
  std::vector<std::unique_ptr<uint8_t[]>> fLarge;
  size_t fUsed = kChunk;
};
