#include <gtest/gtest.h>

#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VInterlacingStream.h"
#include "toolbox/streams/VRedundancyStream.h"

namespace {

constexpr int32_t kN = 3;
constexpr int32_t kA = 4;

Bytes WriteChain(const Bytes& data) {
  TbHandle h = nullptr;
  {
    VHandleStream file(&h);
    VInterlacingStream interlacing(&file, kA);
    VRedundancyStream redundancy(&interlacing, kN);
    VCompressStream compression(&redundancy, 0);
    EXPECT_EQ(compression.OpenWriting(), 0);
    EXPECT_EQ(compression.PutData(data.data(), int32_t(data.size())), 0);
    EXPECT_EQ(compression.CloseWriting(true), 0);
  }
  Bytes bytes = BytesOfHandle(h);
  TbDisposeHandle(h);
  return bytes;
}

int16_t ReadChain(const Bytes& stored, Bytes& out) {
  TbHandle h = HandleOfBytes(stored);
  VHandleStream file(&h);
  VInterlacingStream interlacing(&file, kA);
  VRedundancyStream redundancy(&interlacing, kN);
  VCompressStream compression(&redundancy, 0);
  EXPECT_EQ(compression.OpenReading(), 0);
  int16_t error = ReadAll(compression, out, 10000);
  compression.CloseReading();
  TbDisposeHandle(h);
  return error;
}

TEST(ArchiveChain, CompressedProtectedInterlacedDataRoundTrips) {
  Bytes data = TextLikeBytes(150000, 1);
  Bytes noise = NoiseBytes(50000, 2);
  data.insert(data.end(), noise.begin(), noise.end());
  Bytes bytes = WriteChain(data);
  Bytes back;
  EXPECT_EQ(ReadChain(bytes, back), kStreamEndOfData);
  EXPECT_EQ(back, data);
}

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
