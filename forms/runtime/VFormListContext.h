// VFormListContext: a form context that shows the detail area of a list form once per row inside a
// rectangle of another form's window (a subform's rows), scrolled by pixels. The rows' records are
// the deriving context's (data entry loads them); this part keeps the scroll position, the content
// size, the selected rows and the row being drawn, so that the objects of the detail area place
// themselves in the row they are drawn for. A scroller (VFormScroller) may keep bars in step.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "forms/runtime/VFormContext.h"

class VFormScroller;

class VFormListContext : public VFormContext {
 public:
  explicit VFormListContext(VFormContext* parent);
  ~VFormListContext() override;

  // The rows the context lists and what entering them does; rows are counted from 0.
  virtual int32_t RowCount() const = 0;
  // A row is entered in the detail input form; false when it cannot be.
  virtual bool ModifyRow(int32_t row) = 0;
  // A new row is entered; false when none can be made.
  virtual bool AddRow() = 0;
  // The rows are deleted; how many were.
  virtual int32_t DeleteRows(const std::vector<int32_t>& rows) = 0;
  // Drawing passes: rows from first (count of them) are drawn one after the other, each loaded
  // first; false when the row has no record to draw.
  virtual void BeginRows(int32_t first, int32_t count) { (void)first, (void)count; }
  virtual bool LoadRow(int32_t row) = 0;
  virtual void EndRows() {}
  // The rows are taken again from their source, before ResetRows counts them.
  virtual void ReloadRows() {}
  // Entry in place: the row's record entered in the row itself, its objects live there; false when
  // it cannot be. Leaving it (validate: its record validated first) answers false when it may not be left.
  virtual bool EnterRowInPlace(int32_t row) { (void)row; return false; }
  virtual bool LeaveEnteredRow(bool validate) { (void)validate; return true; }
  // Whether the entered row's record passes the table's entry checks, and it is then kept (what was
  // typed stored, the record saved or put in its place), so that ending the row afterwards loses
  // nothing. A refusal shows its one alert and leaves the row entered; no entered row passes.
  virtual bool ValidateEnteredRecord() { return true; }
  // A new row after the last one entered in place; it joins the rows only when left validated.
  virtual bool AddRowInPlace() { return false; }
  // Whether a row of the count holds a record, as the hit test asks (a subtable's rows ask the record).
  virtual bool RowHoldsRecord(int32_t row) const { return row < RowCount(); }
  // Whether rows are entered in place: the context may be entered and its rows hold an object
  // that takes the focus.
  bool AllowsEntryInPlace() const { return Enterable() && !RowFocusObjects().empty(); }
  // The row entered in place, -1 none; the row being drawn, -1 outside a drawing pass.
  int32_t EnteredRow() const { return fEnteredRow; }
  int32_t DrawingRow() const { return fDrawingRow; }
  // The objects of the detail area that take the focus, in entry order.
  std::vector<VFormObject*> RowFocusObjects() const;
  // Tab in the entered row: the focus to the row's next (or previous) object, where a refused value
  // keeps it; false past its last.
  bool MoveInEnteredRow(bool forward);

  // The detail area of the list form (form coordinates, header marker to detail marker).
  void SetDetailArea(int16_t top, int16_t bottom);
  int16_t RowHeight() const { return int16_t(fDetailBottom - fDetailTop); }
  int16_t GetScrollStepB() const override { return 10; }
  // Its rows are the detail area; nothing lies after them.
  bool GetListMarkers(ListFormMarkers* markers) const override;

  // Where the rows are shown in the window, and the extent they scroll over.
  void SetContentRect(const ObjectRect& rect) { fContentRect = rect; }
  ObjectRect GetContentRect() const override { return fContentRect; }
  int32_t VisibleHeight() const { return fContentRect.bottom - fContentRect.top; }
  int32_t VisibleWidth() const { return fContentRect.right - fContentRect.left; }
  void SetContentHeight(int32_t height) { fContentHeight = height < 0 ? 0 : height; }
  void SetContentWidth(int32_t width) { fContentWidth = width < 0 ? 0 : width; }
  int32_t ContentHeight() const { return fContentHeight; }
  int32_t VerticalExtent() const;
  int32_t HorizontalExtent() const;
  int32_t ScrollV() const { return fScrollV; }
  int32_t ScrollH() const { return fScrollH; }
  // Kept within 0 and the extent; the rows are drawn again when it moved.
  void ScrollVerticallyTo(int32_t pixels);
  void ScrollHorizontallyTo(int32_t pixels);
  // The row's top brought into view (above: to the top; below: its bottom to the bottom).
  void ScrollRowIntoView(int32_t row);
  // A scroll to the row (-1 the selected one; forced: to the top) kept for the next update pass.
  void RequestScrollToRow(int32_t row, bool force);
  // The update pass: a scroll asked for is carried out; true when one was pending.
  bool ApplyScrollRequest();
  // A size change ends the entered row, validated.
  void BeforeResize(int16_t, int16_t) override { LeaveEnteredRow(true); }
  // The row the objects stand in brought into view, then the rectangle sideways.
  void ScrollIntoView(const ObjectRect& rect) override;

