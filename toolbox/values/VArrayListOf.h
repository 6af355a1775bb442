// VArrayListOf: a list whose items lie packed in one block of the memory manager, so that position
// access is direct. The block grows by ten spare items when full and shrinks only on DeleteAll.
// VArrayListPtrOf deletes its items as they are removed, and those still held when it is destroyed.
#pragma once

#include <cstdint>
#include <cstring>

#include "toolbox/values/VListOf.h"
#include "toolbox/values/VMemoryMgr.h"

template <typename T>
class VArrayIteratorOf;

template <typename T>
class VArrayListOf : public VListOf<T> {
 public:
  VArrayListOf() : fBlock(gDefaultMemoryMgr->NewEmptyBlock()) {}
  ~VArrayListOf() override {
    if (!fBlock) return;
    gDefaultMemoryMgr->SetBlockSize(fBlock, 0);
    gDefaultMemoryMgr->DisposeBlock(fBlock);
  }

  int32_t GetCount() const override { return fCount; }

  int32_t Add(const T& item) override { return InsertAt(item, fCount + 1); }
  int32_t InsertFirst(const T& item) override { return InsertAt(item, 1); }
  int32_t InsertLast(const T& item) override { return InsertAt(item, fCount + 1); }
  // Answers the new count, 0 when the block cannot grow; a unique list answers the position of an
  // equal item it already holds.
  int32_t InsertAt(const T& item, int32_t position) override {
    if (int32_t found = fUnique ? IndexOf(item) : 0) return found;
    if (position > fCount + 1) position = fCount + 1;
    if (position < 1) position = 1;
    if (!MakeRoom()) return 0;
    return Store(item, position - 1);
  }

  T GetFirst() const override { return GetNth(1); }
  T GetLast() const override { return GetNth(fCount); }
  T GetNth(int32_t position) const override {
    if (position < 1 || position > fCount) return EmptyItem<T>();
    return Item(position - 1);
  }
  void SetNth(const T& item, int32_t position) override {
    if (position >= 1 && position <= fCount) SetItem(position - 1, item);
  }
  void DeleteNth(int32_t position, bool keep) override {
    if (position < 1 || position > fCount) return;
    if (!keep) this->DisposeItem(Item(position - 1));
    char* base = Base();
    std::memmove(base + (position - 1) * sizeof(T), base + position * sizeof(T),
                 (fCount - position) * sizeof(T));
    --fCount;
  }
  void DeleteAll(bool keep) override {
    if (!keep) {
      for (int32_t i = fCount - 1; i >= 0; --i) this->DisposeItem(Item(i));
    }
    if (fBlock) gDefaultMemoryMgr->SetBlockSize(fBlock, 0);
    fCount = fCapacity = 0;
  }
  VIteratorOf<T>* NewIterator(int32_t start) override;
  int32_t InsertAfter(const T& item, const T& reference) override {
    return InsertAt(item, IndexOf(reference) + 1);
  }
  // An absent reference puts the item first, as IndexOf answers 0.
  int32_t InsertBefore(const T& item, const T& reference) override {
    return InsertAt(item, IndexOf(reference));
  }
  int32_t IndexOf(const T& item) const override {
    for (int32_t i = 0; i < fCount; ++i)
      if (this->ItemsEqual(Item(i), item)) return i + 1;
    return 0;
  }
  T FindItem(const T& item) const override {
    int32_t position = IndexOf(item);
    return position ? GetNth(position) : EmptyItem<T>();
  }
  T GetNext(const T& item) const override { return GetNth(IndexOf(item) + 1); }
  T GetPrevious(const T& item) const override { return GetNth(IndexOf(item) - 1); }
  void DeleteItem(const T& item, bool keep) override {
    if (int32_t position = IndexOf(item)) DeleteNth(position, keep);
  }
  bool IsUnique() const override { return fUnique; }
  void SetUnique(bool unique) override { fUnique = unique; }

  int32_t GetCapacity() const { return fCapacity; }

 protected:
  static constexpr int32_t kSpareItems = 10;

  T Item(int32_t index) const {
    T item;
    std::memcpy(static_cast<void*>(&item), Base() + index * sizeof(T), sizeof(T));
    return item;
  }
  void SetItem(int32_t index, const T& item) {
    std::memcpy(Base() + index * sizeof(T), static_cast<const void*>(&item), sizeof(T));
  }
  // Room for one more item: count + 11 when full, the new bytes cleared.
  bool MakeRoom() {
    if (fCount + 1 <= fCapacity) return true;
    int64_t capacity = int64_t(fCount) + 1 + kSpareItems;
    if (!fBlock || capacity * int64_t(sizeof(T)) > INT32_MAX) return false;
    if (!gDefaultMemoryMgr->SetBlockSizeCleared(fBlock, int32_t(capacity * int64_t(sizeof(T))))) return false;
    fCapacity = int32_t(capacity);
    return true;
  }
  // Moves the items from index on up one place and stores the item there; answers the new count.
  int32_t Store(const T& item, int32_t index) {
    char* base = Base();
    std::memmove(base + (index + 1) * sizeof(T), base + index * sizeof(T), (fCount - index) * sizeof(T));
    SetItem(index, item);
    return ++fCount;
  }

 private:
  char* Base() const { return *fBlock; }

  VBlockRef fBlock;
  int32_t fCount = 0;
  int32_t fCapacity = 0;
  bool fUnique = false;
};

template <typename T>
class VArrayListPtrOf : public VArrayListOf<T> {
 public:
  ~VArrayListPtrOf() override { this->DeleteAll(false); }
  void DisposeItem(const T& item) override { DeleteOwnedItem(item); }
};

template <typename T>
class VArrayIteratorOf : public VIteratorOf<T> {
 public:
  explicit VArrayIteratorOf(VListOf<T>* list = nullptr) { SetList(list); }

  void SetList(VListOf<T>* list) override {
    fList = list;
    fPosition = -1;
  }
  T Next() override {
    if (!fList) return EmptyItem<T>();
    if (fPosition == -1) return First();
    if (fPosition < fList->GetCount()) return fList->GetNth(++fPosition);
    fPosition = 0;
    return EmptyItem<T>();
  }
  T Current() override {
    if (!fList) return EmptyItem<T>();
    if (fPosition == -1) return First();
    return fList->GetNth(fPosition);
  }
  T Previous() override {
    if (!fList) return EmptyItem<T>();
    if (fPosition == -1) return Last();
    if (fPosition > 1) return fList->GetNth(--fPosition);
    fPosition = 0;
    return EmptyItem<T>();
  }
  T First() override {
    fPosition = fList && fList->GetCount() > 0 ? 1 : 0;
    return fPosition ? fList->GetNth(1) : EmptyItem<T>();
  }
  T Last() override {
    fPosition = fList ? fList->GetCount() : 0;
    return fPosition ? fList->GetNth(fPosition) : EmptyItem<T>();
  }
  int32_t MoveTo(const T& item) override { return fPosition = fList ? fList->IndexOf(item) : 0; }
  void SetIndex(int32_t position) override {
    bool valid = position == -1 || (fList && position >= 0 && position <= fList->GetCount());
    fPosition = valid ? position : 0;
  }
  int32_t GetIndex() const override { return fPosition; }

 private:
  VListOf<T>* fList = nullptr;  // not owned
  int32_t fPosition = -1;
};

template <typename T>
VIteratorOf<T>* VArrayListOf<T>::NewIterator(int32_t start) {
  auto* iterator = new VArrayIteratorOf<T>(this);
  if (iterator) iterator->SetIndex(start);
  return iterator;
}
