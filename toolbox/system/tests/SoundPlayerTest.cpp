/*
 * Builds small sound resources in memory and checks which of them ReadSampledSound accepts, and
 * that it answers with a pointer into the caller's bytes.
 */
#include "toolbox/system/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 'snd ' resource of format 1 in host order: one sampled-sound format, one buffer command, the
// rate at offset 28 and the samples from 42.
std::vector<uint8_t> Sound(int16_t format, int16_t commands, uint16_t command, uint32_t rate, size_t samples) {
  std::vector<uint8_t> bytes(42 + samples, 0x80);
  auto put16 = [&](size_t at, int16_t v) { std::memcpy(&bytes[at], &v, 2); };
  put16(0, format);
  put16(2, 1);
  put16(4, 5);
  put16(10, commands);
  put16(12, int16_t(command));
  // The rate is a fixed-point number with its whole part in the upper 16 bits: 11025 << 16 is read
  // back as 11025.
  std::memcpy(&bytes[28], &rate, 4);
  return bytes;
}

TEST(SoundPlayer, OnlyOneBufferOfSampledSoundIsAccepted) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool accepted;
    int32_t count, rate;
  } const kCases[] = {
      {Sound(1, 1, 0x8051, 11025u << 16, 100), true, 100, 11025},
      {Sound(1, 2, 0x8051, 11025u << 16, 100), false, 0, 0},
      {Sound(2, 1, 0x8051, 11025u << 16, 100), false, 0, 0},
      {Sound(1, 1, 0x8052, 11025u << 16, 100), false, 0, 0},
      {Sound(1, 1, 0x8051, 0, 100), false, 0, 0},
      {Sound(1, 1, 0x8051, 22050u << 16, 0), false, 0, 0},
  };
  // The first row is the accepted one; the others break one condition each: command count, format,
  // command, a rate of zero, no samples.
  for (const Case& c : kCases) {
    const uint8_t* samples = nullptr;
    int32_t count = 0, rate = 0;
    const bool accepted = ReadSampledSound(c.bytes.data(), int32_t(c.bytes.size()), &samples, &count, &rate);
    EXPECT_EQ(accepted, c.accepted) << c.bytes.size();
    if (accepted) {
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(rate, c.rate);
      EXPECT_EQ(samples, c.bytes.data() + 42);
    }
  }
  // Empty input has to be refused before the outputs are written, as they are null too.
  EXPECT_FALSE(ReadSampledSound(nullptr, 0, nullptr, nullptr, nullptr));
}

}  // namespace
