// VCellAxis: one axis of a cell view (its columns or its rows): the sparse records, the counts, the default
// size and limits and the flags that the two axes share, with the layout computations over them. Every
// position is found by walking the records only, so the cost follows what was customised, never the count.
#pragma once

#include <cstdint>

#include "toolbox/grids/VCellRecords.h"
#include "toolbox/values/VIndexedList.h"

struct VCellAxis {
  explicit VCellAxis(int16_t defaultSize) : defaultSize(defaultSize) {}
  ~VCellAxis() { records.DeleteAll(false); }
  VCellAxis(const VCellAxis&) = delete;
  VCellAxis& operator=(const VCellAxis&) = delete;

  VCellLine* Record(int32_t number) const { return static_cast<VCellLine*>(records.Get(number)); }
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

  VIndexedList records{uint32_t(VIndexedList::kLargestNumber)};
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
};
