/*
 * Lays a grid of columns, fed by array variables, over the cell view it derives from. Binding
 * gives a column its data; SyncRowCount then works out the row count from those arrays and brings
 * the selection array and the per-row arrays to that length. Column numbers count from 1, while
 * the column records sit in a vector that counts from 0 and has to be inserted into and erased
 * together with the base view's columns. The selection lives in the base view, and the methods
 * here that change it copy the difference into the bound Boolean array. The last shown column may
 * stand wider than its own width to fill the pane, so a method that sets a width restores that
 * column first.
 */
#include "toolbox/grids/VGridView.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridKeys.h"
#include "toolbox/grids/GridTextServices.h"
#include "toolbox/grids/GridColorRef.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridDraggers.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kHeaderHeight = 20;
constexpr int16_t kSingleRowMode = 1;
constexpr int16_t kSeveralRowsMode = 3;
// The look's colours of selected cells, and its metric of the header height.
constexpr int32_t kLookSelectedText = 28;
constexpr int32_t kLookSelectedBack = 30;
constexpr int32_t kMetricHeaderHeight = 12;
constexpr int32_t kHeaderBack = 0xE8E8E8;
constexpr int32_t kHotHeaderBack = 0xF6F6F6;
constexpr int32_t kTextInset = 3;
constexpr int32_t kSortMarkWidth = 10;
constexpr int32_t kPictureInsetX = 2;
constexpr int32_t kPictureInsetY = 3;
constexpr int32_t kSortMarkColor = 0x404040;
// A header's title keeps to the left whatever its font's alignment.
constexpr int32_t kLeftAlignment = 1;

bool IsBooleanArray(const LangValue& value) { return value.tag == kLangBooleanArray; }

}  // namespace

// The mask drops the top byte of the look's value, so ToRgb gets just the three colour bytes.
int32_t GetPainterLookColor(const VPainter& painter, int32_t index) {
  return ToRgb(painter.GetLookColor(index) & 0xFFFFFF);
}

// The column starts with filled-in copies of the application defaults. Both row colours are set to
// white, because a fresh VGridColor holds -2, which counts as no colour.
VGridColumn::VGridColumn() {
  GetDefaultColumnFont(fFont);
  GetDefaultHeaderFont(fHeaderFont);
  GetDefaultFormat(fFormat);
  fColor.SetColors(0xFFFFFF, 0xFFFFFF);
}

VGridView::VGridView(VFrame* parent, const VShape* shape) : VCellView(parent, shape, 0, 0, false, true, false) {
  SetDrawByColumns(1);
  SetSelectionMode(3);
  SetFillRows(true);
  SetHighlightShown(true);
  SetRowVerticalSplittable(1, false, true);
  SetColumnHorizontalSplittable(1, false, true);
  // The header is as high as the window's look makes it.
  const VLookHandler* look = GetLookHandler();
  // Without a look handler the height is 0, and the test below then falls back to kHeaderHeight. A
  // metric above INT16_MAX falls back too, since the cast to int16_t could not hold it.
  const int32_t height = look ? look->GetMetric(kMetricHeaderHeight) : 0;
  SetColumnHeaderHeight(height > 0 && height <= INT16_MAX ? int16_t(height) : kHeaderHeight);
  SetColumnsResizable(true);
}

VGridView::~VGridView() {
  // The box is a child of the cells pane, which goes with the view after this.
  delete cellEditor;
  cellEditor = nullptr;
}

// The base resizes first, because ColumnsChanged measures the pane's new width to decide how far
// the last column must reach.
void VGridView::SetSize(int32_t width, int32_t height, int16_t mode) {
  VCellView::SetSize(width, height, mode);
  ColumnsChanged(0);
}

// A position past the end appends, one below 1 is refused, and a count that would pass the column
// limit inserts nothing rather than a part. The records and both flag vectors are parallel to the
// base view's columns, so a new vector indexed by column has to be extended here and cut in
// DeleteColumns.
void VGridView::InsertColumns(int32_t position, int32_t count, bool adjustSelection) {
  const int32_t columns = GetColumnCount();
  if (count <= 0 || position < 1) return;
  if (position > columns + 1) position = columns + 1;
  if (int64_t(columns) + count > INT16_MAX) return;  // columns stay few: each one is an array
  // The base view knows the new columns before their records exist. Until the loop below has run,
  // GetColumn still answers by the old vector, so a call made from inside the base must cope with
  // a null or a neighbouring column.
  VCellView::InsertColumns(position, count, adjustSelection);
  for (int32_t i = 0; i < count; ++i)
    fGridColumns.insert(fGridColumns.begin() + (position - 1), std::make_unique<VGridColumn>());
  // The flag vectors may be absent, which stands for no flags at all; they are extended only when
  // they exist.
  for (auto* flags : {&selectedHeaders, &selectedColumns})
    if (*flags) (*flags)->insert((*flags)->begin() + (position - 1), size_t(count), false);
}

void VGridView::DeleteColumns(int32_t position, int32_t count, bool removeFrames, bool adjustSelection) {
  const int32_t columns = GetColumnCount();
  if (count <= 0 || position < 1 || position > columns) return;
  // The count is cut to what is there: with 5 columns, position 4 and count 10, two columns go.
  count = std::min(count, columns + 1 - position);
  // From this position on the numbers shift or vanish. Keeping the old number would let
  // RestoreWidenedColumn put the remembered width on a different column.
  if (widenedColumn >= position) widenedColumn = -1;
  // The entered cell may go: its entry ends unstored.
  if (cellEditor && editColumn >= position) EndCellEntry(false);
  VCellView::DeleteColumns(position, count, removeFrames, adjustSelection);
  fGridColumns.erase(fGridColumns.begin() + (position - 1), fGridColumns.begin() + (position - 1 + count));
  for (auto* flags : {&selectedHeaders, &selectedColumns})
    if (*flags) (*flags)->erase((*flags)->begin() + (position - 1), (*flags)->begin() + (position - 1 + count));
}

// Searches from the right, so it stops at the first shown column; 0 means that no column is shown.
int32_t VGridView::GetLastVisibleColumn() const {
  for (int32_t c = GetColumnCount(); c >= 1; --c)
    if (IsColumnShown(c)) return c;
  return 0;
}

// Gives the widened column its own width back and forgets it. Calling it with nothing widened does
// no harm: both fields are just set to -1 again.
void VGridView::RestoreWidenedColumn() {
  if (widenedColumn != -1 && widenedColumn <= GetColumnCount() && widenedColumnWidth != -1) {
    RaiseUpdateLock();
    SetColumnWidth(widenedColumnWidth, widenedColumn, 0);
    LowerUpdateLock();
    // The base version is called by name. The override begins by calling this method, and
    // widenedColumn is not cleared yet, so going through it would recurse without end.
    VCellView::ColumnsChanged(0);
  }
  widenedColumn = -1;
  widenedColumnWidth = -1;
}

