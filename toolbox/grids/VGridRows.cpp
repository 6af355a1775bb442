// The rows of a grid as its arrays hold them: rows inserted and moved in every bound array at once, and
// the grid sorted by its columns through the language's sort of linked arrays, which rearranges the
// arrays in place so that the rows stay together. Rows and columns move as they are dragged.
#include <algorithm>
#include <memory>

#include "toolbox/grids/VCellRange.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridDraggers.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VArraySort.h"
#include "toolbox/views/FrameMessages.h"

namespace {

bool IsArrayTag(int32_t tag) { return tag >= kLang2DArray && tag <= kLangBooleanArray; }

// Element from moves to position to, those between shifting by one; false when the block does not hold
// them all.
bool ShiftArrayElement(const LangValue& array, int32_t from, int32_t to) {
  // A size of zero or less means that the elements have no bytes of their own to rotate. Boolean
  // arrays are then shifted element by element, and other kinds are refused.
  const int32_t size = ArrayElementSize(array);
  if (size <= 0) {
    if (array.tag != kLangBooleanArray) return false;
    const bool moved = GetBooleanElement(array, from);
    const int32_t step = from < to ? 1 : -1;
    // Each place takes its neighbour's value on the way to the target. From 2 to 4, place 2 takes
    // 3, place 3 takes 4, and the value saved beforehand goes into 4.
    for (int32_t n = from; n != to; n += step) SetBooleanElement(array, n, GetBooleanElement(array, n + step));
    SetBooleanElement(array, to, moved);
    return true;
  }
  // With elements A B C at places 2 to 4, moving 2 to 4 gives B C A, and moving 4 to 2 gives C A
  // B. The range ends at high + size because high is the start of the last element.
  char* low = ArrayElementAddress(array, std::min(from, to));
  char* high = ArrayElementAddress(array, std::max(from, to));
  if (!low || !high) return false;
  // The element's bytes (a text's or picture's handle with them) are carried whole, so that nothing is
  // copied or released on the way.
  if (from < to) std::rotate(low, low + size, high + size);
  else std::rotate(low, high, high + size);
  return true;
}

// The language's sort takes order -1 for an ascending key and 1 for a descending one.
int32_t SortOrder(bool ascending) { return ascending ? -1 : 1; }

// Makes one bound array part of the sort, by the name and scope of its variable. The callers pass
// an order of -1 or 1 for a key and 0 for an array that only follows the keys. False means that
// nothing was added: no data, no resolved name, or a variable that does not now hold an array.
bool AddSortArray(VArraySort& sort, const VGridVarData* data, int32_t order) {
  if (!data || !data->HasResolvedName()) return false;
  LangValue value;
  if (!data->ReadArray(value) || !IsArrayTag(value.tag)) return false;
  unsigned char name[32];
  data->GetResolvedName(name, sizeof name);
  return sort.AddArray(name, data->GetScope(), order);
}

}  // namespace

// Opens one row in the column arrays, the selection array and the row arrays together, so that an
// index still means the same row in each. A negative row is ignored; others are clamped, so with 5
// rows 0 becomes 1 and 9 becomes 6, which appends.
void VGridView::InsertRow(int32_t row) {
  if (row < 0) return;
  const int32_t count = GetSelectionElementCount();
  row = std::clamp(row, 1, count + 1);
  // The entry ends before the arrays shift, while editRow still numbers the row being edited. An
  // editor above the insertion point keeps its row and stays open.
  if (cellEditor && editRow >= row) EndCellEntry(true);
  for (const auto& column : fGridColumns)
    if (column->GetData()) column->GetData()->InsertElements(row, 1);
  if (selectionData) selectionData->InsertElements(row, 1);
  for (VGridVarData* data : RowArrays()) {
    if (!data) continue;
    data->InsertElements(row, 1);
    if (data->GetArrayType() == kLangLongArray) data->SetLongElement(row, kNoRowValue);
  }
}

