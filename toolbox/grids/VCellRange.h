// VCellRange: a rectangle of cells (column first, row second, both from 1). A last column or row of
// kOpenEnd reaches through the end whatever the count, so whole columns, rows and the whole table need no
// change when cells are appended. A selection is a list of ranges kept disjoint by AddToList and
// RemoveFromList; the shifts keep a range on the same cells when columns or rows are inserted or deleted.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"

class VCellRange;
using VCellRangeList = VChainListPtrOf<VCellRange*>;

class VCellRange : public VObject {
 public:
  static constexpr int32_t kOpenEnd = 2147483647;

  VCellRange() = default;
  VCellRange(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow)
      : fFirstColumn(firstColumn), fFirstRow(firstRow), fLastColumn(lastColumn), fLastRow(lastRow) {}
  VCellRange(const VCellRange& other) = default;
  VCellRange& operator=(const VCellRange& other) = default;

  void Set(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);
  bool IsEmpty() const;
  bool Contains(const VCellRange& other) const;
  bool Intersects(const VCellRange& other) const;
  void IntersectWith(const VCellRange& other);  // empty (all 0) when they do not meet
  void UnionWith(const VCellRange& other);      // the bounding range
  bool ContainsCell(int32_t column, int32_t row) const;
  bool IsAllCells() const;
  bool Equals(const VCellRange& other) const;
  bool NotEquals(const VCellRange& other) const { return !Equals(other); }
  bool IsWholeColumns() const { return fFirstRow == 1 && fLastRow == kOpenEnd; }
  bool IsWholeRows() const { return fFirstColumn == 1 && fLastColumn == kOpenEnd; }

  void ShiftForInsertedColumns(int32_t position, int32_t count);
  void ShiftForInsertedRows(int32_t position, int32_t count);
  void ShiftForDeletedColumns(int32_t position, int32_t count);
  void ShiftForDeletedRows(int32_t position, int32_t count);

  // Keep the list disjoint: adding merges with neighbours where a rectangle results; removing splits.
  void AddToList(VCellRangeList& list) const;
  void RemoveFromList(VCellRangeList& list) const;

  int32_t GetFirstColumn() const { return fFirstColumn; }
  int32_t GetFirstRow() const { return fFirstRow; }
  int32_t GetLastColumn() const { return fLastColumn; }
  int32_t GetLastRow() const { return fLastRow; }
  void SetLastColumn(int32_t column) { fLastColumn = column; }
  void SetLastRow(int32_t row) { fLastRow = row; }

 private:
  int32_t fFirstColumn = 0;
  int32_t fFirstRow = 0;
  int32_t fLastColumn = 0;
  int32_t fLastRow = 0;
};

// Appends to the list a new copy of every range of the other list.
void CopyRangeList(const VCellRangeList& from, VCellRangeList& to);