// All three answers are -1 when no column is widened.
void VGridView::GetWidenedColumn(int32_t* column, int16_t* ownWidth, int16_t* currentWidth) const {
  *column = widenedColumn;
  *ownWidth = widenedColumn == -1 ? int16_t(-1) : widenedColumnWidth;
  *currentWidth = widenedColumn == -1 ? int16_t(-1) : GetColumnWidth(widenedColumn, false);
}

// Restores the column widened last time, then stretches the last shown one if the pane has space
// left. With a pane 500 wide and that column starting at 420 with a width of 60, the room is 80:
// the column is set to 80 and 60 is remembered as its own width. Restoring first matters, as
// otherwise the stretched width would be taken for the column's own.
void VGridView::ColumnsChanged(int16_t redraw) {
  RestoreWidenedColumn();
  const int32_t last = GetLastVisibleColumn();
  VCellScrolledView* cells = GetCellsPane();
  if (last > 0 && cells) {
    const int32_t room = cells->GetWidth() - GetColumnLeft(last, false);
    const int16_t own = GetColumnWidth(last, false);
    // A column that already reaches the pane's edge or runs past it keeps its width, and so does
    // one whose room would not fit in an int16_t.
    if (own < room && room <= INT16_MAX) {
      RaiseUpdateLock();
      SetColumnWidth(int16_t(room), last, 0);
      LowerUpdateLock();
      widenedColumn = last;
      widenedColumnWidth = own;
    }
  }
  // The base is told last, when the final width is in place, and it alone gets the caller's redraw
  // mode.
  VCellView::ColumnsChanged(redraw);
}

// Turns the 1-based column number into the 0-based index. Numbers out of range give null, which
// the callers here test instead of checking the range themselves.
VGridColumn* VGridView::GetColumn(int32_t n) const {
  return n >= 1 && n <= int32_t(fGridColumns.size()) ? fGridColumns[size_t(n - 1)].get() : nullptr;
}

VGridColumn* VGridView::AppendBoundColumn(const VString& arrayName, const VString& title) {
  return InsertBoundColumn(GetColumnCount() + 1, arrayName, title);
}

// The empty string stands for no header variable.
VGridColumn* VGridView::InsertBoundColumn(int32_t position, const VString& arrayName, const VString& title) {
  return InsertBoundColumn(position, arrayName, title, VStr<1>());
}

VGridColumn* VGridView::InsertBoundColumn(int32_t position, const VString& arrayName, const VString& title,
                                          const VString& headerVariable) {
  if (position < 1) return nullptr;
  // Past the end means directly after the last column, so AppendBoundColumn and a too large
  // position take the same path.
  position = std::min(position, GetColumnCount() + 1);
  InsertColumns(position, 1, true);
  VGridColumn* column = GetColumn(position);
  if (!column) return nullptr;
  BindColumnAndHeaderVariables(position, arrayName, VGridVarData::kScopeNone, headerVariable,
                               VGridVarData::kScopeNone);
  column->SetTitle(title);
  ColumnsChanged(kRedrawLater);
  return column;
}

// Existing data is renamed and resolved again in place. New data must also be given the view's
// owner here, because SetVariableOwner reaches only the data that exists when it is called.
void VGridView::BindColumnVariable(int32_t column, const VString& name, int32_t scope) {
  VGridColumn* c = GetColumn(column);
  if (!c) return;
  if (VGridVarData* data = c->GetData()) {
    data->SetName(name, scope);
    data->ResolveFromNameText();
    c->InvalidateControl();
    return;
  }
  auto data = std::make_unique<VGridVarData>(name, scope);
  data->ResolveFromNameText();
  data->SetVariableOwner(fVariableOwner);
  c->SetData(std::move(data));
}

void VGridView::BindColumnAndHeaderVariables(int32_t column, const VString& name, int32_t scope,
                                             const VString& headerName, int32_t headerScope) {
  VGridColumn* c = GetColumn(column);
  if (!c) return;
  c->GetHeader().SetVariableName(headerName, headerScope);
  BindColumnVariable(column, name, scope);
  c->InvalidateControl();
}

// 0 stands both for a column that does not exist and for one without data.
int32_t VGridView::GetColumnValueKind(int32_t n) const {
  const VGridColumn* column = GetColumn(n);
  return column && column->GetData() ? column->GetData()->GetValueKind() : 0;
}

// The old binding goes in either case, so an empty name simply unbinds. SyncRowCount later makes
// the variable a Boolean array and gives it the row count as its length.
void VGridView::BindListBoxVariable(const VString& arrayName) {
  selectionData.reset();
  if (arrayName.GetLength() == 0) return;
  selectionData = std::make_unique<VGridVarData>(arrayName, VGridVarData::kScopeNone);
  selectionData->SetDataKind(VGridVarData::kDataBoolean);
  selectionData->ResolveFromNameText();
  selectionData->SetVariableOwner(fVariableOwner);
}

void VGridView::BindRowArray(int32_t kind, const VString& arrayName) {
  // Must come before RowData is used: RowData maps any kind it does not recognise to the
  // background array, which would then be reset by mistake. The test relies on the three kinds
  // being consecutive numbers.
  if (kind < kRowStyle || kind > kRowBackColor) return;
  RowData(kind).reset();
  if (arrayName.GetLength() == 0) return;
  RowData(kind) = std::make_unique<VGridVarData>(arrayName, VGridVarData::kScopeNone);
  RowData(kind)->SetDataKind(VGridVarData::kDataNumber);
  RowData(kind)->ResolveFromNameText();
  RowData(kind)->SetVariableOwner(fVariableOwner);
}

void VGridView::SetVariableOwner(void* owner) {
  // Kept for the bindings made later, which read it when they create their data.
  fVariableOwner = owner;
  for (const auto& column : fGridColumns)
    if (VGridVarData* data = column->GetData()) data->SetVariableOwner(owner);
  if (selectionData) selectionData->SetVariableOwner(owner);
  for (VGridVarData* rows : RowArrays())
    if (rows) rows->SetVariableOwner(owner);
}

std::unique_ptr<VGridVarData>& VGridView::RowData(int32_t kind) {
  return kind == kRowStyle ? rowStyleData : kind == kRowFontColor ? rowFontColorData : rowBackColorData;
}

const std::unique_ptr<VGridVarData>& VGridView::RowData(int32_t kind) const {
  return kind == kRowStyle ? rowStyleData : kind == kRowFontColor ? rowFontColorData : rowBackColorData;
}

