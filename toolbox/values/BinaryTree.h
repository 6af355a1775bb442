// BinaryTree: a collection of records ordered by a key, with a cursor for walking it, kept as a
// height-balanced binary search tree (balance factor and parent link in every node, at most one
// rotation per insertion). BinTree<T> binds it to records of type T copied into and out of nodes.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "toolbox/values/VObject.h"

class OrderdByKeyCollection : public VObject {
 public:
  virtual int32_t Insert(int32_t key, const void* record) = 0;  // 0, or -108 out of memory
  virtual int32_t DropCount(int32_t unused) = 0;
  // 0: found, the record copied out and made the cursor; kKeyNotFound otherwise.
  virtual int32_t Find(const void* keyRecord, void* destination) = 0;
  virtual void ReplaceCurrent(const void* record) = 0;
  virtual int32_t ResetCursor() = 0;
  virtual int32_t Next(void* destination) = 0;
  virtual int32_t NextEqual(void* destination) = 0;
  virtual int32_t GetCount() const = 0;
};

class BinaryTreeNode : public VObject {
 public:
  BinaryTreeNode() = default;
  BinaryTreeNode(const BinaryTreeNode&) = delete;
  BinaryTreeNode& operator=(const BinaryTreeNode&) = delete;

  virtual void GetData(void* destination) const = 0;
  virtual void SetData(const void* source) = 0;
  virtual void SetKey(int32_t key) = 0;  // for nodes that keep the key apart from the record
  virtual bool IsLess(const BinaryTreeNode& other) const = 0;
  virtual bool IsEqual(const BinaryTreeNode& other) const = 0;

  BinaryTreeNode* fLeft = nullptr;
  BinaryTreeNode* fRight = nullptr;
  BinaryTreeNode* fParent = nullptr;
  int16_t fBalance = 0;  // height of the left subtree minus that of the right one
};

class BinaryTree : public OrderdByKeyCollection {
 public:
  BinaryTree() = default;
  BinaryTree(const BinaryTree&) = delete;
  BinaryTree& operator=(const BinaryTree&) = delete;
  ~BinaryTree() override;

  int32_t Insert(int32_t key, const void* record) override;
  int32_t DropCount(int32_t unused) override;
  int32_t Find(const void* keyRecord, void* destination) override;
  void ReplaceCurrent(const void* record) override;
  int32_t ResetCursor() override;
  int32_t Next(void* destination) override;
  int32_t NextEqual(void* destination) override;
  int32_t GetCount() const override { return fCount; }

  virtual BinaryTreeNode* NewNode() = 0;  // null when out of memory

  const BinaryTreeNode* GetRoot() const { return fRoot; }

 private:
  BinaryTreeNode* fRoot = nullptr;
  BinaryTreeNode* fCursor = nullptr;
  int32_t fCount = 0;
};

// The key lies in the record: its first 16-bit field, compared as a signed number.
template <typename T>
class BinTreeNode : public BinaryTreeNode {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) >= sizeof(int16_t));

 public:
  BinTreeNode() { std::memset(&fRecord, 0, sizeof fRecord); }

  void GetData(void* destination) const override { std::memcpy(destination, &fRecord, sizeof fRecord); }
  void SetData(const void* source) override { std::memcpy(&fRecord, source, sizeof fRecord); }
  void SetKey(int32_t) override {}
  bool IsLess(const BinaryTreeNode& other) const override { return Key() < Other(other).Key(); }
  bool IsEqual(const BinaryTreeNode& other) const override { return Key() == Other(other).Key(); }

 private:
  int16_t Key() const {
    int16_t key;
    std::memcpy(&key, &fRecord, sizeof key);
    return key;
  }
  static const BinTreeNode& Other(const BinaryTreeNode& node) {
    return static_cast<const BinTreeNode&>(node);
  }

  T fRecord;
};

template <typename T>
class BinTree : public BinaryTree {
 public:
  BinaryTreeNode* NewNode() override { return new BinTreeNode<T>; }
};
