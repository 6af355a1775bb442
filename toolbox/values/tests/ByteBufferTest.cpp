/*
 * Values are written into a growing ByteBuffer, the bytes are compared with literal strings, and
 * the same bytes are read back through read buffers laid over memory handles. A write buffer owns
 * its block until DisposeWriteBuffer, even after TrimWriteBuffer has handed out the handle; a read
 * buffer borrows its handle, which must outlive the reads. Writes and reads report failures as
 * error codes, and the tests pin down what is left behind after one. The later tests cover the
 * tagged form of LangValue records, with headers whose counts promise more than the data holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "toolbox/values/tests/AppStringsFixture.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/BufferObjects.h"
#include "toolbox/values/ByteSwap.h"
#include "tests/MemoryBudget.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"

namespace {

// Takes b.end as the length, so zero bytes inside the data are kept and unused capacity stays out.
std::string Written(ByteBuffer& b) { return std::string(*b.block, size_t(b.end)); }

// The handle is exactly as large as the string, so its size marks the end of the data for a read
// buffer. The caller disposes of it.
TbHandle HandleOf(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST(ByteBuffer, GrowsInWholeStepsAndTrims) {
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  ASSERT_EQ(b.capacity, 4096);
  std::string data(5000, 'x');
  EXPECT_EQ(WriteBufferBytes(&b, data.data(), 5000), 0);
  // 5000 bytes do not fit into the first 4096. The capacity goes to 12288, three steps of 4096,
  // although two steps would hold the data.
  EXPECT_EQ(b.capacity, 12288);
  // Trimming cuts the block to the 5000 bytes used. The buffer still releases it, so the test does
  // not dispose of h itself.
  TbHandle h = TrimWriteBuffer(&b);
  EXPECT_EQ(TbGetHandleSize(h), 5000);
  DisposeWriteBuffer(&b);
  EXPECT_EQ(b.block, nullptr);
}

TEST(ByteBuffer, AFailedGrowthSticks) {
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  {
    // The first block is allocated before the budget applies, so it is the growth to 9000 bytes
    // that fails.
    MemoryBudget budget(1000);
    std::string data(9000, 'x');
    EXPECT_NE(WriteBufferBytes(&b, data.data(), 9000), 0);
  }
  int16_t stored = b.error;
  // The budget has ended by now and a single byte would fit the first block, so only the
  // remembered error can refuse this write.
  EXPECT_EQ(WriteBufferByte(&b, 1), stored);
  // Nothing of the failed 9000 bytes was counted in: the end did not move.
  EXPECT_EQ(b.end, 0);
  DisposeWriteBuffer(&b);
}

TEST(ByteBuffer, EntitiesAreEscaped) {
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  // The tab becomes a three-digit reference, the byte 1 is dropped, and 0xC8 passes through
  // unchanged. The length given below leaves out the literal's closing zero.
  const char text[] = "a<b>&\"'\t\x01\xC8z";
  WriteBufferEscaped(&b, text, int32_t(sizeof text - 1));
  EXPECT_EQ(Written(b), "a&lt;b&gt;&amp;&quot;&apos;&#009;\xC8z");
  DisposeWriteBuffer(&b);
}

TEST(ByteBuffer, ReadsStopAtTheEndOfTheData) {
  TbHandle h = HandleOf(std::string("\x07", 1));
  ByteBuffer b;
  InitReadBuffer(&b, false, h);
  int16_t error = 0;
  // One byte is there, but a word needs two and a long four. A read that does not fit returns 0,
  // sets the error and leaves the position where it was, so the lone byte is not used up.
  EXPECT_EQ(ReadBufferWord(&b, &error), 0);
  EXPECT_EQ(error, kBufferOutOfData);
  EXPECT_EQ(ReadBufferLong(&b, &error), 0);
  EXPECT_EQ(error, kBufferOutOfData);
  EXPECT_EQ(b.readPosition, 0);
  ByteBuffer sized;
  InitReadBufferSized(&sized, false, h, 100);
  EXPECT_EQ(sized.end, 1) << "the end stays within the handle";
  DisposeMemHandle(h);
}

TEST(ByteBuffer, AStartOutsideTheDataReadsNothing) {
  // Two longs, 1 and 2, low byte first. Start 4 therefore reads 2, while start 8 is just past the
  // data and has nothing to read.
  TbHandle h = HandleOf(std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
  struct Case {
    int32_t start;
    int32_t value;
    int16_t error;
  };
  const Case kCases[] = {{0, 1, 0}, {4, 2, 0}, {8, 0, kBufferOutOfData}, {20, 0, kBufferOutOfData},
                         {-4, 0, kBufferOutOfData}, {INT32_MIN, 0, kBufferOutOfData}};
  for (const Case& c : kCases) {
    ByteBuffer b;
    InitReadBufferAt(&b, false, h, c.start);
    int16_t error = 0;
    EXPECT_EQ(ReadBufferLong(&b, &error), c.value) << "start " << c.start;
    EXPECT_EQ(error, c.error) << "start " << c.start;
  }
  // The handle is released once, after the loop, because the read buffers set up over it do not
  // own it.
  DisposeMemHandle(h);
}

TEST(ByteBuffer, SwappedNumbersAndHexHelpers) {
  ByteBuffer b;
  // With the second argument true, numbers go out high byte first: 0x0102 is written as 01 02.
  InitWriteBuffer(&b, true, false);
  WriteBufferWord(&b, 0x0102);
  WriteBufferLong(&b, 0x03040506);
  EXPECT_EQ(Written(b), std::string("\x01\x02\x03\x04\x05\x06", 6));
  DisposeWriteBuffer(&b);
  unsigned char hex[3];
  // The digits start at hex + 1. 171 is 10 * 16 + 11, which gives A and B.
  ByteToHexPString(171, hex);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(hex + 1), 2), "AB");
  EXPECT_EQ(HexPairToByte("fF"), 255);
}

TEST(ValueBufferForms, LayoutsOfTextsRealsAndArrays) {
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  LangValue text;
  text.tag = kLangText;
  text.text.length = 3;
  text.text.handle = HandleOf("abc");
  WriteBufferValue(&b, text);
  // A tag byte, a 16-bit length with the low byte first, then the characters. The literal is split
  // because a, b and c are hex digits and would otherwise be read as part of the escape before
  // them.
  EXPECT_EQ(Written(b), std::string("\x02\x03\x00" "abc", 6));
  LangValue real;
  real.tag = kLangReal;
  real.real = 1.0;
  int32_t before = b.end;
  WriteBufferValue(&b, real);
  // One byte for the tag and ten for the number, which takes only eight in memory.
  EXPECT_EQ(b.end - before, 11);
  LangValue longs;
  longs.tag = kLangLongArray;
  // The count is the number of the last element, and element 0 exists too, so a count of 2 needs
  // three longs, or 12 bytes.
  longs.array.count = 2;
  longs.array.handle = NewMemHandle(12);
  int32_t values[3] = {7, 8, 9};
  std::memcpy(*longs.array.handle, values, 12);
  before = b.end;
  WriteBufferValue(&b, longs);
  // The 8 bytes between tag and elements are the count and the current element, four bytes for
  // either.
  EXPECT_EQ(b.end - before, 1 + 8 + 12) << "elements 0 to 2";
  LangValue pointer;
  pointer.tag = kLangPointer;
  // A pointer has no form in the stream. It comes last here, so the three values before it are
  // what is read back.
  EXPECT_EQ(WriteBufferValue(&b, pointer), kBufferCannotWrite);
  TbHandle data = TrimWriteBuffer(&b);
  ByteBuffer r;
  InitReadBuffer(&r, false, data);
  LangValue back;
  ASSERT_EQ(ReadBufferValue(&r, &back), 0);
  EXPECT_EQ(back.tag, kLangText);
  EXPECT_EQ(std::string(*back.text.handle, 3), "abc");
  // The value read owns a new handle, so it is disposed of before back is filled again. The real
  // that follows owns nothing.
  DisposeValue(back);
  ASSERT_EQ(ReadBufferValue(&r, &back), 0);
  EXPECT_EQ(+back.real, 1.0);
  ASSERT_EQ(ReadBufferValue(&r, &back), 0);
  EXPECT_EQ(+back.array.count, 2);
  int32_t third = 0;
  std::memcpy(&third, *back.array.handle + 8, 4);
  EXPECT_EQ(third, 9);
  DisposeValue(back);
  DisposeValue(text);
  DisposeValue(longs);
  // This also releases the block r was reading, so it has to come after the last read.
  DisposeWriteBuffer(&b);
}

TEST(ValueBufferForms, CountsBeyondTheDataAreRefusedBeforeAllocating) {
  // An array tag, a last element number of 0x7FFFFFFF and a current element of 0, with no element
  // bytes after them.
  TbHandle damaged = HandleOf(std::string("\x10\xFF\xFF\xFF\x7F\x00\x00\x00\x00", 9));
  ByteBuffer r;
  InitReadBuffer(&r, false, damaged);
  // The small budget stands in the way of a reader that would allocate for the count before
  // comparing it with the data.
  MemoryBudget budget(64 * 1024);
  LangValue value;
  EXPECT_EQ(ReadBufferValue(&r, &value), kBufferOutOfData);
  // After a refusal the value is undefined and holds no handle, so the caller has nothing to
  // dispose of.
  EXPECT_EQ(value.tag, kLangUndefined);
  EXPECT_EQ(+value.array.handle, nullptr);
  DisposeMemHandle(damaged);
  // The length word says 32767, but only two characters follow.
  TbHandle text = HandleOf(std::string("\x02\xFF\x7F" "ab", 5));
  InitReadBuffer(&r, false, text);
  EXPECT_EQ(ReadBufferValue(&r, &value), kBufferOutOfData);
  DisposeMemHandle(text);
}

// Counts that pass the check against the data but whose sizes pass 32 bits: the element block of a
// text array of 2^28 + 1 elements would be cut to 16 bytes, and the Booleans' byte count of the
// largest element number would wrap.
TEST(ValueBufferForms, ArraySizesBeyond32BitsAreRefused) {
  struct Case {
    const char* what;
    uint8_t type;
    int32_t lastElement;
    int32_t dataBytes;
    int16_t answer;
  };
  // A text takes at least its 2-byte length, so 2^28 + 1 texts need (1 << 29) + 2 bytes, just what
  // the first case supplies. The Booleans would need about 2^28 bytes and have 64.
  const Case kCases[] = {
      {"a text array of 2^28 + 1 elements", kLangTextArray, 1 << 28, (1 << 29) + 2, kBufferCannotWrite},
      {"Booleans up to the largest element number", kLangBooleanArray, INT32_MAX, 64, kBufferOutOfData},
      {"Booleans up to 8 below it", kLangBooleanArray, INT32_MAX - 8, 64, kBufferOutOfData},
  };
  for (const Case& c : kCases) {
    // The 9 bytes are the header: tag, last element number and current element.
    TbHandle data = NewMemHandle(9 + c.dataBytes);
    ASSERT_NE(data, nullptr) << c.what;
    // Clearing 64 bytes covers the header and so sets the current element to 0. The rest of the
    // half-gigabyte block stays as allocated.
    std::memset(*data, 0, 64);
    (*data)[0] = char(c.type);
    std::memcpy(*data + 1, &c.lastElement, 4);
    ByteBuffer r;
    InitReadBuffer(&r, false, data);
    LangValue value;
    EXPECT_EQ(ReadBufferValue(&r, &value), c.answer) << c.what;
    EXPECT_EQ(+value.array.handle, nullptr) << c.what;
    DisposeMemHandle(data);
  }
}

// A Boolean array comes back in the 16-bit words arrays keep, though the stream carries only the
// bytes its elements need: every element, the last of a word among them, reads as it was written.
TEST(ValueBufferForms, BooleanArraysComeBackInWholeWords) {
  // Counts on both sides of byte and word limits: 7 means eight flags and fills a byte, 15 fills a
  // word, 16 starts the next one.
  for (int32_t n : {0, 1, 7, 8, 15, 16, 17, 40}) {
    LangValue flags;
    flags.tag = kLangBooleanArray;
    flags.array.count = n;
    flags.array.handle = NewMemHandle(int32_t(ArrayBlockSize(kLangBooleanArray, n, 0)));
    std::memset(*flags.array.handle, 0, size_t(TbGetHandleSize(flags.array.handle)));
    // The last flag is set whatever its number, so losing it would show. For a count of 8,
    // elements 1, 4, 7 and 8 are set.
    for (int32_t i = 0; i <= n; ++i) SetBooleanElement(flags, i, i % 3 == 1 || i == n);
    ByteBuffer b;
    InitWriteBuffer(&b, false, false);
    ASSERT_EQ(WriteBufferValue(&b, flags), 0) << n;
    // The bytes are copied into a handle of their own, so the write buffer can go before the
    // reading starts.
    TbHandle data = NewMemHandle(GetWriteBufferPosition(&b));
    std::memcpy(*data, GetWriteBufferData(&b), size_t(GetWriteBufferPosition(&b)));
    DisposeWriteBuffer(&b);
    ByteBuffer r;
    InitReadBuffer(&r, false, data);
    LangValue back;
    ASSERT_EQ(ReadBufferValue(&r, &back), 0) << n;
    EXPECT_EQ(+back.array.count, n);
    // For a count of 16 the 17 flags take 3 bytes in the stream but 4 in the array, so the block
    // read back must be larger than the bytes it came from.
    EXPECT_GE(TbGetHandleSize(back.array.handle), ArrayBlockSize(kLangBooleanArray, n, 0)) << n;
    for (int32_t i = 0; i <= n; ++i) EXPECT_EQ(GetBooleanElement(back, i), i % 3 == 1 || i == n) << n << ", element " << i;
    DisposeValue(back);
    DisposeValue(flags);
    DisposeMemHandle(data);
  }
}

// The kinds of arrays whose elements the form does not carry come back with their count and
// current element at once, whatever the count: none walks elements the stream cannot hold.
TEST(ValueBufferForms, ArraysWithoutElementFormsReadOnlyTheirCounts) {
  const uint8_t kKinds[] = {kLang2DArray, kLangPointerArray, kLangLong8Array, kLangBlobArray, kLangTimeArray};
  // INT32_MAX is the count at which adding one for element 0 would overflow 32 bits.
  const int32_t kCounts[] = {0, 1 << 20, INT32_MAX - 1, INT32_MAX};
  for (uint8_t kind : kKinds) {
    for (int32_t n : kCounts) {
      std::string bytes(1, char(kind));
      bytes.append(reinterpret_cast<const char*>(&n), 4);
      // The current element, 3, completes the 9-byte header. No element bytes follow.
      bytes.append("\x03\x00\x00\x00", 4);
      TbHandle data = HandleOf(bytes);
      ByteBuffer r;
      InitReadBuffer(&r, false, data);
      LangValue value;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(ReadBufferValue(&r, &value), 0) << int(kind) << " of " << n;
      // The time limit is what shows a walk over the elements, since the result alone could not.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << int(kind) << " of " << n;
      EXPECT_EQ(value.tag, kind);
      EXPECT_EQ(+value.array.count, n) << int(kind);
      EXPECT_EQ(+value.array.current, 3) << int(kind);
      // The header was used up to its last byte and nothing was asked for beyond it.
      EXPECT_EQ(ReadBufferRemaining(&r), 0) << int(kind);
      DisposeValue(value);
      DisposeMemHandle(data);
    }
  }
}

TEST(ValueBufferForms, VariablesSwapTheirFieldsInTheCopyOnly) {
  VariableRecord record;
  record.bytes[0] = 3;
  record.SetLong(32, 0x01020304);
  ByteBuffer b;
  InitWriteBuffer(&b, true, false);
  LangValue flag;
  flag.tag = kLangBoolean;
  flag.boolean = 1;
  WriteBufferVariable(&b, record, &flag);
  EXPECT_EQ(record.Long(32), 0x01020304);
  // The record takes 46 bytes, and the Boolean adds its tag and one byte of value.
  EXPECT_EQ(b.end, 46 + 2);
  // In the buffer the long at offset 32 starts with its high byte, while the caller's record still
  // has the order it was set in.
  EXPECT_EQ(static_cast<uint8_t>((*b.block)[32]), 0x01);
  TbHandle data = TrimWriteBuffer(&b);
  ByteBuffer r;
  InitReadBuffer(&r, true, data);
  VariableRecord back;
  LangValue value;
  ASSERT_EQ(ReadBufferVariable(&r, &back, &value), 0);
  EXPECT_EQ(back.Long(32), 0x01020304);
  EXPECT_EQ(value.boolean, 1);
  DisposeWriteBuffer(&b);
}

class BufferTexts : public AppStringsFixture {};

TEST_F(BufferTexts, ObjectsOverTheBuffer) {
  CBufferTemp temp(false, false);
  VText text;
  text.FromUniCString(u"a<\u00E9");
  // With false the text is escaped, a&lt; and 0x8E making 6 bytes. With true it goes in as it is,
  // in 3. The null string between them adds nothing, hence the size of 9.
  temp.WriteValueText(text, false);
  temp.WriteCString(nullptr);
  temp.WriteValueText(text, true);
  EXPECT_EQ(temp.GetSize(), 9);
  // Detaching passes the handle to the test, which disposes of it once the reader is done.
  TbHandle h = temp.DetachHandle();
  EXPECT_EQ(std::string(*h, 9), "a&lt;\x8E" "a<\x8E");
  CReadBufferHandle reader(h, false);
  char two[2];
  EXPECT_EQ(reader.ReadBytes(two, 2), 2);
  // After a and & the next four bytes are 6C 74 3B 8E, read low byte first.
  EXPECT_EQ(reader.ReadLong(), int32_t(0x8E3B746C));
  // Three bytes remain. A request for five gets none rather than a part, and the position stays
  // short of the end.
  EXPECT_EQ(reader.ReadBytes(two, 5), 0);
  EXPECT_FALSE(reader.AtEnd());
  DisposeMemHandle(h);
}

}  // namespace
