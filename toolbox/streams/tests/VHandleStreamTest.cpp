/*
 * Exercises a stream that reads and writes inside a resizable handle, and its read-only
 * counterpart over a fixed block of memory. A write that needs room grows the handle to 1024 bytes
 * past its end, and closing with true trims the spare room again. Calls made in the wrong state
 * are answered with a code, while a failed read or write leaves an error pending that later calls
 * run into. Positioning clears an end-of-data error but not the graver ones. The handles stay the
 * property of the tests, which dispose of them after the last close.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/MemoryBudget.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

// Copies exactly size bytes without a terminator, so the handle size equals the text length. The
// caller owns the result and has to dispose of it.
TbHandle HandleOf(const char* text, int32_t size) {
  TbHandle h = TbNewHandle(size);
  std::memcpy(*h, text, size_t(size));
  return h;
}

TEST(VHandleStream, AVariableWithoutAHandleReceivesOne) {
  TbHandle h = nullptr;
  {
    // The inner scope destroys the stream before the handle is examined, so the checks after it
    // cover the destructor as well as the close. The handle already exists here, before the stream
    // is opened.
    VHandleStream stream(&h);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(stream.OpenWriting(), 0);
    stream.PutByte('a');
    EXPECT_EQ(TbGetHandleSize(h), 1025);  // the end of the write plus 1024
    EXPECT_EQ(stream.CloseWriting(true), 0);
  }
  ASSERT_TRUE(TbIsHandle(h));  // the stream never disposes of it
  EXPECT_EQ(TbGetHandleSize(h), 1);
  EXPECT_EQ(TbHGetState(h) & kTbHandleLocked, 0);
  TbDisposeHandle(h);
}

TEST(VHandleStream, WritingOverwritesFromTheStartAndKeepsTheRest) {
  TbHandle h = HandleOf("0123456789", 10);
  VHandleStream stream(&h);
  ASSERT_EQ(stream.OpenWriting(), 0);
  // The lowest byte 0x61 comes first in memory, so the long lands as "abcd". Closing with true
  // then keeps all 10 bytes: the cut removes spare room, not old content behind the last write.
  stream.PutLong(0x64636261);
  EXPECT_EQ(stream.CloseWriting(true), 0);
  EXPECT_EQ(std::string(*h, 10), "abcd456789");

  ASSERT_EQ(stream.OpenWriting(), 0);
  std::string big(3000, 'z');
  // The second opening starts at position 0 again, so the write ends at 3000 and the handle grows
  // to 3000 + 1024 = 4024.
  stream.PutData(big.data(), 3000);
  EXPECT_EQ(stream.CloseWriting(false), 0);
  EXPECT_EQ(TbGetHandleSize(h), 4024);  // left at its grown size without cut
  TbDisposeHandle(h);
}

TEST(VHandleStream, OpeningRules) {
  TbHandle h = HandleOf("abc", 3);
  VHandleStream stream(&h);
  ASSERT_EQ(stream.OpenReading(), 0);
  EXPECT_EQ(stream.OpenReading(), kStreamAlreadyOpen);
  EXPECT_EQ(stream.OpenWriting(), kStreamAlreadyOpen);
  EXPECT_EQ(stream.PutRawData("x", 1), kStreamNotOpenForWriting);
  EXPECT_EQ(stream.CloseWriting(true), kStreamNotOpenForWriting);
  EXPECT_EQ(stream.GetError(), 0);  // answered, not stored

  VHandleStream second(&h);
  EXPECT_EQ(second.OpenWriting(), kStreamHandleLocked);  // the first one holds it locked
  EXPECT_EQ(stream.CloseReading(), 0);
  EXPECT_EQ(stream.CloseReading(), kStreamNotOpen);

  VHandleStream writer(&h);
  ASSERT_EQ(writer.OpenWriting(), 0);
  char buffer[4];
  int32_t count = 2;
  EXPECT_EQ(writer.GetRawData(buffer, &count), kStreamOpenForWriting);
  EXPECT_EQ(writer.CloseReading(), kStreamOpenForWriting);
  EXPECT_EQ(writer.CloseWriting(true), 0);
  TbDisposeHandle(h);
}

TEST(VHandleStream, PositionsBeyondTheEndReadNothing) {
  TbHandle h = HandleOf("0123456789", 10);
  VHandleStream stream(&h);
  stream.OpenReading();
  // Unlike the memory-block stream, this one accepts a position past the end; the error appears
  // only when something is read there.
  EXPECT_EQ(stream.SetPos(100), 0);
  EXPECT_EQ(stream.GetPos(), 100);
  char buffer[4];
  // The count goes in as the bytes wanted and comes back as the bytes delivered, so it must be set
  // again before each read.
  int32_t count = 4;
  EXPECT_EQ(stream.GetRawData(buffer, &count), kStreamEndOfData);
  EXPECT_EQ(count, 0);
  // The failed read left the position at 100, so this moves to 5. Four bytes then give "5678", and
  // the next read finds only the '9' at index 9.
  EXPECT_EQ(stream.MovePos(-95), 0);  // a positioning clears the 200
  count = 4;
  EXPECT_EQ(stream.GetRawData(buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, 4), "5678");
  count = 4;
  EXPECT_EQ(stream.GetRawData(buffer, &count), kStreamEndOfData);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(stream.CloseReading(), kStreamEndOfData);  // a memory-block stream would answer 0
  TbDisposeHandle(h);
}

TEST(VHandleStream, FindsBytesWordsAndLongsFromThePosition) {
  const char data[] = "abcabcXY\1\2\3\4";
  // 12 leaves out the literal's terminating zero. The find calls answer a 1-based place counted
  // from the start of the block, whatever the current position, so that 0 can mean not found.
  TbHandle h = HandleOf(data, 12);
  VHandleStream stream(&h);
  stream.OpenReading();
  EXPECT_EQ(stream.FindByte('c'), 3);
  stream.SetPos(3);
  EXPECT_EQ(stream.FindByte('c'), 6);
  EXPECT_EQ(stream.FindByte('q'), 0);
  int16_t xy;
  std::memcpy(&xy, "XY", 2);
  EXPECT_EQ(stream.FindWord(xy), 7);
  EXPECT_EQ(stream.FindLong(0x04030201), 9);
  // The bytes looked for are 2, 3, 4, 5. The first three match the end of the data, and the fourth
  // would lie outside it, so a partial match must not count.
  EXPECT_EQ(stream.FindLong(0x05040302), 0);
  stream.SetPos(11);
  EXPECT_EQ(stream.FindWord(0x0403), 0);  // one byte left before the end
  stream.CloseReading();
  EXPECT_EQ(stream.FindByte('a'), 0);  // not open
  TbDisposeHandle(h);
}

TEST(VHandleStream, AHandleThatCannotGrowGives203AndNothingIsWritten) {
  TbHandle h = HandleOf("abcd", 4);
  VHandleStream stream(&h);
  stream.OpenWriting();
  std::string big(100000, 'q');
  {
    // The budget applies only inside this block. The put after it fails with memory available
    // again, which shows that the error is held by the stream.
    MemoryBudget budget(0);
    EXPECT_EQ(stream.PutData(big.data(), 100000), kStreamCannotGrow);
  }
  EXPECT_EQ(stream.PutByteChecked('x'), kStreamCannotGrow);  // the error sticks
  EXPECT_EQ(stream.CloseWriting(true), kStreamCannotGrow);
  EXPECT_EQ(std::string(*h, size_t(TbGetHandleSize(h))), "abcd");
  TbDisposeHandle(h);
}

TEST(VHandleStream, SetSizeReservesRoomWithoutChangingTheLength) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  stream.OpenWriting();
  EXPECT_EQ(stream.SetSize(5000), 0);
  EXPECT_EQ(TbGetHandleSize(h), 5000);
  stream.PutData("hello", 5);
  EXPECT_EQ(TbGetHandleSize(h), 5000);  // fits: no resize
  // Five bytes are held, so a request for 2 shrinks the handle to 5 and still answers 0.
  EXPECT_EQ(stream.SetSize(2), 0);      // never below what is held
  EXPECT_EQ(TbGetHandleSize(h), 5);
  EXPECT_EQ(stream.GetSize(), 5);
  stream.CloseWriting(true);
  EXPECT_EQ(std::string(*h, 5), "hello");
  VHandleStream reader(&h);
  reader.OpenReading();
  EXPECT_EQ(reader.SetSize(10), kStreamNotOpenForWriting);
  reader.CloseReading();
  TbDisposeHandle(h);
}

TEST(VHandleStream, ReopensAfterAClose) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(stream.OpenWriting(), 0) << "round " << round;
    // Each opening starts at position 0, so every round overwrites the same two bytes. Were the
    // word appended instead, rounds 1 and 2 would read back the 0 of the first round.
    stream.PutWord(int16_t(round));
    ASSERT_EQ(stream.CloseWriting(true), 0);
    ASSERT_EQ(stream.OpenReading(), 0);
    EXPECT_EQ(stream.GetWord(), round);
    ASSERT_EQ(stream.CloseReading(), 0);
  }
  TbDisposeHandle(h);
}

TEST(VPtrStream, ReadsButNeverWrites) {
  const char data[] = "abcdef";
  VPtrStream stream(data, 6);
  ASSERT_EQ(stream.OpenReading(), 0);
  EXPECT_EQ(stream.OpenWriting(), kStreamNotSupported);
  EXPECT_EQ(stream.PutRawData("x", 1), kStreamNotSupported);
  EXPECT_EQ(stream.SetSize(1), kStreamNotSupported);
  EXPECT_EQ(stream.CloseWriting(true), kStreamNotSupported);
  // The checked put leaves its error in the stream, where GetError and the following SetPos find
  // it.
  EXPECT_EQ(stream.PutByteChecked('x'), kStreamNotSupported);
  EXPECT_EQ(stream.GetError(), kStreamNotSupported);
  EXPECT_EQ(stream.SetPos(0), kStreamNotSupported);  // above 200: stays
}

TEST(VPtrStream, MovesBeyondEitherEndOfThePositionsArePastTheEnd) {
  const char data[] = "abcdef";
  VPtrStream stream(data, 6);
  ASSERT_EQ(stream.OpenReading(), 0);
  ASSERT_EQ(stream.SetPos(4), 0);
  // 4 + INT32_MAX does not fit in 32 bits. A wrapped sum would be negative, so the move has to be
  // refused without relying on that sum.
  EXPECT_EQ(stream.MovePos(INT32_MAX), kStreamEndOfData);
  char buffer[2];
  int32_t count = 2;
  EXPECT_EQ(stream.GetRawData(buffer, &count), kStreamEndOfData);
  EXPECT_EQ(count, 0) << "nothing is read from past the end";
  ASSERT_EQ(stream.SetPos(4), 0);
  // 4 - 5 gives -1, which is answered with the same code as a move past the end.
  EXPECT_EQ(stream.MovePos(-5), kStreamEndOfData) << "before the start";
  EXPECT_EQ(stream.SetPos(4), 0);
  // 4 + 2 = 6 equals the size. That position is valid although no byte can be read from it.
  EXPECT_EQ(stream.MovePos(2), 0) << "the end itself is a position";
}

TEST(VPtrStream, ReadingToTheEndStillClosesWithZero) {
  const char data[] = "abcdef";
  VPtrStream stream(data, 6);
  EXPECT_EQ(stream.CloseReading(), kStreamNotOpen);
  stream.OpenReading();
  EXPECT_EQ(stream.OpenReading(), kStreamAlreadyOpen);
  char buffer[8];
  int32_t count = 8;
  EXPECT_EQ(stream.GetRawData(buffer, &count), kStreamEndOfData);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(stream.FindByte('a'), 0);  // an error is pending
  EXPECT_EQ(stream.SetPos(7), kStreamEndOfData);
  EXPECT_EQ(stream.SetPos(2), 0);
  // 'f' is at index 5, hence 6 when counted from the block's start and not from position 2. The
  // search leaves the position where it was.
  EXPECT_EQ(stream.FindByte('f'), 6);
  EXPECT_EQ(stream.GetPos(), 2);
  EXPECT_EQ(stream.CloseReading(), 0);
  // A closed stream has no position and answers -1; opening it again starts at the first byte.
  EXPECT_EQ(stream.GetPos(), -1);
  EXPECT_EQ(stream.OpenReading(), 0);
  EXPECT_EQ(stream.GetByte(), 'a');
}

}  // namespace
