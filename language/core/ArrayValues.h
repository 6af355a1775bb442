// ArrayValues: the primitives of the array commands and the forms runtime over array values. An
// array is declared (made, retagged or resized, elements 0 to N, element 0 stored like the others),
// searched for a value, and sorted alone or together with other arrays that follow the order of
// its keys. Every element access is bounded by what the array's handle holds.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// Makes the value an array of the kind asked for with elements 0 to n: a new zero-filled array when
// force is set or the tag or a string array's element size changes, otherwise the array resized (the
// handles of dropped text, picture and BLOB elements released, new elements zero). Kind 5 stands for
// the value's present tag; kinds 0, 21 and 24 give a fixed-length string array of capacity
// stringCapacity when it is above 0 (a string array keeps its element size), else a text array. A
// kind that gives no array answers false and changes nothing; a memory error is reported (message
// 62) unless quiet and answers false.
bool DeclareArray(LangValue& value, int16_t kind, int32_t n, bool quiet, int16_t stringCapacity, bool force);

// The index of an element from start to N equal to the search value converted to the element kind
// (reals within the real-comparison level, texts and strings in the language's order with its
// wildcard), -1 when none or when the value does not convert. With count given, all matches are
// counted and the last one is answered.
int32_t FindInArray(const LangValue& search, const LangValue& array, int32_t start, int32_t* count);

// A key of a sort: the 0-based index of its array in the request, and its direction (non-zero
// ascending).
struct ArraySortKey {
  int16_t array;
  int16_t direction;
};

// What SortArrays sorts: arrays (stored forms, sharing their handles with the variables, so that the
// arrays are sorted in place) reordered together along the order of the keys. elementCount is
// filled by the sort with N of the first key's array.
struct ArraySortRequest {
  int16_t arrayCount = 0;
  TbHandle arrays = nullptr;
  int32_t elementCount = 0;
  int16_t keyCount = 0;
  const ArraySortKey* keys = nullptr;
};

// A stable merge sort of elements 1 to N over a permutation, then each array of at least N elements
// reordered along it (arrays of 64-bit integers, BLOBs and times are not). Long merges yield when the
// time slice is used up. Answers the memory error, 0 when done.
int16_t SortArrays(ArraySortRequest& request);
// SortArrays with one array as its only key; a value that is no array of tag 13 to 22 is left alone.
int16_t SortOneArray(LangValue& array, int16_t direction);

// True when both pointer records designate the same variable (scope, name, element) or the same
// table and field by the same path.
bool PointersEqual(const PointerRecord& a, const PointerRecord& b);

// The sort's own state: the request, the permutation of elements 0 to N and the merge's work buffer.
class QSortMultiArray {
 public:
  explicit QSortMultiArray(ArraySortRequest& request);
  virtual ~QSortMultiArray();
  QSortMultiArray(const QSortMultiArray&) = delete;
  QSortMultiArray& operator=(const QSortMultiArray&) = delete;

  int16_t Sort();

 private:
  struct Key;
  struct Entry;
  void LoadKeys();
  int Compare(int32_t a, int32_t b, int16_t fromKey = 0) const;
  void MergeSort(int32_t first, int32_t last);
  bool MakeEntries();
  int CompareEntries(const Entry& a, const Entry& b) const;
  void MergeEntries(int32_t first, int32_t last);
  int16_t Reorder();

  ArraySortRequest& fRequest;
  int32_t fCount = 0;
  TbHandle fIndex = nullptr;
  TbHandle fWork = nullptr;
  Key* fKeys = nullptr;
  // The elements with their keys' leading bytes, and the merge's work buffer for them.
  TbHandle fEntries = nullptr;
  TbHandle fEntryWork = nullptr;
  bool fEntriesDecide = false;  // the bytes hold every key whole: equal bytes are equal elements
  int16_t fAfterTextKey = -1;   // the key after the text key the bytes end with, when they do
};
