#include <gtest/gtest.h>

#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"

namespace {

// A run of damaged bytes is either repaired or reported, never delivered: across the first
// frames every burst of 600 bytes is tried at steps of 512.
TEST(ArchiveChain, BurstsAreRepairedOrReportedNeverDelivered) {
  Bytes data = NoiseBytes(60000, 3);
  Bytes bytes = WriteChain(data);
  int repaired = 0;
  int reported = 0;
  for (size_t at = 100; at + 600 < bytes.size(); at += 512) {
    Bytes damaged = bytes;
    for (size_t i = at; i < at + 600; ++i) damaged[i] ^= 0xA5;
    Bytes back;
    int16_t error = ReadChain(damaged, back);
    if (error == kStreamEndOfData) {
      ASSERT_EQ(back, data) << "burst at " << at;
      ++repaired;
    } else {
      ASSERT_EQ(error, kStreamDamaged) << "burst at " << at;
      ++reported;
    }
  }
  EXPECT_GT(repaired, reported) << "most bursts touch one sealed block of a group";
}

}  // namespace
