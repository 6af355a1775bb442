// The running list box's grid: clicks, keys, the idle pass and the form events they report. The
// selection is read from the list box's Boolean array each time it is asked about and written there at
// once; nothing of it is cached, since every posted event may have changed the array.
#include "toolbox/grids/VFormGridView.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridColorRef.h"
#include "toolbox/grids/GridKeys.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridInput.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VClipScrap.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kSingleRowMode = 1;
constexpr int16_t kMultipleRowMode = 3;
// A selected row whose list box does not hold the entry focus (or whose window is not active) is drawn
// in the look's inactive selection colour and keeps its own text colour.
constexpr int32_t kLookSelectedText = 28;
constexpr int32_t kLookSelectedBack = 30;
constexpr int32_t kLookInactiveSelectedBack = 60;
// Sent by the form when it wants a running entry stored.
constexpr int32_t kMessageEndEntry = -972;

}  // namespace

VFormGridView::VFormGridView(VFrame* parent, const VShape* shape, IFrameOwner* owner)
    : VGridView(parent, shape), formGrid(owner) {
  // The list box shows its selection in its cells' colours, not by the cell view's inversion.
  SetHighlightShown(false);
  SetCurrentCellFrameShown(false);
  MakeHeaderSelection();
}

VFormGridView::~VFormGridView() {
  if (formGrid) formGrid->GridGone(this);
}

// Events.

int32_t VFormGridView::Post(int32_t event, int32_t column) {
  // Without a form the answer is 0, which ColumnHeaderClicked takes as leave to sort.
  if (!formGrid) return 0;
  VFrameScriptContext context;
  context.event = event;
  context.column = column;
  // Where the number names no column, as with the 0 of PostForListBox, the event goes out without
  // variable, method or target set here.
  if (const VGridColumn* c = GetColumn(column)) {
    if (const VGridVarData* data = c->GetData()) {
      context.hasVariable = true;
      data->GetNameText(context.variableName);
      context.variableScope = data->GetScope();
    }
    context.methodId = c->GetMethodId();
    // A column with a method of its own gets the event there; otherwise it goes to the list box's
    // method, still carrying the column's variable.
    context.target = context.methodId != 0 ? VFrameScriptContext::kTargetColumnMethod
                                           : VFrameScriptContext::kTargetListBoxMethod;
  }
  formGrid->SetScriptContext(context);
  return formGrid->RaiseContextEvent();
}

int32_t VFormGridView::PostForListBox(int32_t event) { return Post(event, 0); }

// Callers pass the flag that the selection calls filled in, so an action that left the selection
// as it was posts no event.
void VFormGridView::SelectionChanged(bool changed) {
  if (!changed) return;
  Invalidate(kRedrawLater);
  PostForListBox(kGridEventSelectionChanged);
}

// The selection.

void VFormGridView::CheckListBoxVariables() {
  // Each makes its variable an empty array of the type only when it holds another.
  if (VGridVarData* data = GetSelectionData()) data->EnsureArrayType(kLangBooleanArray);
  for (VGridVarData* data : RowArrays())
    if (data) data->EnsureArrayType(kLangLongArray);
}

void VFormGridView::PrepareListBox() {
  CheckListBoxVariables();
  for (int32_t n = 1; n <= GetColumnCount(); ++n) GetColumn(n)->EnsureVariables();
}

// Callers pass mode 0 to replace the selection, 1 to add rows and 2 to take them out; first 0 with
// count 0 stands for every row. The changed flag is reset on entry, so a second call with the same
// flag loses the first call's result.
void VFormGridView::SelectRows(int32_t first, int32_t count, int16_t mode, bool* changed, bool grow) {
  if (changed) *changed = false;
  VGridVarData* data = GetSelectionData();
  if (!data) return;
  if (grow) {
    // The last row is reckoned in 64 bits, so a large first and count cannot overflow: 5 and 3
    // give 7. A result beyond the 32-bit range does not resize the array.
    const int64_t last = first <= 0 ? count : int64_t(first) + count - 1;
    if (last > data->GetElementCount() && last <= INT32_MAX) data->ResizeArray(int32_t(last));
  }
  LangValue array;
  if (!data->ReadArray(array) || array.tag != kLangBooleanArray) return;
  SelectInBooleanValue(array, first, count, mode, GetSelectionMode(), changed);
}