// Answers kNoRowValue when no array is bound or when UsesRowArrays says no, so the drawing code
// can ask without testing for either.
int32_t VGridView::RowValue(const VGridVarData* data, int32_t row) const {
  return data && UsesRowArrays() ? data->GetLongElement(row) : kNoRowValue;
}

int32_t VGridView::GetRowArrayValue(int32_t kind, int32_t row) const {
  switch (kind) {
    case kRowStyle: return GetRowStyle(row);
    case kRowFontColor: return GetRowFontColor(row);
    case kRowBackColor: return GetRowBackColor(row);
    default: return kNoRowValue;
  }
}

void VGridView::GetRowArrayName(int32_t kind, VString& name) const {
  // Emptied first, so that an unknown kind or an unbound array leaves an empty name and not the
  // caller's old text.
  name.SetLength(0);
  if (kind >= kRowStyle && kind <= kRowBackColor && RowData(kind)) RowData(kind)->GetName(name);
}

// Brings everything that is counted in rows into step and answers whether anything changed. The
// order is fixed: the columns give the number of rows, the selection and row arrays are resized to
// it, and the view's own count follows last. For example, columns of 10 and 7 elements give 7
// rows, and a row array of 5 is lengthened to 7 with elements 6 and 7 set to kNoRowValue. With no
// bound column the number is 0, and the other arrays are resized to that.
bool VGridView::SyncRowCount() {
  bool changed = RefreshHeaderVariables(), bound = false;
  int32_t rows = 0;
  for (const auto& column : fGridColumns) {
    VGridVarData* data = column->GetData();
    if (!data) continue;
    if (data->Refresh()) changed = true;
    // Arrays of different lengths: the shortest gives the rows, so that every cell shown has an element.
    const int32_t count = data->GetCachedCount();
    // The first bound column sets the number and later ones can only lower it. Without the bound
    // flag, the starting 0 would win every comparison.
    rows = bound ? std::min(rows, count) : count;
    bound = true;
  }
  if (selectionData) {
    LangValue value;
    selectionData->ReadArray(value);
    // A variable of another type is turned into a Boolean array before it is measured, since the
    // selection code ignores anything else.
    if (!IsBooleanArray(value)) selectionData->EnsureArrayType(kLangBooleanArray);
    if (selectionData->Refresh()) changed = true;
    if (selectionData->GetCachedCount() != rows) {
      selectionData->ResizeArray(rows);
      selectionData->Refresh();
      changed = true;
    }
  }
  for (VGridVarData* data : RowArrays()) {
    if (!data) continue;
    // The old length is read before resizing, because the loop below fills only the elements after
    // it; the values already present stay. When the array is shortened, the loop does not run.
    const int32_t before = data->GetElementCount();
    if (data->Refresh()) changed = true;
    if (before != rows && data->ResizeArray(rows)) {
      for (int32_t r = before + 1; r <= rows; ++r) data->SetLongElement(r, kNoRowValue);
      data->Refresh();
      changed = true;
    }
  }
  if (rows != GetRowCount()) {
    // An entry in a row that is about to disappear is dropped without being stored, while its row
    // still counts.
    if (cellEditor && editRow > rows) EndCellEntry(false);
    SetRowCount(rows, false);
    changed = true;
  }
  return changed;
}

// Answers 0 when no array is bound, when it cannot be read and when it is not Boolean; DeleteRow
// relies on this.
int32_t VGridView::GetSelectionElementCount() const {
  if (!selectionData) return 0;
  LangValue value;
  return selectionData->ReadArray(value) && IsBooleanArray(value) ? value.array.count : 0;
}

// Removes the same element from every bound array, so that the rows stay aligned. The range test
// also proves that selectionData exists, as the count is 0 without it, and the code below uses it
// untested. The view's row count is left as it is; SyncRowCount finds the shorter arrays.
void VGridView::DeleteRow(int32_t row) {
  if (row < 1 || row > GetSelectionElementCount()) return;
  // Rows below the deleted one move up, so an entry in any of them would end up on the wrong row;
  // it is ended unstored.
  if (cellEditor && editRow >= row) EndCellEntry(false);
  for (const auto& column : fGridColumns)
    if (column->GetData()) column->GetData()->DeleteElements(row, 1);
  selectionData->DeleteElements(row, 1);
  for (VGridVarData* data : RowArrays())
    if (data) data->DeleteElements(row, 1);
}

namespace {

// Bits first to last of a Boolean array's block to one state, a whole word at a time inside the run; the
// run ends at the first element the array or its handle does not hold.
void PutBitRun(const LangValue& array, int32_t first, int32_t last, bool on, bool* changed) {
  // Element i is bit i % 16 of its word. Elements 5 to 40 take three steps: 5 to 15 with mask
  // 0xFFE0, 16 to 31 with 0xFFFF and 32 to 40 with 0x01FF. The bits outside the mask keep their
  // state. Both ends are included, and an end before the start touches nothing.
  if (!IsBooleanArray(array)) return;
  const int64_t end = std::min(last, int32_t(array.array.count));
  // Held in 64 bits, so that stepping past a run that ends at INT32_MAX cannot overflow. Element 0
  // can be reached, but the callers here start at 1.
  int64_t i = std::max(first, 0);
  while (i <= end) {
    char* at = BooleanWordAddress(array, int32_t(i));
    if (!at) return;
    uint16_t word;
    // Copied through memcpy both ways, so the word needs no particular alignment.
    std::memcpy(&word, at, 2);
    const int64_t wordEnd = std::min<int64_t>(i - i % 16 + 15, end);
    uint16_t mask = 0;
    for (int64_t b = i; b <= wordEnd; ++b) mask = uint16_t(mask | (1u << (b % 16)));
    const uint16_t next = on ? uint16_t(word | mask) : uint16_t(word & ~mask);
    // The flag is only ever raised, never lowered: several runs can share it, and the caller
    // clears it before the first.
    if (next != word) {
      std::memcpy(at, &next, 2);
      if (changed) *changed = true;
    }
    i = wordEnd + 1;
  }
}

}  // namespace

void VGridView::SetBitRun(LangValue& array, int32_t first, int32_t last, bool* changed) {
  PutBitRun(array, first, last, true, changed);
}

void VGridView::ClearBitRun(LangValue& array, int32_t first, int32_t last, bool* changed) {
  PutBitRun(array, first, last, false, changed);
}

