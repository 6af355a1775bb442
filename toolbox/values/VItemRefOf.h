// VItemRefOf: the item reference of the list templates, bound to the list it was made on.
#pragma once

#include <cstdint>

#include "toolbox/values/VItemRef.h"

template <typename T>
class VListOf;

template <typename T>
class VItemRefOf : public VItemRef {
 public:
  explicit VItemRefOf(VListOf<T>* list) : fList(list) {}

  VValueMultiple* GetList() const override { return fList; }
  int16_t GetListTag() const override {
    return GetSubRef() ? GetSubRef()->GetListTag() : fList->GetListTag();
  }
  VItemRef* Clone() const override {
    VItemRef* copy = fList->NewItemRefAt(1, kItemRefGoToFlat);
    if (copy) CopyStateInto(*copy);
    return copy;
  }
  bool IsLast() const override { return GetPosition() == fList->GetCount(); }
  bool IsFirst() const override { return GetPosition() == 1; }

 private:
  VListOf<T>* fList;  // not owned
};
