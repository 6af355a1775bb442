#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbDebug.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStream.h"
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

// Without the streams folder's services there is no stream behind the handle forms.
class Number : public VObject {
 public:
  int32_t value = 5;
  int32_t ReadFromStream(VStream& stream, int32_t) override { return stream.GetLongInto(&value); }
  int32_t WriteToStream(VStream& stream, int32_t) const override { return stream.PutLongChecked(value); }
};

TEST(VObject, WithoutTheStreamsTheHandleFormsAnswerNotSupported) {
  Number n;
  TbHandle h = nullptr;
  EXPECT_EQ(n.SaveToHandle(&h, kValueTag), kNotSupported);
  EXPECT_EQ(h, nullptr) << "no handle is made";
  TbHandle bytes = NewMemHandle(4);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(n.LoadFromHandle(bytes, kValueTag), kNotSupported);
  EXPECT_EQ(n.LoadFromPtr(*bytes, 4, kValueTag), kNotSupported);
  EXPECT_EQ(n.value, 5) << "nothing is read";
  DisposeMemHandle(bytes);
}

}  // namespace