  // The bars that scroll the rows; the context keeps a reference (null removes them).
  void SetScroller(VFormScroller* scroller);
  // The rows placed again after their rectangle changed: the height that of the rows, the bars
  // following; with redraw the rows are drawn again.
  void LayOutRows(bool redraw);
  VFormScroller* GetScroller() const { return fScroller; }

  // The rows' content from the start: the selection dropped, the scroll back to the top, the
  // height that of the rows.
  void ResetRows();
  // The row under a window point, -1 outside the rows (below the last one as well).
  int32_t RowAtPoint(int16_t v, int16_t h) const;
  // A click in the rows: the row under it is selected; a second click modifies it; a double click
  // below the rows adds one when the context is enterable.
  void ClickRows(int16_t v, int16_t h, int32_t clickCount);
  // The list's keys: up and down move the selection, Return and Enter modify the selected row; the
  // page, home and end keys scroll. False for a key the rows do not take.
  bool RowKey(uint8_t character);

  void SelectRow(int32_t row);  // -1 none
  void SelectAllRows();
  int32_t SelectedRow() const { return fSelected.empty() ? -1 : *fSelected.begin(); }
  std::vector<int32_t> SelectedRows() const { return {fSelected.begin(), fSelected.end()}; }
  bool IsRowSelected(int32_t row) const { return fSelected.count(row) != 0; }
  void SetEnterable(bool enterable) { fEnterable = enterable; }
  bool Enterable() const { return fEnterable; }
  void SetRowsDeletable(bool deletable) { fDeletable = deletable; }
  bool RowsDeletable() const { return fDeletable; }
  void SetSelectionMode(int32_t mode) { fSelectionMode = mode; }
  int32_t SelectionMode() const { return fSelectionMode; }

  // The display settings methods give a list form: a name with two values, two groups each hidden
  // or not with two values, and a count of their changes; a print break asked for and the pages
  // printed. The rows' drawing takes none of them yet.
  struct DisplaySettings {
    unsigned char name[32] = {};
    int16_t first = 0, second = 0;
    struct Group {
      bool hidden = false;
      int16_t first = 0, second = 0;
    } groups[2];
    uint32_t updates = 0;
    bool breakRequested = false;
    int16_t breakValues[2] = {};
    int32_t printedPages = 0;
  };
  DisplaySettings& Settings() { return fSettings; }

  // Draws the rows the content rectangle shows, the selected ones highlighted, clipped to it.
  void DrawRows(VPainter& painter);
  // The detail objects of the row being drawn (or of the selected row outside a drawing pass)
  // placed in the window.
  ObjectRect LocalToWindow(const ObjectRect& rect, int32_t row) const override;
  void InvalidateRows();
  // The objects of the list form's detail area, in chain order.
  std::vector<VFormObject*> DetailObjects() const;
  // The row the detail objects stand in now: the one being drawn, else the selected one (or the first).
  int32_t ObjectRow() const { return fDrawingRow >= 0 ? fDrawingRow : (SelectedRow() > 0 ? SelectedRow() : 0); }

  // A Boolean field's state on one row, kept by the list rather than written to the row's record:
  // 0 undetermined, 1 true, 2 false; -1 when the row has none yet. New rows drop them all.
  int32_t BooleanLineState(const VFormObject* object, int32_t row) const;
  void SetBooleanLineState(const VFormObject* object, int32_t row, int32_t state);

 protected:
  void SetEnteredRow(int32_t row) { fEnteredRow = row; }

 private:
  int32_t fEnteredRow = -1;
  int16_t fDetailTop = 0, fDetailBottom = 0;
  ObjectRect fContentRect;
  int32_t fContentHeight = 0, fContentWidth = 0;
  int32_t fScrollV = 0, fScrollH = 0;
  int32_t fDrawingRow = -1;
  std::set<int32_t> fSelected;
  int32_t fSelectionMode = 1;
  bool fEnterable = true;
  bool fDeletable = false;
  VFormScroller* fScroller = nullptr;
  // The scroll request kept for the update pass: 0 none, 1 the selected row, 2 a row, 3 a row to the top.
  struct ScrollRequest {
    int8_t kind = 0;
    int32_t row = -1;
  } fScrollRequest;
  DisplaySettings fSettings;
  std::map<std::pair<const VFormObject*, int32_t>, uint8_t> fBooleanStates;
  // A click on a Boolean field of a row sets that row's state; false when it fell on none.
  bool ClickRowBoolean(int32_t row, int16_t v, int16_t h, int32_t clickCount);
};

// The context laid out again after its size changed: a list's rows and bars follow their rectangle;
// with redraw the context is drawn again.
void LayOutForm(VFormContext& context, bool redraw);
// Every object of the context loads its value again, in object order; a list's rows are records
// already stored, so no object takes its default value there.
void ResetFormContent(VFormContext& context);
