/*
 * Exercises the balanced tree through small records, looking at both its shape and its cursor.
 * Insert fills a tree, CheckSubtree walks the nodes to verify the links and balance factors, and
 * the search tests read records back. Find, Next and NextEqual share one cursor inside the tree,
 * so the order of the calls in those tests is part of what they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolbox/values/BinaryTree.h"
#include "toolbox/values/ValueCodes.h"

namespace {

struct Entry {
  int16_t key;
  int16_t spare;
  int32_t value;
};
// The tree is handed whole records by address, and this pins their layout to 2 + 2 + 4 bytes
// without padding.
static_assert(sizeof(Entry) == 8);

using EntryTree = BinTree<Entry>;

int16_t KeyOf(const BinaryTreeNode* node) {
  Entry e;
  node->GetData(&e);
  return e.key;
}

// The value is ten times the key, so its last digit is 0. Later tests use other last digits to
// tell records with equal keys apart.
void Insert(EntryTree& tree, std::initializer_list<int16_t> keys) {
  for (int16_t k : keys) {
    Entry e{k, 0, k * 10};
    ASSERT_EQ(tree.Insert(k, &e), 0);
  }
}

// Checks parent links, balance factors and ordering of the whole tree; answers its height.
int CheckSubtree(const BinaryTreeNode* node, const BinaryTreeNode* parent) {
  if (!node) return 0;
  EXPECT_EQ(node->fParent, parent) << "node " << KeyOf(node);
  // Both tests ask only for "not less", because equal keys may stand on either side after a
  // rotation.
  if (node->fLeft) {
    EXPECT_FALSE(node->IsLess(*node->fLeft)) << "node " << KeyOf(node);
  }
  if (node->fRight) {
    EXPECT_FALSE(node->fRight->IsLess(*node)) << "node " << KeyOf(node);
  }
  int left = CheckSubtree(node->fLeft, node), right = CheckSubtree(node->fRight, node);
  // The balance factor is the left height minus the right one, so a positive value means a taller
  // left side.
  EXPECT_EQ(node->fBalance, left - right) << "node " << KeyOf(node);
  return 1 + (left > right ? left : right);
}

TEST(BinaryTree, SingleAndDoubleRotationsGiveTheSameShape) {
  // The four orders lean left-left, right-left, right-right and left-right, which covers both
  // single and both double rotations.
  for (auto keys : {std::initializer_list<int16_t>{3, 2, 1}, {1, 3, 2}, {1, 2, 3}, {3, 1, 2}}) {
    EntryTree tree;
    Insert(tree, keys);
    const BinaryTreeNode* root = tree.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(KeyOf(root), 2);
    EXPECT_EQ(root->fParent, nullptr);
    ASSERT_TRUE(root->fLeft && root->fRight);
    EXPECT_EQ(KeyOf(root->fLeft), 1);
    EXPECT_EQ(KeyOf(root->fRight), 3);
    EXPECT_EQ(CheckSubtree(root, nullptr), 2);
  }
}

TEST(BinaryTree, AscendingInsertionsStayBalanced) {
  EntryTree tree;
  Insert(tree, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(KeyOf(tree.GetRoot()), 4);
  EXPECT_EQ(CheckSubtree(tree.GetRoot(), nullptr), 3);

  EntryTree big;
  for (int16_t k = 0; k < 1000; ++k) {
    // 37 and 1000 have no common factor, so the keys run through 0 to 999 once each in a scattered
    // order.
    Entry e{int16_t((k * 37) % 1000), 0, k};
    big.Insert(e.key, &e);
  }
  EXPECT_EQ(big.GetCount(), 1000);
  EXPECT_LE(CheckSubtree(big.GetRoot(), nullptr), 14);  // 1.44 log2(n)
}

TEST(BinaryTree, FindAndReplaceCurrent) {
  EntryTree tree;
  Entry out{};
  Entry probe{9, 0, 0};
  EXPECT_EQ(tree.Find(&probe, &out), kKeyNotFound);
  Insert(tree, {5, 9, 1});
  ASSERT_EQ(tree.Find(&probe, &out), 0);
  EXPECT_EQ(out.value, 90);

  Entry missing{4, 0, 0};
  EXPECT_EQ(tree.Find(&missing, &out), kKeyNotFound);
  Entry fresh{9, 0, 99};
  tree.ReplaceCurrent(&fresh);  // the cursor is still on 9
  ASSERT_EQ(tree.Find(&probe, &out), 0);
  EXPECT_EQ(out.value, 99);
}

TEST(BinaryTree, WalkInKeyOrderAndThroughEqualKeys) {
  EntryTree tree;
  Insert(tree, {6, 2, 8, 4});
  Entry first{4, 0, 1}, second{4, 0, 2};
  tree.Insert(4, &first);
  tree.Insert(4, &second);

  std::vector<int32_t> walked;
  Entry out{};
  tree.ResetCursor();
  while (tree.Next(&out) == 0) walked.push_back(out.key * 100 + out.value % 10);
  // Each number is key * 100 plus the last digit of the value. 400, 401, 402 shows that equal keys
  // are walked in the order of their insertion.
  const std::vector<int32_t> expected = {200, 400, 401, 402, 600, 800};
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(tree.Next(&out), kKeyNotFound);  // the cursor stays on the last record

  tree.ResetCursor();
  tree.Next(&out);
  ASSERT_EQ(tree.Next(&out), 0);  // the first record of key 4
  ASSERT_EQ(tree.NextEqual(&out), 0);
  EXPECT_EQ(out.value, 1);
  ASSERT_EQ(tree.NextEqual(&out), 0);
  EXPECT_EQ(out.value, 2);
  EXPECT_EQ(tree.NextEqual(&out), kKeyNotFound);
  EXPECT_EQ(tree.NextEqual(&out), kKeyNotFound);  // the cursor was cleared
  // With the cursor cleared, Next starts again at the smallest key.
  ASSERT_EQ(tree.Next(&out), 0);
  EXPECT_EQ(out.key, 2);
}

TEST(BinaryTree, DropCountRemovesNothing) {
  EntryTree tree;
  Insert(tree, {1, 2});
  EXPECT_EQ(tree.DropCount(0), 0);
  // Only the count has gone down; the record with key 2 is still found below.
  EXPECT_EQ(tree.GetCount(), 1);
  Entry out{}, probe{2, 0, 0};
  EXPECT_EQ(tree.Find(&probe, &out), 0);
}

// A tree whose nodes run out after a given number.
class ShortTree : public EntryTree {
 public:
  explicit ShortTree(int nodesLeft) : fNodesLeft(nodesLeft) {}
  // With fNodesLeft at 1, the first call makes a node and the later ones answer null.
  BinaryTreeNode* NewNode() override { return fNodesLeft-- > 0 ? EntryTree::NewNode() : nullptr; }

 private:
  int fNodesLeft;
};

TEST(BinaryTree, NoNodeLeftAnswersOutOfMemoryAndChangesNothing) {
  ShortTree tree(1);
  Entry e{1, 0, 10}, out{};
  EXPECT_EQ(tree.Insert(1, &e), 0);
  // The only node went to key 1, so this insertion fails and the count must stay at 1.
  EXPECT_EQ(tree.Insert(2, &e), -108);
  EXPECT_EQ(tree.GetCount(), 1);
  EXPECT_EQ(tree.Find(&e, &out), kKeyNotFound);  // not even a probe can be made
}

}  // namespace
