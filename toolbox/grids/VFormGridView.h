// VFormGridView: the grid of a list box on a running form. The row selection lives in the list box's
// Boolean array and nowhere else, so a method sees every change at once and a change a method makes is
// what the grid draws. Clicks, keys and the idle pass become selection changes, cell entry, sorting and
// row moves, and each is reported to the owning form object as a form event, run at once: a handler may
// change the arrays before the grid goes on, so the grid reads them again after every event.
// The form object is a later subsystem: it reaches the grid, and the grid reaches it, only through the
// IFrameOwner interface declared here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/grids/VGridDraggers.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/VValue.h"

class VClic;

// The form events a list box reports.
enum : int32_t {
  kGridEventClick = 4,
  kGridEventDoubleClick = 13,
  kGridEventEntryEnded = 14,
  kGridEventEntryBegan = 15,
  kGridEventBeforeKey = 17,
  kGridEventDataChanged = 20,
  kGridEventAfterKey = 28,
  kGridEventHeaderSorted = 30,
  kGridEventSelectionChanged = 31,
  kGridEventColumnMoved = 32,
  kGridEventColumnResized = 33,
  kGridEventRowMoved = 34,
  kGridEventBeforeDelayedEntry = 41,
  kGridEventHeaderClick = 42,
  kGridEventAfterEdit = 45,
};

// The event record a grid hands to its form object: the code, the variable of the column it concerns
// (none for the list box's own events), who runs it and the column method's identifier.
struct VFrameScriptContext {
  enum : int16_t { kTargetColumnMethod = 1, kTargetListBoxMethod = 2 };
  int32_t event = 0;
  int32_t column = 0;  // 0 for the list box
  bool hasVariable = false;
  VStr<VGridVarData::kMostNameLength> variableName;
  int32_t variableScope = VGridVarData::kScopeNone;
  int16_t target = kTargetListBoxMethod;
  int16_t methodId = 0;
};

class VFormGridView;

// What the grid's code reaches of the form object that hosts it.
class IFrameOwner {
 public:
  virtual ~IFrameOwner() = default;
  // The context of the event about to be raised, kept by the owner until that event has ended.
  virtual void SetScriptContext(const VFrameScriptContext& context) = 0;
  // Raises the event of the context just set, at once; the handler's answer.
  virtual int32_t RaiseContextEvent() = 0;
  // Tracks a drag of the row from the click (in the grid's coordinates): the row before which it was
  // dropped (-1 none) and whether it fell on this list box with its rows movable. False when no drag
  // took place.
  virtual bool TrackRowDrag(const VClic& clic, int32_t* dropRow, bool* movedInside) = 0;
  // The form's keystroke slot, written before the key events and read back after them.
  virtual uint8_t GetKeystroke() const = 0;
  virtual void SetKeystroke(uint8_t character) = 0;
  // The form's data entry notes that an entry began or ended.
  virtual void NoteEntryChange() = 0;
  virtual bool HoldsEntryFocus() const = 0;
  // A click in the grid asks its form object to take the form's entry focus.
  virtual void FocusRequested() = 0;
  virtual bool IsWindowActive() const = 0;
  virtual void RedrawFormNow() = 0;
  // The result the column's own method left, 0 when it left none.
  virtual int32_t GetColumnMethodResult(int16_t methodId) const = 0;
  // The grid is being deleted (with its window's views, or by the owner).
  virtual void GridGone(const VFormGridView*) {}
  // The list box's value changed (by the user when byUser, else by a method): the value object, the
  // owner's to keep or let go.
  virtual void FrameValueChanged(bool byUser, std::unique_ptr<VValueSingle> value) {
    (void)byUser;
    (void)value;
  }
};

struct GridEditMenuState {
  bool cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

class VFormGridView : public VGridView {
 public:
  enum : uint8_t { kDropNone = 0, kDropOnto = 1, kDropBefore = 2 };

  VFormGridView(VFrame* parent, const VShape* shape, IFrameOwner* owner);
  ~VFormGridView() override;

  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  void CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) override;
  void ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void Idle(bool) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int32_t GetCellBackColor(const VPainter& painter, bool selected, int32_t color) const override;
  // The header under the mouse is drawn hot; leaving the header band or the grid clears it.
  void MouseMovedInPane(VCellScrolledView* pane, PaneKind kind, const VPoint& point) override;
  void MouseLeftPane(VCellScrolledView* pane, PaneKind kind) override;
  int32_t GetCellTextColor(const VPainter& painter, bool selected, int32_t color) const override;

  // Once the form object has made the grid and bound it: the list box's variables checked, and every
  // column's header, picture and array variables made when they are undefined.
  void PrepareListBox();
  // The selection array must hold Booleans and each row array long integers: a variable of another
  // type becomes an empty array of the right one.
  void CheckListBoxVariables();
  // The row selection, on the list box's Boolean array: mode 0 exactly the range, 1 adds, 2 removes; a
  // first below 1 is every row. With grow a shorter array is first resized to the range's end.
  void SelectRows(int32_t first, int32_t count, int16_t mode, bool* changed, bool grow);
  void DeselectAllRows(bool* changed);
  bool IsRowSelected(int32_t row) const;
  int32_t CountSelectedRows() const;