// Mode 0 makes the range the whole selection, mode 2 takes it out, and any other mode adds it; in
// single-row mode, mode 1 replaces the old row. A first row below 1 stands for all rows, or for
// row 1 with mode 1 in single-row mode. With 10 elements, first 3, count 4 and mode 0, last is 6:
// elements 1 and 2 are cleared, 3 to 6 set and 7 to 10 cleared.
void VGridView::SelectInBooleanValue(LangValue& array, int32_t first, int32_t count, int16_t mode,
                                     int16_t selectionMode, bool* changed) {
  if (changed) *changed = false;
  if (!IsBooleanArray(array)) return;
  const int32_t total = array.array.count;
  int32_t last = 0;
  if (first < 1) {
    first = 1;
    last = mode == 1 && selectionMode == kSingleRowMode ? 1 : total;
  } else {
    // Added in 64 bits, as first plus count may pass INT32_MAX. A count of 0 or less gives last =
    // first - 1, an empty range, with which mode 0 clears the whole selection.
    last = int32_t(std::min<int64_t>(int64_t(first) + std::max(count, 0) - 1, total));
  }
  bool any = false;
  if (mode == 0) {
    // Exactly the range: a row that keeps its state is no change.
    ClearBitRun(array, 1, std::min(first - 1, total), &any);
    SetBitRun(array, first, last, &any);
    // Starts after the range, but never before first, also when the range was cut short by the
    // array's end.
    ClearBitRun(array, std::max(last, first - 1) + 1, total, &any);
  } else {
    if (mode == 1 && selectionMode == kSingleRowMode) {
      ClearBitRun(array, 1, total, &any);
      any = any || first <= last;  // the clearing reports a change even for the same row
    }
    if (mode == 2)
      ClearBitRun(array, first, last, &any);
    else
      SetBitRun(array, first, last, &any);
  }
  if (changed) *changed = any;
}

void VGridView::ClearBooleanValue(LangValue& array, bool* changed) {
  // Lowered here, since the run below can only raise it.
  if (changed) *changed = false;
  if (IsBooleanArray(array)) ClearBitRun(array, 1, array.array.count, changed);
}

// Counts from element 1, leaving element 0 out as the selecting and clearing methods do.
int32_t VGridView::CountBooleanValue(const LangValue& array) {
  if (!IsBooleanArray(array)) return 0;
  int32_t count = 0;
  for (int32_t i = 1; i <= array.array.count; ++i) count += GetBooleanElement(array, i) ? 1 : 0;
  return count;
}

bool VGridView::TestBooleanValue(const LangValue& array, int32_t n) {
  return IsBooleanArray(array) && n >= 1 && n <= array.array.count && GetBooleanElement(array, n);
}

// The caller must have checked that the array is Boolean. Ranges are taken as whole rows whatever
// columns they cover, and they are cut to rows 1 to the array's length, because a range may be
// open-ended.
void VGridView::MirrorRows(const VCellRangeList& ranges, bool on, LangValue& array) const {
  const int32_t total = array.array.count;
  for (auto* n = ranges.GetFirstNode(); n; n = n->next) {
    const int32_t last = std::min(n->item->GetLastRow(), total);
    for (int32_t r = std::max(n->item->GetFirstRow(), 1); r <= last; ++r) SetBooleanElement(array, r, on);
  }
}

void VGridView::MirrorSelection(const VCellRangeList& before) {
  // Nothing is written while fMirroring is set.
  if (!selectionData || fMirroring) return;
  LangValue value;
  if (!selectionData->ReadArray(value) || !IsBooleanArray(value)) return;
  // Only the rows of the old and the new selection are touched: the cost follows the selection, not the
  // array.
  MirrorRows(before, false, value);
  // The new rows are set after the old ones are cleared, so a row in both ends up selected. Going
  // from rows 2 to 5 to rows 4 to 8 clears 2 to 5 and then sets 4 to 8; the other order would lose
  // 4 and 5.
  MirrorRows(GetSelection(), true, value);
}

void VGridView::SetSelection(const VCellRange& range, int16_t mode, int32_t column, int32_t row, bool redraw) {
  // The copy has to be taken before the base call, after which the old rows are no longer known
  // and could not be cleared in the array.
  VCellRangeList before;
  CopySelection(before);
  VCellView::SetSelection(range, mode, column, row, redraw);
  MirrorSelection(before);
}

void VGridView::SetSelectionFromList(const VCellRangeList& list, int16_t mode, int32_t column, int32_t row,
                                     bool redraw) {
  VCellRangeList before;
  CopySelection(before);
  VCellView::SetSelectionFromList(list, mode, column, row, redraw);
  MirrorSelection(before);
}

// Both positions are in window coordinates, so the difference is the pane's place within this
// view.
int32_t VGridView::PaneLeft(const VCellScrolledView* pane) const { return pane->GetWindowX() - GetWindowX(); }
int32_t VGridView::PaneTop(const VCellScrolledView* pane) const { return pane->GetWindowY() - GetWindowY(); }

// Gives the rectangle relative to the cells pane, with the scrolling taken off and nothing cut. A
// hidden column gives a width of 0.
void VGridView::GetHeaderCellRect(int32_t column, VRect& rect) const {
  rect = VRect();
  VCellScrolledView* cells = GetCellsPane();
  if (!IsValidColumn(column) || !cells) return;
  int32_t ox = 0, oy = 0;
  cells->GetScrollOrigin(&ox, &oy);
  rect = VRect(GetColumnLeft(column, true) - ox, 0, IsColumnShown(column) ? GetColumnWidth(column, true) : 0,
               GetColumnHeaderHeight(true));
}

// Moves the header cell from pane to view coordinates and cuts it at the pane's sides. With the
// pane at 30, a column at 100 that is 60 wide and a scroll of 120, the header starts at -20 in the
// pane and at 10 in the view; cut at 30, it covers 30 to 70. The result is empty when headers are
// not shown.
void VGridView::GetHeaderRect(int32_t column, VRect& rect) const {
  rect.SetEmpty();
  VCellScrolledView* cells = GetCellsPane();
  if (!IsColumnHeaderShown() || !IsValidColumn(column) || !cells) return;
  VRect header;
  GetHeaderCellRect(column, header);
  header.SetPosition(header.GetLeft() + PaneLeft(cells), header.GetTop());
  const VRect pane(PaneLeft(cells), 0, cells->GetWidth(), PaneTop(cells) + cells->GetHeight());
  header.Intersect(pane);
  rect.SetBounds(header);
}

void VGridView::GetColumnRect(int32_t column, VRect& rect) const {
  rect.SetEmpty();
  VCellScrolledView* cells = GetCellsPane();
  if (!IsValidColumn(column) || !cells) return;
  int32_t ox = 0, oy = 0;
  cells->GetScrollOrigin(&ox, &oy);
  // The strip runs over the pane's full height, so it also covers the area below the last row.
  VRect strip(GetColumnLeft(column, true) - ox + PaneLeft(cells), PaneTop(cells), GetColumnWidth(column, true),
              cells->GetHeight());
  const VRect pane(PaneLeft(cells), PaneTop(cells), cells->GetWidth(), cells->GetHeight());
  strip.Intersect(pane);
  rect.SetBounds(strip);
}

