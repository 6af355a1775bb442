// VArraySort: several array variables sorted together by the engine, the arrays with an order
// giving the keys and the others following; optionally the permutation that the sort made.
#pragma once

#include <cstdint>
#include <cstring>

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VNumberArrays.h"

struct ArraySortItem {
  unsigned char name[32] = {};  // length-prefixed, at most 31 characters
  int32_t kind = 0;             // 0 local, 1 process, 2 interprocess
  int8_t order = 0;             // -1, 0 (follows the keys) or 1
  uint8_t unused[3] = {};       // items are compared byte by byte
};

// An entry of the linked-array sort in the area after the block, from 4 bytes in (after the count):
// the kind, the value of a braced formula ending the name (-1 without one), the key byte (3 for
// order -1, 5 for order 1, 0 for an array that follows), and the name; for the permutation the
// kind -1 and, in place of the name, the address of the long-array value the engine fills.
struct ArraySortEntry {
  int16_t kind;
  int16_t value;
  uint8_t key;
  uint8_t unused;
  uint8_t name[32];
  uint8_t rest[12];
};
static_assert(sizeof(ArraySortEntry) == 50);
constexpr int32_t kArraySortEntriesAt = 4;
constexpr int16_t kPermutationKind = -1;

class VArraySort {
 public:
  // The name is resolved by its kind (VEngine::kDecideByName reads its prefix). False, and nothing
  // added, for a resolved name that does not fit the entry's 31 characters: a shortened name would
  // sort another variable.
  bool AddArray(const unsigned char* name, int32_t kind, int32_t order);
  void Clear() { fItems.DeleteAll(true); }
  int32_t CountArrays() const { return fItems.GetCount(); }
  // With a permutation, it receives the position each element came from (element 1 first).
  void Sort(VArrayLong* permutation);

 private:
  VArrayListOf<ArraySortItem> fItems;
};