  int32_t GetAnchorRow() const { return anchorRow; }
  // Only for 1 <= row <= the selection array's count.
  void SetAnchorRow(int32_t row);
  void GetMovedColumns(int32_t* from, int32_t* to) const {
    *from = movedColumnFrom;
    *to = movedColumnTo;
  }
  // Asks the form object whether the click (in the grid's coordinates) starts a drag of its row, which it
  // then tracks: the row before which it was dropped and whether that was within this list box.
  bool AskDragStart(const VClic& clic, int32_t* dropRow, bool* movedInside);
  void GetMovedRows(int32_t* from, int32_t* to) const {
    *from = movedRowFrom;
    *to = movedRowTo;
  }
  // The cell of the last click recorded before its event ran.
  void GetClickedCell(int32_t* column, int32_t* row) const {
    *column = controlColumn;
    *row = controlRow;
  }
  void ResetDropMark() {
    dropRow = -1;
    dropKind = kDropNone;
  }
  int32_t GetDropRow() const { return dropRow; }
  // While something is dragged over the list box: the row under the point (grid coordinates) and its
  // column, and the mark's rectangle (grid coordinates; empty when probing or off the rows). Kind 1
  // marks the row itself, kind 2 the place before the row of the half the point is in (the row after
  // for the lower half). Near the edges of the cells the list scrolls while the button is held. The
  // drop mark is kept for the next drawing; false when the point is on no row.
  bool TrackDropTarget(const VPoint& point, bool probe, uint8_t kind, int32_t* row, int32_t* column, VRect* mark);
  // The drag left the list box: the mark goes and its row is drawn again.
  void ClearDropMark();
  // The drop mark, drawn after the cells instead of the cell view's highlight (the list box shows its
  // selection in its cells).
  void EndCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override;
  // Scrolls the row into view; with force it becomes the first row shown.
  void ScrollToRow(int32_t row, bool force);

  // Entry with its events: 15 when it begins; 20 when a value was stored and 14 when it ends.
  bool BeginCellEntryWithEvent(int32_t column, int32_t row);
  void EndCellEntryWithEvents(bool store);
  // Stores a running entry before the form is validated (20 when stored); true when a box was open.
  bool CommitCellEntry();
  // The help tip of the header under the point (grid coordinates), over the header; true when shown.
  bool ShowHeaderTip(const VPoint& point);
  // The next Tab stop after (column, row) along the rows, wrapping to the next or previous row and from
  // the last row to the first; false when the start is outside the grid.
  bool FindNextTabCell(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow, bool backwardColumns,
                       bool backwardRows) const;
  // Select all of the edit menu: the open text box's text, or every row in multiple selection; the
  // selection mode when it cannot.
  int16_t EditSelectAll();
  // The edit commands go to the open text box; without one they do nothing.
  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditClear();
  // Select all is always on; cut and copy need a selected text, paste a text on the clipboard.
  void GetEditMenuState(GridEditMenuState& state);

 protected:
  bool SelectionInCells() const override { return false; }
  bool UsesRowArrays() const override { return true; }

 private:
  bool IsTabStop(int32_t column) const;
  bool HasCurrentCell() const { return editColumn != 0 && editRow != 0; }
  int32_t Post(int32_t event, int32_t column);
  int32_t PostForListBox(int32_t event);
  void SelectionChanged(bool changed);
  // The row the user reached becomes the anchor; a new one (0 when none) is the list box's value,
  // told to the owner.
  void MoveAnchorRow(int32_t row);
  void ClickWithModifiers(int32_t row, const VClic& clic, bool* changed);
  bool TrackRowMove(VCellScrolledView* pane, int32_t row, const VClic& clic, bool* changed);
  bool ScrollForDrop(VCellScrolledView* pane, int32_t x, int32_t y);
  bool MarkDropTarget(const VPoint& point, bool probe, uint8_t kind, int32_t* row, int32_t* column, VRect* mark);
  void RedrawDropMarkRows(int32_t oldRow, int32_t newRow);
  int16_t MoveSelection(bool up, bool shift);
  void MoveToTabCell(bool backward);
  void EndEntryAndSelectRow(bool store);
  void ScrollRowIntoView(int32_t row);
  // The least horizontal scroll that shows the column whole (its left when it is wider than the pane).
  void ScrollColumnIntoView(int32_t column);

  IFrameOwner* formGrid;
  int32_t anchorRow = 0;
  int32_t extendAnchorRow = 0;
  int32_t movedColumnFrom = 0, movedColumnTo = 0;
  int32_t movedRowFrom = 0, movedRowTo = 0;
  int32_t dropRow = -1;
  uint8_t dropKind = kDropNone;
  int32_t controlColumn = 0, controlRow = 0;
  // The armed click of a delayed entry: its time in ticks and its cell.
  VGridEventRecorder eventRecorder{this};  // the click that may begin a delayed entry
};
