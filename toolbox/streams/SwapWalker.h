// SwapWalker: what the converters of resources and records share: swaps of 16-bit and 32-bit
// fields of a block in place, made only when the whole field lies inside the block, and counts read
// in host order (after the swap into host order, before the swap from it). A field that does not fit
// marks the walk as overrun and is left as it is.
#pragma once

#include <cstdint>

// Directions of every conversion.
enum : uint8_t {
  kSwapFromHost = 0,  // before writing or sending
  kSwapToHost = 1,    // after reading or receiving
};

class SwapWalker {
 public:
  SwapWalker(uint8_t direction, void* data, int32_t size)
      : fBytes(static_cast<uint8_t*>(data)), fSize(data && size > 0 ? size : 0), fToHost(direction == kSwapToHost) {}

  bool Fits(int64_t offset, int64_t length) const { return offset >= 0 && length >= 0 && offset + length <= fSize; }
  bool Short(int64_t offset);
  bool Long(int64_t offset);
  void Shorts(int64_t from, int64_t to);  // every whole short from `from` up to `to` (exclusive)
  void Longs(int64_t from, int64_t to);
  void ShortsToEnd(int64_t from) { Shorts(from, fSize); }
  void LongsToEnd(int64_t from) { Longs(from, fSize); }
  bool Reverse(int64_t offset, int32_t length);  // reverses a whole value of length bytes
  // Swaps a 16-bit count and answers it in host order; 0 (and overrun) when it does not fit.
  int32_t Count16(int64_t offset);
  int32_t UnsignedCount16(int64_t offset);
  int32_t Count32(int64_t offset);
  uint8_t Byte(int64_t offset);  // 0 (and overrun) when outside
  // The value of a field in host order, without swapping it: the data is in the stored order
  // while converting into host order and in host order while converting out of it.
  int32_t Peek16(int64_t offset);

  int32_t Size() const { return fSize; }
  uint8_t* Bytes() const { return fBytes; }
  bool ToHost() const { return fToHost; }
  bool Overrun() const { return fOverrun; }
  void MarkOverrun() { fOverrun = true; }

 private:
  uint8_t* fBytes;
  int32_t fSize;
  bool fToHost;
  bool fOverrun = false;
};
