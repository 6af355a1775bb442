// WordHelpers: words are read and written through memcpy, so none of these needs alignment.
#include "toolbox/values/WordHelpers.h"

#include <cstring>

namespace {

uint16_t LoadWord(const void* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

void StoreWord(void* p, uint16_t w) { std::memcpy(p, &w, 2); }

// Each result is op(destination word, source word), in that argument order, which matters to
// AndNotWords because its operation is not symmetric.
template <typename Op>
void CombineWords(uint16_t* destination, const uint16_t* source, int32_t count, Op op) {
  for (int32_t i = 0; i < count; ++i)
    StoreWord(destination + i, op(LoadWord(destination + i), LoadWord(source + i)));
}

}  // namespace

// Copies in ascending order, so an overlapping move towards lower addresses keeps its data.
// Towards higher ones it would reread bytes already written: moving 3 bytes of "abcd" up by one
// gives "aaaa".
void CopyBytes(const void* source, void* destination, int32_t count) {
  const auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < count; ++i) d[i] = s[i];
}

void CopyBytesBackward(const void* source, void* destination, int32_t count) {
  const auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(destination);
  for (int32_t i = count - 1; i >= 0; --i) d[i] = s[i];
}

void CopyWords(const void* source, void* destination, int32_t count) {
  const auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < count; ++i) StoreWord(d + 2 * i, LoadWord(s + 2 * i));
}

// The destination comes first here, unlike in CopyWords. With byteCount 5, two words are copied,
// the fifth byte is left out and the answer is destination + 4.
void* CopyWordsForward(void* destination, const void* source, int32_t byteCount) {
  if (byteCount < 2) return nullptr;
  int32_t words = byteCount / 2;
  CopyWords(source, destination, words);
  return static_cast<uint8_t*>(destination) + 2 * words;
}

const unsigned char* CopyPStringChars(const unsigned char* text, void* destination) {
  CopyBytes(text + 1, destination, text[0]);
  return text + 1 + text[0];
}

void MakePString(const void* source, unsigned char* destination, int32_t count) {
  // The length goes into one byte, so count must lie in 0 to 255.
  destination[0] = static_cast<unsigned char>(count);
  CopyBytes(source, destination + 1, count);
}

void ClearWords(uint16_t* words, int32_t count) {
  for (int32_t i = 0; i < count; ++i) StoreWord(words + i, 0);
}

int32_t FillWordsFF(uint16_t* words, int32_t count) {
  for (int32_t i = 0; i < count; ++i) StoreWord(words + i, 0xFFFF);
  return -1;
}

void InvertWords(uint16_t* words, int32_t count) {
  // The operand of ~ is widened to int, and the cast brings the result back to 16 bits.
  for (int32_t i = 0; i < count; ++i) StoreWord(words + i, uint16_t(~LoadWord(words + i)));
}

void AndWords(uint16_t* destination, const uint16_t* source, int32_t count) {
  CombineWords(destination, source, count, [](uint16_t d, uint16_t s) { return uint16_t(d & s); });
}

void OrWords(uint16_t* destination, const uint16_t* source, int32_t count) {
  CombineWords(destination, source, count, [](uint16_t d, uint16_t s) { return uint16_t(d | s); });
}

void AndNotWords(uint16_t* destination, const uint16_t* source, int32_t count) {
  // Clears in the destination the bits that are set in the source: 0x00FF with 0x000F leaves
  // 0x00F0.
  CombineWords(destination, source, count, [](uint16_t d, uint16_t s) { return uint16_t(d & ~s); });
}

int16_t EqualBytes(const void* a, const void* b, int32_t count) {
  // Two empty ranges are equal. The test also keeps a negative count from turning into a huge
  // size_t.
  if (count <= 0) return 1;
  return std::memcmp(a, b, size_t(count)) == 0 ? 1 : 0;
}

int32_t FindByte(uint8_t byte, const void* data, int32_t start, int32_t end) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (int32_t i = start < 0 ? 0 : start; i < end; ++i)
    if (p[i] == byte) return i;
  return -1;
}

void EncodeNibbles(const void* data, int32_t byteCount, char* text) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (int32_t i = 0; i < byteCount; ++i) {
    // Byte 0x3F gives 64 + 3 and 64 + 15, the characters "CO".
    text[2 * i] = char(64 + (p[i] >> 4));
    text[2 * i + 1] = char(64 + (p[i] & 15));
  }
}

void DecodeNibbles(const char* text, int32_t byteCount, void* data) {
  auto* p = static_cast<uint8_t*>(data);
  for (int32_t i = 0; i < byteCount; ++i) {
    auto first = uint8_t(text[2 * i]), second = uint8_t(text[2 * i + 1]);
    // The 64 in the first character needs no subtraction, since the shift moves it above bit 7 and
    // the cast drops it: 'C' is 67, 67 << 4 is 0x430, which leaves 0x30. 'O' adds 15, giving 0x3F
    // again.
    p[i] = uint8_t((first << 4) | uint8_t(second - 64));
  }
}

uint16_t XorChecksum16(const void* data, int32_t byteCount) {
  const auto* p = static_cast<const uint8_t*>(data);
  // A byteCount of 65540 wraps to 4, so two words are summed.
  int32_t words = (byteCount & 0xFFFF) / 2;
  uint16_t sum = 0;
  for (int32_t i = 0; i < words; ++i) sum ^= LoadWord(p + 2 * i);
  return sum;
}