void VFormGridView::DeselectAllRows(bool* changed) {
  if (changed) *changed = false;
  VGridVarData* data = GetSelectionData();
  LangValue array;
  if (!data || !data->ReadArray(array) || array.tag != kLangBooleanArray) return;
  ClearBooleanValue(array, changed);
}

bool VFormGridView::IsRowSelected(int32_t row) const {
  VGridVarData* data = GetSelectionData();
  LangValue array;
  if (!data || !data->ReadArray(array) || array.tag != kLangBooleanArray) return false;
  return TestBooleanValue(array, row);
}

int32_t VFormGridView::CountSelectedRows() const {
  VGridVarData* data = GetSelectionData();
  LangValue array;
  if (!data || !data->ReadArray(array) || array.tag != kLangBooleanArray) return 0;
  return CountBooleanValue(array);
}

void VFormGridView::SetAnchorRow(int32_t row) {
  // Rows outside the selection array are ignored here, 0 included; code that wants to remove the
  // anchor calls MoveAnchorRow(0) directly.
  if (row >= 1 && row <= GetSelectionElementCount()) MoveAnchorRow(row);
}

void VFormGridView::MoveAnchorRow(int32_t row) {
  // The anchor row is also the value reported to the form, so setting the same row again must not
  // report a change.
  if (row == anchorRow) return;
  anchorRow = row;
  if (formGrid) formGrid->FrameValueChanged(true, std::make_unique<VLong>(row));
}

// Drawing.

void VFormGridView::MouseMovedInPane(VCellScrolledView* pane, PaneKind kind, const VPoint& point) {
  int32_t column = -1;
  if (kind == PaneKind::kColumnHeader) {
    column = ColumnAtX(point.GetX(), true);
    if (!GetColumn(column)) column = -1;
  }
  // Mouse moves come in quick succession; the header is redrawn only when the hot column becomes
  // another one, with -1 for none.
  if (column == GetHotHeaderColumn()) return;
  SetHotHeaderColumn(column);
  if (VCellScrolledView* header = pane ? GetColumnHeaderPane() : nullptr) header->Invalidate(kRedrawLater);
}

void VFormGridView::MouseLeftPane(VCellScrolledView*, PaneKind) {
  if (GetHotHeaderColumn() == -1) return;
  SetHotHeaderColumn(-1);
  if (VCellScrolledView* header = GetColumnHeaderPane()) header->Invalidate(kRedrawLater);
}

int32_t VFormGridView::GetCellBackColor(const VPainter& painter, bool selected, int32_t color) const {
  if (!selected) return VGridView::GetCellBackColor(painter, false, color);
  // A grid without a form counts as focused and gets the active selection colour.
  const bool focused = formGrid ? formGrid->HoldsEntryFocus() && formGrid->IsWindowActive() : true;
  return GetPainterLookColor(painter, focused ? kLookSelectedBack : kLookInactiveSelectedBack);
}

int32_t VFormGridView::GetCellTextColor(const VPainter& painter, bool selected, int32_t color) const {
  const bool focused = formGrid ? formGrid->HoldsEntryFocus() && formGrid->IsWindowActive() : true;
  if (selected && focused) return GetPainterLookColor(painter, kLookSelectedText);
  return color < 0 ? 0 : color;
}

void VFormGridView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                             int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  // The open text box covers the cell but for its grid lines.
  if (cellEditor && IsEditCell(column, row)) {
    DrawCellLines(painter, column, x, y, width, height);
    return;
  }
  // While a cell is in entry no row is drawn as selected, though the array keeps its values.
  const bool selected = IsValidRow(row) && !HasCurrentCell() && IsRowSelected(row);
  DrawGridCell(painter, column, row, x, y, width, height, selected);
}

// Entry.

bool VFormGridView::BeginCellEntryWithEvent(int32_t column, int32_t row) {
  if (!BeginCellEntry(column, row)) return false;
  if (formGrid) formGrid->NoteEntryChange();
  // Posted once the entry is open, so the handler already finds the cell in entry; a refused entry
  // posts nothing.
  Post(kGridEventEntryBegan, column);
  return true;
}

