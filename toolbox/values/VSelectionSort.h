// VSelectionSort: a table's current selection sorted by the engine on a list of fields, the
// criteria kept by value in the order they were added. The engine's error is not reported.
#pragma once

#include <cstdint>

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"

struct VFieldSort {
  int16_t table = 0;
  int16_t field = 0;
  uint8_t ascending = 1;  // not 0: ascending
  uint8_t unused = 0;     // items are compared byte by byte
};

// The sort selector's entry after the block's count: byte 0 cleared, the field, the table, and the
// key byte (3 ascending, 5 descending).
struct SelectionSortEntry {
  uint8_t cleared;
  uint8_t unused;
  int16_t field;
  int16_t table;
  uint8_t key;
  uint8_t rest[43];
};
static_assert(sizeof(SelectionSortEntry) == 50);

enum : uint8_t {
  kSortKeyAscending = 3,
  kSortKeyDescending = 5,
};
// The entries of the selection sort start 2 bytes into the area after the block, after its count.
constexpr int32_t kSelectionSortEntriesAt = 2;

class VSelectionSort : public VObject {
 public:
  explicit VSelectionSort(int16_t table) : fTable(table) {}

  void AddCriterion(int16_t table, int16_t field, bool ascending);
  void Clear();
  int32_t CountCriteria() const { return fCriteria.GetCount(); }
  // No call without criteria.
  void Sort();

 private:
  int16_t fTable;
  VArrayListOf<VFieldSort> fCriteria;
};
