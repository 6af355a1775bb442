// CQR_CrossData: the grid of one cross-table run: the distinct values of the left column's reference
// are the column headings, those of the middle column's the rows, and each cell accumulates the
// right column's numbers for the records that carry its pair of values. Headings and rows keep the
// order of first appearance; headings may be sorted after the collection.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "services/quickreport/CQR_Document.h"

class QRRun;
class VPainter;

class CQR_CrossRefDataCellArray {
 public:
  int32_t GetCount() const { return int32_t(fCells.size()); }
  QRAccumulator& operator[](int32_t i) { return fCells[size_t(i)]; }
  const QRAccumulator& operator[](int32_t i) const { return fCells[size_t(i)]; }
  void Append() { fCells.emplace_back(); }

 private:
  std::vector<QRAccumulator> fCells;
};

class CQR_CrossRefDataColumn : public VObject {
 public:
  explicit CQR_CrossRefDataColumn(VValue* heading) : headingValue(heading) {}

  std::unique_ptr<VValue> headingValue;
  int32_t width = 0;
  CQR_CrossRefDataCellArray cells;
  QRAccumulator total;
};

class CQR_CrossRefDataColumnArray {
 public:
  int32_t GetCount() const { return int32_t(fColumns.size()); }
  CQR_CrossRefDataColumn* At(int32_t i) const {
    return i >= 0 && i < GetCount() ? fColumns[size_t(i)].get() : nullptr;
  }
  void Append(std::unique_ptr<CQR_CrossRefDataColumn> column) { fColumns.push_back(std::move(column)); }
  // By heading value; equal values keep their order.
  void Sort(bool ascending);

 private:
  std::vector<std::unique_ptr<CQR_CrossRefDataColumn>> fColumns;
};

class CQR_CrossData : public VObject {
 public:
  // (a, b, x): a the heading value, b the row value, x the number; nothing when a or b is null.
  void Add(const VValue* a, const VValue* b, const VValue* x);

  int32_t RowCount() const { return rowCount; }
  int32_t HeadingCount() const { return headings.GetCount(); }
  const VValue* RowValue(int32_t row) const;
  const VValue* HeadingValue(int32_t heading) const;
  int32_t HeadingWidth(int32_t heading) const;
  void SetHeadingWidth(int32_t heading, int32_t width);
  QRAccumulator Cell(int32_t row, int32_t heading) const;
  QRAccumulator HeadingTotal(int32_t heading) const;
  // The row's cells merged.
  QRAccumulator RowTotal(int32_t row) const;
  // The first set bit of the operations (sum, average, minimum, maximum, count) of a cell as a real;
  // not-a-number when the cell gives none.
  double CellResult(int32_t row, int32_t heading, uint8_t operations) const;
  bool FirstHeadingIsPicture() const;

  std::vector<std::unique_ptr<VValue>> rowValues;
  CQR_CrossRefDataColumnArray headings;
  int32_t rowCount = 0;
  int32_t fixedHeadingWidth = -1;
  int16_t headingSortDirection = 0;

 private:
  // The last index whose value compares equal, -1 when none. Values are found through a hash of
  // their text so that the collection stays linear in the records.
  int32_t FindHeading(const VValue& value);
  int32_t FindRow(const VValue& value);

  // The values in order of appearance, for the lookups; the headings' order changes only when sorted.
  std::vector<const VValue*> fHeadingValues;
  std::vector<const VValue*> fRowValues;
  std::unordered_multimap<std::u16string, int32_t> fHeadingIndex;
  std::unordered_multimap<std::u16string, int32_t> fRowIndex;
  std::u16string fKey;
};

// The run's sort of a cross table: the heading direction from the entry of column 1, the rows' sort
// from the entry of column 2 (or the one entry, whichever column it names).
void SortCrossTable(QRRun& run);
void CollectCrossTable(QRRun& run, CQR_CrossData& grid);
// Widths, then the heading row, the rows and the bottom total row.
void OutputCrossTable(QRRun& run, CQR_CrossData& grid, bool measureRows);
