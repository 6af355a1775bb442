// VIndexedList: a sparse array of object pointers under positive 32-bit numbers, kept as a tree of
// 256-way nodes so that only occupied ranges cost memory: one node per occupied block of 256
// numbers per level, one to four levels by the largest number. The list owns its items only for
// the delete operations that say so. VIndexedIterator walks the stored items in number order.
#pragma once

#include <cstdint>

#include "toolbox/values/VValueMultiple.h"

class VIndexedList : public VValueMultiple {
 public:
  static constexpr int32_t kLargestNumber = 2147483647;

  explicit VIndexedList(uint32_t maximum);
  // Shares the items; when the nodes cannot all be copied, the copy is empty.
  VIndexedList(const VIndexedList& other);
  VIndexedList& operator=(const VIndexedList&) = delete;
  ~VIndexedList() override;  // frees the nodes, never the items

  int32_t GetCount() const override { return fCount; }
  bool IsEmpty() const { return fCount == 0; }
  int32_t GetCapacity() const;
  int32_t GetLevelShift() const { return fLevelShift; }

  VObject* Get(int32_t number) const;
  // Storing null removes the entry; the item stored before is not deleted. An item whose node
  // cannot be allocated is not stored.
  void Set(VObject* item, int32_t number);
  void Remove(int32_t number, bool keep);
  void DeleteAll(bool keep);
  // The items from first on move up by n.
  void InsertRange(int32_t first, int32_t n);
  // The items under first..first+n-1 leave the list (deleted unless keep); those above move down.
  void DeleteRange(int32_t first, int32_t n, bool keep);
  void SetMaxIndex(uint32_t maximum);

  VObject* NextFrom(int32_t* number) const;      // the first item above *number
  VObject* PreviousFrom(int32_t* number) const;  // the last item below *number

 private:
  struct Node;

  static int32_t LevelShiftFor(uint32_t maximum);
  static Node* NewNode();
  static void FreeTree(Node* node, int32_t shift, bool deleteItems);
  static Node* CopyTree(const Node* node, int32_t shift);

  // Moves every item into a fresh tree of the given depth under number + delta for numbers at or
  // above from; all or nothing: when a node cannot be made the list stays as it was.
  bool Rebuild(int32_t shift, int32_t from, int32_t delta);
  bool Store(VObject* item, int32_t number);
  void Prune(Node* const* path, const uint32_t* entries, int32_t depth);

  int32_t fLevelShift;
  int32_t fCount = 0;
  Node* fRoot = nullptr;
};

class VIndexedIterator : public VObject {
 public:
  explicit VIndexedIterator(const VIndexedList* list) : fList(list), fPosition(list ? -1 : 0) {}

  VObject* Next();
  VObject* Previous();
  VObject* First();
  VObject* Last();
  VObject* Current() const;
  int32_t GetIndex() const { return fPosition == -1 ? 0 : fPosition; }

 private:
  const VIndexedList* fList;  // not owned
  int32_t fPosition;          // -1 before the first item, 0 off the items
};
