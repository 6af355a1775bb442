// DataFileBytes: reading and writing the numbers of the data file's layouts at a byte offset, in the
// file's order (big-endian when the file says so, else the host's little-endian order). Offsets
// are those of the layout tables; nothing here relies on the alignment of a field.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t SwapWord(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
inline uint32_t SwapLong(uint32_t v) { return __builtin_bswap32(v); }

inline int16_t GetFileWord(const void* base, int32_t offset, bool bigEndian) {
  uint16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(base) + offset, sizeof v);
  return int16_t(bigEndian ? SwapWord(v) : v);
}

inline int32_t GetFileLong(const void* base, int32_t offset, bool bigEndian) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(base) + offset, sizeof v);
  return int32_t(bigEndian ? SwapLong(v) : v);
}

inline void PutFileWord(void* base, int32_t offset, int16_t value, bool bigEndian) {
  uint16_t v = bigEndian ? SwapWord(uint16_t(value)) : uint16_t(value);
  std::memcpy(static_cast<uint8_t*>(base) + offset, &v, sizeof v);
}

inline void PutFileLong(void* base, int32_t offset, int32_t value, bool bigEndian) {
  uint32_t v = bigEndian ? SwapLong(uint32_t(value)) : uint32_t(value);
  std::memcpy(static_cast<uint8_t*>(base) + offset, &v, sizeof v);
}

inline uint8_t GetFileByte(const void* base, int32_t offset) { return static_cast<const uint8_t*>(base)[offset]; }
inline void PutFileByte(void* base, int32_t offset, uint8_t value) { static_cast<uint8_t*>(base)[offset] = value; }

// Arrays of 32-bit words (bitmap page tables, page directories, address pages) word by word.
inline void ConvertLongs(void* words, int32_t count, bool bigEndian) {
  if (!bigEndian) return;
  auto* p = static_cast<uint8_t*>(words);
  for (int32_t i = 0; i < count; ++i, p += 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    v = SwapLong(v);
    std::memcpy(p, &v, 4);
  }
}
