// VObject's stream operations through the streams: the defaults answer "not supported", and the
// handle and memory-block forms go through a handle stream and a memory-block stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStream.h"

namespace {

// Overrides nothing, so calls on it run VObject's own versions.
class Plain : public VObject {};

TEST(VObject, StreamDefaultsAnswerNotSupported) {
  Plain a;
  VHandleStream stream;
  ASSERT_EQ(stream.OpenWriting(), 0);
  EXPECT_EQ(a.WriteToStream(stream, kValueTag), kNotSupported);
  EXPECT_EQ(stream.GetSize(), 0) << "nothing is written";
  stream.CloseWriting(false);
  ASSERT_EQ(stream.OpenReading(), 0);
  EXPECT_EQ(a.ReadFromStream(stream, kValueTag), kNotSupported);
  EXPECT_EQ(stream.GetPos(), 0) << "nothing is read";
  stream.CloseReading();
  // Starts at 77 so that the 0 below shows QueryLong stored it, while the call answers true.
  int32_t result = 77;
  EXPECT_TRUE(a.QueryLong(1, &result));
  EXPECT_EQ(result, 0);
}

// An object that streams one 32-bit number, and counts its writes.
class Number : public VObject {
 public:
  int32_t value = 0;
  // Mutable because WriteToStream is const. A count of 0 shows that a save gave up before asking
  // the object.
  mutable int writes = 0;
  int32_t ReadFromStream(VStream& stream, int32_t) override { return stream.GetLongInto(&value); }
  int32_t WriteToStream(VStream& stream, int32_t) const override {
    ++writes;
    return stream.PutLongChecked(value);
  }
};

TEST(VObjectHandles, SaveAndLoadThroughHandles) {
  Number n;
  n.value = 0x01020304;
  TbHandle h = nullptr;
  EXPECT_EQ(n.SaveToHandle(&h, kValueTag), 0);
  ASSERT_NE(h, nullptr) << "the caller receives a new handle";
  EXPECT_EQ(TbGetHandleSize(h), 4) << "it holds exactly what the object wrote";

  Number back;
  EXPECT_EQ(back.LoadFromHandle(h, kValueTag), 0);
  EXPECT_EQ(back.value, 0x01020304);

  // The same bytes from a plain memory block, whose length is passed in since a pointer does not
  // carry one; 2 is short of the 4 that a 32-bit number needs.
  Number fromBytes;
  EXPECT_EQ(fromBytes.LoadFromPtr(*h, 4, kValueTag), 0);
  EXPECT_EQ(fromBytes.value, 0x01020304);
  EXPECT_NE(fromBytes.LoadFromPtr(*h, 2, kValueTag), 0) << "too few bytes";
  DisposeMemHandle(h);
}

TEST(VObjectHandles, SavingIntoALargerHandleLeavesNoOldBytesBehind) {
  TbHandle h = NewMemHandle(10);
  // Marks all ten bytes, of which the save needs four; the size of 4 afterwards shows that the
  // other six were cut off.
  std::memset(*h, 0xEE, 10);
  Number n;
  n.value = 7;
  EXPECT_EQ(n.SaveToHandle(&h, kValueTag), 0);
  EXPECT_EQ(TbGetHandleSize(h), 4);
  Number back;
  EXPECT_EQ(back.LoadFromHandle(h, kValueTag), 0);
  EXPECT_EQ(back.value, 7);
  DisposeMemHandle(h);
}

// Writes a count of 0, its three numbers, then goes back to put the count in front of them.
class PatchedHeader : public VObject {
 public:
  int32_t WriteToStream(VStream& stream, int32_t) const override {
    stream.PutLong(0).PutLong(7).PutLong(8).PutLong(9);
    // Four longs make 16 bytes. After going back and writing 3, the position is 4 while the end of
    // the data stays at 16, so a save that cut the handle at the position would lose 7, 8 and 9.
    stream.SetPos(0);
    return stream.PutLongChecked(3);
  }
};

TEST(VObjectHandles, AWriterThatPatchesItsHeaderKeepsWhatFollows) {
  struct Case {
    const char* what;
    int32_t handleSize;  // 0: no handle yet
  };
  // Against the 16 bytes written, the handle of 6 must grow and the one of 40 must shrink.
  const Case kCases[] = {{"a new handle", 0}, {"a smaller handle", 6}, {"a larger handle", 40}};
  for (const Case& c : kCases) {
    TbHandle h = c.handleSize > 0 ? NewMemHandle(c.handleSize) : nullptr;
    if (h) std::memset(*h, 0xEE, size_t(c.handleSize));
    EXPECT_EQ(PatchedHeader().SaveToHandle(&h, kValueTag), 0) << c.what;
    ASSERT_NE(h, nullptr) << c.what;
    ASSERT_EQ(TbGetHandleSize(h), 16) << c.what << ": cut at the end of what was written";
    int32_t longs[4];
    std::memcpy(longs, *h, 16);
    // The first long is the patched count; the last shows that the numbers behind it survived the
    // step back.
    EXPECT_EQ(longs[0], 3) << c.what;
    EXPECT_EQ(longs[3], 9) << c.what;
    DisposeMemHandle(h);
  }
}

TEST(VObjectHandles, ClassesThatDoNotStreamAndStreamsThatDoNotOpen) {
  TbHandle h = NewMemHandle(3);
  std::memcpy(*h, "abc", 3);
  Plain plain;
  EXPECT_EQ(plain.LoadFromHandle(h, kValueTag), kNotSupported);
  EXPECT_EQ(TbGetHandleSize(h), 3);
  EXPECT_EQ(std::memcmp(*h, "abc", 3), 0);
  // A refused save must leave h usable, since it is locked, passed again and disposed below.
  EXPECT_EQ(plain.SaveToHandle(&h, kValueTag), kNotSupported);
  EXPECT_EQ(plain.LoadFromPtr("abc", 3, kValueTag), kNotSupported);

  Number n;
  // The lock is taken outside the stream, so the save fails at opening, with a code of its own
  // instead of the object's.
  TbHLock(h);
  EXPECT_EQ(n.SaveToHandle(&h, kValueTag), kStreamHandleLocked) << "a handle locked elsewhere is not written";
  EXPECT_EQ(n.writes, 0);
  TbHUnlock(h);
  DisposeMemHandle(h);
}

}  // namespace
