// VCellAxis: one axis of a cell view (its columns or its rows): the sparse records, the counts, the default
// size and limits and the flags that the two axes share, with the layout computations over them. Positions
// come from a running-sum index over the records that change a size (resized or hidden), rebuilt after the
// records change: a line's start or the line under a point is a binary search, never a walk of the records.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/grids/VCellRecords.h"
#include "toolbox/values/VIndexedList.h"

struct VCellAxis {
  explicit VCellAxis(int16_t defaultSize) : defaultSize(defaultSize) {}
  ~VCellAxis() { fRecords.DeleteAll(false); }
  VCellAxis(const VCellAxis&) = delete;
  VCellAxis& operator=(const VCellAxis&) = delete;

  const VCellLine* Record(int32_t number) const { return static_cast<const VCellLine*>(fRecords.Get(number)); }
  const VIndexedList& Records() const { return fRecords; }
  // Every change of the records goes through these, so that the index follows them.
  VCellLine* EditRecord(int32_t number);
  void SetRecord(VCellLine* record, int32_t number);
  void RemoveRecord(int32_t number);
  // The record leaves the list without being disposed of.
  VCellLine* TakeRecord(int32_t number);
  void DisposeRecords();
  // The records for their cell holders, which change no size: the index stays.
  VCellLine* HolderRecord(int32_t number) { return static_cast<VCellLine*>(fRecords.Get(number)); }
  VCellLine* NextHolderRecord(int32_t* number) { return static_cast<VCellLine*>(fRecords.NextFrom(number)); }
  void InsertLines(int32_t position, int32_t n);
  void DeleteLines(int32_t position, int32_t n);

  int32_t Scale(int32_t size, double zoom, bool scaled) const { return scaled ? int32_t(size * zoom) : size; }
  int32_t DefaultSize(double zoom, bool scaled) const { return Scale(defaultSize, zoom, scaled); }
  // The unscaled size a record or the default gives, hidden lines 0.
  int32_t RawSize(int32_t number) const;
  int32_t Size(int32_t number, double zoom, bool scaled) const;
  int32_t Start(int32_t number, double zoom, bool scaled) const;
  int32_t End(int32_t number, double zoom, bool scaled) const { return Start(number, zoom, scaled) + Size(number, zoom, scaled); }
  int32_t At(int32_t position, double zoom, bool scaled) const;
  void Limits(int32_t number, int16_t* minimum, int16_t* maximum, double zoom, bool scaled) const;
  bool IsShown(int32_t number) const;
  // The sum of the unscaled sizes of first..last.
  int64_t SumOfSizes(int32_t first, int32_t last) const;
  // How many of first..last have a record that hides them.
  int32_t CountHiddenRecords(int32_t first, int32_t last) const;

  int32_t count = 0;
  int32_t shownCount = 0;
  int16_t defaultSize;
  int16_t defaultMinimum = 0;
  int16_t defaultMaximum = 32000;
  bool fill = false;  // rows only: lines beyond the shown count take the default size
  bool resizable = true;
  bool autoFit = true;
  bool scrollByLine = false;
  bool headerShown = false;
  int16_t fitToView = 0;
  int16_t headerSize = 20;  // column header height or row header width

 private:
  // One record that changes a size: its line, its unscaled size (0 when hidden) and whether it hides.
  struct Sized {
    int32_t number;
    int32_t size;
    bool hidden;
  };
  // The index: the sized records in line order and, before entry i, the sums of their unscaled sizes, of
  // their sizes at the zoom the scaled sums were made for, and of the hidden ones.
  struct Index {
    std::vector<Sized> entries;
    std::vector<int64_t> sums;
    std::vector<int64_t> scaledSums;
    std::vector<int32_t> hidden;
    double zoom = 0;
    bool valid = false;
  };

  const Index& Current(double zoom, bool scaled) const;
  // Entries before the first one at or above number.
  int32_t CountBefore(int32_t number) const;
  const std::vector<int64_t>& Sums(bool scaled) const { return scaled ? fIndex.scaledSums : fIndex.sums; }

  VIndexedList fRecords{uint32_t(VIndexedList::kLargestNumber)};
  mutable Index fIndex;
};