void VGridView::GetRowRect(int32_t row, VRect& rect) const {
  rect.SetEmpty();
  VCellScrolledView* cells = GetCellsPane();
  if (!IsValidRow(row) || !cells) return;
  int32_t ox = 0, oy = 0;
  cells->GetScrollOrigin(&ox, &oy);
  // The counterpart of GetColumnRect: the row's strip spans the pane's full width and is then cut
  // to what the pane shows.
  VRect strip(PaneLeft(cells), GetRowTop(row, true) - oy + PaneTop(cells), cells->GetWidth(),
              GetRowHeight(row, true));
  const VRect pane(PaneLeft(cells), PaneTop(cells), cells->GetWidth(), cells->GetHeight());
  strip.Intersect(pane);
  rect.SetBounds(strip);
}

// Selection wins over any given colour; a negative colour means none and becomes white here and
// black in GetCellTextColor.
int32_t VGridView::GetCellBackColor(const VPainter& painter, bool selected, int32_t color) const {
  if (selected) return GetPainterLookColor(painter, kLookSelectedBack);
  return color < 0 ? 0xFFFFFF : color;
}

int32_t VGridView::GetCellTextColor(const VPainter& painter, bool selected, int32_t color) const {
  if (selected) return GetPainterLookColor(painter, kLookSelectedText);
  return color < 0 ? 0 : color;
}

void VGridView::BeginCellLayer(VPainter& painter, const VRegion*, VCellScrolledView*, int16_t) {
  painter.SetLineSize(1);
}

void VGridView::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                         int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  DrawGridCell(painter, column, row, x, y, width, height, IsColumnSelected(column));
}

void VGridView::GetCellTextRect(int32_t column, int32_t row, VRect& rect) {
  rect = VRect();
  if (!IsValidRow(row)) return;
  // These are positions in the whole grid, with the scrolling not taken off, unlike those of
  // GetColumnRect and GetRowRect.
  CellTextRect(column, GetColumnLeft(column, true), GetRowTop(row, true), GetColumnWidth(column, true),
               GetRowHeight(row, true), rect);
}

// A control at a side of the cell (the drop-down's arrow) narrows the text; one centred across it shortens it.
void VGridView::CellTextRect(int32_t column, int32_t x, int32_t y, int32_t width, int32_t height, VRect& rect) {
  VRect cell(x, y, width, height);
  const VGridColumn* grid = GetColumn(column);
  VGridControlView* view = grid && grid->ShowsDropDown() && DrawsDropDownArrow(width, height)
                               ? EnsureControlView(column)
                               : nullptr;
  if (view && view->GetControl()) {
    // The control view is fetched by column alone, so it must be moved over this cell before its
    // place can be used to shrink the text.
    view->PlaceOver(x, y, width, height);
    int32_t horizontal = 0, vertical = 0;
    view->GetControl()->GetAlignment(&horizontal, &vertical);
    if (horizontal == VGridControl::kCentre) {
      view->ShrinkForControlVertically(cell);
    } else {
      view->ShrinkForControl(cell);
    }
  }
  // The inset is taken from both sides: a cell 100 wide leaves 94 for text, and one 4 wide leaves
  // 0 instead of -2.
  rect = VRect(cell.GetLeft() + kTextInset, cell.GetTop(), std::max(cell.GetWidth() - 2 * kTextInset, 0),
               cell.GetHeight());
}