void VFormGridView::EndCellEntryWithEvents(bool store) {
  if (!HasCurrentCell()) return;
  // Taken before EndCellEntry, because both events below need the column after the entry is over.
  const int32_t column = editColumn;
  bool stored = false;
  if (!EndCellEntry(store, &stored)) return;
  if (formGrid) formGrid->NoteEntryChange();
  // A stored value is reported before the end of the entry. If EndCellEntry fails, neither event
  // is posted.
  if (stored) Post(kGridEventDataChanged, column);
  Post(kGridEventEntryEnded, column);
}

bool VFormGridView::CommitCellEntry() {
  if (!cellEditor) return false;
  // Stores the value but leaves the text box open, so no entry-ended event follows. The result
  // tells that a text box was open, not that something was stored.
  if (StoreCellEntry()) Post(kGridEventDataChanged, editColumn);
  return true;
}

bool VFormGridView::IsTabStop(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && IsColumnShown(column) && c->TakesEntry();
}

bool VFormGridView::FindNextTabCell(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow,
                                    bool backwardColumns, bool backwardRows) const {
  *outColumn = *outRow = -1;
  if (!IsValidColumn(column) || !IsValidRow(row)) return false;
  const int32_t count = GetColumnCount(), step = backwardColumns ? -1 : 1, rowStep = backwardRows ? -1 : 1;
  int32_t c = column, r = row;
  // Steps column by column and changes row at each wrap. With three columns, going forward from
  // column 3 of row 2 gives column 1 of row 3 if that column takes entry. After count steps the
  // search is back at its own column, one row on, so a single entry column moves straight down or
  // up.
  for (int32_t guard = 0; guard < count; ++guard) {
    c += step;
    if (c < 1 || c > count) {
      c = c < 1 ? count : 1;
      r += rowStep;
    }
    if (IsTabStop(c) || c == column) break;
  }
  // Past the last row the search goes on at the first, and backward the other way round. With one
  // row and one entry column this gives the starting cell, which MoveToTabCell takes as having
  // nowhere to go.
  if (r < 1 || r > GetRowCount()) r = backwardRows ? GetRowCount() : 1;
  *outColumn = c;
  *outRow = r;
  return true;
}

void VFormGridView::MoveToTabCell(bool backward) {
  // The cell is noted before the entry ends, since the search starts from it afterwards.
  const int32_t column = editColumn, row = editRow;
  EndCellEntryWithEvents(true);
  int32_t c = 0, r = 0;
  if (!FindNextTabCell(column, row, &c, &r, backward, backward) || (c == column && r == row)) {
    TakeFocus();
    return;
  }
  // The target is brought into view before the entry opens in it.
  ScrollRowIntoView(r);
  ScrollColumnIntoView(c);
  if (r != row) SetCurrentRow(r);
  BeginCellEntryWithEvent(c, r);
}

void VFormGridView::EndEntryAndSelectRow(bool store) {
  // Read before the entry ends, so that the row just edited can be selected afterwards.
  const int32_t row = editRow;
  EndCellEntryWithEvents(store);
  if (!IsFocused()) RequestFocus();
  bool changed = false;
  SelectRows(row, 1, 0, &changed, false);
  SetAnchorRow(row);
  // The row is selected as a result of leaving the entry: it is redrawn, but no selection event is
  // posted.
  if (changed) Invalidate(kRedrawLater);
}

int16_t VFormGridView::EditSelectAll() {
  if (cellEditor) {
    cellEditor->SelectAll();
    return 0;
  }
  // Without an open text box only multiple selection can select every row; the other modes are
  // answered with their own number instead of 0.
  if (GetSelectionMode() != kMultipleRowMode) return GetSelectionMode();
  bool changed = false;
  SelectRows(0, 0, 0, &changed, false);
  SelectionChanged(changed);
  return 0;
}

void VFormGridView::EditCut() {
  if (cellEditor) cellEditor->Cut();
}

void VFormGridView::EditCopy() {
  if (cellEditor) cellEditor->Copy();
}

void VFormGridView::EditPaste() {
  if (cellEditor) cellEditor->Paste();
}

void VFormGridView::EditClear() {
  if (cellEditor) cellEditor->Clear();
}

