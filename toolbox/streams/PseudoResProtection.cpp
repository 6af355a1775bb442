// PseudoResProtection: the scrambling of "protected" resources. It is obfuscation, not encryption:
// the key is the resource's stamp, which the map holds in the clear, unless the component that
// owns the file supplies one, and the table below is the same in every program that reads these
// files. It only keeps the data from being read by eye. The operation is its own inverse and runs
// after every read of a block and before and after every write, so protected data is scrambled in
// the file and plain in memory.
#include <cstring>

#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "platform/porting/TbMemory.h"

namespace {

// Any sixteen words serve, as long as every program uses the same ones.
constexpr uint32_t kScrambleTable[16] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
};
constexpr uint32_t kVariantFactor = 0x9E3779B1;  // the second variant's key: the stamp times this

uint32_t ReverseBytes(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00) | ((value << 8) & 0x00FF0000) | (value << 24);
}

}  // namespace

void CPseudoResFile::ScrambleProtectedData(TbHandle data, const PseudoResEntry& entry, TbTypeCode type) {
  NotePseudoResourceChange();
  if (!data || !*data || !(entry.attributes & kPseudoResProtected)) return;
  uint32_t key = fKeyProvider ? fKeyProvider(type, entry.id) : 0;
  if (key == 0) {
    key = entry.stamp;
    if (entry.attributes & kPseudoResProtectedVariant) key *= kVariantFactor;
  }
  key = ReverseBytes(key);
  const int32_t words = TbGetHandleSize(data) / 4;  // a trailing 1 to 3 bytes stay as they are
  char* bytes = *data;
  for (int32_t i = 0; i < words; ++i) {
    uint32_t word = 0;
    std::memcpy(&word, bytes + 4 * i, sizeof word);
    word ^= kScrambleTable[i % 16] ^ key;
    std::memcpy(bytes + 4 * i, &word, sizeof word);
  }
}
