// Handles in record streams: written and read back as they are, and a condition line stored on a
// machine of the other byte order turned into this one's, so that it evaluates as it was written.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "language/core/DebuggerEvaluation.h"
#include "language/core/HandleStreams.h"
#include "language/core/MethodCode.h"
#include "language/core/tests/LanguageFixture.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/ValueCodes.h"

namespace {

using HandleStreams = LanguageFixture;

TbHandle HandleOf(const std::vector<uint8_t>& bytes) {
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::vector<uint8_t> BytesOf(TbHandle h) {
  return h ? std::vector<uint8_t>(*h, *h + TbGetHandleSize(h)) : std::vector<uint8_t>{};
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// A stream over the bytes, its head read.
struct ReadingStream {
  explicit ReadingStream(const std::vector<uint8_t>& bytes) {
    stream.AttachHandle(HandleOf(bytes));
    EXPECT_EQ(stream.ReadHeader(), 0);
  }
  VHandleStreamVIT stream;
};

TEST_F(HandleStreams, AHandleAndNoHandleComeBackAsTheyWereWritten) {
  VHandleStreamVIT out;
  ASSERT_EQ(out.WriteHeader(), 0);
  TbHandle line = HandleOf(AssembleLine("40+2"));
  ASSERT_EQ(WriteHandleToStream(out, line), 0);
  ASSERT_EQ(WriteHandleToStream(out, nullptr), 0);
  TbHandle written = nullptr;
  ASSERT_EQ(out.DetachHandle(&written), 0);
  ReadingStream in(BytesOf(written));
  TbHandle back = nullptr;
  ASSERT_EQ(ReadHandleFromStream(in.stream, &back), 0);
  EXPECT_EQ(BytesOf(back), BytesOf(line));
  TbHandle none = line;
  EXPECT_EQ(ReadHandleFromStream(in.stream, &none), 0);
  EXPECT_EQ(none, nullptr) << "size 0 is no handle";
  TbDisposeHandle(back);
  TbDisposeHandle(line);
  TbDisposeHandle(written);
}

TEST_F(HandleStreams, ASizeBeyondTheStreamIsRefusedWithoutAHandle) {
  std::vector<uint8_t> bytes = {0, 0, 5, 0, 0xff, 0xff, 0xff, 0x7f};  // a size of 2^31 - 1
  bytes.resize(bytes.size() + 8, 0);
  ReadingStream in(bytes);
  TbHandle h = nullptr;
  EXPECT_EQ(ReadHandleFromStream(in.stream, &h), kStreamVITEndOfData);
  EXPECT_EQ(h, nullptr);
}

TEST_F(HandleStreams, ALineFromTheOtherByteOrderIsTurnedHeadAndTokens) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  std::vector<uint8_t> native = AssembleLine("40+2", 7);
  const int16_t trueNext = 0x0304;
  std::memcpy(native.data() + 4, &trueNext, 2);
  int16_t tokenBytes = 0;
  std::memcpy(&tokenBytes, native.data() + 2, 2);
  ASSERT_GT(tokenBytes, 0);

  // The other machine's form: the head's words turned (its two bytes at 6 stay), the tokens by the
  // toolbox's converter.
  std::vector<uint8_t> stored = native;
  for (int at : {0, 2, 4, 8, 10, 12, 14}) std::swap(stored[size_t(at)], stored[size_t(at + 1)]);
  ASSERT_FALSE(SwapTokenizedCode(kSwapFromHost, tokenBytes, stored.data() + kCodeLineHeaderSize));
  ASSERT_NE(stored, native);

  std::vector<uint8_t> bytes = {1, 0, 0, 5};
  PutBigEndian(bytes, uint32_t(stored.size()), 4);
  bytes.insert(bytes.end(), stored.begin(), stored.end());
  ReadingStream in(bytes);
  ASSERT_TRUE(in.stream.IsSwapped());
  TbHandle line = nullptr;
  ASSERT_EQ(ReadHandleFromStream(in.stream, &line), 0);
  EXPECT_EQ(BytesOf(line), native);
  RunInProcess([&](LanguageTask*) {
    LangValue value;
    ASSERT_EQ(EvaluateForDebugger(nullptr, line, value), 0);
    double n = 0;
    EXPECT_TRUE(LangValueNumber(value, &n));
    EXPECT_EQ(n, 42);
    DisposeValue(value);
  });
  TbDisposeHandle(line);

  // A block too short for a line's head cannot be a line of the other order.
  std::vector<uint8_t> shortBlock = {1, 0, 0, 5};
  PutBigEndian(shortBlock, 3, 4);
  shortBlock.insert(shortBlock.end(), {1, 2, 3});
  ReadingStream refused(shortBlock);
  EXPECT_NE(ReadHandleFromStream(refused.stream, &line), 0);
  EXPECT_EQ(line, nullptr);
}

}  // namespace