namespace {

// A text that names a string of a string list shows that string.
void ResolveShownText(VString& text) {
  // A Pascal string: byte 0 holds the length and the text follows, so 255 characters fill the
  // buffer exactly.
  unsigned char bytes[256];
  text.ToPString(bytes, 255, kCharSetMac);
  std::string shown(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  // When nothing is resolved the text is left untouched, so it does not suffer from the conversion
  // to the Mac character set and back.
  if (!Installed<GridTextServices>().resolveStringReference(&shown)) return;
  text.FromCString(shown.c_str(), kCharSetMac);
}

}  // namespace

void VGridView::GetShownCellText(int32_t column, int32_t row, VString& text) const {
  text.Empty(false);
  VGridColumn* grid = GetColumn(column);
  if (!grid || !grid->GetData()) return;
  // True also when the list has no item for the number. The text is then empty and must stay so,
  // which is why the flag decides and not the length.
  const bool listText = NumberAsListText(*grid, row, text);
  if (!listText) grid->GetData()->GetElementText(row, grid->GetFormat(), text);
  if (listText || grid->GetData()->GetValueKind() == kValueBoolean) ResolveShownText(text);
}

// The caller must have made sure that the column has data. False sends the caller to the ordinary
// formatting of the value; true means that the text is final, even when empty.
bool VGridView::NumberAsListText(const VGridColumn& column, int32_t row, VString& text) const {
  if (!column.GetNumbersAsList()) return false;
  const int32_t kind = column.GetData()->GetValueKind();
  if (kind != kValueWord && kind != kValueLong && kind != kValueBigInteger && kind != kValueReal) return false;
  LangValue array;
  if (!column.GetData()->ReadArray(array) || row < 0 || row > array.array.count) return false;
  // No list or no item of that number: the cell shows nothing.
  column.GetNumberListText(VEngine::GetArrayReal(array, row), text);
  return true;
}

// Works on a copy, so the column's own font is untouched. A row colour or style that is negative
// or kNoRowValue leaves the column's setting.
VGridFont VGridView::GetRowFont(const VGridColumn& column, int32_t row) const {
  VGridFont font(column.GetFont());
  if (const int32_t rowColor = GetRowFontColor(row); rowColor != kNoRowValue && rowColor >= 0) font.SetColor(rowColor);
  if (const int32_t rowStyle = GetRowStyle(row); rowStyle != kNoRowValue && rowStyle >= 0) {
    // A row style replaces all three faces rather than adding to them: style 1 on an italic column
    // gives bold without italic, and style 0 gives plain text.
    font.SetBold((rowStyle & VGridFont::kBoldBit) != 0);
    font.SetItalic((rowStyle & VGridFont::kItalicBit) != 0);
    font.SetUnderline((rowStyle & VGridFont::kUnderlineBit) != 0);
  }
  return font;
}

// Paints from back to front: background, content, drop-down arrow, lines. The row array's
// background goes over the alternating colour, and selection goes over both. A row past the last
// one gets no text but still its background and lines.
void VGridView::DrawGridCell(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t width,
                             int32_t height, bool selected) {
  VGridColumn* grid = GetColumn(column);
  if (!grid) return;
  int32_t back = grid->GetColorRecord().ColorOfRow(row);
  const int32_t rowBack = GetRowBackColor(row);
  if (rowBack != kNoRowValue && rowBack >= 0) back = rowBack;
  painter.SetFillRGB(ToColorRef(GetCellBackColor(painter, selected, back)));
  painter.FillRectCoords(x, y, width, height);
  if (IsDesignView()) {
    DrawDesignCellText(painter, *grid, column, row, x, y, width, height, selected);
  } else if (grid->ShowsCheckBoxes()) {
    DrawCheckBox(painter, column, row, x, y, width, height);
  } else if (row <= GetRowCount() && grid->GetData()) {
    VStr<255> text;
    GetShownCellText(column, row, text);
    if (text.GetLength() > 0) {
      // The column's font as this row and state show it.
      VGridFont font = GetRowFont(*grid, row);
      // Comes after GetRowFont, so that the selected text colour also replaces a colour given by
      // the row array.
      font.SetColor(GetCellTextColor(painter, selected, font.GetColor()));
      // Alignment 0 means by kind of value and has to be settled here, since DrawTextWithFont
      // treats 0 as left.
      if (font.GetAlignment() == 0) font.SetAlignment(DefaultAlignment(grid->GetData()->GetValueKind(), false));
      VRect box;
      CellTextRect(column, x, y, width, height, box);
      DrawTextWithFont(font, painter, text, VGridInputTextBox::kCentre, box, false);
    }
  }
  if (grid->ShowsDropDown()) DrawDropDownArrow(painter, column, row, x, y, width, height);
  // Drawn last, because the lines lie inside the cell and the fill would cover them.
  DrawCellLines(painter, column, x, y, width, height);
}

// Shows the variable's name with the row as an index, such as name{3} in row 3, instead of a
// value. Unlike DrawGridCell, it clips the text to its box and places it at the bottom.
void VGridView::DrawDesignCellText(VPainter& painter, const VGridColumn& grid, int32_t column, int32_t row,
                                   int32_t x, int32_t y, int32_t width, int32_t height, bool selected) {
  VStr<255> text;
  if (grid.GetData()) {
    GetColumnVariableNameShown(column, text);
    VStr<32> number;
    number.FromLong(row);
    text.AppendCString("{", kCharSetMac);
    text.AppendString(number);
    text.AppendCString("}", kCharSetMac);
  } else {
    text.FromCString("Array undefined", kCharSetMac);
  }
  VGridFont font(grid.GetFont());
  font.SetColor(GetCellTextColor(painter, selected, font.GetColor()));
  if (font.GetAlignment() == 0) {
    // Goes by the data kind, where DrawGridCell goes by the kind of the array's values.
    const int32_t kind = grid.GetData() ? grid.GetData()->GetDataKind() : 0;
    font.SetAlignment(kind == 3 || kind == 4 || kind == 5 ? 2 : 1);
  }
  const VRect box(x + 2, y + 2, std::max(width - 4, 0), std::max(height - 4, 0));
  DrawTextWithFont(font, painter, text, VGridInputTextBox::kBottom, box, true);
}

// The lines take the last pixel row and column of the cell itself: a cell at y 40 with height 20
// has its line at 59. The last shown column gets no vertical line, and a negative colour stands
// for the default one.
void VGridView::DrawCellLines(VPainter& painter, int32_t column, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
  if (fHorizontalLines) {
    painter.SetLineRGB(ToColorRef(horizontalLineColor < 0 ? kDefaultLineColor : horizontalLineColor));
    painter.DrawLineCoords(x, y + height - 1, x + width - 1, y + height - 1);
  }
  if (fVerticalLines && column != GetLastVisibleColumn()) {
    painter.SetLineRGB(ToColorRef(verticalLineColor < 0 ? kDefaultLineColor : verticalLineColor));
    painter.DrawLineCoords(x + width - 1, y, x + width - 1, y + height - 1);
  }
}


void VGridView::DrawColumnHeaderCell(VPainter& painter, VCellScrolledView*, int32_t column, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int16_t) {
  DrawGridHeader(GetColumn(column), painter, column, x, y, width, height, IsHeaderSelected(column), true, false);
}

void VGridView::DrawGridHeader(VGridColumn* grid, VPainter& painter, int32_t column, int32_t x, int32_t y,
                               int32_t width, int32_t height, bool selected, bool showSort, bool clip) {
  // Calls itself once with clipping off, between the push and the pop. The early returns further
  // down therefore cannot leave a clip behind.
  if (clip) {
    painter.PushClip(false);
    painter.ClipRect(VRect(x, y, width, height), true);
    DrawGridHeader(grid, painter, column, x, y, width, height, selected, showSort, false);
    painter.PopClip();
    return;
  }
  const int32_t back = column == hotHeaderColumn ? kHotHeaderBack : kHeaderBack;
  // Selection goes before the hot colour, which only an unselected header shows.
  painter.SetFillRGB(ToColorRef(selected ? GetCellBackColor(painter, true, kHeaderBack) : back));
  painter.FillRectCoords(x, y, width, height);
  painter.SetLineRGB(ToColorRef(kDefaultLineColor));
  painter.DrawLineCoords(x, y + height - 1, x + width - 1, y + height - 1);
  painter.DrawLineCoords(x + width - 1, y, x + width - 1, y + height - 1);
  if (!grid) return;
  int32_t textLeft = x + kTextInset;
  int32_t textWidth = width - 2 * kTextInset;
  // A header no wider than 20 shows no mark. At width 100 the title starts at x + 3 and loses 10
  // of its 94, so it ends at x + 87, just where the mark begins.
  if (showSort && IsSortedColumn(column) && grid->GetSortState() != 0 && width > 2 * kSortMarkWidth) {
    DrawSortMark(painter, grid->GetSortState(), x + width - kSortMarkWidth - kTextInset, y, height);
    textWidth -= kSortMarkWidth;
  }
  if (VPicture* picture = grid->GetCachedPicture())
    DrawHeaderPicture(painter, *picture, grid->GetPictureAlignment(), x, y, width, height, &textLeft,
                      &textWidth);
  if (grid->GetTitle().GetLength() == 0) return;
  VGridFont font(grid->GetHeaderFont());
  // A negative colour means none and becomes black before the selection is considered.
  const int32_t titleColor = font.GetColor() < 0 ? 0 : font.GetColor();
  font.SetColor(selected ? GetCellTextColor(painter, true, titleColor) : titleColor);
  font.SetAlignment(kLeftAlignment);
  DrawTextWithFont(font, painter, grid->GetTitle(), VGridInputTextBox::kCentre, VRect(textLeft, y, textWidth, height),
                   false);
}

// Leaves font, size, style and colour set in the painter; only the clip is put back. An empty text
// returns before the clip is pushed, so push and pop stay paired.
void DrawTextWithFont(const VGridFont& font, VPainter& painter, const VString& text, int32_t placement,
                      const VRect& rect, bool clip) {
  if (text.GetLength() == 0) return;
  if (clip) {
    painter.PushClip(false);
    painter.ClipRect(rect, true);
  }
  painter.SetTextRGB(ToColorRef(font.GetColor() < 0 ? 0 : font.GetColor()));
  painter.SetFontByNumber(font.GetFontNumber());
  painter.SetFontSize(font.GetSize(), false);
  painter.SetStyle(font.GetStyle());
  const int32_t alignment = font.GetAlignment();
  // The font record and the painter number alignments differently: 2 stays 2, 3 becomes 1 and
  // anything else, 0 included, becomes 0.
  const int16_t horizontal = alignment == 2 ? 2 : alignment == 3 ? 1 : 0;
  const int16_t vertical = placement == VGridInputTextBox::kTop ? 0 : placement == VGridInputTextBox::kBottom ? 2 : 1;
  painter.DrawTextInBox(text, horizontal, vertical, rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(),
                        true);
  if (clip) painter.PopClip();
}

// The picture inside the header inset by 2 and 3: centred vertically when lower, else shrunk to the
// height, shrunk to the width, at the right edge when so aligned; the title keeps the side beside it.
void VGridView::DrawHeaderPicture(VPainter& painter, VPicture& picture, uint8_t alignment, int32_t x, int32_t y,
                                  int32_t width, int32_t height, int32_t* textLeft, int32_t* textWidth) {
  const int32_t ownWidth = picture.GetWidth(), ownHeight = picture.GetHeight();
  const int32_t left = x + kPictureInsetX, top = y + kPictureInsetY;
  const int32_t room = std::max(width - 2 * kPictureInsetX, 0), tall = std::max(height - 2 * kPictureInsetY, 0);
  // Width and height are limited separately, so the proportions are not kept when only one of them
  // is too large.
  const int32_t w = std::min(ownWidth, room), h = std::min(ownHeight, tall);
  // In a header of 100 by 20, a right-aligned picture of 16 by 10 has a room of 96 by 14 and lands
  // at x + 82, y + 5. A title starting at x + 3 is then cut from 94 to 79.
  const int32_t px = alignment == VGridColumn::kPictureRight ? left + room - w : left;
  const int32_t py = ownHeight < tall ? top + (tall - ownHeight) / 2 : top;
  if (w > 0 && h > 0) {
    picture.SetPosition(px, py);
    picture.SetSize(w, h);
    painter.DrawPicture(picture, 1.0);
    // The picture is the column's cached one, and the next drawing reads its size again. Left at
    // the reduced size, it would never grow back when the column is widened.
    picture.SetSize(ownWidth, ownHeight);
  }
  if (alignment == VGridColumn::kPictureRight) {
    *textWidth = std::max(0, std::min(*textWidth, px - *textLeft));
  } else if (alignment == VGridColumn::kPictureLeft) {
    // The title's right edge is fixed before its left edge moves, so the space kept for the sort
    // mark is preserved. With any other alignment the title may run over the picture.
    const int32_t right = *textLeft + *textWidth;
    *textLeft = std::max(*textLeft, px + w);
    *textWidth = std::max(0, right - *textLeft);
  }
}

// A filled triangle, pointing up for an ascending sort and down for a descending one.
void VGridView::DrawSortMark(VPainter& painter, uint8_t state, int32_t x, int32_t y, int32_t height) {
  constexpr int32_t kRows = kSortMarkWidth / 2;
  const int32_t top = y + (height - kRows) / 2;
  painter.SetLineRGB(ToColorRef(kSortMarkColor));
  for (int32_t n = 0; n < kRows; ++n) {
    // The half-width grows from 0 to 4 over the five rows for state 1 and shrinks from 4 to 0
    // otherwise. The widest row runs from x to x + 8, and at height 20 the mark starts at y + 7.
    const int32_t half = state == 1 ? n : kRows - 1 - n;
    painter.DrawLineCoords(x + kRows - 1 - half, top + n, x + kRows - 1 + half, top + n);
  }
}

void VGridView::CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) {
  const ControlPaneScope controls(*this, pane);
  // The grid takes the keys of the window from a press in its cells.
  if (!IsFocused()) RequestFocus();
  if (PressInCellEditor(column, row, clic)) return;
  // A press elsewhere ends the entry, keeping what was typed.
  if (cellEditor) EndCellEntry(true);
  // Tested after the entry has ended, so a press below the last row still stores what was typed,
  // though it selects nothing.
  if (column < 1 || row < 1 || row > GetRowCount()) return;
  // A press on a cell's control (a drop-down's arrow, a check box) selects nothing.
  if (ClickControlAt(column, row, clic)) return;
  VCellRangeList before;
  CopySelection(before);
  StartSelectionDrag(pane, clic);
  // The old selection was copied before the drag; its result is mirrored when tracking returns.
  MirrorSelection(before);
  // The row is selected first and the entry opened last, so that the selecting does not disturb
  // the new box.
  if (clic.IsMultiClick()) BeginCellEntry(column, row);
}

