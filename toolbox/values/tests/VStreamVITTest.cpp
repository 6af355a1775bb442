#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/VHandleStreamVIT.h"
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

// The stream's bytes as a handle stream reads them.
struct HandleReader {
  explicit HandleReader(const std::vector<uint8_t>& bytes) {
    TbHandle h = TbNewHandle(int32_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    stream.AttachHandle(h);
  }
  VHandleStreamVIT stream;
};

std::vector<uint8_t> Written(VHandleStreamVIT& w) {
  TbHandle h = nullptr;
  w.DetachHandle(&h);
  std::vector<uint8_t> bytes(*h, *h + TbGetHandleSize(h));
  TbDisposeHandle(h);
  return bytes;
}

TEST(VStreamVIT, RectanglesStringsAndBlocksRoundTripInBothByteOrders) {
  VHandleStreamVIT w;
  ASSERT_EQ(w.WriteHeader(), 0);
  const TbRect rect{-3, 4, 500, 600};
  TbHandle block = TbNewHandle(3);
  std::memcpy(*block, "xyz", 3);
  EXPECT_EQ(w.PutRect(rect), 0);
  EXPECT_EQ(w.PutString(reinterpret_cast<const unsigned char*>("\x05" "Hello")), 0);
  EXPECT_EQ(w.PutBlock(block), 0);
  EXPECT_EQ(w.PutBlock(nullptr), 0) << "a missing block is the size 0";
  EXPECT_EQ(w.PutWord(77), 0);
  TbDisposeHandle(block);
  const std::vector<uint8_t> little = Written(w);
  const std::vector<uint8_t> expected = {0, 0, 5, 0, 0xFD, 0xFF, 4, 0, 0xF4, 1, 0x58, 2, 5, 0, 'H', 'e', 'l', 'l', 'o',
                                         3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0, 0, 77, 0};
  EXPECT_EQ(little, expected);
  // The same stream stored big-endian, as the mark says.
  const std::vector<uint8_t> big = {1, 0, 0, 5, 0xFF, 0xFD, 0, 4, 1, 0xF4, 2, 0x58, 0, 5, 'H', 'e', 'l', 'l', 'o',
                                    0, 0, 0, 3, 'x', 'y', 'z', 0, 0, 0, 0, 0, 77};
  for (const auto* bytes : {&little, &big}) {
    HandleReader r(*bytes);
    ASSERT_EQ(r.stream.ReadHeader(), 0);
    EXPECT_EQ(r.stream.GetVersion(), 5);
    TbRect got{};
    EXPECT_EQ(r.stream.GetRect(&got), 0);
    EXPECT_EQ(got.top, -3);
    EXPECT_EQ(got.left, 4);
    EXPECT_EQ(got.bottom, 500);
    EXPECT_EQ(got.right, 600);
    unsigned char text[32];
    EXPECT_EQ(r.stream.GetString(text, 31), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Hello");
    TbHandle read = nullptr, none = reinterpret_cast<TbHandle>(1);
    EXPECT_EQ(r.stream.GetBlock(&read), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(*read, 3), "xyz");
    TbDisposeHandle(read);
    EXPECT_EQ(r.stream.GetBlock(&none), 0);
    EXPECT_EQ(none, nullptr) << "the size 0 reads back as no handle";
    int16_t word = 0;
    EXPECT_EQ(r.stream.GetWord(&word), 0);
    EXPECT_EQ(word, 77) << (bytes == &big ? "big-endian" : "little-endian");
  }
}

TEST(VStreamVIT, ALongerStringKeepsWhatFitsAndTheNextItemStartsAfterIt) {
  std::vector<uint8_t> bytes = {0, 0, 5, 0, 40, 0};
  for (int i = 0; i < 40; ++i) bytes.push_back(uint8_t('a' + i % 26));
  bytes.push_back(0x34);
  bytes.push_back(0x12);
  HandleReader r(bytes);
  ASSERT_EQ(r.stream.ReadHeader(), 0);
  unsigned char text[32];
  EXPECT_EQ(r.stream.GetString(text, 31), 0);
  EXPECT_EQ(text[0], 31);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), 31), "abcdefghijklmnopqrstuvwxyzabcde");
  int16_t next = 0;
  EXPECT_EQ(r.stream.GetWord(&next), 0);
  EXPECT_EQ(next, 0x1234);
}

TEST(VStreamVIT, ADamagedLengthIsRefusedWithoutReadingPastTheData) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool block;
  };
  const Case cases[] = {
      {"string longer than the data", {0, 0, 5, 0, 200, 0, 'a', 'b'}, false},
      {"negative string length", {0, 0, 5, 0, 0xFF, 0xFF, 'a'}, false},
      {"block of 2 GB in 3 bytes", {0, 0, 5, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, true},
      {"block cut short", {0, 0, 5, 0, 8, 0, 0, 0, 1, 2, 3}, true},
      {"size cut short", {0, 0, 5, 0, 8, 0}, true},
  };
  for (const Case& c : cases) {
    HandleReader r(c.bytes);
    ASSERT_EQ(r.stream.ReadHeader(), 0) << c.what;
    if (c.block) {
      TbHandle block = reinterpret_cast<TbHandle>(1);
      EXPECT_EQ(r.stream.GetBlock(&block), -39) << c.what;
      EXPECT_EQ(block, nullptr) << c.what << ": nothing stale is left";
    } else {
      unsigned char text[32] = {9, 'x'};
      EXPECT_EQ(r.stream.GetString(text, 31), -39) << c.what;
      EXPECT_EQ(text[0], 0) << c.what << ": the text stays empty";
    }
  }
}

}  // namespace
