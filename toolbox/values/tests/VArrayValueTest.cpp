/*
 * Tests the base class of the value arrays through two small subclasses, one of longs and one of
 * owned objects. Elements count from 1, and -1 stands for the current element, which the array
 * keeps valid as it shrinks and sorts. Linked arrays form a group whose members grow and sort
 * together, and an append that fails in one is undone in the others. The object array records each
 * deletion in a global list, so its test can check who deleted what and in which order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/MemoryBudget.h"
#include "toolbox/values/VArrayValue.h"

namespace {

// A long array as the value arrays' kinds make one: 4-byte elements and their typed accessors.
class LongArray : public VArrayValue {
 public:
  explicit LongArray(int32_t count = 0) : VArrayValue(4) { SetCount(count, false); }
  // Searching plays no part in these tests, so this just answers not found.
  int32_t FindValue(const VValueSingle&, int32_t, bool, int32_t) const override { return -1; }
  int32_t GetElementKind() const override { return 3; }
  int32_t CompareElements(const void* a, const void* b) const override {
    int32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    // Comparing avoids the subtraction x - y, which could overflow for numbers of opposite sign.
    return x < y ? -1 : x > y ? 1 : 0;
  }
  int32_t GetLong(int32_t element = -1) const override {
    // CheckIndex may change its argument: -1 becomes the current element's number, so the line
    // that reads the element must use the variable after this call.
    if (!CheckIndex(element)) return 0;
    // The lock holds the block in place while the pointer from Element is in use.
    BlockLock lock(*this);
    int32_t v;
    std::memcpy(&v, lock.Element(element), 4);
    return v;
  }
  void FromLong(int32_t value, int32_t element = -1) override {
    if (!CheckIndex(element)) return;
    {
      // The inner block gives the lock up before Sort runs, since sorting works on the same
      // storage.
      BlockLock lock(*this);
      std::memcpy(lock.Element(element), &value, 4);
    }
    // After this the value may have another element number than the one passed in.
    if (IsSorted()) Sort(false);
  }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= GetCount(); ++i) v.push_back(GetLong(i));
    return v;
  }
  void Fill(std::initializer_list<int32_t> values) {
    // Passing true gives the old block up as well, so values from an earlier filling can't come
    // back.
    SetCount(0, true);
    for (int32_t v : values) AppendLong(v, false);
  }
};

// The ids of deleted objects in order of deletion. It outlives a test, so a test that reads it
// clears it first.
std::vector<int32_t> gDeleted;

class Tagged : public VObject {
 public:
  explicit Tagged(int32_t id) : fId(id) {}
  ~Tagged() override { gDeleted.push_back(fId); }
  int32_t fId;
};

// An array of owned objects, as the string and picture arrays are.
class ObjectArray : public LongArray {
 public:
  // The base was built for 4-byte elements. Changing the size is possible here because the array
  // is still empty and no element has been placed by the old size.
  ObjectArray() { fElementSize = sizeof(VObject*); }
  // This has to happen in this class: once its destructor is done, a virtual call from a base
  // destructor no longer reaches the override below.
  ~ObjectArray() override { DeleteElementObjects(1, fCount); }
  void DeleteElementObjects(int32_t first, int32_t count) override {
    // Detaching empties the slot before the object is deleted, so no slot keeps a dead pointer.
    // Empty slots give null, which delete accepts, and a run past the end stops at the last
    // element.
    for (int32_t n = first; n < first + count && n <= fCount; ++n) delete DetachElementObject(n);
  }
  // The element must hold a Tagged; an empty slot would be followed as a null pointer.
  int32_t Id(int32_t n) const { return static_cast<Tagged*>(GetElementObject(n))->fId; }
};

TEST(VArrayValue, TheCurrentElementStandsForMinusOne) {
  LongArray a;
  a.Fill({7, 8, 9});
  a.SetCurrentElement(3);
  EXPECT_EQ(a.GetLong(-1), 9);
  // Current element 0 means none, so -1 then leads to no element and the answer is 0.
  a.SetCurrentElement(0);
  EXPECT_EQ(a.GetLong(-1), 0);
  a.SetCurrentElement(10);
  EXPECT_EQ(a.GetCurrentElement(), 3);
  a.SetCurrentElement(-4);
  EXPECT_EQ(a.GetCurrentElement(), 0);
  int32_t n = 4;
  EXPECT_FALSE(a.CheckIndex(n));
  // A refused number is set to -1 in the caller's variable.
  EXPECT_EQ(n, -1);
  EXPECT_EQ(a.GetLong(0), 0);
  EXPECT_TRUE(a.IsArray());
}

TEST(VArrayValue, SetCountSizesTheBlockExactly) {
  LongArray a;
  a.Fill({1, 2, 3});
  EXPECT_EQ(a.GetStorageSize(), 12);
  a.SetCurrentElement(3);
  a.SetCount(2, false);
  EXPECT_EQ(a.GetCurrentElement(), 2);
  EXPECT_EQ(a.GetStorageSize(), 12);  // shrinking keeps the block
  // Growing inside the kept block uncovers the old 3, while elements beyond the block start as 0.
  // Code that shrinks and grows again can't count on zeros unless it passes true when shrinking.
  a.SetCount(3, false);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 3}));  // the old element comes back
  a.SetCount(5, false);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 3, 0, 0}));
  a.SetCount(-5, false);
  EXPECT_EQ(a.GetCount(), 0);
  // The block still has room for five elements, 5 * 4 bytes, although the count is 0; passing true
  // below fits it to one.
  EXPECT_EQ(a.GetStorageSize(), 20);
  a.SetCount(1, true);
  EXPECT_EQ(a.GetStorageSize(), 4);
}

TEST(VArrayValue, InsertingAndDeletingRuns) {
  LongArray a;
  a.Fill({10, 20, 30});
  EXPECT_TRUE(a.InsertElements(2, 2, false));
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{10, 0, 0, 20, 30}));
  a.DeleteElements(2, 2);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(a.GetStorageSize(), 12);
  a.InsertElements(4, 1, false);  // at count + 1: appends
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{10, 20, 30, 0}));
}

TEST(VArrayValue, ARunPastTheEndIsCutAtTheLastElement) {
  struct Case {
    int32_t position, count;
    std::vector<int32_t> left;
  };
  // Position 4 with 5 elements is cut to the last two. Positions 0 and 7 are outside, and nothing
  // is deleted for them.
  const Case kCases[] = {
      {4, 5, {1, 2, 3}}, {7, 2, {1, 2, 3, 4, 5}}, {0, 1, {1, 2, 3, 4, 5}}, {5, 1, {1, 2, 3, 4}},
      {1, 5, {}},        {2, 0, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : kCases) {
    LongArray a;
    a.Fill({1, 2, 3, 4, 5});
    a.DeleteElements(c.position, c.count);
    EXPECT_EQ(a.Values(), c.left) << "DeleteElements(" << c.position << ", " << c.count << ")";
  }
}

TEST(VArrayValue, MoveElementsClearsWhatTheRunUncovered) {
  LongArray a;
  a.Fill({1, 2, 3, 4, 5, 6});
  // The arguments are from, to and count: elements 2 and 3 go to 4 and 5, over the values there,
  // and the places they left are cleared.
  a.MoveElements(2, 4, 2);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 0, 0, 2, 3, 6}));
  a.Fill({1, 2, 3, 4, 5, 6});
  a.MoveElements(4, 1, 3);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{4, 5, 6, 0, 0, 0}));
  // Three elements from 5 on would need element 7 of 6, so nothing moves at all.
  a.MoveElements(1, 5, 3);  // the run would end beyond the block
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{4, 5, 6, 0, 0, 0}));
}

TEST(VArrayValue, SortingKeepsTheCurrentElementOnItsValue) {
  LongArray a;
  a.Fill({3, 1, 2});
  a.SetCurrentElement(1);
  a.Sort(false);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 3}));
  // The current element was the 3 at number 1; sorting took it to number 3, and the current number
  // followed.
  EXPECT_EQ(a.GetCurrentElement(), 3);
  a.Sort(true);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(a.GetCurrentElement(), 1);
  a.Reverse();
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(a.GetCurrentElement(), 1);  // a reversal leaves it
}

TEST(VArrayValue, SortsLikeTheStandardSort) {
  std::mt19937 random(11);
  for (int32_t n : {2, 5, 6, 7, 100, 3000}) {
    LongArray a(n);
    std::vector<int32_t> expected;
    for (int32_t i = 1; i <= n; ++i) {
      int32_t v = int32_t(random() % 40);
      // The array isn't marked sorted, so the setter leaves the order alone and element i stays
      // the i-th value.
      a.FromLong(v, i);
      expected.push_back(v);
    }
    a.Sort(false);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(a.Values(), expected) << n << " elements";
    a.Sort(true);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(a.Values(), expected) << n << " elements descending";
  }
}

TEST(VArrayValue, ASortedArrayResortsAfterInsertionsAndSetters) {
  LongArray a;
  a.Fill({5, 1, 4});
  a.SetSorted(true);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 4, 5}));
  a.AppendLong(2, false);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 4, 5}));
  a.SetSorted(false);
  // Turning the mark off keeps the order reached so far, and the 0 stays at the end where it was
  // appended.
  a.AppendLong(0, false);
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 4, 5, 0}));
}

TEST(VArrayValue, LinkedArraysAppendAndSortTogether) {
  LongArray a, b, c;
  a.Fill({3, 1, 2});
  b.Fill({30, 10, 20});
  a.LinkArray(&b);
  ASSERT_NE(a.GetLinkGroup(), nullptr);
  EXPECT_EQ(a.GetLinkGroup(), b.GetLinkGroup());
  a.Sort(false);
  EXPECT_EQ(b.Values(), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(a.AppendLong(5, true), 4);
  // The linked array gets an empty element, so the counts stay equal.
  EXPECT_EQ(b.Values(), (std::vector<int32_t>{10, 20, 30, 0}));
  a.AppendLong(6, false);  // only this one
  a.Sort(true);            // the counts differ: nothing is sorted
  EXPECT_EQ(a.Values(), (std::vector<int32_t>{1, 2, 3, 5, 6}));
  // Linking to an array that is already in a group joins that group, even though c is empty and
  // the others aren't.
  c.LinkArray(&a);
  EXPECT_EQ(c.GetLinkGroup()->GetCount(), 3);
  a.LinkArray(nullptr);
  EXPECT_EQ(a.GetLinkGroup(), nullptr);
  EXPECT_EQ(b.GetLinkGroup(), c.GetLinkGroup());
  // A group pointer must not be kept: leaving can end the group for the member that remains.
  b.LinkArray(nullptr);  // one member left: the group goes
  EXPECT_EQ(c.GetLinkGroup(), nullptr);
  {
    LongArray shortLived;
    shortLived.LinkArray(&c);
    EXPECT_NE(c.GetLinkGroup(), nullptr);
  }
  EXPECT_EQ(c.GetLinkGroup(), nullptr);  // the destructor left the group
}

TEST(VArrayValue, AnAppendThatFindsNoRoomAnswersMinusOneEverywhere) {
  LongArray a(20000), b(20000);
  a.LinkArray(&b);
  {
    MemoryBudget budget(0);
    EXPECT_EQ(a.AppendLong(5, true), -1);
  }
  EXPECT_EQ(a.GetCount(), 20000);
  EXPECT_EQ(b.GetCount(), 20000);
  // With the budget gone the same append succeeds, so the failure left both arrays and their link
  // usable.
  EXPECT_EQ(a.AppendLong(5, true), 20001);
  EXPECT_EQ(b.GetCount(), 20001);
}

TEST(VArrayValue, ALinkedAppendThatFailsInAnotherArrayIsUndone) {
  LongArray small(1), large(300000);
  small.LinkArray(&large);
  {
    MemoryBudget budget(0);  // the small array grows inside its block, the large one cannot
    EXPECT_EQ(small.AppendLong(5, true), -1);
  }
  EXPECT_EQ(small.GetCount(), 1);
  EXPECT_EQ(large.GetCount(), 300000);
}

TEST(VArrayValue, ElementObjectsAreOwned) {
  gDeleted.clear();
  {
    ObjectArray objects;
    objects.AppendElementObject(new Tagged(1), false);
    objects.AppendElementObject(new Tagged(2), false);
    objects.AppendElementObject(new Tagged(3), false);
    objects.SetElementObject(new Tagged(4), 2);
    EXPECT_EQ(gDeleted, std::vector<int32_t>{2});
    // The array takes the object over even when it refuses the element number, so the caller must
    // not delete it or use it again.
    objects.SetElementObject(new Tagged(5), 9);  // invalid: the object is deleted
    EXPECT_EQ(gDeleted, (std::vector<int32_t>{2, 5}));
    // Detaching hands the object to the caller and leaves an empty slot; the count doesn't change.
    VObject* detached = objects.DetachElementObject(1);
    EXPECT_EQ(objects.GetElementObject(1), nullptr);
    delete detached;
    objects.DeleteElements(3, 10);  // cut to element 3
    EXPECT_EQ(gDeleted, (std::vector<int32_t>{2, 5, 1, 3}));
    EXPECT_EQ(objects.GetCount(), 2);
    EXPECT_EQ(objects.Id(2), 4);
  }
  // The destructor adds just 4: slot 1 was empty, and the others were deleted before.
  EXPECT_EQ(gDeleted, (std::vector<int32_t>{2, 5, 1, 3, 4}));
}

TEST(VArrayValue, InitFromAndCopyFromTakeTheElements) {
  LongArray a, b, c;
  a.Fill({4, 5, 6});
  a.SetSorted(true);
  b.InitFrom(a);
  EXPECT_EQ(b.Values(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(b.GetCurrentElement(), 3);
  EXPECT_TRUE(b.IsSorted());
  a.SetCurrentElement(2);
  c.CopyFrom(a);
  EXPECT_EQ(c.Values(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(c.GetCurrentElement(), 2);
  // CopyFrom takes the elements and the current element but not the sorted mark; InitFrom takes
  // the mark too.
  EXPECT_FALSE(c.IsSorted());
  // The sorted source becomes 5, 6, 9, while the copy still has 4 in front.
  a.FromLong(9, 1);
  EXPECT_EQ(c.GetLong(1), 4);  // separate blocks
}

}  // namespace
