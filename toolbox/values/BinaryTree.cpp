// BinaryTree: insertion recurses down and rebalances on the way back up; the depth stays
// logarithmic, and the in-order walk follows parent links, so nothing needs a stack of its own.
#include "toolbox/values/BinaryTree.h"

#include "platform/porting/TbErrors.h"
#include "toolbox/values/ValueCodes.h"

namespace {

void Attach(BinaryTreeNode* child, BinaryTreeNode* parent) {
  if (child) child->fParent = parent;
}

// The left subtree of x is two levels higher than the right one.
BinaryTreeNode* RotateLeftHeavy(BinaryTreeNode* x) {
  BinaryTreeNode* l = x->fLeft;
  // The left child leans left as well, so one rotation is enough: l rises, x becomes its right
  // child, and l's old right subtree, whose keys lie between the two, moves under x.
  if (l->fBalance == 1) {
    x->fLeft = l->fRight;
    Attach(x->fLeft, x);
    l->fRight = x;
    x->fParent = l;
    x->fBalance = l->fBalance = 0;
    return l;
  }
  // The left child leans right, so its right child m rises above both and hands one subtree to
  // each.
  BinaryTreeNode* m = l->fRight;
  l->fRight = m->fLeft;
  Attach(l->fRight, l);
  x->fLeft = m->fRight;
  Attach(x->fLeft, x);
  m->fLeft = l;
  m->fRight = x;
  l->fParent = x->fParent = m;
  // If m leaned left, l gets its taller subtree and x the shorter one, which leaves x leaning
  // right (-1) and l even.
  x->fBalance = m->fBalance == 1 ? -1 : 0;
  l->fBalance = m->fBalance == -1 ? 1 : 0;
  m->fBalance = 0;
  return m;
}

// Mirror image of RotateLeftHeavy, for a right subtree two levels higher than the left one.
BinaryTreeNode* RotateRightHeavy(BinaryTreeNode* x) {
  BinaryTreeNode* r = x->fRight;
  if (r->fBalance == -1) {
    x->fRight = r->fLeft;
    Attach(x->fRight, x);
    r->fLeft = x;
    x->fParent = r;
    x->fBalance = r->fBalance = 0;
    return r;
  }
  BinaryTreeNode* m = r->fLeft;
  r->fLeft = m->fRight;
  Attach(r->fLeft, r);
  x->fRight = m->fLeft;
  Attach(x->fRight, x);
  m->fRight = r;
  m->fLeft = x;
  r->fParent = x->fParent = m;
  x->fBalance = m->fBalance == -1 ? 1 : 0;
  r->fBalance = m->fBalance == 1 ? -1 : 0;
  m->fBalance = 0;
  return m;
}

// Inserts n below x; answers the root of x's subtree and whether that subtree grew in height.
BinaryTreeNode* InsertBelow(BinaryTreeNode* x, BinaryTreeNode* n, bool* taller) {
  // Equal keys go to the right, so records with the same key are walked in the order of their
  // insertion.
  if (n->IsLess(*x)) {
    if (!x->fLeft) {
      x->fLeft = n;
      n->fParent = x;
      *taller = true;
    } else {
      x->fLeft = InsertBelow(x->fLeft, n, taller);
      // A rotation below may have answered a new subtree root whose parent link is out of date.
      x->fLeft->fParent = x;
    }
    if (!*taller) return x;
    switch (x->fBalance) {
      case 0: x->fBalance = 1; return x;
      // The new node filled up the lower side, so the height stays the same and nothing above
      // needs rebalancing.
      case -1:
        x->fBalance = 0;
        *taller = false;
        return x;
      // The rotation brings the subtree back to its height before the insertion, so no ancestor
      // rotates.
      default: *taller = false; return RotateLeftHeavy(x);
    }
  }
  if (!x->fRight) {
    x->fRight = n;
    n->fParent = x;
    *taller = true;
  } else {
    x->fRight = InsertBelow(x->fRight, n, taller);
    x->fRight->fParent = x;
  }
  if (!*taller) return x;
  switch (x->fBalance) {
    case 0: x->fBalance = -1; return x;
    case 1:
      x->fBalance = 0;
      *taller = false;
      return x;
    default: *taller = false; return RotateRightHeavy(x);
  }
}

BinaryTreeNode* Leftmost(BinaryTreeNode* node) {
  while (node->fLeft) node = node->fLeft;
  return node;
}

// Without a right subtree the next node is the first ancestor reached from its left side; null
// after the last node.
BinaryTreeNode* Successor(BinaryTreeNode* node) {
  if (node->fRight) return Leftmost(node->fRight);
  while (node->fParent && node->fParent->fRight == node) node = node->fParent;
  return node->fParent;
}

void DeleteSubtree(BinaryTreeNode* node) {
  if (!node) return;
  DeleteSubtree(node->fLeft);
  DeleteSubtree(node->fRight);
  delete node;
}

}  // namespace

BinaryTree::~BinaryTree() { DeleteSubtree(fRoot); }

int32_t BinaryTree::Insert(int32_t key, const void* record) {
  BinaryTreeNode* node = NewNode();
  if (!node) return kTbMemFullErr;
  ++fCount;
  node->SetKey(key);
  node->SetData(record);
  if (!fRoot) {
    fRoot = node;
    return 0;
  }
  bool taller = false;
  fRoot = InsertBelow(fRoot, node, &taller);
  // After a rotation at the top, the new root's parent link still points to a node now below it,
  // and Successor would climb in a circle.
  fRoot->fParent = nullptr;
  return 0;
}

// Lowers the count only; the nodes stay in the tree.
int32_t BinaryTree::DropCount(int32_t) {
  --fCount;
  return 0;
}

int32_t BinaryTree::Find(const void* keyRecord, void* destination) {
  if (!fRoot) return kKeyNotFound;
  // The key is wrapped in a node of the tree's own kind, so that the nodes' own comparisons can be
  // used.
  BinaryTreeNode* probe = NewNode();
  if (!probe) return kKeyNotFound;
  probe->SetKey(0);
  probe->SetData(keyRecord);
  BinaryTreeNode* node = fRoot;
  while (node && !node->IsEqual(*probe)) node = node->IsLess(*probe) ? node->fRight : node->fLeft;
  delete probe;
  if (!node) return kKeyNotFound;
  fCursor = node;
  node->GetData(destination);
  return 0;
}

// The node keeps its place, so the new record must sort exactly as the old one did.
void BinaryTree::ReplaceCurrent(const void* record) {
  if (fCursor) fCursor->SetData(record);
}

int32_t BinaryTree::ResetCursor() {
  fCursor = nullptr;
  return 0;
}

// Without a cursor the walk starts at the smallest key. At the end the cursor stays on the last
// node, so further calls keep answering kKeyNotFound until ResetCursor.
int32_t BinaryTree::Next(void* destination) {
  if (!fRoot) return kKeyNotFound;
  BinaryTreeNode* next = fCursor ? Successor(fCursor) : Leftmost(fRoot);
  if (!next) return kKeyNotFound;
  fCursor = next;
  next->GetData(destination);
  return 0;
}

int32_t BinaryTree::NextEqual(void* destination) {
  BinaryTreeNode* next = fCursor ? Successor(fCursor) : nullptr;
  if (!next || !next->IsEqual(*fCursor)) {
    // The run of equal keys is over; with the cursor cleared, a following Next starts again from
    // the first record.
    fCursor = nullptr;
    return kKeyNotFound;
  }
  fCursor = next;
  next->GetData(destination);
  return 0;
}
