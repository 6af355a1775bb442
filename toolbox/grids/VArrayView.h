// VArrayView: a small scrolling list of value arrays shown side by side, one row per element, with one
// current row that every array shares (as its current element). A column of Booleans is drawn as check
// boxes, any other as text. Clicks and the arrows move the current row; the view tells its parents of a
// change and of a confirmed row by frame messages. VCheckList lets the user tick its first column.
// The arrays stay their owner's, who removes a column before deleting its array.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VScrolledView.h"

class VArrayValue;
class VViewScroller;

class VArrayView : public VScrolledView {
 public:
  // Message codes 0 send nothing.
  VArrayView(VViewScroller* scroller, int32_t changeMessage, int32_t doubleClickMessage);
  ~VArrayView() override = default;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;

  // After those of VScrolledView.
  virtual void SetRowHeight(int16_t height);
  // The clicked column's hook: whether something changed.
  virtual bool ClickCell(VArrayValue*, int32_t, VArrayValue*, int32_t) { return false; }

  void AddColumn(VArrayValue* array, int16_t width, bool stretch);
  void RemoveColumn(VArrayValue* array);
  void RemoveAllColumns();
  // A check column 20 wide and a text column that takes the rest.
  void SetTwoColumns(VArrayValue* checks, VArrayValue* texts);
  void BeginUpdate() { ++updateLock; }
  void EndUpdate();
  VArrayValue* GetColumnArray(int32_t n) const;
  int16_t GetColumnWidth(int32_t n) const;
  int32_t CountColumns() const { return int32_t(columns.size()); }
  void SelectRow(int32_t n);
  VArrayValue* GetCurrentArray() const { return currentArray; }
  int16_t GetRowHeight() const { return rowHeight; }

 protected:
  struct Column {
    VArrayValue* array = nullptr;
    int16_t width = 0;
    bool stretch = false;
  };
  void Relayout(int16_t mode);
  void Notify(int32_t code, VArrayValue* array);
  bool WidthFollows() const;

  std::vector<Column> columns;
  VArrayValue* currentArray = nullptr;
  int32_t changeMessage;
  int32_t doubleClickMessage;
  int16_t updateLock = 0;
  int16_t rowHeight = 14;

 private:
  void DrawChecks(VPainter& painter, const Column& column, int32_t first, int32_t last);
  void DrawTexts(VPainter& painter, const Column& column, int32_t first, int32_t last, int32_t highlighted);
  bool fWidthFollows = false;
};

class VCheckList : public VArrayView {
 public:
  VCheckList(VViewScroller* scroller, int32_t changeMessage, int32_t doubleClickMessage)
      : VArrayView(scroller, changeMessage, doubleClickMessage) {}

  int16_t HandleKey(VKeySwitch& key) override;
  bool ClickCell(VArrayValue* clicked, int32_t row, VArrayValue* previous, int32_t previousElement) override;
};
