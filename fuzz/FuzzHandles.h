// FuzzHandles: inputs copied into memory handles of the porting layer and handles read back as
// bytes, and a text-like sample (words of business records) that the coders' seeds compress.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"

// Null when the handle cannot be had.
inline TbHandle HandleOfBytes(const void* data, size_t size) {
  TbHandle handle = TbNewHandle(int32_t(size));
  if (handle && size) std::memcpy(*handle, data, size);
  return handle;
}

inline std::vector<uint8_t> BytesOfHandle(TbHandle handle) {
  if (!handle || !*handle) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*handle);
  return std::vector<uint8_t>(bytes, bytes + TbGetHandleSize(handle));
}

inline std::vector<uint8_t> TextLikeBytes(size_t size, uint32_t seed) {
  const std::string words[] = {"invoice ", "customer ", "2024-05-01;", "amount=12.50\n"};
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes;
  while (bytes.size() < size) {
    const std::string& word = words[random() % std::size(words)];
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  bytes.resize(size);
  return bytes;
}
