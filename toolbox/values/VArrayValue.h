// VArrayValue: the base of the value arrays, typed 1-based arrays that are values themselves: every
// accessor of the value interface takes the element number last (-1: the current element). The
// elements lie in one block of the memory manager, sized exactly; an array may keep itself sorted
// and may be linked with others, which then take part in its appends and sorts.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"
#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VValueMultiple.h"

class VStream;
class VString;

class VArrayValue : public VValueMultiple {
 public:
  explicit VArrayValue(int32_t elementSize);
  VArrayValue(const VArrayValue&) = delete;
  VArrayValue& operator=(const VArrayValue&) = delete;
  ~VArrayValue() override;  // leaves the link group and frees the block

  // The value interface.
  bool IsArray() const override { return true; }
  void Clear() override { DeleteElements(1, fCount); }
  const void* ReadRaw(const void* raw, int32_t = -1) override { return raw; }
  void* WriteRaw(void* buffer, int32_t = -1) const override { return buffer; }
  int32_t GetCount() const override { return fCount; }
  VItemRef* NewItemRef() override { return nullptr; }

  // Answers whether the array holds n elements afterwards; a failed resize changes nothing.
  virtual bool SetCount(int32_t n, bool reallocate);
  virtual int32_t FindValue(const VValueSingle& value, int32_t start, bool forward,
                            int32_t comparison) const = 0;
  virtual void CopyFrom(const VArrayValue& other);
  virtual void Sort(bool descending);
  virtual void Reverse();
  virtual int32_t GetElementKind() const = 0;
  // Element i takes the old element permutation[i] (both from 0).
  virtual void ApplyPermutation(const int32_t* permutation);
  virtual void MoveElements(int32_t from, int32_t to, int32_t count);
  virtual void DuplicateElementObjects() {}
  virtual void DeleteElementObjects(int32_t, int32_t) {}
  virtual int32_t CompareElements(const void* a, const void* b) const = 0;

  // -1 stands for the current element; false (and n = -1) outside 1..count.
  bool CheckIndex(int32_t& n) const;
  void SetCurrentElement(int32_t n);
  int32_t GetCurrentElement() const { return fCurrent; }
  // Answers whether the array could grow.
  bool InsertElements(int32_t position, int32_t count, bool noResort);
  // A run reaching past the end is cut at the last element.
  void DeleteElements(int32_t position, int32_t count);

  // Each answers the new element's number, -1 when the array (or a linked one) could not grow.
  int32_t AppendBoolean(bool value, bool alsoLinked);
  int32_t AppendWord(int16_t value, bool alsoLinked);
  int32_t AppendLong(int32_t value, bool alsoLinked);
  int32_t AppendHour(int32_t seconds, bool alsoLinked);
  int32_t AppendReal(double value, bool alsoLinked);
  int32_t AppendDate(const DateRec& date, bool alsoLinked);
  int32_t AppendString(const VString& value, bool alsoLinked);
  int32_t AppendAssignedValue(const VValue& value, bool alsoLinked);
  int32_t AppendElementObject(VObject* object, bool alsoLinked);  // takes ownership

  void SetSorted(bool keep);
  bool IsSorted() const { return fKeepsSorted != 0; }
  // Leaves the current link group, then joins other's (null only leaves).
  void LinkArray(VArrayValue* other);
  const VChainListPtrOf<VObject*>* GetLinkGroup() const { return fLinkGroup; }
  void InitFrom(const VArrayValue& other);

  // Arrays whose elements are objects they own (strings, pictures).
  VObject* GetElementObject(int32_t n) const;
  void SetElementObject(VObject* object, int32_t n);  // an invalid n deletes the object
  VObject* DetachElementObject(int32_t n);            // the caller owns it

  int32_t GetElementSize() const { return fElementSize; }
  int32_t GetCapacity() const { return fCapacity; }
  int32_t GetStorageSize() const;

 protected:
  // Locks the element block for one operation.
  class BlockLock {
   public:
    explicit BlockLock(const VArrayValue& array);
    ~BlockLock();
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    char* Element(int32_t n) const { return fData + int64_t(n - 1) * fSize; }  // n from 1

   private:
    VBlockRef fBlock;
    char* fData;
    int32_t fSize;
  };

  // The reading of the stream forms, shared by the kinds. The count that opens the form is used
  // once the stream can still hold leastBytes (what that many elements take at the least), and
  // the array is sized for it. False when no element is to be read: the array is then empty and
  // answer holds what the read answers (the stream's error, or the memory error when the block
  // cannot grow).
  bool BeginStreamRead(VStream& stream, int32_t count, int64_t leastBytes, int32_t* answer);
  // The stream's error; an array whose elements did not all arrive is left empty.
  int32_t EndStreamRead(VStream& stream);

  // The finders' walk from start (towards the end or towards element 1). When the array keeps its
  // order and the search is a plain forward equality from element 1, a binary search by
  // order(n), the value against element n (negative, 0 or positive); otherwise the first n for
  // which matches(n). -1 when none.
  template <typename Order, typename Matches>
  int32_t FindElement(int32_t start, bool forward, int32_t comparison, Order order, Matches matches) const;

  int32_t fElementSize;
  int32_t fCapacity = 0;
  int32_t fCount = 0;
  int32_t fCurrent = 0;
  VBlockRef fBlock;
  VChainListPtrOf<VObject*>* fLinkGroup = nullptr;  // shared by the members
  uint8_t fKeepsSorted = 0;

 private:
  // Appends an element here and, when asked, in every linked array; all or none.
  int32_t AppendElement(bool alsoLinked);
  template <typename Setter>
  int32_t AppendWith(bool alsoLinked, Setter set);
  void LeaveLinkGroup();
  void Exchange(const BlockLock& lock, int32_t i, int32_t j, int32_t* permutation);
  void SortRanges(bool descending, int32_t* permutation);  // stops when its stack finds no room
};

// The comparison codes of the finders, element against value.
enum : int32_t {
  kFindEqual = 0,
  kFindLess = 1,          // numbers: element < value; strings: element > value
  kFindLessOrEqual = 2,   // numbers: element <= value; strings: element >= value
  kFindGreaterOrEqual = -2,
  kFindGreater = -1,
};

template <typename Order, typename Matches>
int32_t VArrayValue::FindElement(int32_t start, bool forward, int32_t comparison, Order order,
                                 Matches matches) const {
  if (fCount == 0 || start < 1 || start > fCount) return -1;
  if (IsSorted() && start == 1 && forward && comparison == kFindEqual) {
    int32_t lo = 0, hi = fCount - 1;
    while (lo <= hi) {
      int32_t mid = (lo + hi) / 2;
      int32_t o = order(mid + 1);
      if (o == 0) return mid + 1;
      if (o < 0) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    return -1;
  }
  for (int32_t n = start; n >= 1 && n <= fCount; n += forward ? 1 : -1) {
    if (matches(n)) return n;
  }
  return -1;
}