bool VGridView::PressInCellEditor(int32_t column, int32_t row, const VClic& clic) {
  if (!cellEditor || !IsEditCell(column, row)) return false;
  // The press is moved in a copy, leaving the caller's as it was. With the box at 120, 40, a press
  // at 125, 48 reaches it as 5, 8.
  VClic inBox(clic);
  inBox.Offset(-cellEditor->GetX(), -cellEditor->GetY());
  cellEditor->MouseDown(inBox);
  return true;
}

bool VGridView::ResizeFromHeader(VCellScrolledView* pane, const VClic& clic, int32_t* resized) {
  int16_t width = 0;
  if (!TrackColumnResize(pane, clic, resized, &width)) return false;
  // The widened last column is measured again from its own width.
  RestoreWidenedColumn();
  // If the widened column were still remembered and were the one resized, ColumnsChanged would put
  // its old width back over the new one.
  SetColumnWidth(width, *resized, 0);
  ColumnsChanged(kRedrawLater);
  Invalidate(kRedrawLater);
  return true;
}

// Rows and invalid column numbers keep the base view's tracking; valid columns are tracked by the
// grid's own sizer.
int32_t VGridView::TrackLineSize(VCellScrolledView* pane, const VClic& clic, bool rows, int32_t line, int32_t size,
                                 int32_t minimum, int32_t maximum) {
  if (rows || !IsValidColumn(line))
    return VCellView::TrackLineSize(pane, clic, rows, line, size, minimum, maximum);
  VGridColumnSizer sizer(this, pane, clic, line, size, minimum, maximum);
  sizer.Track();
  return sizer.GetWidth();
}

