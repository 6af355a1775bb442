/*
 * Tests the growable arrays that keep their elements in a memory handle, from the plain one to
 * those for longs, rectangles, bytes and handles. Indices count from 0, and adding answers the new
 * index or -1 when there is no room. Storage grows by a step given at construction, and a failed
 * growth must leave the contents alone. Two helpers turn an array into a vector and fill one from
 * a list, so that most checks can compare whole contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/MemoryBudget.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

std::vector<int32_t> Longs(const VArray& array) {
  std::vector<int32_t> values(size_t(array.GetCount()));
  for (int32_t i = 0; i < array.GetCount(); ++i) array.GetAt(i, &values[size_t(i)]);
  return values;
}

// The ASSERT macros return from the function they stand in, which is why this one is void. A
// failure ends this helper, while the calling test goes on.
void AddLongs(VArray& array, std::initializer_list<int32_t> values) {
  for (int32_t v : values) ASSERT_GE(array.Add(&v), 0) << "adding " << v;
}

TEST(VArray, GrowsLinearlyByItsStep) {
  VLongArray array(5, 0);
  EXPECT_EQ(array.GetStorageSize(), 0);
  AddLongs(array, {1});
  // One element of 4 bytes gets room for a whole step of 5, so 20 bytes; the sixth element adds
  // the next 20.
  EXPECT_EQ(array.GetStorageSize(), 20);
  EXPECT_EQ(array.GetCapacity(), 5);
  AddLongs(array, {2, 3, 4, 5});
  EXPECT_EQ(array.GetStorageSize(), 20);
  AddLongs(array, {6});
  EXPECT_EQ(array.GetStorageSize(), 40);
}

TEST(VArray, WithoutAGrowStepOnlyReserveMakesRoom) {
  VLongArray array(0, 0);
  int32_t v = 7;
  // With a step of 0 an append may use room that is there but never makes any.
  EXPECT_EQ(array.Append(&v), -1);
  array.Reserve(2, false);
  EXPECT_EQ(array.Append(&v), 0);
  EXPECT_EQ(array.Append(&v), 1);
  EXPECT_EQ(array.Append(&v), -1);
  // AddEmpty finds room even with step 0. It answers the index of the first new element, and the
  // new elements are zero.
  EXPECT_EQ(array.AddEmpty(3, true), 2);
  EXPECT_EQ(Longs(array), (std::vector<int32_t>{7, 7, 0, 0, 0}));
}

TEST(VArray, SortedArrayInsertsAtItsPlaceAndKeepsEqualElements) {
  VLongArray array(4, kArrayKeepSorted);
  AddLongs(array, {3, 1, 2});
  EXPECT_EQ(Longs(array), (std::vector<int32_t>{1, 2, 3}));
  int32_t two = 2;
  EXPECT_EQ(array.IndexOf(&two), 1);
  // The search in 1, 2, 3 meets the 2 at index 1, and the new one goes in there, pushing the old
  // one to 2.
  EXPECT_EQ(array.Add(&two), 1);  // before the equal element the search met
  EXPECT_EQ(Longs(array), (std::vector<int32_t>{1, 2, 2, 3}));
  int32_t four = 4;
  EXPECT_EQ(array.IndexOf(&four), -1);
}

TEST(VArray, InsertAtClampsItsIndex) {
  VLongArray array(2, 0);
  AddLongs(array, {10, 20});
  int32_t v = 30, w = 5, x = 15;
  EXPECT_TRUE(array.InsertAt(&v, 99));
  EXPECT_TRUE(array.InsertAt(&w, -4));
  // By now the array is 5, 10, 20, 30: index 99 became the end and -4 the front.
  EXPECT_TRUE(array.InsertAt(&x, 2));
  EXPECT_EQ(Longs(array), (std::vector<int32_t>{5, 10, 15, 20, 30}));
}

TEST(VArray, DeletionsIgnoreIndicesOutsideAndCutRangesAtTheEnd) {
  struct Case {
    int32_t index, n;
    std::vector<int32_t> left;
  };
  // A run that starts inside is cut at the end, but one that starts outside is ignored whole: from
  // -1, two elements would cover index 0, yet nothing goes.
  const Case kCases[] = {
      {2, 100, {0, 1}},        {7, 1, {0, 1, 2, 3, 4}}, {-1, 2, {0, 1, 2, 3, 4}},
      {1, 0, {0, 1, 2, 3, 4}}, {1, 2, {0, 3, 4}},       {4, 1, {0, 1, 2, 3}},
  };
  for (const Case& c : kCases) {
    VLongArray array(5, 0);
    AddLongs(array, {0, 1, 2, 3, 4});
    array.DeleteRange(c.index, c.n);
    EXPECT_EQ(Longs(array), c.left) << "DeleteRange(" << c.index << ", " << c.n << ")";
    // Deleting gives no storage back.
    EXPECT_EQ(array.GetCapacity(), 5);
  }
  VLongArray array(5, 0);
  AddLongs(array, {0, 1, 2});
  // With three elements, index 3 is one past the last and is ignored. The last DeleteLast below
  // meets an empty array and does nothing.
  array.DeleteAt(3);
  array.DeleteAt(0);
  array.DeleteLast();
  EXPECT_EQ(Longs(array), std::vector<int32_t>{1});
  array.DeleteLast();
  array.DeleteLast();
  EXPECT_EQ(array.GetCount(), 0);
}

TEST(VArray, LocksNestAndDeleteAllEndsThemAll) {
  VLongArray array(5, 0);
  AddLongs(array, {1, 2});
  array.Lock();
  array.Lock();
  array.Unlock();
  EXPECT_EQ(array.GetLockCount(), 1);
  // The array's storage goes here, so the locks on it go too. The Unlock that follows must not
  // take the count to -1, or the next Lock would leave it at 0.
  array.DeleteAll();
  EXPECT_EQ(array.GetLockCount(), 0);
  EXPECT_EQ(array.GetStorageSize(), 0);
  array.Unlock();
  EXPECT_EQ(array.GetLockCount(), 0);
  // The caller owns a detached handle and must dispose of it.
  TbHandle storage = array.DetachHandle();
  EXPECT_EQ(TbHGetState(storage) & kTbHandleLocked, 0);
  TbDisposeHandle(storage);
}

TEST(VArray, SortsBothWaysLikeTheStandardSort) {
  // The fixed seed gives the same numbers in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int32_t n : {0, 1, 2, 3, 10, 257, 5000}) {
    std::vector<int32_t> values(static_cast<size_t>(n));
    for (auto& v : values) v = int32_t(random() % 50) - 25;  // many equal elements
    VLongArray array(100, 0);
    for (int32_t v : values) array.Append(&v);
    // Here true means ascending; VArrayValue's Sort takes true for descending.
    array.Sort(true);
    std::vector<int32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Longs(array), expected) << n << " elements ascending";
    array.Sort(false);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Longs(array), expected) << n << " elements descending";
    EXPECT_EQ(array.GetLockCount(), 0);
  }
  VLongArray small(3, 0);
  AddLongs(small, {3, -1, 2});
  small.Sort(false);
  EXPECT_EQ(Longs(small), (std::vector<int32_t>{3, 2, -1}));
}

TEST(VArray, RectanglesCompareByTopThenLeft) {
  VRectArray rects(4, kArrayKeepSorted);
  // The fields run top, left, bottom, right. Sorted, the corners are (2,3), (2,8), (5,0), (5,1),
  // so the first has left 3 and the last left 1.
  const TbRect kRects[] = {{5, 1, 9, 9}, {2, 8, 3, 9}, {2, 3, 100, 100}, {5, 0, 6, 1}};
  for (const TbRect& r : kRects) rects.Add(&r);
  TbRect first, last;
  rects.GetAt(0, &first);
  rects.GetAt(3, &last);
  EXPECT_EQ(first.left, 3);
  EXPECT_EQ(last.left, 1);
  // Bottom and right play no part, so a rectangle with quite different ones counts as equal and is
  // found.
  const TbRect sameCorner = {2, 3, -7, -7};
  EXPECT_EQ(rects.CompareElements(&sameCorner, &kRects[2]), 0);
  EXPECT_EQ(rects.IndexOf(&sameCorner), 0);
}

TEST(VArray, TheBaseComparisonComparesAddresses) {
  VByteArray bytes(4);
  uint8_t b = 9;
  bytes.Add(&b);
  // The byte has the same value but another address, so it isn't found. A kind of array that is to
  // be searched by value needs its own CompareElements.
  EXPECT_EQ(bytes.IndexOf(&b), -1);
  EXPECT_EQ(bytes.IndexOf(bytes.GetData()), 0);
}

TEST(VArray, FailedGrowthLeavesTheArrayAsItWas) {
  VLongArray array(1000, 0);
  AddLongs(array, {1});
  // Filling the array to its capacity of 1000 makes the next element need new storage, which the
  // budget below refuses.
  for (int32_t i = 1; i < 1000; ++i) array.Append(&i);
  MemoryBudget budget(0);
  int32_t v = 5;
  EXPECT_EQ(array.Append(&v), -1);
  EXPECT_FALSE(array.InsertAt(&v, 0));
  EXPECT_EQ(array.AddEmpty(5, true), -1);
  VLongArray other(1, 0);
  EXPECT_EQ(other.CopyFrom(array), 0);
  EXPECT_EQ(array.GetCount(), 1000);
  EXPECT_EQ(array.GetCapacity(), 1000);
  array.GetAt(0, &v);
  // Still 1: the refused insertion at 0 had moved nothing.
  EXPECT_EQ(v, 1);
}

TEST(VArray, CopyAttachAndDetach) {
  VLongArray source(3, 0), copy(8, 0);
  AddLongs(source, {4, 5, 6, 7});
  AddLongs(copy, {99});
  EXPECT_EQ(copy.CopyFrom(source), 1);
  EXPECT_EQ(Longs(copy), (std::vector<int32_t>{4, 5, 6, 7}));

  TbHandle detached = source.DetachHandle();
  EXPECT_EQ(TbGetHandleSize(detached), 16);  // trimmed from the capacity of 6 to the count
  EXPECT_EQ(source.GetCount(), 0);
  EXPECT_EQ(source.GetStorageSize(), 0);
  AddLongs(source, {1});  // still usable

  VLongArray adopter(3, 0);
  adopter.AttachHandle(detached);
  // The count comes from the handle's size, 16 / 4 = 4. The adopter now has the handle, so the
  // test doesn't dispose of it.
  EXPECT_EQ(Longs(adopter), (std::vector<int32_t>{4, 5, 6, 7}));
  // After attaching null the array is empty and can't grow, despite its step of 3; after
  // DetachHandle it can.
  adopter.AttachHandle(nullptr);
  EXPECT_EQ(adopter.GetCount(), 0);
  int32_t v = 1;
  EXPECT_EQ(adopter.Append(&v), -1);
}

TEST(VDataArray, ByteRunsGrowToTheNextMultipleOfTheStep) {
  VDataArray data(100);
  std::vector<uint8_t> bytes(100, 0xAB);
  EXPECT_EQ(data.AppendBytes(bytes.data(), 100), 0);
  // Growth goes to the next multiple above the need, even when the need is itself a multiple. It
  // happens just when the room is too small, so 100 bytes can sit in a capacity of 200, as here,
  // or of exactly 100, as below.
  EXPECT_EQ(data.GetCapacity(), 200);  // needed 100 gives 200
  VDataArray full(100);
  full.AppendBytes(bytes.data(), 99);
  EXPECT_EQ(full.GetCapacity(), 100);
  EXPECT_EQ(full.AppendBytes(bytes.data(), 1), 99);
  EXPECT_EQ(full.GetCapacity(), 100);
  full.AppendBytes(bytes.data(), 1);
  EXPECT_EQ(full.GetCapacity(), 200);
}

TEST(VDataArray, InsertDeleteReadAndDrop) {
  VDataArray data(8);
  data.AppendBytes("abcdef", 6);
  EXPECT_TRUE(data.InsertBytes("XY", 2, 2));
  EXPECT_TRUE(data.InsertBytes("<", -3, 1));
  EXPECT_TRUE(data.InsertBytes(">", 50, 1));
  char text[16] = {};
  data.ReadBytes(text, 0, data.GetCount());
  EXPECT_STREQ(text, "<abXYcdef>");
  // Unlike DeleteRange, this doesn't cut a run that is too long: 8 + 5 is more than 10, so nothing
  // is deleted.
  data.DeleteBytes(8, 5);  // reaches past the end: nothing happens
  EXPECT_EQ(data.GetCount(), 10);
  data.DeleteBytes(3, 2);
  EXPECT_EQ(data.DropBytes(1), 1);
  // The second text is shorter, and ReadBytes adds no closing zero, so old characters would
  // otherwise follow it.
  std::fill(std::begin(text), std::end(text), 0);
  data.ReadBytes(text, 0, data.GetCount());
  EXPECT_STREQ(text, "<abcdef");
}

TEST(VHandleArray, OwnedHandlesGoOnlyOnDestructionOrRequest) {
  TbHandle kept = TbNewHandle(4);
  {
    VHandleArray plain(2, false, 0);
    plain.Add(&kept);
    plain.DeleteAll();
  }
  EXPECT_TRUE(TbIsHandle(kept));

  TbHandle first = TbNewHandle(1), second = TbNewHandle(2);
  VHandleArray owning(2, true, 0);
  owning.Add(&first);
  owning.Add(&second);
  owning.DeleteAt(1);  // deleting an element never disposes of its handle
  EXPECT_TRUE(TbIsHandle(second));
  owning.DisposeHandles();
  EXPECT_FALSE(TbIsHandle(first));
  // The slot is set to null but remains, so the count is still 1 and the destructor has no handle
  // to dispose of twice.
  EXPECT_EQ(owning.GetHandle(0), nullptr);
  EXPECT_EQ(owning.GetCount(), 1);

  TbHandle third = TbNewHandle(3);
  {
    VHandleArray dying(2, true, 0);
    dying.Add(&third);
    // This array owns its handles, so kept, which outlived the plain array, goes with it.
    dying.Add(&kept);
  }
  EXPECT_FALSE(TbIsHandle(third));
  EXPECT_FALSE(TbIsHandle(kept));
  // DeleteAt took this handle out of the owning array, which leaves the test to dispose of it.
  TbDisposeHandle(second);
}

}  // namespace
