#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/StreamCodes.h"
#include "platform/porting/TbDebug.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/streams/VStream.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStreamableObject.h"

namespace {

class Plain : public VObject {};

TEST(VObject, DefaultCopyOperationsPassTheirWarnings) {
  struct Case {
    const char* operation;
    std::string middle;
  };
  const Case kCases[] = {{"copy", "Use of default copy construcutor"},
                         {"=", "Use of default = operator"},
                         {"==", "Use of default == operator"}};
  for (const Case& c : kCases) {
    Plain a;
    int32_t before = TbDebugStrCount();
    std::string op = c.operation;
    if (op == "copy") {
      Plain b(a);
      (void)b;
    } else if (op == "=") {
      Plain b;
      b = a;
    } else {
      EXPECT_FALSE(a == a) << "an object is not equal to itself by default";
    }
    EXPECT_EQ(TbDebugStrCount(), before + 1) << op;
    std::string expected = "Warning !!!\n" + c.middle + "\nPlease fix this situation as soon as possible";
    EXPECT_EQ(TbLastDebugStr(), expected) << op;
  }
  const std::string copyMessage =
      "Warning !!!\nUse of default copy construcutor\nPlease fix this situation as soon as possible";
  EXPECT_EQ(copyMessage.size(), 90u);
}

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
  int32_t result = 77;
  EXPECT_TRUE(a.QueryLong(1, &result));
  EXPECT_EQ(result, 0);
}

class Huge : public VObject {
 public:
  Huge() { ++constructed; }
  static int constructed;
  char bytes[1];
};
int Huge::constructed = 0;

TEST(VObject, ExhaustedMemoryAnswersNullWithoutConstructing) {
  // A request the allocator cannot meet; class-level new answers null and no constructor runs.
  void* block = VObject::operator new(SIZE_MAX / 2);
  EXPECT_EQ(block, nullptr);
  Huge* small = new Huge;
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(Huge::constructed, 1);
  delete small;
}

class Counted : public VObject, public IRefCountable {
 public:
  explicit Counted(int* deletions, int32_t* countSeen) : fDeletions(deletions), fCountSeen(countSeen) {}
  ~Counted() override {
    ++*fDeletions;
    *fCountSeen = GetRefCount();
  }

 private:
  int* fDeletions;
  int32_t* fCountSeen;
};

TEST(IRefCountable, LastReleaseDeletesOnceWithTheCountItHad) {
  int deletions = 0;
  int32_t seen = -5;
  auto* single = new Counted(&deletions, &seen);
  EXPECT_EQ(single->GetRefCount(), 1);
  single->Release();
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(seen, 1) << "the destructor sees the count from before the last release";

  deletions = 0;
  auto* shared = new Counted(&deletions, &seen);
  shared->Retain();
  EXPECT_EQ(shared->GetRefCount(), 2);
  shared->Release();
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(shared->GetRefCount(), 1);
  shared->Release();
  EXPECT_EQ(deletions, 1);
}

TEST(VStreamableObject, ContentDefaultsDoNothing) {
  VStreamableObject object;
  VHandleStreamVIT stream;
  EXPECT_EQ(object.WriteContent(stream), 0);
  EXPECT_EQ(object.ReadContent(stream, 7), 0);
  EXPECT_EQ(stream.GetPosition(), 0) << "nothing is moved";
  TbHandle bytes = nullptr;
  ASSERT_EQ(stream.DetachHandle(&bytes), 0);
  EXPECT_EQ(TbGetHandleSize(bytes), 0) << "nothing is written";
  DisposeMemHandle(bytes);
}

}  // namespace

namespace {

// An object that streams one 32-bit number, and counts its writes.
class Number : public VObject {
 public:
  int32_t value = 0;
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

  Number fromBytes;
  EXPECT_EQ(fromBytes.LoadFromPtr(*h, 4, kValueTag), 0);
  EXPECT_EQ(fromBytes.value, 0x01020304);
  EXPECT_NE(fromBytes.LoadFromPtr(*h, 2, kValueTag), 0) << "too few bytes";
  DisposeMemHandle(h);
}

TEST(VObjectHandles, SavingIntoALargerHandleLeavesNoOldBytesBehind) {
  TbHandle h = NewMemHandle(10);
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

TEST(VObjectHandles, ClassesThatDoNotStreamAndStreamsThatDoNotOpen) {
  TbHandle h = NewMemHandle(3);
  std::memcpy(*h, "abc", 3);
  Plain plain;
  EXPECT_EQ(plain.LoadFromHandle(h, kValueTag), kNotSupported);
  EXPECT_EQ(TbGetHandleSize(h), 3);
  EXPECT_EQ(std::memcmp(*h, "abc", 3), 0);
  EXPECT_EQ(plain.SaveToHandle(&h, kValueTag), kNotSupported);
  EXPECT_EQ(plain.LoadFromPtr("abc", 3, kValueTag), kNotSupported);

  Number n;
  TbHLock(h);
  EXPECT_EQ(n.SaveToHandle(&h, kValueTag), kStreamHandleLocked) << "a handle locked elsewhere is not written";
  EXPECT_EQ(n.writes, 0);
  TbHUnlock(h);
  DisposeMemHandle(h);
}

}  // namespace