// The position to is the row's final place, counted after the move. Each column array is checked
// by itself, and one that does not hold both positions is passed over.
void VGridView::MoveRow(int32_t from, int32_t to) {
  if (from == to) return;
  if (cellEditor) EndCellEntry(true);
  for (const auto& column : fGridColumns) {
    VGridVarData* data = column->GetData();
    if (!data) continue;
    LangValue value;
    if (!data->ReadArray(value) || !IsArrayTag(value.tag) || from < 1 || from > value.array.count || to < 1 ||
        to > value.array.count)
      continue;
    if (ShiftArrayElement(value, from, to)) data->WriteArray(value);
  }
  for (VGridVarData* data : RowArrays()) {
    if (!data) continue;
    const int32_t value = data->GetArrayType() == kLangLongArray ? data->GetLongElement(from) : 0;
    if (from < 1 || from > data->GetElementCount() || to < 1 || to > data->GetElementCount()) continue;
    // Since the element is deleted first, inserting at to lands on the final place in both
    // directions. Moving 2 to 5 among five elements leaves four, and the insertion at 5 appends.
    data->DeleteElements(from, 1);
    data->InsertElements(to, 1);
    data->SetLongElement(to, value);
  }
  SetCurrentRow(to);
}

void VGridView::SetCurrentRow(int32_t row) {
  if (selectionData) selectionData->SetCurrentElement(row);
  for (const auto& column : fGridColumns)
    if (column->GetData()) column->GetData()->SetCurrentElement(row);
  for (VGridVarData* data : RowArrays())
    if (data) data->SetCurrentElement(row);
}

void VGridView::SortByColumns(const std::vector<int32_t>& columns, const std::vector<int32_t>& directions,
                              bool withListArrays) {
  // Sized one more than the column count because columns are numbered from 1; element 0 stays
  // unused.
  std::vector<bool> named(size_t(GetColumnCount()) + 1, false);
  bool any = false;
  for (int32_t c : columns)
    if (IsValidColumn(c)) named[size_t(c)] = any = true;
  if (!any) return;
  VArraySort sort;
  int32_t keys = 0;
  const size_t count = std::min(columns.size(), directions.size());
  for (size_t k = 0; k < count; ++k) {
    VGridColumn* column = GetColumn(columns[k]);
    if (!column) continue;
    int32_t direction = directions[k];
    // A direction of -1 turns the column's present order round: state 1 (ascending) becomes 2, and
    // any other state becomes 1, so a column not yet sorted starts ascending.
    if (direction == -1) direction = column->GetSortState() == 1 ? 2 : 1;
    if (direction != 1 && direction != 2) continue;
    if (!AddSortArray(sort, column->GetData(), SortOrder(direction == 1))) continue;
    column->SetSortState(uint8_t(direction), true);
    ++keys;
  }
  // The columns not named go in with order 0, after the keys: their arrays are rearranged with the
  // others and their sort marks are cleared.
  for (int32_t c = 1; c <= GetColumnCount(); ++c) {
    if (named[size_t(c)]) continue;
    VGridColumn* column = GetColumn(c);
    AddSortArray(sort, column->GetData(), 0);
    column->SetSortState(0, true);
  }
  if (withListArrays) {
    AddSortArray(sort, selectionData.get(), 0);
    for (VGridVarData* data : RowArrays()) AddSortArray(sort, data, 0);
  }
  if (keys == 0) return;
  sort.Sort(nullptr);
  // The selection array was rearranged with the rows, so the selected cells are taken from it
  // again. Without the list arrays it took no part in the sort and there is nothing to reload.
  if (withListArrays) LoadSelectionFromArray();
}

// Of several keys, only the first column is remembered as the sorted one.
void VGridView::SortFromLanguage(const std::vector<int32_t>& columns, const std::vector<int32_t>& directions) {
  SortByColumns(columns, directions, true);
  if (!columns.empty() && IsValidColumn(columns[0])) sortedColumn = columns[0];
}

void VGridView::SortByColumn(int32_t column, int32_t direction, bool withListArrays) {
  SortByColumns({column}, {direction}, withListArrays);
}

void VGridView::SortOnHeaderClick(int32_t column, int32_t direction) {
  if (cellEditor) {
    EndCellEntry(true);
    RequestFocus();
  }
  VGridColumn* grid = GetColumn(column);
  if (!grid || !grid->GetData()) return;
  // Empty arrays are not sorted, yet the column still becomes the sorted one and the grid is
  // redrawn.
  if (grid->GetData()->GetElementCount() >= 1) SortByColumn(column, direction, true);
  sortedColumn = column;
  Invalidate(kRedrawLater);
}

