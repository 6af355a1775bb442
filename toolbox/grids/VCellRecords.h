// VCellColumn and VCellRow: the records of the columns and rows of a cell view that differ from the view's
// defaults. Both are a VCellLine (size, limits, shown), so that the layout walks columns and rows with one
// code. A record at its defaults (holding no cell holder either) is removed by every setter that can bring
// it back there, so the record lists grow with what was customised, not with the number of rows. A column
// keeps the holders of its cells by row and those of its header and footer cells, a row that of its header
// cell; the records own the holders, never the frames these list.
#pragma once

#include <cstdint>

#include "toolbox/grids/VCell.h"
#include "toolbox/values/VIndexedList.h"
#include "toolbox/values/VObject.h"

class VCellLine : public VObject {
 public:
  explicit VCellLine(int16_t size) : fSize(size) {}

  bool IsAtDefaults() const { return fSize == -1 && fMinimum == -1 && fMaximum == -1 && fShown && !HasHolders(); }
  virtual bool HasHolders() const { return headerCell != nullptr; }
  ~VCellLine() override { delete headerCell; }
  VCellLine(const VCellLine&) = delete;
  VCellLine& operator=(const VCellLine&) = delete;
  VCell* GetHeaderCell() const { return headerCell; }
  // The previous holder is handed back, not deleted.
  VCell* SetHeaderCell(VCell* cell) {
    VCell* old = headerCell;
    headerCell = cell;
    return old;
  }
  int16_t GetSize() const { return fSize; }
  void SetSize(int16_t size) { fSize = size; }
  int16_t GetMinimum() const { return fMinimum; }
  int16_t GetMaximum() const { return fMaximum; }
  void SetLimits(int16_t minimum, int16_t maximum) {
    fMinimum = minimum;
    fMaximum = maximum;
  }
  bool IsShown() const { return fShown; }
  void SetShown(bool shown) { fShown = shown; }

 private:
  int16_t fSize;  // -1: the view's default
  int16_t fMinimum = -1;
  int16_t fMaximum = -1;
  bool fShown = true;
  VCell* headerCell = nullptr;
};

class VCellColumn : public VCellLine {
 public:
  explicit VCellColumn(int16_t width = -1) : VCellLine(width) {}
  ~VCellColumn() override {
    if (fCells) fCells->DeleteAll(false);
    delete fCells;
    delete footerCell;
  }
  int16_t GetWidth() const { return GetSize(); }
  void SetWidth(int16_t width) { SetSize(width); }
  bool HasHolders() const override { return VCellLine::HasHolders() || footerCell || fCells; }

  VCell* GetFooterCell() const { return footerCell; }
  VCell* SetFooterCell(VCell* cell) {
    VCell* old = footerCell;
    footerCell = cell;
    return old;
  }
  // The holders of the column's cells by row; null while there is none.
  VIndexedList* GetCells() const { return fCells; }
  VCell* GetCell(int32_t row) const { return fCells ? static_cast<VCell*>(fCells->Get(row)) : nullptr; }
  // Stores the holder (null removes it) and hands back the previous one; the list goes when it empties.
  VCell* SetCell(int32_t row, VCell* cell, uint32_t capacity) {
    VCell* old = GetCell(row);
    if (cell && !fCells) fCells = new VIndexedList(capacity);
    if (!fCells) return old;
    if (old) fCells->Remove(row, true);
    if (cell) fCells->Set(cell, row);
    if (fCells->IsEmpty()) {
      delete fCells;
      fCells = nullptr;
    }
    return old;
  }
  // Drops the list of holders once it is empty.
  void PruneCells() {
    if (fCells && fCells->IsEmpty()) {
      delete fCells;
      fCells = nullptr;
    }
  }

 private:
  VCell* footerCell = nullptr;
  VIndexedList* fCells = nullptr;
};

class VCellRow : public VCellLine {
 public:
  explicit VCellRow(int16_t height = -1) : VCellLine(height) {}
  int16_t GetHeight() const { return GetSize(); }
  void SetHeight(int16_t height) { SetSize(height); }
  int16_t GetEffectiveHeight() const { return IsShown() ? GetSize() : 0; }
};
