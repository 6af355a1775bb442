#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "tests/AllocationProbe.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/VObjectPtrArray.h"

namespace {

std::vector<int32_t> gDeleted;

// An element that saves one number and notes its deletion.
class Item : public VStreamableObject {
 public:
  explicit Item(int32_t value = 0) : fValue(value) {}
  ~Item() override { gDeleted.push_back(fValue); }
  int32_t ReadContent(VStreamVIT& stream, int32_t) override { return stream.GetLong(&fValue); }
  int32_t WriteContent(VStreamVIT& stream) const override { return stream.PutLong(fValue); }
  int32_t fValue;
};

constexpr int32_t kItemTag = 0x4954454D;  // 'ITEM'

class ItemArray : public VObjectPtrArray {
 public:
  ItemArray(bool owns, bool tagged) : VObjectPtrArray(4, owns, tagged) {}
  VStreamableObject* CreateItem(int32_t tag) override {
    return tag == kItemTag || !IsTagged() ? new Item : nullptr;
  }
  int32_t GetItemKind(const VStreamableObject*) const override { return kItemTag; }
  int32_t ValueAt(int32_t i) const { return static_cast<Item*>(GetObject(i))->fValue; }
};

// A stream over a handle built byte by byte: the 4-byte head, then little-endian longs.
TbHandle StreamHandle(std::initializer_list<int32_t> longs) {
  TbHandle h = TbNewHandle(int32_t(4 + 4 * longs.size()));
  const uint8_t head[4] = {0, 0, 5, 0};
  std::memcpy(*h, head, 4);
  int32_t offset = 4;
  for (int32_t v : longs) {
    std::memcpy(*h + offset, &v, 4);
    offset += 4;
  }
  return h;
}

class ObjectArrays : public ::testing::Test {
 protected:
  void SetUp() override { gDeleted.clear(); }
};

TEST_F(ObjectArrays, AnOwningArrayDeletesWhatLeavesIt) {
  {
    ItemArray array(true, false);
    for (int32_t v = 1; v <= 6; ++v) array.AddObject(new Item(v));
    array.DeleteAt(0);
    EXPECT_EQ(gDeleted, std::vector<int32_t>{1});
    array.DeleteRange(2, 50);  // cut to elements 2 to 4, deleted from the last
    EXPECT_EQ(gDeleted, (std::vector<int32_t>{1, 6, 5, 4}));
    array.DeleteAt(9);
    EXPECT_EQ(array.GetCount(), 2);
    array.DeleteAll();
    EXPECT_EQ(gDeleted, (std::vector<int32_t>{1, 6, 5, 4, 3, 2}));
    array.AddObject(new Item(7));
    array.AddObject(new Item(8));
  }
  EXPECT_EQ(gDeleted, (std::vector<int32_t>{1, 6, 5, 4, 3, 2, 8, 7}));
}

TEST_F(ObjectArrays, APlainArrayNeverDeletes) {
  Item a(1), b(2);
  {
    ItemArray array(false, false);
    array.AddObject(&a);
    array.AddObject(&b);
    array.DeleteAt(0);
    array.AddObject(&a);
    array.DeleteAll();
    array.AddObject(&a);
  }
  EXPECT_TRUE(gDeleted.empty());
}

TEST_F(ObjectArrays, StreamRoundTripThroughAHandle) {
  for (bool tagged : {false, true}) {
    ItemArray written(true, tagged);
    for (int32_t v : {10, -20, 30}) written.AddObject(new Item(v));
    TbHandle h = nullptr;
    ASSERT_EQ(WriteObjectToHandle(written, &h), 0);
    EXPECT_EQ(TbGetHandleSize(h), 4 + 8 + 3 * (tagged ? 8 : 4));

    ItemArray read(true, tagged);
    ASSERT_EQ(ReadObjectFromHandle(read, h), 0) << (tagged ? "tagged" : "untagged");
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.ValueAt(1), -20);
    EXPECT_TRUE(TbIsHandle(h));  // the caller keeps its handle
    TbDisposeHandle(h);
  }
}

TEST_F(ObjectArrays, AStreamInTheOtherByteOrderIsSwappedOnReading) {
  TbHandle h = StreamHandle({int32_t(0xFFFFFFFF), 0x02000000, 0x07000000, 0x09000000});
  (*h)[0] = 1;  // the mark of a byte-swapped stream
  ItemArray array(true, false);
  ASSERT_EQ(ReadObjectFromHandle(array, h), 0);
  ASSERT_EQ(array.GetCount(), 2);
  EXPECT_EQ(array.ValueAt(0), 7);
  EXPECT_EQ(array.ValueAt(1), 9);
  TbDisposeHandle(h);
}