void VFormGridView::GetEditMenuState(GridEditMenuState& state) {
  state = GridEditMenuState{};
  state.selectAll = true;
  if (!cellEditor) return;
  int32_t first = 0, last = 0;
  cellEditor->GetEditSelection(&first, &last);
  // Cutting and copying need at least one selected character; an empty selection has first equal
  // to last.
  state.cut = state.copy = first < last;
  VClipScrap clipboard;
  state.paste = clipboard.HasKind(kScrapText);
  state.clear = true;
}

// The mouse.

void VFormGridView::CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) {
  const ControlPaneScope controls(*this, pane);
  if (formGrid && !formGrid->HoldsEntryFocus()) formGrid->FocusRequested();
  if (!IsFocused()) RequestFocus();
  // A press inside the open text box belongs to the editor and must neither end the entry nor
  // touch the selection.
  if (PressInCellEditor(column, row, clic)) return;
  VGridColumn* c = GetColumn(column);
  controlColumn = column;
  controlRow = row;
  // Noted before the entry is ended below. A click that closes an entry may start a new delayed
  // one only in the same row; in another row it just selects.
  const bool wasEntering = cellEditor != nullptr;
  const int32_t entryRow = editRow;
  if (HasCurrentCell()) EndCellEntryWithEvents(true);
  const bool onRow = IsValidRow(row);
  // A new click always disarms a delayed entry.
  ResetPendingFlags();
  if (c) {
    SetCurrentRow(onRow ? row : 0);
    bool stored = false;
    // A click taken by a control in the cell ends here: it changes no selection and posts no click
    // event, only a data change if a value was stored.
    if (onRow && ClickControlAt(column, row, clic, &stored)) {
      if (stored) Post(kGridEventDataChanged, column);
      return;
    }
  }
  bool changed = false;
  if (clic.IsRight()) {
    // A right click on a selected row keeps the whole selection, so that a click event can act on
    // several rows; on an unselected row it selects that row alone.
    if (!IsRowSelected(row)) SelectRows(onRow ? row : 0, onRow ? 1 : 0, 0, &changed, false);
    if (!onRow) DeselectAllRows(&changed);
    if (changed) Invalidate(kRedrawLater);
    Post(kGridEventClick, column);
  } else if (clic.IsMultiClick()) {
    if (onRow) {
      // Adds the row without asking whether anything changed, so the SelectionChanged at the end
      // posts nothing after a double click.
      SelectRows(row, 1, 1, nullptr, false);
    } else {
      DeselectAllRows(&changed);
      MoveAnchorRow(0);
    }
    Invalidate(kRedrawLater);
    Post(kGridEventDoubleClick, column);
  } else if (!onRow) {
    DeselectAllRows(&changed);
    MoveAnchorRow(0);
    Invalidate(kRedrawLater);
    Post(kGridEventClick, column);
  } else if (clic.IsCtrl() || clic.IsShift() || clic.IsAlt()) {
    // Here the click is reported before the selection changes, so its handler still sees the old
    // selection; a plain click is reported after the change.
    Post(kGridEventClick, column);
    ClickWithModifiers(row, clic, &changed);
    Invalidate(kRedrawLater);
  } else {
    // Must be read before SelectRows, which makes the row selected in any case; otherwise the
    // first click would already arm the delayed entry.
    const bool wasSelected = IsRowSelected(row);
    SelectRows(row, 1, 0, &changed, false);
    MoveAnchorRow(row);
    if (changed) {
      Invalidate(kRedrawLater);
      // The new selection is drawn at once, before TrackRowMove follows the mouse.
      if (formGrid) formGrid->RedrawFormNow();
    }
    bool moveChanged = false;
    // A completed row move takes the place of the click: no click event is posted and no delayed
    // entry is armed.
    if (TrackRowMove(pane, row, clic, &moveChanged)) {
      SelectionChanged(changed || moveChanged);
      return;
    }
    // A second click on a selected row starts entry once the double-click interval has passed.
    if (c && IsColumnEditedAsText(column) && c->GetData() && wasSelected && (!wasEntering || entryRow == row)) {
      // Idle reads the time and the cell back from the recorder, and acts on them only while the
      // flag set last stands.
      eventRecorder.RecordClick(clic);
      eventRecorder.SetClickTime(VSystem::GetTicks());
      eventRecorder.SetCell(column, row);
      eventRecorder.SetPane(pane);
      SetPendingFlags(kPendingDelayedEntry);
    }
    Post(kGridEventClick, column);
  }
  SelectionChanged(changed);
}

