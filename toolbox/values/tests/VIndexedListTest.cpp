/*
 * Checks a sparse list that maps numbers to objects through a tree of nodes with 256 entries each.
 * The fixture makes rows and keeps them for deletion, while a global log records the ids of
 * destroyed rows, so tests can tell whether the list deleted an item or let it go. Memory in use
 * is compared before and after to see nodes appear and vanish. The remaining tests follow numbers
 * through iteration, range shifts, a change of depth, copying and a failed allocation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/MemoryBudget.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VIndexedList.h"

namespace {

// Shared by all rows and cleared in SetUp, because the fixture's destructor adds ids after a test
// has ended.
std::vector<int32_t> gDeleted;

class Row : public VObject {
 public:
  explicit Row(int32_t id) : fId(id) {}
  ~Row() override { gDeleted.push_back(fId); }
  int32_t fId;
};

// The numbers the iterator meets, in order.
std::vector<int32_t> Numbers(const VIndexedList& list) {
  std::vector<int32_t> numbers;
  // The iterator starts before the first item, so the first Next reaches it.
  VIndexedIterator it(&list);
  while (it.Next()) numbers.push_back(it.GetIndex());
  return numbers;
}

class IndexedLists : public ::testing::Test {
 protected:
  void SetUp() override { gDeleted.clear(); }
  ~IndexedLists() override {
    for (Row* r : fRows) delete r;
  }
  // The fixture stays the owner. A test that lets a list delete such a row must first take it out
  // of fRows.
  Row* Make(int32_t id) {
    fRows.push_back(new Row(id));
    return fRows.back();
  }
  // Fills a list with rows whose ids are their numbers.
  void Fill(VIndexedList& list, std::initializer_list<int32_t> numbers) {
    for (int32_t n : numbers) list.Set(Make(n), n);
  }
  std::vector<Row*> fRows;
};

TEST_F(IndexedLists, DepthFollowsTheLargestNumber) {
  // Each level takes 8 bits of the number. 70000 exceeds 65536 and needs three levels, hence shift
  // 16 and 256 * 256 * 256 = 16777216 places. Four levels would exceed int32_t, so that capacity
  // stops at 2147483647.
  const struct {
    uint32_t maximum;
    int32_t shift, capacity;
  } kCases[] = {
      {255, 0, 256}, {256, 8, 65536}, {300, 8, 65536}, {70000, 16, 16777216}, {2147483647u, 24, 2147483647},
  };
  for (const auto& c : kCases) {
    VIndexedList list(c.maximum);
    EXPECT_EQ(list.GetLevelShift(), c.shift) << "maximum " << c.maximum;
    EXPECT_EQ(list.GetCapacity(), c.capacity) << "maximum " << c.maximum;
  }
}

TEST_F(IndexedLists, NodesComeAndGoWithTheirItems) {
  VIndexedList list(70000);
  int64_t before = TbMemoryInUse();
  // One root entry spans 65536 numbers, so 1 and 70000 hang under different entries and share no
  // node but the root.
  Fill(list, {1, 70000});
  int64_t twoChains = TbMemoryInUse() - before;
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(static_cast<Row*>(list.Get(70000))->fId, 70000);
  // true keeps the object, which the fixture still owns.
  list.Remove(70000, true);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Get(70000), nullptr);
  EXPECT_LT(TbMemoryInUse() - before, twoChains);  // the second chain was freed
  // Storing null removes the item without deleting it.
  list.Set(nullptr, 1);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(TbMemoryInUse(), before);  // down to an empty root
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(16777217), nullptr);
  list.Set(Make(5), 16777217);  // beyond the capacity: not an item of the list
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(IndexedLists, IterationAndSearchesFollowTheNumbers) {
  VIndexedList list(1000);
  Fill(list, {5, 9, 300});
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{5, 9, 300}));
  int32_t i = 9;
  EXPECT_EQ(static_cast<Row*>(list.NextFrom(&i))->fId, 300);
  EXPECT_EQ(i, 300);
  EXPECT_EQ(list.NextFrom(&i), nullptr);
  // A search that finds nothing leaves the number where it was.
  EXPECT_EQ(i, 300);
  i = 5;
  EXPECT_EQ(list.PreviousFrom(&i), nullptr);
  i = 300;
  EXPECT_EQ(static_cast<Row*>(list.PreviousFrom(&i))->fId, 9);
  // Searching may start beyond the last item and beyond the maximum of 1000.
  i = 65536;
  EXPECT_EQ(static_cast<Row*>(list.PreviousFrom(&i))->fId, 300);

  VIndexedIterator it(&list);
  EXPECT_EQ(static_cast<Row*>(it.Last())->fId, 300);
  EXPECT_EQ(static_cast<Row*>(it.Previous())->fId, 9);
  EXPECT_EQ(static_cast<Row*>(it.Current())->fId, 9);
  it.Previous();
  EXPECT_EQ(it.Previous(), nullptr);
  // Stepping back from 5 leaves the iterator off the items with number 0. Next does not restart
  // from there, but First does.
  EXPECT_EQ(it.GetIndex(), 0);
  EXPECT_EQ(it.Next(), nullptr);  // off the items
  EXPECT_EQ(static_cast<Row*>(it.First())->fId, 5);
  VIndexedIterator none(nullptr);
  EXPECT_EQ(none.Next(), nullptr);
}

TEST_F(IndexedLists, TheLargestNumberIsReachable) {
  VIndexedList list(2147483647u);
  Fill(list, {1, 2147483647});
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{1, 2147483647}));
  VIndexedIterator it(&list);
  EXPECT_EQ(static_cast<Row*>(it.Last())->fId, 2147483647);
  // There is no number after this one in int32_t, so the search must end without stepping past it.
  int32_t i = 2147483647;
  EXPECT_EQ(list.NextFrom(&i), nullptr);
}

TEST_F(IndexedLists, RangeOperationsShiftTheNumbersBehind) {
  VIndexedList list(1000);
  Fill(list, {5, 9, 300});
  // Numbers from 6 on move up by two: 9 becomes 11 and 300 becomes 302, while 5 stays.
  list.InsertRange(6, 2);
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{5, 11, 302}));
  list.InsertRange(400, 5);
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{5, 11, 302}));
  // The row keeps its id 9 under its new number, since the list moves pointers and does not touch
  // the objects.
  EXPECT_EQ(static_cast<Row*>(list.Get(11))->fId, 9);

  VIndexedList other(1000);
  Fill(other, {5, 9, 300});
  Row* nine = static_cast<Row*>(other.Get(9));
  // The list is about to delete this row, and the fixture would otherwise delete it a second time.
  fRows.erase(std::find(fRows.begin(), fRows.end(), nine));
  // Removes numbers 6 to 9 and closes the gap of four, so 300 becomes 296.
  other.DeleteRange(6, 4, false);
  EXPECT_EQ(gDeleted, std::vector<int32_t>{9});
  EXPECT_EQ(Numbers(other), (std::vector<int32_t>{5, 296}));
  other.DeleteRange(1, 5, true);  // kept: the row under 5 is still ours
  EXPECT_EQ(Numbers(other), std::vector<int32_t>{291});
}

TEST_F(IndexedLists, SetMaxIndexRebuildsWithTheSameNumbers) {
  VIndexedList list(255);
  Fill(list, {3, 200});
  // The depth goes from one level to three, and the items have to be found again under their old
  // numbers.
  list.SetMaxIndex(100000);
  EXPECT_EQ(list.GetLevelShift(), 16);
  list.Set(Make(99999), 99999);
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{3, 200, 99999}));
  // The copy has nodes of its own, so removing 3 from the original does not show in it.
  VIndexedList copy(list);
  list.Set(nullptr, 3);
  EXPECT_EQ(Numbers(copy), (std::vector<int32_t>{3, 200, 99999}));
  EXPECT_EQ(copy.Get(200), list.Get(200));  // the items are shared
}

TEST_F(IndexedLists, DeleteAllAndRemoveDeleteUnlessKept) {
  VIndexedList list(100);
  // Made with new and not with Make, because here the list deletes the rows.
  list.Set(new Row(1), 1);
  list.Set(new Row(2), 2);
  list.Set(new Row(3), 3);
  list.Remove(2, false);
  EXPECT_EQ(gDeleted, std::vector<int32_t>{2});
  list.DeleteAll(false);
  // Rows 1 and 3 join the earlier 2. The order in which they go is not checked.
  EXPECT_EQ(gDeleted.size(), 3u);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(IndexedLists, AnItemWhoseNodeCannotBeMadeIsNotStored) {
  VIndexedList list(70000);
  Fill(list, {1});
  int64_t before = TbMemoryInUse();
  {
    // The limit ends with this scope, before the checks read the list. The chain fails at its
    // second node, so the first one has to be released again.
    MemoryBudget budget(3000);  // room for one more node, not for the two the chain needs
    list.Set(Make(2), 70000);
  }
  EXPECT_EQ(list.Get(70000), nullptr);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(TbMemoryInUse(), before);  // no empty node left behind
  EXPECT_EQ(Numbers(list), std::vector<int32_t>{1});
}

}  // namespace
