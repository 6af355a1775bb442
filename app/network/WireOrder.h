// WireOrder: numbers read from and written to a connection's bytes in either byte order, by the
// number's type, and the session key laid over a block's data. Heads and data travel in the
// server's order: the server reads and writes its own, the client reverses them when its order
// differs.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

template <std::integral T>
constexpr T ReverseBytes(T value) {
  using U = std::make_unsigned_t<T>;
  U u = static_cast<U>(value), r = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    r = U((r << 8) | (u & 0xFF));
    u = U(u >> 8);
  }
  return static_cast<T>(r);
}

// Reads a T at p; `reversed` when the bytes are in the other order than the host's.
template <std::integral T>
T ReadWire(const void* p, bool reversed) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return reversed ? ReverseBytes(value) : value;
}

template <std::integral T>
void WriteWire(void* p, T value, bool reversed) {
  if (reversed) value = ReverseBytes(value);
  std::memcpy(p, &value, sizeof(T));
}

// A 6-byte head: a 16-bit word (request code or reply status) and a 32-bit length.
struct WireHead {
  int16_t word = 0;
  int32_t length = 0;
};

inline void WriteHead(uint8_t* out, WireHead head, bool reversed) {
  WriteWire<int16_t>(out, head.word, reversed);
  WriteWire<int32_t>(out + 2, head.length, reversed);
}

inline WireHead ReadHead(const uint8_t* in, bool reversed) {
  return WireHead{ReadWire<int16_t>(in, reversed), ReadWire<int32_t>(in + 2, reversed)};
}

// The key laid over the data word by word (32-bit words in the server's order, so the key is the
// same number on both sides); the last 1 to 3 bytes take the key's low bytes. Laying it twice
// gives the data back.
inline void XorWithSessionKey(uint8_t* data, int32_t length, uint32_t key, bool reversed) {
  if (key == 0 || length <= 0) return;
  const uint32_t wire = reversed ? ReverseBytes(key) : key;
  uint8_t k[4];
  std::memcpy(k, &wire, 4);
  const int32_t whole = length & ~3;
  for (int32_t i = 0; i < whole; ++i) data[i] ^= k[i & 3];
  const uint8_t low[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
  for (int32_t i = whole; i < length; ++i) data[i] ^= low[i - whole];
}
