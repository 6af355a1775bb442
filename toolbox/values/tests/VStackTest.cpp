#include <gtest/gtest.h>

#include <vector>

#include "tests/MemoryBudget.h"
#include "toolbox/values/VStack.h"

namespace {

TEST(VStack, LongStackGrowsByTenAndPopsInReverse) {
  VLongStack stack;
  EXPECT_EQ(stack.GetCapacity(), 0);
  EXPECT_EQ(stack.Push(100), 1);
  EXPECT_EQ(stack.GetCapacity(), 10);
  for (int32_t i = 1; i < 10; ++i) stack.Push(100 + i);
  EXPECT_EQ(stack.GetCapacity(), 10);
  EXPECT_EQ(stack.Push(110), 11);
  EXPECT_EQ(stack.GetCapacity(), 20);
  for (int32_t i = 10; i >= 0; --i) EXPECT_EQ(stack.Pop(), 100 + i);
  EXPECT_EQ(stack.Pop(), 0);
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_EQ(stack.GetCapacity(), 20);  // the block never shrinks
}

TEST(VStack, LongStackHoldsPointers) {
  VLongStack stack;
  int target = 0;
  stack.Push(reinterpret_cast<intptr_t>(&target));
  EXPECT_EQ(reinterpret_cast<int*>(stack.Pop()), &target);
}

TEST(VStack, TypedFormsKeepTheirValues) {
  VByteStack bytes;
  VRealStack reals;
  VWordStack words;
  bytes.Push(0xFE);
  reals.Push(-2.5);
  EXPECT_EQ(words.Push(-3), 1);
  EXPECT_EQ(words.Push(7), 2);
  EXPECT_EQ(bytes.Pop(), 0xFE);
  EXPECT_EQ(bytes.Pop(), 0);
  EXPECT_EQ(reals.Pop(), -2.5);
  EXPECT_EQ(reals.Pop(), 0.0);
  EXPECT_EQ(words.Pop(), 7);
  EXPECT_EQ(words.Pop(), -3);
  EXPECT_EQ(words.Pop(), 0);
  words.Push(1);
  words.Clear();
  EXPECT_EQ(words.Pop(), 0);
}

class Tracked : public VObject {
 public:
  explicit Tracked(std::vector<int>* deleted, int id) : fDeleted(deleted), fId(id) {}
  ~Tracked() override { fDeleted->push_back(fId); }

 private:
  std::vector<int>* fDeleted;
  int fId;
};

TEST(VStack, ObjectStackDeletesWhatIsStillOnItFromTheBottomUp) {
  std::vector<int> deleted;
  {
    VObjectStack stack;
    stack.Push(new Tracked(&deleted, 1));
    stack.Push(nullptr);
    stack.Push(new Tracked(&deleted, 2));
    stack.Push(new Tracked(&deleted, 3));
    delete stack.Pop();  // 3 leaves the stack and is the caller's
    EXPECT_EQ(deleted, std::vector<int>{3});
  }
  EXPECT_EQ(deleted, (std::vector<int>{3, 1, 2}));
}

TEST(VStack, APushThatCannotGrowIsRefusedAndTheStackStaysIntact) {
  VLongStack stack;
  for (int32_t i = 0; i < 10; ++i) stack.Push(i);
  {
    MemoryBudget budget(0);
    EXPECT_EQ(stack.Push(10), 0);
  }
  EXPECT_EQ(stack.GetCount(), 10);
  EXPECT_EQ(stack.GetCapacity(), 10);
  EXPECT_EQ(stack.Pop(), 9);
  EXPECT_EQ(stack.Push(9), 10);
  EXPECT_EQ(stack.Push(10), 11);
}

}  // namespace