// Rebuilds the cell selection from the boolean array, each run of selected rows becoming one band
// across all columns. With rows 2, 3, 4 and 7 set, the bands are 2 to 4 and 7 to 7. Elements past
// the grid's last row are not looked at.
void VGridView::LoadSelectionFromArray() {
  if (!selectionData || !SelectionInCells()) return;
  LangValue value;
  if (!selectionData->ReadArray(value) || value.tag != kLangBooleanArray) return;
  VCellRangeList rows;
  const int32_t last = std::min(int32_t(value.array.count), GetRowCount());
  for (int32_t r = 1; r <= last; ++r) {
    if (!GetBooleanElement(value, r)) continue;
    int32_t end = r;
    while (end < last && GetBooleanElement(value, end + 1)) ++end;
    // The bands come in order and apart (an unselected row lies between two): appended as they are,
    // with no merging walk over those already there.
    rows.InsertLast(new VCellRange(1, r, VCellRange::kOpenEnd, end));
    r = end;
  }
  // The flag is up only while the selection is being set, marking the change as one that came from
  // the array.
  fMirroring = true;
  VCellView::SetSelectionFromList(rows, 0, 0, 0, true);
  fMirroring = false;
}

void VGridView::MoveColumn(int32_t from, int32_t to) {
  if (from == to || !IsValidColumn(from) || !IsValidColumn(to)) return;
  // Done before the record is taken, so that the record carries the column's own width and not the
  // widened one.
  if (from == widenedColumn || to == widenedColumn) RestoreWidenedColumn();
  if (cellEditor) EndCellEntry(true);
  // The column's record (width, limits, shown, cell holders) goes with it whole.
  VCellColumn* record = TakeColumnRecord(from);
  std::unique_ptr<VGridColumn> moved = std::move(fGridColumns[size_t(from - 1)]);
  // An empty column stands in for the one moved out, so that DeleteColumns finds an object at that
  // place.
  fGridColumns[size_t(from - 1)] = std::make_unique<VGridColumn>();
  DeleteColumns(from, 1, false, true);
  InsertColumns(to, 1, false);
  fGridColumns[size_t(to - 1)] = std::move(moved);
  if (record) PutColumnRecord(record, to);
  // The sorted mark follows its column. Moving 2 to 5 turns a sorted 4 into 3; moving 5 to 2 turns
  // a sorted 3 into 4; a column outside the span keeps its number.
  if (sortedColumn == from)
    sortedColumn = to;
  else if (sortedColumn > from && sortedColumn <= to)
    --sortedColumn;
  else if (sortedColumn < from && sortedColumn >= to)
    ++sortedColumn;
  ColumnsChanged(0);
}

// Tracks the drag of a column and gives its drop place. Columns up to limit cannot be dragged, and
// a drop at or before limit answers false, although position is then still filled.
bool VGridView::TrackColumnMove(VCellScrolledView* pane, const VClic& clic, int32_t column, int32_t limit,
                                int32_t* position) {
  *position = 0;
  if (!pane || column <= limit || !IsValidColumn(column)) return false;
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  // The dragger gets a copy of the click shifted by the pane's scroll origin; the caller's click
  // is unchanged.
  VClic inPane(clic);
  inPane.Offset(-ox, -oy);
  VGridColumnDragger dragger(this, pane, inPane, column, limit);
  dragger.Track();
  *position = dragger.GetDropColumn();
  return *position > limit;
}

bool VGridView::TrackRowPlace(const VClic& clic, int32_t row, int32_t* drop) {
  *drop = 0;
  VCellScrolledView* pane = GetCellsPane();
  if (!pane || !IsValidRow(row)) return false;
  int32_t ox = 0, oy = 0;
  pane->GetScrollOrigin(&ox, &oy);
  VClic inPane(clic);
  inPane.Offset(-ox, -oy);
  VGridRowDragger dragger(this, pane, inPane, row);
  dragger.Track();
  // A press without movement is no move: drop stays 0 and the answer is false.
  if (!dragger.HasMoved()) return false;
  *drop = dragger.DropRowAt();
  return *drop > 0;
}
