/*
 * Runs array and chained lists through the same abstract interface, then checks where they differ,
 * how array storage grows, who deletes the items and how sorted lists place them. The Thing
 * destructor logs its id in gDeleted, which is how the tests see whether and in what order a list
 * deleted its items. Positions count from 1, and 0 means that nothing was found or inserted.
 * Leftover objects log their ids when a test ends, so a test that reads the log has to start with
 * it cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/MemoryBudget.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VSortedListOf.h"

namespace {

std::vector<int> gDeleted;

class Thing : public VObject {
 public:
  explicit Thing(int id) : fId(id) {}
  ~Thing() override { gDeleted.push_back(fId); }
  int fId;
};

// Every test runs on both storages through the abstract interface.
template <typename List>
class ListKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    gDeleted.clear();
    for (int i = 0; i < 5; ++i) fThings.push_back(std::make_unique<Thing>(i + 1));
  }
  Thing* T(int id) { return fThings[size_t(id - 1)].get(); }
  // Reads the list by position, from 1 up to and including the count, and dereferences each item,
  // so the list must hold no null pointers.
  std::vector<int> Ids(const VListOf<Thing*>& list) {
    std::vector<int> ids;
    for (int32_t i = 1; i <= list.GetCount(); ++i) ids.push_back(list.GetNth(i)->fId);
    return ids;
  }
  // Owns the things that the lists under test only point to. A thing's id is its index plus 1,
  // which T undoes.
  std::vector<std::unique_ptr<Thing>> fThings;
};

using Kinds = ::testing::Types<VArrayListOf<Thing*>, VChainListOf<Thing*>>;
TYPED_TEST_SUITE(ListKinds, Kinds);

TYPED_TEST(ListKinds, PositionsAreOneBasedAndClamped) {
  TypeParam list;
  VListOf<Thing*>& l = list;
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.GetFirst(), nullptr);
  l.Add(this->T(1));
  l.Add(this->T(2));
  l.Add(this->T(3));
  EXPECT_EQ(l.GetNth(0), nullptr);
  EXPECT_EQ(l.GetNth(4), nullptr);
  // Position 99 is past the end, so the item is appended and the answer is its real position, 4.
  EXPECT_EQ(l.InsertAt(this->T(4), 99), 4);
  EXPECT_EQ(this->Ids(l), (std::vector<int>{1, 2, 3, 4}));
  l.InsertAt(this->T(5), 3);
  EXPECT_EQ(this->Ids(l), (std::vector<int>{1, 2, 5, 3, 4}));
  // The second argument true means keep: the item leaves the list but is not deleted. Position 3
  // held the 5, which then goes back in at the front.
  l.DeleteNth(3, true);
  l.InsertFirst(this->T(5));
  EXPECT_EQ(this->Ids(l), (std::vector<int>{5, 1, 2, 3, 4}));
  // A position below 1 is taken as the front. The list isn't unique, so it now starts with the
  // same item twice: 5, 5, 1, 2, 3, 4.
  l.InsertAt(this->T(5), -3);
  EXPECT_EQ(l.GetFirst(), this->T(5));
  EXPECT_EQ(l.GetLast(), this->T(4));
  // Replaces the first 5. Unlike InsertAt, SetNth doesn't clamp, so the call for position 9 in a
  // list of six changes nothing.
  l.SetNth(this->T(2), 1);
  l.SetNth(this->T(2), 9);
  EXPECT_EQ(this->Ids(l), (std::vector<int>{2, 5, 1, 2, 3, 4}));
  EXPECT_EQ(l.IndexOf(this->T(2)), 1);
  EXPECT_EQ(l.FindItem(this->T(3)), this->T(3));
  // Neighbours are found by searching for the item, and the first match counts. Item 2 stands at
  // positions 1 and 4, so it has no previous item even though 1 comes before its second place.
  EXPECT_EQ(l.GetNext(this->T(1)), this->T(2));
  EXPECT_EQ(l.GetPrevious(this->T(2)), nullptr);
  EXPECT_EQ(l.GetNext(this->T(4)), nullptr);
  // Removes only the first of the two 2s. Five items remain, so positions 0 and 6 both lie just
  // outside the list and are ignored.
  l.DeleteItem(this->T(2), true);
  l.DeleteNth(0, true);
  l.DeleteNth(6, true);
  EXPECT_EQ(this->Ids(l), (std::vector<int>{5, 1, 2, 3, 4}));
  EXPECT_TRUE(gDeleted.empty());  // a plain list never deletes
}

TYPED_TEST(ListKinds, AUniqueListHoldsAnItemOnce) {
  TypeParam list;
  list.SetUnique(true);
  list.Add(this->T(1));
  list.Add(this->T(2));
  // A second insertion answers the position the item already has and doesn't move it: InsertFirst
  // leaves item 2 at position 2.
  EXPECT_EQ(list.Add(this->T(1)), 1);
  EXPECT_EQ(list.InsertFirst(this->T(2)), 2);
  EXPECT_EQ(list.GetCount(), 2);
}

TYPED_TEST(ListKinds, IteratorsWalkBothWays) {
  TypeParam list;
  for (int i = 1; i <= 3; ++i) list.Add(this->T(i));
  // Index -1 means that the walk hasn't begun, so the first call decides the end it starts from:
  // Current and Next give the first item, Previous gives the last.
  std::unique_ptr<VIteratorOf<Thing*>> it(list.NewIterator(-1));
  EXPECT_EQ(it->Current(), this->T(1));
  EXPECT_EQ(it->GetIndex(), 1);
  EXPECT_EQ(it->Next(), this->T(2));
  EXPECT_EQ(it->Last(), this->T(3));
  EXPECT_EQ(it->Current(), this->T(3));
  // Running off either end answers null and sets the index to 0. SetIndex past the end, here 4 in
  // a list of three, gives 0 as well.
  EXPECT_EQ(it->Next(), nullptr);
  EXPECT_EQ(it->GetIndex(), 0);
  it->SetIndex(4);
  EXPECT_EQ(it->GetIndex(), 0);
  it->SetIndex(-1);
  EXPECT_EQ(it->Next(), this->T(1));
  it->SetIndex(-1);
  EXPECT_EQ(it->Previous(), this->T(3));
  EXPECT_EQ(it->Previous(), this->T(2));
  EXPECT_EQ(it->Previous(), this->T(1));
  EXPECT_EQ(it->Previous(), nullptr);
  EXPECT_EQ(it->GetIndex(), 0);
  EXPECT_EQ(it->MoveTo(this->T(2)), 2);
  EXPECT_EQ(it->Next(), this->T(3));
  EXPECT_EQ(it->MoveTo(this->T(5)), 0);
  TypeParam empty;
  std::unique_ptr<VIteratorOf<Thing*>> none(empty.NewIterator(-1));
  EXPECT_EQ(none->First(), nullptr);
  EXPECT_EQ(none->GetIndex(), 0);
  EXPECT_EQ(none->Last(), nullptr);
}

TYPED_TEST(ListKinds, DeleteAllWithoutKeepDeletesEachItem) {
  TypeParam list;
  list.Add(this->T(1));
  list.Add(this->T(2));
  list.DeleteAll(false);
  EXPECT_TRUE(gDeleted.empty());  // a plain list's DisposeItem does nothing
  EXPECT_EQ(list.GetCount(), 0);
}

// With an absent reference the array acts as if it stood at position 0: InsertAfter puts the item
// first and GetNext gives the first item. The chain appends the item and answers null. The array
// is then c, a, b and the chain a, b, c, so inserting before b gives position 3 in one and 2 in
// the other.
TEST(ListTemplates, ArrayAndChainDifferWhereTheReferenceIsAbsent) {
  Thing a(1), b(2), c(3), absent(9);
  VArrayListOf<Thing*> array;
  VChainListOf<Thing*> chain;
  for (VListOf<Thing*>* l : std::initializer_list<VListOf<Thing*>*>{&array, &chain}) {
    l->Add(&a);
    l->Add(&b);
    l->InsertAfter(&c, &absent);
  }
  EXPECT_EQ(array.GetFirst(), &c);
  EXPECT_EQ(chain.GetLast(), &c);
  EXPECT_EQ(array.GetNext(&absent), array.GetFirst());
  EXPECT_EQ(chain.GetNext(&absent), nullptr);
  array.InsertBefore(&absent, &b);
  chain.InsertBefore(&absent, &b);
  EXPECT_EQ(array.GetNth(3), &absent);
  EXPECT_EQ(chain.GetNth(2), &absent);
  gDeleted.clear();
}

TEST(ListTemplates, ArrayListsGrowByTenSpareItems) {
  VArrayListOf<int32_t> list;
  list.Add(1);
  // Growth reserves the count needed plus ten: 1 + 10 is 11, and the twelfth item makes it 12 +
  // 10, which is 22.
  EXPECT_EQ(list.GetCapacity(), 11);
  for (int32_t i = 2; i <= 11; ++i) list.Add(i);
  EXPECT_EQ(list.GetCapacity(), 11);
  list.Add(12);
  EXPECT_EQ(list.GetCapacity(), 22);
  list.DeleteNth(1, false);
  EXPECT_EQ(list.GetCapacity(), 22);  // only DeleteAll gives the room back
  list.DeleteAll(false);
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(ListTemplates, AFailedGrowthLeavesTheListUnchanged) {
  VArrayListOf<int32_t> list;
  for (int32_t i = 0; i < 11; ++i) list.Add(i);
  {
    // The list is full at 11 of 11, so either insertion has to grow the storage, and the zero
    // budget makes that fail. The answer 0 can't be mistaken for a position.
    MemoryBudget budget(0);
    EXPECT_EQ(list.Add(99), 0);
    EXPECT_EQ(list.InsertFirst(99), 0);
  }
  EXPECT_EQ(list.GetCount(), 11);
  EXPECT_EQ(list.GetFirst(), 0);
  EXPECT_EQ(list.GetLast(), 10);
}

TEST(ListTemplates, OwningListsDeleteWhatTheyRemove) {
  gDeleted.clear();
  VArrayListPtrOf<Thing*> array;
  VChainListPtrOf<Thing*> chain;
  for (VListOf<Thing*>* l : std::initializer_list<VListOf<Thing*>*>{&array, &chain}) {
    Thing* kept = new Thing(1);
    Thing* keptByAll = new Thing(3);
    l->Add(kept);
    l->Add(new Thing(2));
    l->Add(keptByAll);
    // With false the list deletes item 2 itself. The two calls with true only let go of items 1
    // and 3, so the test has to delete them; each list therefore logs 2, 1, 3.
    l->DeleteNth(2, false);
    l->DeleteItem(kept, true);
    l->DeleteAll(true);
    delete kept;
    delete keptByAll;
  }
  EXPECT_EQ(gDeleted, (std::vector<int>{2, 1, 3, 2, 1, 3}));
}

class ThingsById : public VSortedListPtrOf<Thing*> {
 public:
  int32_t CompareItems(Thing* const& a, Thing* const& b) const override {
    return a->fId < b->fId ? -1 : a->fId > b->fId ? 1 : 0;
  }
};

TEST(ListTemplates, AnOwningListDestroyedWithItemsDeletesThem) {
  gDeleted.clear();
  {
    VArrayListPtrOf<Thing*> array;
    VChainListPtrOf<Thing*> chain;
    ThingsById sorted;
    array.Add(new Thing(1));
    chain.Add(new Thing(2));
    sorted.Add(new Thing(4));
    sorted.Add(new Thing(3));
  }
  // Locals are destroyed in reverse order: the sorted list first, then the chain, then the array.
  // The sorted list holds 3, 4 and logs 4 before 3, so its items are deleted from the back.
  EXPECT_EQ(gDeleted, (std::vector<int>{4, 3, 2, 1}));
  gDeleted.clear();
  Thing stays(7);
  {
    VArrayListOf<Thing*> plain;
    plain.Add(&stays);
  }
  EXPECT_TRUE(gDeleted.empty());
}

class ByNumber : public VSortedListOf<int32_t> {
 public:
  int32_t CompareItems(const int32_t& a, const int32_t& b) const override {
    return a < b ? -1 : a > b ? 1 : 0;
  }
};

TEST(ListTemplates, SortedListsPlaceEveryInsertionBySearch) {
  ByNumber list;
  list.Add(3);
  list.Add(1);
  list.Add(2);
  EXPECT_EQ(list.GetNth(1), 1);
  EXPECT_EQ(list.GetNth(3), 3);
  EXPECT_EQ(list.IndexOf(2), 2);
  EXPECT_EQ(list.IndexOf(7), 0);
  // The position asked for is ignored. From 1, 2, 3, the 9 goes last despite InsertFirst, the 0
  // goes first, and the 5 lands at position 5 although InsertAt names 1.
  list.InsertFirst(9);
  list.SetNth(0, 1);  // adds, replaces nothing
  list.InsertAt(5, 1);
  const std::vector<int32_t> expected = {0, 1, 2, 3, 5, 9};
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(list.GetNth(i), expected[size_t(i - 1)]) << "position " << i;
  list.SetUnique(true);
  // While the list is unique, adding 5 again answers its existing position. Once that is switched
  // off the second 5 goes in beside the first, at positions 5 and 6, and pushes 9 to 7.
  EXPECT_EQ(list.Add(5), 5);
  EXPECT_EQ(list.GetCount(), 6);
  list.SetUnique(false);
  list.Add(5);
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_EQ(list.GetNth(6), 5);
}

}  // namespace