void VFormGridView::ClickWithModifiers(int32_t row, const VClic& clic, bool* changed) {
  // With single selection Shift has no range to extend: any modified click selects the row alone,
  // except that Ctrl on the selected row deselects it.
  if (GetSelectionMode() == kSingleRowMode) {
    if (clic.IsCtrl() && IsRowSelected(row))
      SelectRows(row, 1, 2, changed, false);
    else
      SelectRows(row, 1, 0, changed, false);
    return;
  }
  if (clic.IsShift()) {
    // From the anchor to the row, either way; without an anchor the range starts at 0: every row.
    const int32_t first = std::min(anchorRow, row), last = std::max(anchorRow, row);
    // With the anchor at 5, a click on row 2 gives first 2 and count 4, rows 2 to 5. The anchor
    // stays at 5, so the next Shift click measures from the same row.
    SelectRows(first, first < 1 ? 0 : last - first + 1, 0, changed, false);
  } else if (clic.IsCtrl()) {
    // Taking a row out leaves the anchor where it was; adding one makes it the anchor.
    if (IsRowSelected(row)) {
      SelectRows(row, 1, 2, changed, false);
    } else {
      SelectRows(row, 1, 1, changed, false);
      MoveAnchorRow(row);
    }
  } else {
    SelectRows(row, 1, 0, changed, false);
    MoveAnchorRow(row);
  }
}

bool VFormGridView::AskDragStart(const VClic& clic, int32_t* dropRow, bool* movedInside) {
  return formGrid && formGrid->TrackRowDrag(clic, dropRow, movedInside);
}

bool VFormGridView::TrackRowMove(VCellScrolledView* pane, int32_t row, const VClic& clic, bool* changed) {
  int32_t drop = -1;
  bool inside = false;
  if (!formGrid) return false;
  // The form's drag works in the grid's coordinates, so a copy of the click is shifted by the
  // pane's place in the grid; TrackRowPlace gets the click unshifted.
  VClic inGrid = clic;
  int32_t px = 0, py = 0, gx = 0, gy = 0;
  pane->GetScreenPosition(&px, &py);
  GetScreenPosition(&gx, &gy);
  inGrid.Offset(px - gx, py - gy);
  // Where the form offers no drag of its own, movable rows are dragged within the list box.
  if (!AskDragStart(inGrid, &drop, &inside)) {
    if (!AreRowsMovable() || !TrackRowPlace(clic, row, &drop)) return false;
    inside = true;
  }
  // The drop value names the row before which the dragged one goes. Dropping row 3 before row 3 or
  // before row 4 leaves it in place and counts as no move.
  if (drop <= 0 || drop == row || drop == row + 1 || !inside) return false;
  // Taking the row out moves the later rows up by one: row 2 dropped before row 5 ends as row 4.
  // Moving upward needs no correction.
  if (row < drop) --drop;
  MoveRow(row, drop);
  SelectRows(drop, 1, 0, changed, false);
  MoveAnchorRow(drop);
  // Both positions are set before the event is posted, so that they are in place when its handler
  // runs.
  movedRowFrom = row;
  movedRowTo = drop;
  Invalidate(kRedrawLater);
  PostForListBox(kGridEventRowMoved);
  return true;
}

void VFormGridView::ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) {
  if (formGrid && !formGrid->HoldsEntryFocus()) formGrid->FocusRequested();
  if (clic.IsRight()) {
    Post(kGridEventHeaderClick, column);
    return;
  }
  if (HasCurrentCell()) EndCellEntryWithEvents(true);
  int32_t resized = 0;
  // Resizing is tried before the header is selected, so dragging a column's edge neither moves nor
  // sorts a column.
  if (ResizeFromHeader(pane, clic, &resized)) {
    Post(kGridEventColumnResized, resized);
    return;
  }
  if (clic.IsCtrl() || clic.IsShift() || clic.IsAlt() || !IsValidColumn(column)) return;
  // The pressed header is shown selected while the mouse is followed, and each way out below
  // deselects it again.
  SelectHeaders(column, 1, 0, nullptr);
  Invalidate(kRedrawLater);
  if (formGrid) formGrid->RedrawFormNow();
  int32_t position = 0;
  if (TrackColumnMove(pane, clic, column, GetLockedColumns(), &position)) {
    MoveColumn(column, position);
    movedColumnFrom = column;
    movedColumnTo = position;
    Post(kGridEventColumnMoved, position);
    DeselectAllHeaders(nullptr);
    Invalidate(kRedrawLater);
    return;
  }
  // The handler, then the column's own method, may keep the sort from happening.
  const int32_t answer = Post(kGridEventHeaderClick, column);
  const int16_t method = GetColumnMethodId(column);
  // Both answers must be 0. A column without a method, or a grid without a form, has nothing to
  // object with on the second count.
  const bool go = answer == 0 && (method == 0 || !formGrid || formGrid->GetColumnMethodResult(method) == 0);
  if (go && IsSortable()) {
    SortOnHeaderClick(column, -1);
    Post(kGridEventHeaderSorted, column);
  }
  DeselectAllHeaders(nullptr);
  Invalidate(kRedrawLater);
}

