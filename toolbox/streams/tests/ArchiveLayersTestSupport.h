// ArchiveLayersTestSupport: handle-backed byte buffers for the tests of the archive layers: a
// stream is written into a handle, inspected or damaged as bytes, and read back from a copy;
// through the compression layer alone or through the whole chain of layers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VInterlacingStream.h"
#include "toolbox/streams/VRedundancyStream.h"

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOfHandle(TbHandle h) {
  auto n = size_t(TbGetHandleSize(h));
  return Bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + n);
}

inline TbHandle HandleOfBytes(const Bytes& data) {
  TbHandle h = TbNewHandle(int32_t(data.size()));
  if (!data.empty()) std::memcpy(*h, data.data(), data.size());
  return h;
}

inline Bytes TextLikeBytes(size_t n, uint32_t seed) {
  const char* words[] = {"archive ", "backup ", "segment ", "block\n", "record ", "20240101 "};
  std::mt19937 random(seed);
  Bytes data;
  while (data.size() < n) {
    const char* w = words[random() % 6];
    data.insert(data.end(), w, w + std::strlen(w));
  }
  data.resize(n);
  return data;
}

inline Bytes NoiseBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data(n);
  for (auto& b : data) b = uint8_t(random());
  return data;
}

inline uint32_t Little32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Reads the whole stream in pieces of the given size; answers the last error.
inline int16_t ReadAll(VStream& stream, Bytes& out, int32_t piece) {
  out.clear();
  Bytes buffer(static_cast<size_t>(piece));
  int16_t error = 0;
  while (error == 0) {
    int32_t count = piece;
    error = stream.GetData(buffer.data(), &count);
    out.insert(out.end(), buffer.begin(), buffer.begin() + count);
  }
  return error;
}

// What a layer (built over a handle stream with its argument) writes of the data; the handle
// stream is big-endian when asked.
template <typename Layer>
Bytes WrittenThrough(const Bytes& data, int32_t argument, bool bigEndian = false) {
  TbHandle h = nullptr;
  {
    VHandleStream inner(&h);
    if (bigEndian) inner.SetByteOrder(kSetBigEndian, kKeepByteOrder);
    Layer stream(&inner, argument);
    EXPECT_EQ(stream.OpenWriting(), 0);
    if (!data.empty()) {
      EXPECT_EQ(stream.PutData(data.data(), int32_t(data.size())), 0);
    }
    EXPECT_EQ(stream.CloseWriting(true), 0);
  }
  Bytes bytes = BytesOfHandle(h);
  TbDisposeHandle(h);
  return bytes;
}

// Reads the stored bytes back through a layer in pieces of the given size; answers the last error.
template <typename Layer>
int16_t ReadThrough(const Bytes& stored, int32_t argument, Bytes& out, int32_t piece) {
  TbHandle h = HandleOfBytes(stored);
  VHandleStream inner(&h);
  Layer stream(&inner, argument);
  EXPECT_EQ(stream.OpenReading(), 0);
  int16_t error = ReadAll(stream, out, piece);
  stream.CloseReading();
  TbDisposeHandle(h);
  return error;
}

inline Bytes Compressed(const Bytes& data, int32_t method, bool bigEndian = false) {
  return WrittenThrough<VCompressStream>(data, method, bigEndian);
}

inline int16_t Expanded(const Bytes& stored, Bytes& out, int32_t piece = 1000) {
  return ReadThrough<VCompressStream>(stored, 0, out, piece);
}

// The chain of an archive's data part: compression (method 0) over redundancy over interlacing.
constexpr int32_t kChainRedundancy = 3;
constexpr int32_t kChainInterlacing = 4;

inline Bytes WriteChain(const Bytes& data) {
  TbHandle h = nullptr;
  {
    VHandleStream file(&h);
    VInterlacingStream interlacing(&file, kChainInterlacing);
    VRedundancyStream redundancy(&interlacing, kChainRedundancy);
    VCompressStream compression(&redundancy, 0);
    EXPECT_EQ(compression.OpenWriting(), 0);
    EXPECT_EQ(compression.PutData(data.data(), int32_t(data.size())), 0);
    EXPECT_EQ(compression.CloseWriting(true), 0);
  }
  Bytes bytes = BytesOfHandle(h);
  TbDisposeHandle(h);
  return bytes;
}

inline int16_t ReadChain(const Bytes& stored, Bytes& out) {
  TbHandle h = HandleOfBytes(stored);
  VHandleStream file(&h);
  VInterlacingStream interlacing(&file, kChainInterlacing);
  VRedundancyStream redundancy(&interlacing, kChainRedundancy);
  VCompressStream compression(&redundancy, 0);
  EXPECT_EQ(compression.OpenReading(), 0);
  int16_t error = ReadAll(compression, out, 10000);
  compression.CloseReading();
  TbDisposeHandle(h);
  return error;
}
