/*
 * Drives the typed stream interface over growing handles and fixed memory blocks, comparing the
 * stored bytes as well as the values read back. A stream has to be opened for reading or writing
 * before items move, and closing answers the error it has gathered. The first error stays pending
 * and stops later items, which is why most checks look at what a second call does. A pair of byte
 * orders, one for the stream and one for the host, decides whether items are swapped on the way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/AllocationProbe.h"
#include "tests/MemoryBudget.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/VStreamLimiter.h"

namespace {

// Takes the handle's full size, not the length written. The writer must first be closed with
// CloseWriting(true), which cuts off the room reserved ahead.
std::string Bytes(TbHandle h) { return std::string(*h, size_t(TbGetHandleSize(h))); }

// A handle stream over a handle of its own test, written and read back.
class HandleStreamTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (fHandle) TbDisposeHandle(fHandle);
  }
  TbHandle fHandle = nullptr;
};

TEST(VStream, AFreshStreamAnswersNotOpenToEverything) {
  VHandleStream stream;
  EXPECT_EQ(stream.GetError(), kStreamNotOpen);
  EXPECT_EQ(stream.GetLong(), 0);
  EXPECT_EQ(stream.GetReal(), 0.0);
  // A stream that is not open leaves the variable alone, whereas GetLongs further down sets its
  // count from 3 to 0.
  int32_t untouched = 77;
  EXPECT_EQ(stream.GetLongInto(&untouched), kStreamNotOpen);
  EXPECT_EQ(untouched, 77);
  EXPECT_EQ(stream.PutLongChecked(5), kStreamNotOpen);
  EXPECT_EQ(stream.GetHandle(), nullptr);
  int32_t count = 3, longs[3];
  EXPECT_EQ(stream.GetLongs(longs, &count), kStreamNotOpen);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream.GetPos(), -1);
}

TEST(VStream, ByteOrderArguments) {
  VPtrStream stream("", 0);
  int16_t s, h;
  // The first value is the stream's order and the second the host's; 2 is little-endian and 1
  // big-endian. Items are swapped when exactly one of them is 2: (2,2) no, (1,2) yes, (1,1) no,
  // (2,1) yes, and (7,9) no.
  stream.GetByteOrder(&s, &h);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(h, 2);
  EXPECT_FALSE(stream.NeedsSwap());
  stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  stream.GetByteOrder(&s, &h);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(stream.NeedsSwap());
  stream.SetByteOrder(kKeepByteOrder, kSetBigEndian);
  EXPECT_FALSE(stream.NeedsSwap());
  stream.SetByteOrder(kSetLittleEndian, 1);
  EXPECT_TRUE(stream.NeedsSwap());
  stream.SetByteOrder(7, 9);  // stored as they are: neither is 2
  stream.GetByteOrder(&s, &h);
  EXPECT_EQ(s, 7);
  EXPECT_FALSE(stream.NeedsSwap());
}

TEST(VStream, ALongReadsInEitherOrder) {
  const uint8_t data[] = {1, 2, 3, 4};
  VPtrStream stream(data, 4);
  stream.OpenReading();
  EXPECT_EQ(uint32_t(stream.GetLong()), 0x04030201u);
  stream.SetPos(0);
  stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  EXPECT_EQ(stream.GetLong(), 0x01020304);
}

TEST_F(HandleStreamTest, EveryTypedItemRoundTripsAndIsStoredInTheStreamOrder) {
  VHandleStream writer(&fHandle);
  writer.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  ASSERT_EQ(writer.OpenWriting(), 0);
  writer.PutByte(0xAB).PutWord(0x0102).PutLong(0x03040506).PutLong8(0x0708090A0B0C0D0E).PutReal(-1.5);
  EXPECT_EQ(writer.CloseWriting(true), 0);
  // 1 + 2 + 4 + 8 + 8 = 23 bytes, high byte first; the last eight are -1.5 as an IEEE double. The
  // length is passed because the zeros would otherwise end the string.
  const std::string expected(
      "\xAB\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\xBF\xF8\0\0\0\0\0\0", 23);
  EXPECT_EQ(Bytes(fHandle), expected);

  VHandleStream reader(&fHandle);
  // The order is not recorded in the data, so the reader has to be set to the one used for
  // writing.
  reader.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  ASSERT_EQ(reader.OpenReading(), 0);
  uint8_t b = 0;
  EXPECT_EQ(reader.GetByteInto(&b), 0);
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(reader.GetWord(), 0x0102);
  EXPECT_EQ(reader.GetLong(), 0x03040506);
  EXPECT_EQ(reader.GetLong8(), 0x0708090A0B0C0D0E);
  EXPECT_EQ(reader.GetReal(), -1.5);
  // All 23 bytes are used up, so this read gives 0 and leaves an error. CloseReading hands that
  // error out once, and afterwards the stream is simply not open.
  EXPECT_EQ(reader.GetByte(), 0);
  EXPECT_EQ(reader.GetError(), kStreamEndOfData);
  EXPECT_EQ(reader.CloseReading(), kStreamEndOfData);
  EXPECT_EQ(reader.GetError(), kStreamNotOpen);
}

TEST_F(HandleStreamTest, WritingArraysInTheOtherOrderLeavesTheCallersArray) {
  const int16_t words[2] = {0x0102, 0x0304};
  const int32_t longs[1] = {0x05060708};
  const double reals[1] = {2.0};
  VHandleStream writer(&fHandle);
  writer.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  writer.OpenWriting();
  EXPECT_EQ(writer.PutWords(words, 2), 0);
  EXPECT_EQ(writer.PutLongs(longs, 1), 0);
  EXPECT_EQ(writer.PutReals(reals, 1), 0);
  EXPECT_EQ(writer.PutWordsChecked(words, 0), 0);
  writer.CloseWriting(true);
  EXPECT_EQ(words[0], 0x0102);
  EXPECT_EQ(Bytes(fHandle), std::string("\1\2\3\4\5\6\7\x08\x40\0\0\0\0\0\0\0", 16));

  VHandleStream reader(&fHandle);
  reader.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  reader.OpenReading();
  int16_t w[2];
  // The count goes in as the number of items wanted and comes back as the number delivered, so it
  // is set anew before the next array.
  int32_t l[1], n = 2;
  double r[1];
  EXPECT_EQ(reader.GetWords(w, &n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(w[1], 0x0304);
  n = 1;
  reader.GetLongs(l, &n);
  EXPECT_EQ(l[0], 0x05060708);
  n = 1;
  reader.GetReals(r, &n);
  EXPECT_EQ(r[0], 2.0);
  reader.CloseReading();
}

TEST(VStream, AShortArrayReadDeliversTheWholeItemsAndSticks) {
  const uint8_t data[10] = {0, 0, 0, 1, 0, 0, 0, 2, 9, 9};
  VPtrStream stream(data, 10);
  stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  stream.OpenReading();
  // Three longs need 12 bytes and 10 are there: two whole items arrive and the trailing 9, 9 are
  // not delivered. SetPos clears the pending error, so the long at offset 4 can be read again.
  int32_t longs[3] = {0, 0, 0}, count = 3;
  EXPECT_EQ(stream.GetLongs(longs, &count), kStreamEndOfData);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(longs[0], 1);
  EXPECT_EQ(longs[1], 2);
  EXPECT_EQ(stream.GetWord(), 0);  // nothing more until a positioning
  EXPECT_EQ(stream.SetPos(4), 0);
  EXPECT_EQ(stream.GetLong(), 2);
}

// A typed item that the stream holds only part of is delivered as 0, never as the bytes that came.
TEST(VStream, AShortItemReadDeliversZero) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<double(VStream&)> read;
  };
  const Case kCases[] = {
      {"a word over 1 byte", "\x0D", [](VStream& s) { return double(s.GetWord()); }},
      {"a long over 2 bytes", std::string("\x0D\x00", 2), [](VStream& s) { return double(s.GetLong()); }},
      {"a long over 3 bytes", "\x01\x02\x03", [](VStream& s) { return double(s.GetLong()); }},
      {"a 64-bit integer over 7 bytes", "\x01\x02\x03\x04\x05\x06\x07", [](VStream& s) { return double(s.GetLong8()); }},
      {"a real over 5 bytes", "\x40\x09\x21\xFB\x54", [](VStream& s) { return s.GetReal(); }},
      {"a long into a variable over 2 bytes", "\x0D\x0E",
       [](VStream& s) {
         // Starts at 77 to show that an open stream running short stores 0 here, unlike a stream
         // that is not open, which leaves the variable as it was.
         int32_t value = 77;
         s.GetLongInto(&value);
         return double(value);
       }},
  };
  for (const Case& c : kCases) {
    // Both orders are tried because left-over bytes would show up differently: the single byte 0D
    // of the word would read as 13 in one order and as 3328 in the other.
    for (int16_t order : {kSetLittleEndian, kSetBigEndian}) {
      VPtrStream stream(c.bytes.data(), int32_t(c.bytes.size()));
      stream.SetByteOrder(order, kKeepByteOrder);
      stream.OpenReading();
      EXPECT_EQ(c.read(stream), 0.0) << c.what << ", stream order " << order;
      EXPECT_EQ(stream.GetError(), kStreamEndOfData) << c.what;
    }
  }
}

// What remains is told by the streams that have a size; the archive layers cannot tell.
TEST_F(HandleStreamTest, StreamsWithASizeTellWhatRemains) {
  const char data[10] = {};
  VPtrStream block(data, 10);
  block.OpenReading();
  EXPECT_EQ(block.GetRemaining(), 10);
  block.GetLong();
  EXPECT_EQ(block.GetRemaining(), 6);
  // A position beyond the end counts as nothing left, not as -2.
  block.SetPos(12);
  EXPECT_EQ(block.GetRemaining(), 0);

  fHandle = TbNewHandle(7);
  VHandleStream handle(&fHandle);
  handle.OpenReading();
  handle.GetWord();
  EXPECT_EQ(handle.GetRemaining(), 5);
  handle.CloseReading();

  VHandleStream below;
  VCompressStream compressed(&below, 0);
  EXPECT_EQ(compressed.GetRemaining(), kRemainingUnknown);
}

TEST(VStream, AHandleLongerThanTheDataIsNeverAllocated) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The length is a little-endian long ahead of the bytes: 2147483647 with nothing behind it,
  // 1048576 with two bytes, and 3 with two bytes. It has to be compared with what remains before
  // memory is requested. The literals are split before "ab" because a and b would otherwise be
  // read as hex digits of the escape.
  const Case kCases[] = {
      {"the largest length and no data", "\xFF\xFF\xFF\x7F"},
      {"a megabyte announced, two bytes held", std::string("\x00\x00\x10\x00" "ab", 6)},
      {"one byte short", std::string("\x03\x00\x00\x00" "ab", 6)},
  };
  for (const Case& c : kCases) {
    VPtrStream stream(c.bytes.data(), int32_t(c.bytes.size()));
    stream.OpenReading();
    AllocationProbe probe(4096);
    EXPECT_EQ(stream.GetHandle(), nullptr) << c.what;
    EXPECT_EQ(stream.GetError(), kStreamEndOfData) << c.what;
    EXPECT_EQ(probe.LargestRefused(), 0) << c.what;
  }
}

TEST(VStream, PutHexWritesTwoUpperCaseDigitsPerByte) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  stream.OpenWriting();
  const uint8_t bytes[] = {0x0F, 0xA0};
  EXPECT_EQ(stream.PutHex(bytes, 2), 0);
  stream.CloseWriting(true);
  EXPECT_EQ(Bytes(h), "0FA0");
  TbDisposeHandle(h);
}

TEST_F(HandleStreamTest, HandlesTravelAsALengthAndTheirBytes) {
  TbHandle payload = TbNewHandle(3);
  std::memcpy(*payload, "xyz", 3);
  VHandleStream writer(&fHandle);
  writer.OpenWriting();
  writer.PutHandle(payload).PutHandle(payload);
  writer.CloseWriting(true);
  TbDisposeHandle(payload);
  EXPECT_EQ(Bytes(fHandle), std::string("\3\0\0\0xyz\3\0\0\0xyz", 14));

  VHandleStream reader(&fHandle);
  reader.OpenReading();
  TbHandle first = reader.GetHandle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Bytes(first), "xyz");
  TbDisposeHandle(first);
  reader.CloseReading();

  // A stream that ends inside the announced data.
  const char cut[] = "\5\0\0\0ab";
  VPtrStream shortStream(cut, 6);
  shortStream.OpenReading();
  EXPECT_EQ(shortStream.GetHandle(), nullptr);
  EXPECT_EQ(shortStream.GetError(), kStreamEndOfData);
}

// Lets a fixed number of bytes pass.
class Allowance : public VStreamLimiter {
 public:
  explicit Allowance(int32_t bytes) : fBytes(bytes) {}
  // Has a side effect: bytes that pass are charged to the allowance, while a refused item costs
  // nothing. With 6 allowed, the first long leaves 2, and the second is refused with those 2 still
  // left.
  bool Refuses(int32_t byteCount) override {
    if (byteCount > fBytes) return true;
    fBytes -= byteCount;
    return false;
  }

 private:
  int32_t fBytes;
};

TEST_F(HandleStreamTest, ALimiterRefusalMovesNoByteOfTheItem) {
  Allowance allowance(6);
  VHandleStream writer(&fHandle);
  writer.SetLimiter(&allowance);
  writer.OpenWriting();
  writer.PutLong(1);
  EXPECT_EQ(writer.PutLongChecked(2), kStreamRefused);
  EXPECT_EQ(writer.CloseWriting(true), kStreamRefused);
  EXPECT_EQ(TbGetHandleSize(fHandle), 1028);  // an error above 200 is not cut

  const char data[8] = {};
  for (bool viaReadData : {false, true}) {
    Allowance small(2);
    VPtrStream reader(data, 8);
    reader.SetLimiter(&small);
    reader.OpenReading();
    char buffer[8];
    int32_t count = 4;
    int16_t result = viaReadData ? reader.ReadData(buffer, &count) : reader.GetData(buffer, &count);
    EXPECT_EQ(result, kStreamRefused);
    // On a refusal ReadData reports 0 bytes delivered, but GetData leaves the count as it was
    // passed in.
    EXPECT_EQ(count, viaReadData ? 0 : 4) << (viaReadData ? "ReadData" : "GetData");
    EXPECT_EQ(reader.GetPos(), -1);
  }
}

TEST_F(HandleStreamTest, AConvertedCopyThatCannotBeMadeGives100) {
  std::vector<int32_t> longs(4096, 1);
  VHandleStream writer(&fHandle);
  writer.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  writer.OpenWriting();
  // Makes room for the 16384 bytes beforehand, so the converted copy is the allocation that fails
  // under a budget of 0. The budget ends with its block, which shows that the next put fails
  // because of the pending error and not for lack of memory.
  writer.SetSize(20000);
  {
    MemoryBudget budget(0);
    EXPECT_EQ(writer.PutLongs(longs.data(), 4096), kStreamNoMemory);
  }
  EXPECT_EQ(writer.PutLongChecked(1), kStreamNoMemory);  // the error sticks
  EXPECT_EQ(writer.CloseWriting(true), kStreamNoMemory);
  EXPECT_EQ(TbGetHandleSize(fHandle), 0);  // cut to what was written: nothing
}

// An object with a stream form of its own: one long, and the tag it was asked for.
class Counter : public VObject {
 public:
  int32_t ReadFromStream(VStream& stream, int32_t tag) override {
    fTag = tag;
    return stream.GetLongInto(&fValue);
  }
  int32_t WriteToStream(VStream& stream, int32_t tag) const override {
    fTag = tag;
    return stream.PutLongChecked(fValue);
  }
  int32_t fValue = 0;
  // Mutable because WriteToStream is const and still has to record its tag; -1 means that neither
  // method has run.
  mutable int32_t fTag = -1;
};

TEST_F(HandleStreamTest, ObjectsReadAndWriteThemselves) {
  Counter out;
  out.fValue = 42;
  VHandleStream writer(&fHandle);
  writer.OpenWriting();
  EXPECT_EQ(writer.WriteObject(out, true), 0);
  // WriteObject's second argument chooses between the tag VVAL and 0; ReadObject passes 0.
  EXPECT_EQ(out.fTag, int32_t(TbFourCC("VVAL")));
  EXPECT_EQ(writer.WriteObject(out, false), 0);
  EXPECT_EQ(out.fTag, 0);
  writer.CloseWriting(true);

  VHandleStream reader(&fHandle);
  Counter in;
  EXPECT_EQ(reader.ReadObject(in), kStreamNotOpen);
  EXPECT_EQ(in.fTag, -1);  // not called while an error is pending
  reader.OpenReading();
  EXPECT_EQ(reader.ReadObject(in), 0);
  EXPECT_EQ(in.fValue, 42);
  EXPECT_EQ(in.fTag, 0);
  reader.ReadObject(in);
  EXPECT_EQ(reader.ReadObject(in), kStreamEndOfData);
  reader.CloseReading();
}

}  // namespace
