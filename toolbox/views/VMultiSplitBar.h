// VMultiSplitBar: the one frame under a pane splitter's panes that draws and drags all its bars, the row
// bars across and the column bars down. It keeps the bars' positions and each row's and column's lock and
// tells the splitter what the user did through frame messages; it never moves a pane itself.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VFrame.h"

class VPaneSplitter;

class VMultiSplitBar : public VFrame {
 public:
  explicit VMultiSplitBar(VPaneSplitter* splitter);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  VFrame* FindClickTarget(const VPoint& point, bool needClickable) override;
  bool ContainsLocalPoint(const VPoint& point) const override;
  bool ContainsPoint(const VPoint& point) const override;

  // Bars are numbered from 1; bar i lies between row (column) i and i + 1, and the number after the last
  // bar names the last row (column).
  void AddRowBar(int32_t position, bool locked) { Add(fRows, position, locked); }
  void MoveRowBar(int32_t from, int32_t to) { Move(fRows, from, to); }
  void SetRowBarPosition(int16_t bar, int32_t position) { PositionBar(fRows, bar, position); }
  int32_t GetRowBarPosition(int16_t bar) const { return BarPosition(fRows, bar); }
  void RemoveRowBar(int16_t bar) { Remove(fRows, bar); }
  int16_t FindRowBar(int32_t position) const { return Find(fRows, position); }
  bool IsRowLocked(int16_t row) const { return IsLocked(fRows, row); }
  void SetRowLocked(int16_t row, bool locked) { SetLocked(fRows, row, locked); }
  int32_t RowBarAt(const VPoint& point) const;
  void AddColumnBar(int32_t position, bool locked) { Add(fColumns, position, locked); }
  void MoveColumnBar(int32_t from, int32_t to) { Move(fColumns, from, to); }
  void SetColumnBarPosition(int16_t bar, int32_t position) { PositionBar(fColumns, bar, position); }
  int32_t GetColumnBarPosition(int16_t bar) const { return BarPosition(fColumns, bar); }
  void RemoveColumnBar(int16_t bar) { Remove(fColumns, bar); }
  int16_t FindColumnBar(int32_t position) const { return Find(fColumns, position); }
  bool IsColumnLocked(int16_t column) const { return IsLocked(fColumns, column); }
  void SetColumnLocked(int16_t column, bool locked) { SetLocked(fColumns, column, locked); }
  int32_t ColumnBarAt(const VPoint& point) const;
  // Off while the splitter rewrites every position; on again sorts them.
  void SetBarsSorted(bool sorted);
  int16_t CountRowBars() const { return int16_t(fRows.positions.size()); }
  int16_t CountColumnBars() const { return int16_t(fColumns.positions.size()); }

 private:
  struct Bars {
    std::vector<int32_t> positions;
    std::vector<bool> locks;  // of the row (column) before each bar
    bool lastLocked = false;
  };
  void Sort(Bars& bars);
  void Add(Bars& bars, int32_t position, bool locked);
  void Move(Bars& bars, int32_t from, int32_t to);
  void PositionBar(Bars& bars, int16_t bar, int32_t position);
  static int32_t BarPosition(const Bars& bars, int16_t bar);
  void Remove(Bars& bars, int16_t bar);
  static int16_t Find(const Bars& bars, int32_t position);
  static bool IsLocked(const Bars& bars, int16_t line);
  static void SetLocked(Bars& bars, int16_t line, bool locked);
  // The bar's lock, the last bar counting as locked with the last line.
  static bool BarLocked(const Bars& bars, int16_t bar);
  bool OnBar(const VPoint& point) const { return RowBarAt(point) != 0 || ColumnBarAt(point) != 0; }
  int32_t Thickness() const;

  VPaneSplitter* fSplitter;
  Bars fRows;
  Bars fColumns;
  bool fSorted = true;
};
