// VCellColumn and VCellRow: the records of the columns and rows of a cell view that differ from the view's
// defaults. Both are a VCellLine (size, limits, shown), so that the layout walks columns and rows with one
// code. A record at its defaults is removed by every setter that can bring it back there, so the record
// lists grow with what was customised, not with the number of rows.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VCellLine : public VObject {
 public:
  explicit VCellLine(int16_t size) : fSize(size) {}

  bool IsAtDefaults() const { return fSize == -1 && fMinimum == -1 && fMaximum == -1 && fShown; }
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
};

class VCellColumn : public VCellLine {
 public:
  explicit VCellColumn(int16_t width = -1) : VCellLine(width) {}
  int16_t GetWidth() const { return GetSize(); }
  void SetWidth(int16_t width) { SetSize(width); }
};

class VCellRow : public VCellLine {
 public:
  explicit VCellRow(int16_t height = -1) : VCellLine(height) {}
  int16_t GetHeight() const { return GetSize(); }
  void SetHeight(int16_t height) { SetSize(height); }
  int16_t GetEffectiveHeight() const { return IsShown() ? GetSize() : 0; }
};
