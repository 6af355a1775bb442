// VValueMultiple: the base of every value that holds several items (value arrays, list templates).
// Any item can own a child multiple value, so that a list holds sublists; the pairs (item number,
// child) are kept in a child list created on demand. VItemRef walks such a tree.
#pragma once

#include <cstdint>

#include "toolbox/values/VValue.h"

class VItemRef;
template <typename T>
class VArrayListOf;

class VValueMultiple : public VValue {
 public:
  // Which parent item owns which child; the child list never deletes the child.
  // Lists compare their items byte by byte, so the record has no padding of its own.
  struct VChildListElement {
    int32_t position;  // 1-based number of the parent item
    int32_t spare;     // always 0
    VValueMultiple* child;
  };

  explicit VValueMultiple(int16_t listTag) : fListTag(listTag) {}
  VValueMultiple(const VValueMultiple&) = delete;
  VValueMultiple& operator=(const VValueMultiple&) = delete;
  // Deletes the owned object and the child list, not the children.
  ~VValueMultiple() override;

  VValue* Clone() const override { return nullptr; }
  bool IsConvertible() const override { return false; }
  int32_t GetValueKind() const override { return 0; }
  int32_t CompareTo(const VValue&, int32_t = 0, int32_t = -1) const override;

  // A new reference made by NewItemRef and placed with VItemRef::Init; the caller deletes it.
  virtual VItemRef* NewItemRefAt(int32_t n, int32_t operation);
  virtual int32_t GetTotalCount() const;  // the items of the whole tree
  virtual int32_t GetCount() const = 0;
  virtual VItemRef* NewItemRef();  // null: this value offers no references

  int16_t GetListTag() const { return fListTag; }
  VObject* GetOwnedObject() const { return fOwnedObject; }
  void SetOwnedObject(VObject* object) { fOwnedObject = object; }  // deleted with this value
  VArrayListOf<VChildListElement>* GetChildList() const { return fChildList; }

 private:
  friend class VItemRef;

  VObject* fOwnedObject = nullptr;
  VArrayListOf<VChildListElement>* fChildList = nullptr;
  int16_t fListTag;
};