// A count beyond the stream reserves nothing for it either: a tagged element takes at least its
// 4-byte tag.
TEST_F(ObjectArrays, ReadingRefusalsLeaveTheArrayEmpty) {
  struct Case {
    const char* what;
    std::initializer_list<int32_t> longs;
    bool tagged;
    int32_t result;
    std::vector<int32_t> deleted;
  };
  const Case kCases[] = {
      {"a first long of 0", {0, 1, 5}, false, -1, {}},
      {"a positive first long", {3, 1, 5}, false, -1, {}},
      {"the lowest first long, whose version has no positive", {INT32_MIN, 1, 5}, false, -1, {}},
      {"an unknown tag", {-1, 2, kItemTag, 5, 0x1234, 6}, true, -108, {5}},
      {"a stream that ends early", {-1, 3, 5, 6}, false, -39, {0, 6, 5}},
      {"100 million tagged elements announced", {-1, 100000000}, true, -39, {}},
      {"100 million elements announced", {-1, 100000000, 5}, false, -39, {0, 5}},
      {"three tagged elements, two present", {-1, 3, kItemTag, 5, kItemTag, 6}, true, -39, {6, 5}},
  };
  for (const Case& c : kCases) {
    gDeleted.clear();
    ItemArray array(false, c.tagged);
    Item* old = new Item(99);
    array.AddObject(old);
    TbHandle h = StreamHandle(c.longs);
    AllocationProbe probe;
    EXPECT_EQ(ReadObjectFromHandle(array, h), c.result) << c.what;
    EXPECT_EQ(array.GetCount(), 0) << c.what;
    EXPECT_EQ(gDeleted, c.deleted) << c.what;
    EXPECT_EQ(probe.LargestRefused(), 0) << c.what;
    delete old;
    TbDisposeHandle(h);
  }
}

TEST(VHandleStreamVIT, TellsWhatRemains) {
  TbHandle h = TbNewHandle(6);
  VHandleStreamVIT stream;
  stream.AttachHandle(h);
  EXPECT_EQ(stream.GetRemaining(), 6);
  char buffer[8];
  stream.ReadBytes(buffer, 4);
  EXPECT_EQ(stream.GetRemaining(), 2);
  stream.ReadBytes(buffer, 8);
  EXPECT_EQ(stream.GetRemaining(), 0);
}

class RefusingArray : public ItemArray {
 public:
  RefusingArray() : ItemArray(true, false) {}
  bool CheckVersion(int32_t& version) const override {
    bool readable = version > 2;
    version = 3;
    return readable;
  }
};

TEST_F(ObjectArrays, ASubclassWritesItsVersionAndRefusesOlderStreams) {
  RefusingArray array;
  TbHandle h = nullptr;
  WriteObjectToHandle(array, &h);
  int32_t first;
  std::memcpy(&first, *h + 4, 4);
  EXPECT_EQ(first, -3);
  EXPECT_EQ(ReadObjectFromHandle(array, h), 0);
  TbDisposeHandle(h);
  TbHandle old = StreamHandle({-1, 0});
  EXPECT_EQ(ReadObjectFromHandle(array, old), -1);
  TbDisposeHandle(old);
}

TEST(VHandleStreamVIT, ReadsWhatRemainsAndWritesOnlyAtTheEnd) {
  TbHandle h = TbNewHandle(6);
  std::memcpy(*h, "abcdef", 6);
  VHandleStreamVIT stream;
  stream.AttachHandle(h);
  char buffer[10] = {};
  EXPECT_EQ(stream.ReadBytes(buffer, 2), 0);
  EXPECT_EQ(stream.WriteBytes("x", 1), -1);  // not at the end
  EXPECT_EQ(stream.ReadBytes(buffer, 10), -39);
  EXPECT_EQ(stream.GetLastCount(), 4);
  EXPECT_STREQ(buffer, "cdef");
  EXPECT_EQ(stream.WriteBytes("gh", 2), 0);
  EXPECT_EQ(stream.GetPosition(), 8);
  TbHandle out = nullptr;
  stream.DetachHandle(&out);
  ASSERT_EQ(TbGetHandleSize(out), 8);
  EXPECT_EQ(std::memcmp(*out, "abcdefgh", 8), 0);
  TbDisposeHandle(out);
}

}  // namespace
