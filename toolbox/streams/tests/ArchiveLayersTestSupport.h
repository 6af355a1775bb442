// ArchiveLayersTestSupport: handle-backed byte buffers for the tests of the archive layers: a
// stream is written into a handle, inspected or damaged as bytes, and read back from a copy.
#pragma once

#include <cstring>
#include <random>
#include <vector>

#include "TbMemory.h"
#include "VHandleStream.h"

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
