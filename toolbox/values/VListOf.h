// VListOf: the abstract typed list of the newer code, a multiple value over items of type T
// (nearly always pointers) stored by value, with 1-based positions. A missing item is answered as
// the empty item, all bytes zero. VIteratorOf walks a list without owning it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "toolbox/values/VValueMultiple.h"

template <typename T>
class VIteratorOf;

template <typename T>
T EmptyItem() {
  static_assert(std::is_trivially_copyable_v<T>, "list items are copied as bytes");
  T item;
  std::memset(static_cast<void*>(&item), 0, sizeof item);
  return item;
}

template <typename T>
class VListOf : public VValueMultiple {
  static_assert(std::has_unique_object_representations_v<T>, "items are compared byte by byte: no padding");

 public:
  VListOf() : VValueMultiple(-1) {}

  virtual bool IsEmpty() const { return GetCount() == 0; }
  virtual int32_t Add(const T& item) = 0;
  virtual int32_t InsertFirst(const T& item) = 0;
  virtual int32_t InsertLast(const T& item) = 0;
  virtual int32_t InsertAt(const T& item, int32_t position) = 0;
  virtual T GetFirst() const = 0;
  virtual T GetLast() const = 0;
  virtual T GetNth(int32_t position) const = 0;
  virtual void SetNth(const T& item, int32_t position) = 0;
  virtual void DeleteNth(int32_t position, bool keep) = 0;
  virtual void DeleteAll(bool keep) = 0;
  virtual VIteratorOf<T>* NewIterator(int32_t start) = 0;  // the caller deletes it
  virtual int32_t InsertAfter(const T& item, const T& reference) = 0;
  virtual int32_t InsertBefore(const T& item, const T& reference) = 0;
  virtual int32_t IndexOf(const T& item) const = 0;  // 0 when none is equal
  virtual T FindItem(const T& item) const = 0;
  virtual T GetNext(const T& item) const = 0;
  virtual T GetPrevious(const T& item) const = 0;
  virtual void DeleteItem(const T& item, bool keep) = 0;
  virtual bool IsUnique() const = 0;
  virtual void SetUnique(bool unique) = 0;  // the items already held are not checked
  virtual bool ItemsEqual(const T& a, const T& b) const {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
  }
  virtual void DisposeItem(const T&) {}  // the owning kinds delete the item

  VItemRef* NewItemRef() override;
};

template <typename T>
class VIteratorOf : public VObject {
 public:
  virtual void SetList(VListOf<T>* list) = 0;
  virtual T Next() = 0;
  virtual T Current() = 0;
  virtual T Previous() = 0;
  virtual T First() = 0;
  virtual T Last() = 0;
  virtual int32_t MoveTo(const T& item) = 0;
  // -1 before the first item, 0 on no item.
  virtual void SetIndex(int32_t position) = 0;
  virtual int32_t GetIndex() const = 0;
};

// Deletes an owned item through its virtual destructor.
template <typename T>
void DeleteOwnedItem(const T& item) {
  static_assert(std::is_pointer_v<T>, "owning lists hold pointers");
  delete item;
}

#include "toolbox/values/VItemRefOf.h"

template <typename T>
VItemRef* VListOf<T>::NewItemRef() {
  return new VItemRefOf<T>(this);
}