// Answers how far the pane really moved, which can be less than asked when the scrolling meets its
// limit. The scrolled flag says only that there was an amount to scroll.
int32_t VGridView::ScrollByWholeColumns(VCellScrolledView* pane, int32_t dx, bool* scrolled) {
  *scrolled = false;
  const int32_t amount = ColumnScrollAmount(pane, dx);
  if (amount == 0) return 0;
  *scrolled = true;
  int32_t before = 0, after = 0, y = 0;
  pane->GetScrollOrigin(&before, &y);
  // Only y is wanted from this call: the horizontal position comes from the given pane, the
  // vertical one from the cells pane. The value in after is read anew below.
  GetCellsPane()->GetScrollOrigin(&after, &y);
  ScrollCellsTo(before + amount, y, kRedrawNow);
  pane->GetScrollOrigin(&after, &y);
  return after - before;
}

void VGridView::ApplyTrackedWidth(int32_t column, int32_t width) {
  RestoreWidenedColumn();
  // The tracked width is in zoomed units and is stored unzoomed: 150 at a zoom of 2 becomes 75.
  // The limits keep it within the int16_t.
  SetColumnWidth(int16_t(std::clamp<int32_t>(int32_t(width / GetZoom()), 0, INT16_MAX)), column, 0);
  ColumnsChanged(kRedrawLater);
  Invalidate(kRedrawNow);
}

void VGridView::ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) {
  int32_t resized = 0;
  // A press that resized a column ends here, so that dragging a header's edge does not also sort.
  if (ResizeFromHeader(pane, clic, &resized)) return;
  if (fSortable && IsValidColumn(column)) SortOnHeaderClick(column, -1);
}

bool VGridView::CanResizeLine(bool rows, int32_t line) const {
  if (rows) return true;
  const VGridColumn* column = GetColumn(line);
  // A number without a column record counts as resizable.
  return !column || column->IsResizable();
}

void VGridView::RowHeaderClicked(VCellScrolledView* pane, int32_t row, VClic& clic) {
  // Row headers beyond the last row select nothing.
  if (row < 1 || row > GetRowCount()) return;
  VCellRangeList before;
  CopySelection(before);
  StartSelectionDrag(pane, clic);
  MirrorSelection(before);
}

// Shift with an arrow moves the far end of the rows selected from the current row, which stays
// where the selection began: the rows between the two are the selection. Answers false when
// there is no current row to extend from.
bool VGridView::ExtendRowSelection(bool up) {
  int32_t column = 0, anchor = 0;
  GetCurrentCell(&column, &anchor);
  if (anchor < 1 || anchor > GetRowCount()) return false;
  int32_t far = anchor;
  const VCellRangeList& selection = GetSelection();
  for (int32_t i = 1; i <= selection.GetCount(); ++i) {
    const VCellRange& range = *selection.GetNth(i);
    if (!range.ContainsCell(std::max(column, 1), anchor)) continue;
    // The far end is whichever end of the range is not the current row. With current row 5 and
    // rows 5 to 8 selected, up moves 8 to 7 and leaves 5 to 7; with 3 to 5 selected, up moves 3 to
    // 2 and leaves 2 to 5. An open-ended range is cut to the last row.
    far = range.GetFirstRow() == anchor ? std::min(range.GetLastRow(), GetRowCount()) : range.GetFirstRow();
    break;
  }
  far = up ? std::max(far - 1, 1) : std::min(far + 1, GetRowCount());
  const VCellRange range(1, std::min(anchor, far), VCellRange::kOpenEnd, std::max(anchor, far));
  // The current cell stays on the anchor, which lets the next key press find the same fixed end.
  // This goes through the override, so the Boolean array is updated as well.
  SetSelection(range, 0, std::max(column, 1), anchor, true);
  if (VCellScrolledView* pane = GetCellsPane()) {
    int32_t x = 0, y = 0;
    pane->GetScrollOrigin(&x, &y);
    // Scrolls only when the far row is outside the pane. In a pane 200 high at scroll 0, a row
    // from 240 to 260 scrolls to 60; a row higher than the pane is shown from its top.
    const int32_t top = GetRowTop(far, true), bottom = GetRowBottom(far, true);
    if (top < y) ScrollCellsTo(x, top, kRedrawLater);
    else if (bottom > y + pane->GetHeight()) ScrollCellsTo(x, std::min(bottom - pane->GetHeight(), top), kRedrawLater);
  }
  return true;
}

// While a cell is being edited its box gets the keys, apart from Escape and the keys that store
// the entry; those go on to move the current cell. Otherwise the grid handles movement itself and
// leaves the rest to the base view.
int16_t VGridView::HandleKey(VKeySwitch& key) {
  const int16_t type = key.GetKeyType();
  if (cellEditor) {
    // Escape drops the entry; Tab, Return and Enter store it and move on as they always do.
    if (type == kGridEscapeKey) {
      EndCellEntry(false);
      return kKeyHandled;
    }
    if (type != kGridTabKey && type != kGridReturnKey && type != kGridEnterKey) return cellEditor->HandleKey(key);
    EndCellEntry(true);
  }
  VCellRangeList before;
  CopySelection(before);
  int16_t answer = kKeyHandled;
  if (type == kGridTabKey) {
    key.IsShift() ? MoveToPreviousCell(true, true, true, 2) : MoveToNextCell(true, true, true, 2);
  } else if (type == kGridReturnKey || type == kGridEnterKey) {
    key.IsShift() ? MoveToPreviousCell(false, true, true, 2) : MoveToNextCell(false, true, true, 2);
  } else if ((type == kGridUpKey || type == kGridDownKey) && GetRowCount() > 0) {
    // When there is no current row to extend from, the key falls through and acts like a plain
    // arrow.
    if (key.IsShift() && GetSelectionMode() == kSeveralRowsMode && ExtendRowSelection(type == kGridUpKey))
      return kKeyHandled;
    int32_t column = 0, row = 0;
    GetCurrentCell(&column, &row);
    // Held within the rows: up from row 1 and down from the last row stay there. With no current
    // row, both arrows go to row 1.
    row = type == kGridUpKey ? std::max(row - 1, 1) : std::min(row + 1, GetRowCount());
    if (column < 1) column = 1;
    const VCellRange range(1, row, VCellRange::kOpenEnd, row);
    SetSelection(range, 0, column, row, true);
    ScrollToCurrentCell(0, false, kRedrawLater);
    // Returns without the mirroring at the end, because SetSelection has already done it.
    return kKeyHandled;
  } else {
    answer = VCellView::HandleKey(key);
  }
  // Covers the moves and the base view's keys, which may have changed the selection without going
  // through the overrides.
  MirrorSelection(before);
  return answer;
}