// Keys.

void VFormGridView::ScrollRowIntoView(int32_t row) { ScrollToRow(row, false); }

void VFormGridView::ScrollColumnIntoView(int32_t column) {
  VCellScrolledView* pane = GetCellsPane();
  if (!pane || !IsValidColumn(column)) return;
  int32_t x = 0, y = 0;
  pane->GetScrollOrigin(&x, &y);
  const int32_t left = GetColumnLeft(column, true), right = left + GetColumnWidth(column, true), width = pane->GetWidth();
  // The right edge first, then the left: a column wider than the pane shows from its left.
  int32_t target = right > x + width ? right - width : x;
  // With a pane 200 wide at origin 0, a column from 150 to 450 first gives 250 by its right edge,
  // then 150 here so that its start shows.
  if (left < target) target = left;
  if (target != x) ScrollCellsTo(target, y, kRedrawLater);
}

void VFormGridView::ScrollToRow(int32_t row, bool force) {
  VCellScrolledView* pane = GetCellsPane();
  if (!pane || !IsValidRow(row)) return;
  int32_t x = 0, y = 0;
  pane->GetScrollOrigin(&x, &y);
  const int32_t top = GetRowTop(row, true), bottom = top + GetRowHeight(row, true), height = pane->GetHeight();
  int32_t target = y;
  // Without force the grid scrolls as little as it can: in a pane 100 high at origin 0, a row from
  // 110 to 130 gives 30, and a row in full view gives no scroll. With force the row goes to the
  // top even if it is visible.
  if (force || top < y)
    target = top;
  else if (bottom > y + height)
    target = bottom - height;
  if (target != y) ScrollCellsTo(x, target, kRedrawLater);
}

int16_t VFormGridView::MoveSelection(bool up, bool shift) {
  const int32_t rows = GetRowCount();
  if (rows == 0) return kKeyHandled;
  // The old anchor decides the next row: with an anchor the move stops at the first or last row;
  // without one, Up starts at the last row and Down at the first.
  const int32_t old = anchorRow;
  int32_t next = 0;
  if (old > 0)
    next = up ? std::max(old - 1, 1) : std::min(old + 1, rows);
  else
    next = up ? rows : 1;
  if (!shift)
    extendAnchorRow = 0;
  else if (extendAnchorRow == 0)
    extendAnchorRow = old;
  bool changed = false;
  // Zero means no extension is running, either without Shift or with Shift but no anchor to extend
  // from; the next row then replaces the selection.
  if (extendAnchorRow == 0) {
    SelectRows(next, 1, 0, &changed, false);
  } else if (std::abs(next - extendAnchorRow) > std::abs(old - extendAnchorRow)) {
    // Moving away from where the extension began adds the next row. From row 4, Shift with Down
    // twice adds 5 and 6.
    SelectRows(next, 1, 1, &changed, false);
  } else if (next != old) {
    // Moving back takes out the row just left: from 6 to 5, with the extension begun at 4, row 6
    // is deselected. At the edge of the list next equals old and nothing changes.
    SelectRows(old, 1, 2, &changed, false);
  }
  MoveAnchorRow(next);
  ScrollRowIntoView(next);
  SetCurrentRow(anchorRow);
  SelectionChanged(changed);
  return kKeyHandled;
}

