#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolbox/values/VStreamVIT.h"

namespace {

// A record stream over a byte vector; reading past the end answers -39, as the handle kind does.
class BytesStreamVIT : public VStreamVIT {
 public:
  std::vector<uint8_t> bytes;

  int32_t ReadBytes(void* buffer, int32_t count) override {
    if (fPosition + count > int32_t(bytes.size())) {
      fLastCount = 0;
      return fError = -39;
    }
    std::memcpy(buffer, bytes.data() + fPosition, count);
    fPosition += count;
    fLastCount = count;
    return fError = 0;
  }
  int32_t WriteBytes(const void* buffer, int32_t count) override {
    const auto* b = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.begin() + fPosition, b, b + count);
    fPosition += count;
    fLastCount = count;
    return fError = 0;
  }
};

TEST(VStreamVIT, HeaderAndNumbersAreLittleEndianWhenWritten) {
  BytesStreamVIT s;
  EXPECT_EQ(s.WriteHeader(), 0);
  EXPECT_EQ(s.PutWord(0x1234), 0);
  EXPECT_EQ(s.PutLong(0x01020304), 0);
  const std::vector<uint8_t> expected = {0, 0, 5, 0, 0x34, 0x12, 4, 3, 2, 1};
  EXPECT_EQ(s.bytes, expected);
  EXPECT_EQ(s.EndWriting(), 0);
}

TEST(VStreamVIT, AMarkedStreamIsSwappedOnReading) {
  BytesStreamVIT s;
  s.bytes = {1, 0, 0, 5, 0x12, 0x34, 1, 2, 3, 4};
  EXPECT_EQ(s.ReadHeader(), 0);
  EXPECT_TRUE(s.IsSwapped());
  EXPECT_EQ(s.GetVersion(), 5);
  int16_t w = 0;
  int32_t l = 0;
  EXPECT_EQ(s.GetWord(&w), 0);
  EXPECT_EQ(s.GetLong(&l), 0);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, 0x01020304);
  EXPECT_EQ(s.EndReading(), 0);
}

TEST(VStreamVIT, ReadingPastTheEndAnswersTheKindsErrorAndKeepsTheValue) {
  BytesStreamVIT s;
  s.bytes = {0};
  EXPECT_EQ(s.ReadHeader(), -39) << "the reserved byte is missing";

  BytesStreamVIT t;
  t.bytes = {0, 0, 7, 0, 0xAA};
  EXPECT_EQ(t.ReadHeader(), 0);
  EXPECT_EQ(t.GetVersion(), 7);
  int32_t l = 99;
  EXPECT_EQ(t.GetLong(&l), -39);
  EXPECT_EQ(l, 99) << "a failed read leaves the value alone";
}

}  // namespace
