/*
 * Checks references that stand on an item of a nested list and move through it. The fixture builds
 * one small tree, At makes a reference at a given number, and Where turns its chain of
 * sub-references into plain numbers for comparison. Each operation is judged by two results, the
 * position it ends on and the out-of-range flag. A move that cannot be made leaves the reference
 * on an item and raises the flag, and a later successful move clears it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VItemRef.h"

namespace {

// A top list of 3 items whose item 2 owns a child of 2 items: flattened order item 1, item 2,
// child item 1, child item 2, item 3.
class ItemTree : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 1; i <= 3; ++i) fTop.Add(i);
    fChild.Add(21);
    fChild.Add(22);
    // The child is attached through a short-lived reference. It stays with item 2 of the list
    // after the reference is gone.
    std::unique_ptr<VItemRef> ref(fTop.NewItemRefAt(2, kItemRefGoToOwn));
    ref->AttachChild(&fChild);
  }
  std::unique_ptr<VItemRef> At(int32_t n, int32_t operation) {
    return std::unique_ptr<VItemRef>(fTop.NewItemRefAt(n, operation));
  }
  // Where a reference stands: level, then the position at each level.
  static std::vector<int32_t> Where(const VItemRef& ref) {
    // {2, 2, 1} reads as level 2, item 2 of the top list, item 1 of its child. At level 1 there is
    // a single position.
    std::vector<int32_t> where = {ref.GetLevel()};
    for (const VItemRef* r = &ref; r; r = r->GetSubRef()) where.push_back(r->GetPosition());
    return where;
  }

  VArrayListOf<int32_t> fTop;
  VArrayListOf<int32_t> fChild;
};

TEST_F(ItemTree, FlattenedNumbersReachChildItems) {
  // Three top items and the two of the child.
  EXPECT_EQ(fTop.GetTotalCount(), 5);
  const struct {
    int32_t n;
    std::vector<int32_t> where;
  } kCases[] = {
      {1, {1, 1}}, {2, {1, 2}}, {3, {2, 2, 1}}, {4, {2, 2, 2}}, {5, {1, 3}}, {9, {1, 3}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Where(*At(c.n, kItemRefGoToFlat)), c.where) << "flattened item " << c.n;
  // Number 9 lands on the last item, as 5 does, and the flag is what tells them apart.
  EXPECT_TRUE(At(9, kItemRefGoToFlat)->IsOutOfRange());
  EXPECT_FALSE(At(4, kItemRefGoToFlat)->IsOutOfRange());
}

TEST_F(ItemTree, PreviousInFlattenedOrder) {
  auto ref = At(3, kItemRefGoToOwn);
  // Going back from item 3 enters the child of item 2 at its end.
  ref->Do(kItemRefPreviousFlat);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_FALSE(ref->IsOutOfRange());
  // The first step reaches child item 1 and the second the owner, item 2, which comes before its
  // children.
  ref->Do(kItemRefPreviousFlat);
  ref->Do(kItemRefPreviousFlat);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(ref->IsOutOfRange());
  ref->Do(kItemRefPreviousFlat);
  // The call before reached item 1, so this one has nowhere to go: the position stays and the flag
  // rises.
  ref->Do(kItemRefPreviousFlat);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 1}));
  EXPECT_TRUE(ref->IsOutOfRange());
}

TEST_F(ItemTree, NextInFlattenedOrder) {
  auto ref = At(1, kItemRefGoToOwn);
  const std::vector<int32_t> kSteps[] = {{1, 2}, {2, 2, 1}, {2, 2, 2}, {1, 3}};
  for (const auto& where : kSteps) {
    ref->Do(kItemRefNextFlat);
    EXPECT_EQ(Where(*ref), where);
    EXPECT_FALSE(ref->IsOutOfRange());
  }
  // Past the end the reference stays on item 3.
  ref->Do(kItemRefNextFlat);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(ref->IsOutOfRange());
}

TEST_F(ItemTree, OwnPositionsAreClamped) {
  auto ref = At(0, kItemRefGoToOwn);
  // Positions start at 1, so 0 is raised to 1 and flagged, just as 10 is lowered to 3 below.
  EXPECT_EQ(ref->GetPosition(), 1);
  EXPECT_TRUE(ref->IsOutOfRange());
  ref->Move(10, kItemRefGoToOwn);
  EXPECT_EQ(ref->GetPosition(), 3);
  EXPECT_TRUE(ref->IsOutOfRange());
  VArrayListOf<int32_t> empty;
  std::unique_ptr<VItemRef> onEmpty(empty.NewItemRefAt(4, kItemRefGoToOwn));
  // An empty list has no item to clamp to, which gives position 0.
  EXPECT_EQ(onEmpty->GetPosition(), 0);
  EXPECT_TRUE(onEmpty->IsOutOfRange());
}

TEST_F(ItemTree, DescendAscendAndTop) {
  auto ref = At(2, kItemRefGoToOwn);
  EXPECT_TRUE(ref->HasChild());
  ref->Do(kItemRefDescend);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{2, 2, 1}));
  EXPECT_FALSE(ref->HasChild());
  ref->Do(kItemRefDescend);  // child item 1 owns nothing
  // The failed descent keeps its place, so the next step goes on from child item 1 to child item
  // 2.
  EXPECT_TRUE(ref->IsOutOfRange());
  ref->Do(kItemRefNextClimbing);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{2, 2, 2}));
  ref->Do(kItemRefNextClimbing);  // the child ends: one level up, on to item 3
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 3}));
  ref->Do(kItemRefAscend);
  // At the top level there is nothing to ascend to.
  EXPECT_TRUE(ref->IsOutOfRange());
  // Move returns the reference, so the descent starts from item 2.
  ref->Move(2, kItemRefGoToOwn).Do(kItemRefDescendToLast);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{2, 2, 2}));
  // From child item 2 this goes to the first item at that depth, not to the next one.
  ref->Do(kItemRefDeepestFirst);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{2, 2, 1}));
  ref->Do(kItemRefAscend);
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 2}));
  ref->Do(kItemRefDescend);
  ref->Do(kItemRefTop);
  // Top drops the child level and goes to the first item, not to the owner at 2.
  EXPECT_EQ(Where(*ref), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(ref->GetListTag(), -1);
  EXPECT_EQ(ref->GetList(), &fTop);
}

TEST_F(ItemTree, ACloneStandsWhereTheOriginalStands) {
  auto ref = At(4, kItemRefGoToFlat);
  std::unique_ptr<VItemRef> copy(ref->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Where(*copy), Where(*ref));
  EXPECT_EQ(copy->IsOutOfRange(), ref->IsOutOfRange());
  // Being last is asked of the sub-reference, which stands on 2 of the child's 2 items.
  EXPECT_TRUE(copy->GetSubRef()->IsLast());
  EXPECT_FALSE(copy->IsFirst());
  ref->Do(kItemRefTop);  // the copy is independent
  EXPECT_EQ(copy->GetLevel(), 2);
  // Clamped to item 3 with the flag raised. The clone has to carry the flag, since the position
  // alone looks valid.
  auto end = At(9, kItemRefGoToOwn);
  std::unique_ptr<VItemRef> endCopy(end->Clone());
  EXPECT_TRUE(endCopy->IsOutOfRange());
}

}  // namespace
