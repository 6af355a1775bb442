// SortContext: the client's sort of a table's selection when a criterion is a formula: the criteria
// are evaluated record by record and cached (one fixed-width value per record and criterion, with a
// bitmap of the records cached), and the selection is reordered position by position by a
// quicksort with a middle pivot. An exchange swaps the cached values with the records, so no value
// is computed twice while the caches last; a criterion whose cache cannot be had, and those after
// it, are computed at every comparison instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/Sorting.h"
#include "toolbox/values/LangValue.h"

class SortContext {
 public:
  SortContext(int16_t table, const std::vector<SortCriterion>& criteria);
  ~SortContext();
  SortContext(const SortContext&) = delete;
  SortContext& operator=(const SortContext&) = delete;

  // The caches and bitmaps, as far as memory goes; false when not even the first could be had.
  bool AllocateCaches();
  // Sorts positions start to end (from 0); the smaller part is recursed into and the larger looped
  // over, so that the recursion stays within log2 of the count.
  void QuickSortSelection(int32_t start, int32_t end);
  // Whether the record at position a goes before the one at b (the pivot's values for kPivot).
  bool RecordGoesBefore(int32_t a, int32_t b);

  // On a client the positions are exchanged in the client's copy of the selection: the server,
  // which keeps the selection as an ordered list, is then given the record of each position that
  // changed. 0 or the error; nothing to do on the server.
  int16_t StoreOrder();

  // The first criterion's cache and its element width, when every record's value is in it; the
  // caller then owns the handle. Null otherwise.
  TbHandle TakeFirstCache(int16_t* width);

  int32_t Count() const { return fCount; }
  int32_t Comparisons() const { return fComparisons; }
  int64_t EstimatedComparisons() const { return fEstimate; }
  int32_t Computations() const { return fComputations; }  // values computed rather than read from a cache
  bool Cancelled() const { return fCancelled; }
  void Cancel() { fCancelled = true; }
  // The sort shows its progress in the process's progress window (opened only when it runs longer
  // than a second) and stops when its stop button is pressed.
  void ShowProgress();
  int32_t CachedCriteria() const;

  static constexpr int32_t kPivot = -1;

 private:
  struct Cache {
    uint8_t type = 0;     // the field's type, or kFormulaKey
    int16_t width = 0;    // in the cache: the key, or a formula's value handle
    TbHandle values = nullptr;
    TbHandle bits = nullptr;
    std::vector<uint8_t> pivot;
  };
  static constexpr uint8_t kFormulaKey = 255;

  // The criterion's value of the record at the position into out: the field's sort key, or for a
  // formula its value as a language value holding no handle (texts kept to 80 characters).
  void Value(size_t c, int32_t position, uint8_t* out);
  void Compute(size_t c, int32_t record, uint8_t* out);
  bool Cached(size_t c, int32_t position) const;
  int Compare(size_t c, const uint8_t* a, const uint8_t* b) const;
  void LoadPivot(int32_t position);
  // The progress of the sort shown; a press of the stop button cancels it.
  void FollowProgress();
  void Exchange(int32_t i, int32_t j);
  int32_t SlotSize(size_t c) const;
  void MakeCurrent(int32_t record);
  int32_t RecordAt(int32_t position) const;

  int16_t fTable;
  bool fOnClient = false;
  std::vector<int32_t> fClientOrder, fClientStart;  // the client's selection as sorted, and as it was
  std::vector<SortCriterion> fCriteria;
  std::vector<Cache> fCaches;
  int32_t fCount = 0;
  int32_t fPivotPosition = -1;
  int32_t fComparisons = 0;
  int64_t fEstimate = 0;
  int32_t fComputations = 0;
  bool fCancelled = false;
  bool fShowsProgress = false;
  int32_t fNextFollow = 0;
};
