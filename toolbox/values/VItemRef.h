// VItemRef: a cursor into a tree of multiple values. It designates one item of one list and, once
// it has descended into that item's child, a sub-reference into the child; numbered operations move
// it in depth-first order. Positions outside a list are clamped and reported as out of range.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VValueMultiple;

// The operations of VItemRef::Move.
enum : int32_t {
  kItemRefGoToFlat = 0,  // flattened item n of this reference's tree
  kItemRefGoToOwn = 1,   // own item n
  kItemRefDeepestGoToFlat = 2,
  kItemRefDeepestGoToOwn = 3,
  kItemRefNextFlat = 4,
  kItemRefPreviousFlat = 5,
  kItemRefNext = 6,  // next item of the deepest list
  kItemRefPrevious = 7,
  kItemRefNextClimbing = 8,  // next at the deepest level, one level up at its end
  kItemRefPreviousClimbing = 9,
  kItemRefDescend = 10,
  kItemRefDescendToLast = 11,
  kItemRefAscend = 12,
  kItemRefTop = 13,
  kItemRefDeepestFirst = 14,
  kItemRefDeepestLast = 15,
};

class VItemRef : public VObject {
 public:
  VItemRef() = default;
  VItemRef(const VItemRef&) = delete;
  VItemRef& operator=(const VItemRef&) = delete;
  ~VItemRef() override;

  virtual int16_t GetLevel() const;  // of the deepest reference
  virtual bool HasChild() const;     // whether the deepest current item owns a child
  virtual VValueMultiple* GetList() const = 0;
  virtual int16_t GetListTag() const = 0;
  virtual VItemRef* Clone() const = 0;
  virtual bool IsLast() const = 0;  // this level only
  virtual bool IsFirst() const = 0;

  void Init(int32_t n, int32_t operation);
  VItemRef& Move(int32_t n, int32_t operation);
  void Do(int32_t operation) { Move(0, operation); }
  bool IsOutOfRange() const { return Deepest()->fOutOfRange != 0; }
  VValueMultiple* FindChild() const;
  void AttachChild(VValueMultiple* child);  // at the deepest current item; the child is not owned

  int32_t GetPosition() const { return fPosition; }
  const VItemRef* GetSubRef() const { return fSubRef; }

 protected:
  // Copies level, position, flag and a clone of the sub-reference chain into a new reference.
  void CopyStateInto(VItemRef& copy) const;

 private:
  VItemRef* Deepest();
  const VItemRef* Deepest() const;
  void DropSubRef();
  void GoToFlat(int32_t n);
  void GoToOwn(int32_t n);
  void Step(int32_t delta);  // next or previous item of this list
  void NextFlat();
  void PreviousFlat();
  void Climbing(int32_t stepOperation);
  bool Descend();
  void DescendToLast();
  void Ascend();

  int16_t fLevel = 1;
  VItemRef* fSubRef = nullptr;  // owned
  int32_t fPosition = 0;
  uint8_t fOutOfRange = 0;
};
