// VChainListOf: a list of pointers kept as a doubly linked chain of small nodes; position access
// walks from the nearer end, so first, last and neighbour operations cost one step. A node that
// cannot be allocated leaves the list as it was and the insertion answers 0.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "toolbox/values/VListOf.h"

template <typename T>
class VChainIteratorOf;

// Within the class, Link, Remove and FreeNodes alone change the chain. They keep fFirst and fLast
// both null when the list is empty, the outer links of the end nodes null, and fCount equal to the
// number of nodes; NodeAt walks without null tests because of that.
template <typename T>
class VChainListOf : public VListOf<T> {
  // Held uses an item as a truth value, which pointers allow.
  static_assert(std::is_pointer_v<T>, "chain lists hold pointers");

 public:
  struct Node {
    Node* previous;
    Node* next;
    T item;
  };

  explicit VChainListOf(int16_t = -1) {}
  // Frees the nodes but not the items: by this point a derived class's DisposeItem can no longer
  // be reached. A list that owns its items must empty itself in its own destructor, as
  // VChainListPtrOf does.
  ~VChainListOf() override { FreeNodes(false); }

  int32_t GetCount() const override { return fCount; }

  // A unique list that holds an equal item answers its position; else the new count.
  int32_t Add(const T& item) override { return InsertLast(item); }
  int32_t InsertFirst(const T& item) override {
    if (int32_t found = Held(item)) return found;
    return Link(item, nullptr, fFirst);
  }
  int32_t InsertLast(const T& item) override {
    if (int32_t found = Held(item)) return found;
    return Link(item, fLast, nullptr);
  }
  // Positions outside the list are drawn to its ends. With three items, position 2 links the new
  // node between nodes 1 and 2, while 0 puts it first and 9 last. The answer is the new count,
  // here 4, not the position taken.
  int32_t InsertAt(const T& item, int32_t position) override {
    if (int32_t found = Held(item)) return found;
    if (position <= 1) return Link(item, nullptr, fFirst);
    if (position > fCount) return Link(item, fLast, nullptr);
    Node* at = NodeAt(position);
    return Link(item, at->previous, at);
  }
  // These two do not consult the unique flag; an absent reference puts the item last.
  int32_t InsertAfter(const T& item, const T& reference) override {
    Node* at = Find(reference);
    return at ? Link(item, at, at->next) : Link(item, fLast, nullptr);
  }
  int32_t InsertBefore(const T& item, const T& reference) override {
    Node* at = Find(reference);
    return at ? Link(item, at->previous, at) : Link(item, fLast, nullptr);
  }

  T GetFirst() const override { return fFirst ? fFirst->item : EmptyItem<T>(); }
  T GetLast() const override { return fLast ? fLast->item : EmptyItem<T>(); }
  T GetNth(int32_t position) const override {
    Node* node = NodeAt(position);
    return node ? node->item : EmptyItem<T>();
  }
  // The old pointer is overwritten without DisposeItem and the unique flag is not consulted; a
  // position outside the list changes nothing.
  void SetNth(const T& item, int32_t position) override {
    if (Node* node = NodeAt(position)) node->item = item;
  }
  // NodeAt gives null for a position outside the list, and Remove ignores null.
  void DeleteNth(int32_t position, bool keep) override { Remove(NodeAt(position), keep); }
  void DeleteAll(bool keep) override { FreeNodes(!keep); }
  VIteratorOf<T>* NewIterator(int32_t start) override;
  int32_t IndexOf(const T& item) const override {
    int32_t position = 1;
    for (Node* node = fFirst; node; node = node->next, ++position)
      if (this->ItemsEqual(node->item, item)) return position;
    return 0;
  }
  T FindItem(const T& item) const override {
    Node* node = Find(item);
    return node ? node->item : EmptyItem<T>();
  }
  // Works from the first node that equals the item, so with duplicates the later ones are never
  // the starting point.
  T GetNext(const T& item) const override {
    Node* node = Find(item);
    return node && node->next ? node->next->item : EmptyItem<T>();
  }
  T GetPrevious(const T& item) const override {
    Node* node = Find(item);
    return node && node->previous ? node->previous->item : EmptyItem<T>();
  }
  void DeleteItem(const T& item, bool keep) override { Remove(Find(item), keep); }
  bool IsUnique() const override { return fUnique; }
  // Affects later insertions only; duplicates already in the chain stay.
  void SetUnique(bool unique) override { fUnique = unique; }

  Node* GetFirstNode() const { return fFirst; }
  Node* GetLastNode() const { return fLast; }
  // Node n (1..count) reached from the nearer end, null outside.
  Node* NodeAt(int32_t position) const {
    if (position < 1 || position > fCount) return nullptr;
    Node* node;
    // With five nodes, position 3 is above 5 / 2 = 2 and is reached by two steps back from the
    // last; position 2 takes one step from the first.
    if (position > fCount / 2) {
      node = fLast;
      for (int32_t i = fCount; i > position; --i) node = node->previous;
    } else {
      node = fFirst;
      for (int32_t i = 1; i < position; ++i) node = node->next;
    }
    return node;
  }

 protected:
  void FreeNodes(bool dispose) {
    Node* node = fFirst;
    // The list is made empty before the first item is disposed, so a DisposeItem that looks at the
    // list finds no half-freed chain.
    fFirst = fLast = nullptr;
    fCount = 0;
    while (node) {
      // The link must be read before the node is deleted.
      Node* next = node->next;
      if (dispose) this->DisposeItem(node->item);
      delete node;
      node = next;
    }
  }