int16_t VFormGridView::HandleKey(VKeySwitch& key) {
  const int16_t type = key.GetKeyType();
  if (HasCurrentCell()) {
    if (cellEditor && formGrid) {
      // The handler of the key may drop it by clearing the keystroke slot.
      const uint8_t typed = key.GetMacChar();
      formGrid->SetKeystroke(typed);
      Post(kGridEventBeforeKey, editColumn);
      // A key without a Macintosh character put 0 in the slot to begin with, so an empty slot then
      // does not mean that the handler dropped it.
      if (typed != 0 && formGrid->GetKeystroke() == 0) return kKeyHandled;
    }
    // Tab and the keys that end entry are taken before the text box sees them, but after the
    // before-key event, which may still drop them.
    if (type == kGridTabKey) {
      MoveToTabCell(key.IsShift());
      return kKeyHandled;
    }
    if (type == kGridReturnKey || type == kGridEnterKey || type == kGridEscapeKey) {
      EndEntryAndSelectRow(type != kGridEscapeKey);
      return kKeyHandled;
    }
    if (cellEditor) {
      // The handlers posted below may end the entry or open another, so both events use the column
      // that received the key.
      const int32_t column = editColumn;
      const int16_t answer = cellEditor->HandleKey(key);
      for (const int32_t event : {kGridEventAfterKey, kGridEventAfterEdit}) {
        // The slot is filled again for each event, since the handler of the one before may have
        // changed it.
        if (formGrid) formGrid->SetKeystroke(key.GetMacChar());
        Post(event, column);
      }
      // A key that the text box does not handle goes on to the grid's own navigation below.
      if (answer != kKeyNotHandled) return answer;
    }
  }
  VCellScrolledView* pane = GetCellsPane();
  int32_t x = 0, y = 0;
  if (pane) pane->GetScrollOrigin(&x, &y);
  switch (type) {
    // Home, End and the page keys only scroll; the selection and the anchor stay, unlike with the
    // arrows.
    case kGridHomeKey: ScrollRowIntoView(1); return kKeyHandled;
    case kGridEndKey: ScrollRowIntoView(GetRowCount()); return kKeyHandled;
    case kGridPageUpKey:
      if (pane) ScrollCellsTo(x, std::max(0, y - pane->GetHeight()), kRedrawLater);
      return kKeyHandled;
    case kGridPageDownKey:
      if (pane) ScrollCellsTo(x, y + pane->GetHeight(), kRedrawLater);
      return kKeyHandled;
    case kGridUpKey:
    case kGridDownKey: return MoveSelection(type == kGridUpKey, key.IsShift());
    default: return kKeyNotHandled;
  }
}

// The idle pass: the delayed entry of a second click on a selected row.

void VFormGridView::Idle(bool mouseDown) {
  if (TestPendingFlags(kPendingDelayedEntry)) {
    if (VGridEventRecorder::IsButtonDown()) {
      // While the button is held the time starts over, so the double-click interval is counted
      // from the release.
      eventRecorder.SetClickTime(VSystem::GetTicks());
    } else if (eventRecorder.IsDoubleClickTimeOver()) {
      // Cleared before the event and the entry, so that an idle pass running inside the handler
      // does not start the entry a second time.
      ClearPendingFlags(kPendingDelayedEntry);
      const int32_t column = eventRecorder.GetColumn(), row = eventRecorder.GetRow();
      // Asked again because the column may have stopped being edited as text since the click.
      if (IsColumnEditedAsText(column)) {
        Post(kGridEventBeforeDelayedEntry, column);
        ScrollRowIntoView(row);
        BeginCellEntryWithEvent(column, row);
      }
    }
  }
  if (TestPendingFlags(kPendingRedraw)) {
    Invalidate(kRedrawLater);
    ResetPendingFlags();
  }
  if (!mouseDown && IsVisible() && MouseRestedForTip()) {
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    int32_t x = 0, y = 0;
    GetScreenPosition(&x, &y);
    // The mouse is read in global coordinates; the tip wants them relative to the grid's own
    // corner.
    ShowHeaderTip(VPoint(mouse.h - x, mouse.v - y));
  }
}

intptr_t VFormGridView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMessageEndEntry) {
    if (cellEditor) {
      // A running entry is stored with its usual events before the focus returns to the grid. The
      // message is answered with 1 even when no text box is open.
      EndCellEntryWithEvents(true);
      TakeFocus();
    }
    return 1;
  }
  return VGridView::SendMessage(sender, code, parameter);
}
