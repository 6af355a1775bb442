// VSortedListOf: an array list that keeps its items in the order of CompareItems, placing each new
// item by binary search; every insertion, whatever position it names, is an Add. Only -1 counts
// as sorting before: any other non-zero answer sorts after.
#pragma once

#include <cstdint>

#include "toolbox/values/VArrayListOf.h"

constexpr int32_t kNotComparable = -1000;

template <typename T>
class VSortedListOf : public VArrayListOf<T> {
 public:
  virtual int32_t CompareItems(const T& a, const T& b) const = 0;
  virtual int32_t CompareKey(const void*, const T&) const { return kNotComparable; }

  // An item equal to a stored one lands before the stored item that the search met.
  int32_t Add(const T& item) override {
    if (int32_t found = this->IsUnique() ? IndexOf(item) : 0) return found;
    if (!this->MakeRoom()) return 0;
    int32_t count = this->GetCount();
    int32_t lo = 0, hi = count - 1, place = count;
    while (hi >= lo) {
      int32_t mid = (lo + hi) >> 1;
      int32_t c = CompareItems(this->Item(mid), item);
      if (c == 0) {
        place = mid;
        break;
      }
      if (c == -1) {
        lo = mid + 1;
        place = mid + 1;
      } else {
        hi = mid - 1;
        if (mid < place) place = mid;
      }
    }
    return this->Store(item, place);
  }
  int32_t InsertFirst(const T& item) override { return Add(item); }
  int32_t InsertLast(const T& item) override { return Add(item); }
  int32_t InsertAt(const T& item, int32_t) override { return Add(item); }
  int32_t InsertAfter(const T& item, const T&) override { return Add(item); }
  int32_t InsertBefore(const T& item, const T&) override { return Add(item); }
  void SetNth(const T& item, int32_t) override { Add(item); }

  int32_t IndexOf(const T& item) const override {
    int32_t lo = 1, hi = this->GetCount();
    while (hi >= lo) {
      int32_t mid = (lo + hi) >> 1;
      int32_t c = CompareItems(this->Item(mid - 1), item);
      if (c == 0) return mid;
      if (c == -1)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    return 0;
  }
};

template <typename T>
class VSortedListPtrOf : public VSortedListOf<T> {
 public:
  ~VSortedListPtrOf() override { this->DeleteAll(false); }
  void DisposeItem(const T& item) override { DeleteOwnedItem(item); }
};