 private:
  // Position of an equal item in a unique list, else 0. The found item itself is tested, so a null
  // item never counts as held and can be added repeatedly.
  int32_t Held(const T& item) const { return fUnique && FindItem(item) ? IndexOf(item) : 0; }
  Node* Find(const T& item) const {
    for (Node* node = fFirst; node; node = node->next)
      if (this->ItemsEqual(node->item, item)) return node;
    return nullptr;
  }
  // Puts a new node between two neighbours; a null neighbour means that end of the list. In an
  // empty list both are null, so fFirst and fLast both take the node. Nothing is changed until the
  // allocation has succeeded.
  int32_t Link(const T& item, Node* previous, Node* next) {
    Node* node = new (std::nothrow) Node{previous, next, item};
    if (!node) return 0;
    (previous ? previous->next : fFirst) = node;
    (next ? next->previous : fLast) = node;
    return ++fCount;
  }
  // Unlinks first, then disposes the item unless keep is set. The node goes last because
  // DisposeItem receives a reference to the item inside it.
  void Remove(Node* node, bool keep) {
    if (!node) return;
    (node->previous ? node->previous->next : fFirst) = node->next;
    (node->next ? node->next->previous : fLast) = node->previous;
    --fCount;
    if (!keep) this->DisposeItem(node->item);
    delete node;
  }

  Node* fFirst = nullptr;
  Node* fLast = nullptr;
  int32_t fCount = 0;
  bool fUnique = false;
};

template <typename T>
class VChainListPtrOf : public VChainListOf<T> {
 public:
  explicit VChainListPtrOf(int16_t listTag = -1) : VChainListOf<T>(listTag) {}
  // Must run here, while DisposeItem still resolves to this class; the base destructor then finds
  // an empty chain.
  ~VChainListPtrOf() override { this->DeleteAll(false); }
  void DisposeItem(const T& item) override { DeleteOwnedItem(item); }
};

// A cursor with three states: on the mark before the first node (position -1), on a node (its
// position from 1), or off the chain (position 0). Once off, Next and Previous answer the empty
// item until First, Last, MoveTo, SetIndex or SetList places it again.
template <typename T>
class VChainIteratorOf : public VIteratorOf<T> {
  using Node = typename VChainListOf<T>::Node;

 public:
  explicit VChainIteratorOf(VChainListOf<T>* list = nullptr) { SetChain(list); }

  // The cast is unchecked: the list given must be a VChainListOf.
  void SetList(VListOf<T>* list) override { SetChain(static_cast<VChainListOf<T>*>(list)); }
  T Next() override {
    if (fBeforeFirst) {
      fBeforeFirst = false;
      fNode = fList->GetFirstNode();
      fPosition = 1;
    } else if (fNode) {
      fNode = fNode->next;
      ++fPosition;
    } else {
      return EmptyItem<T>();
    }
    return Here();
  }
  // On the mark this moves to the first node, so a following Next answers the second.
  T Current() override {
    if (fBeforeFirst) return First();
    return fNode ? fNode->item : EmptyItem<T>();
  }
  T Previous() override {
    // From the mark, going backwards starts at the last node, which lets a fresh iterator run the
    // list in reverse.
    if (fBeforeFirst) {
      fBeforeFirst = false;
      fNode = fList->GetLastNode();
      fPosition = fList->GetCount();
    } else if (fNode) {
      fNode = fNode->previous;
      --fPosition;
    } else {
      return EmptyItem<T>();
    }
    return Here();
  }
  T First() override {
    fBeforeFirst = false;
    fNode = fList ? fList->GetFirstNode() : nullptr;
    fPosition = fNode ? 1 : 0;
    return Here();
  }
  T Last() override {
    fBeforeFirst = false;
    fNode = fList ? fList->GetLastNode() : nullptr;
    fPosition = fNode ? fList->GetCount() : 0;
    return Here();
  }
  int32_t MoveTo(const T& item) override {
    fBeforeFirst = false;
    fNode = fList ? fList->GetFirstNode() : nullptr;
    // The position is counted along with the walk; running off the end turns it into 0 below.
    for (fPosition = 1; fNode && !fList->ItemsEqual(item, fNode->item); ++fPosition) fNode = fNode->next;
    if (!fNode) fPosition = 0;
    return fPosition;
  }
  // -1 sets the mark again; any other position outside 1 to the count leaves the iterator off the
  // chain.
  void SetIndex(int32_t position) override {
    fBeforeFirst = position == -1 && fList;
    fNode = fList && !fBeforeFirst ? fList->NodeAt(position) : nullptr;
    fPosition = fBeforeFirst ? -1 : fNode ? position : 0;
  }
  int32_t GetIndex() const override { return fPosition; }

 private:
  void SetChain(VChainListOf<T>* list) {
    fList = list;
    fNode = nullptr;
    // The mark is set only with a list present, here and in SetIndex, which is why Next and
    // Previous use fList without testing it.
    fBeforeFirst = list != nullptr;
    fPosition = -1;
  }
  // The node's item, or off the chain: position 0 and the empty item.
  T Here() {
    if (fNode) return fNode->item;
    // Next from node 3 of 3 has already counted to 4, and an empty list to 1; both become 0 here.
    fPosition = 0;
    return EmptyItem<T>();
  }

  VChainListOf<T>* fList = nullptr;  // not owned
  // Points into the list's own chain, and Remove does not notify iterators: move off a node before
  // deleting it.
  Node* fNode = nullptr;
  bool fBeforeFirst = false;  // the mark before the first node
  int32_t fPosition = -1;
};

template <typename T>
VIteratorOf<T>* VChainListOf<T>::NewIterator(int32_t start) {
  auto* iterator = new VChainIteratorOf<T>(this);
  // A start of -1 makes the first Next answer item 1; a start of 1 stands on item 1, so Next
  // answers item 2.
  if (iterator) iterator->SetIndex(start);
  return iterator;
}
