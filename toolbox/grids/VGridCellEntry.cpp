// Entering a cell of a grid view: the text box over the cell, and storing what was typed.
#include <algorithm>
#include <memory>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridInput.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"

namespace {

using LongText = VStr<32000>;

// Every attribute but the style sheet.
constexpr int32_t kFontMask = VGridFont::kFontNumber | VGridFont::kSize | VGridFont::kBold | VGridFont::kItalic |
                              VGridFont::kUnderline | VGridFont::kColor | VGridFont::kAlignment;

}  // namespace

// Wider than IsEditedAsText: a Boolean column or one with a required list takes entry through its
// control, though no text box opens on it. Pictures and unset types take none.
bool VGridColumn::TakesEntry() const {
  return fEnterable && fData && fData->IsVariableData() && fData->GetValueKind() != kValuePicture &&
         fData->GetValueKind() != kValueEmpty;
}

bool VGridColumn::IsEditedAsText() const {
  if (!fData || !fData->IsVariableData()) return false;
  const int32_t kind = fData->GetValueKind();
  return kind != kValueBoolean && kind != kValuePicture && kind != kValueEmpty && !HasRequiredList() &&
         numberDisplay != kNumbersAsCheckBoxes;
}

// The two array types take their setting from different places: Booleans from the format's
// display, long integers from numberDisplay. Other array types show no check boxes.
bool VGridColumn::ShowsCheckBoxes() const {
  if (!fData || !fData->IsVariableData()) return false;
  const auto* data = static_cast<const VGridVarData*>(fData.get());
  if (data->GetArrayType() == kLangBooleanArray) return fFormat.GetBooleanDisplay() == VGridFormat::kBooleanAsCheckBox;
  return data->GetArrayType() == kLangLongArray && numberDisplay == kNumbersAsCheckBoxes;
}

bool VGridView::IsColumnEditedAsText(int32_t column) const {
  const VGridColumn* grid = GetColumn(column);
  return grid && IsColumnShown(column) && grid->TakesEntry() && grid->IsEditedAsText();
}

void VGridView::SetColumnEnterable(int32_t column, bool on) {
  // Column 0 stands for all columns. With three columns it runs from 1 to 3, while column 2 runs
  // once. A number without a column ends the call at the null test.
  for (int32_t n = column == 0 ? 1 : column; n <= (column == 0 ? GetColumnCount() : column); ++n) {
    VGridColumn* grid = GetColumn(n);
    if (!grid) return;
    // A column that no longer takes entry drops the one under way.
    if (!on && grid->IsBeingEdited()) EndCellEntry(false);
    grid->SetEnterable(on);
  }
}

// Only one entry runs at a time, so an open box refuses a second. The row is checked here because
// OpenCellTextBox would turn 0 or a negative row into another one. The edit cell is set only once
// the box is open, as StoreCellEntry writes to that cell.
bool VGridView::BeginCellEntry(int32_t column, int32_t row) {
  const VGridColumn* grid = GetColumn(column);
  if (cellEditor || !grid || grid->IsBeingEdited() || !IsColumnEditedAsText(column) || row < 1 ||
      row > GetRowCount())
    return false;
  if (!OpenCellTextBox(column, row, false)) return false;
  SetEditCell(column, row);
  Invalidate(kRedrawLater);
  return true;
}

bool VGridView::OpenCellTextBox(int32_t column, int32_t row, bool onlyIfEnterable) {
  VGridColumn* grid = GetColumn(column);
  if (cellEditor || !grid || (onlyIfEnterable && !grid->IsEnterable()) || !grid->GetData()) return false;
  // A negative row means the array's current element, and when that is 0 the first row is taken.
  if (row < 0) row = grid->GetData()->GetCurrentElement();
  if (row == 0) row = 1;
  if (row < 1 || row > GetRowCount()) return false;
  VCellScrolledView* pane = GetCellsPane();
  VGridInputTextBox* box = pane ? CreateCellTextBox(column, pane, row) : nullptr;
  if (!box) return false;
  // The box lies inside the cell, clear of the grid lines drawn on its right and bottom edges.
  int32_t width = GetColumnWidth(column, true), height = GetRowHeight(row, true);
  if (fVerticalLines && column != GetLastVisibleColumn()) --width;
  if (fHorizontalLines) --height;
  box->SetPosition(GetColumnLeft(column, true), GetRowTop(row, true), kRedrawNone);
  // With both kinds of grid line, a cell of 80 by 16 that is not in the last visible column gets a
  // box of 79 by 15. The size never falls below 1.
  box->SetSize(width < 1 ? 1 : width, height < 1 ? 1 : height, kRedrawNone);
  // The starting text is kept for the whole entry. StoreCellEntry compares the typed text with it
  // and puts it in element 0.
  fStartText = std::make_unique<LongText>();
  grid->GetData()->GetElementText(row, grid->GetFormat(), *fStartText);
  box->ShowValue(*fStartText);
  // Filling the box must not count as typing, since StoreCellEntry goes by this flag.
  box->SetModified(false);
  box->TakeFocus();
  cellEditor = box;
  return true;
}

VGridInputTextBox* VGridView::CreateCellTextBox(int32_t column, VCellScrolledView* pane, int32_t row) {
  VGridColumn* grid = GetColumn(column);
  // The row is checked against this column's own array, which may be shorter than the grid has
  // rows.
  if (!grid || !grid->GetData() || row < 1 || row > grid->GetData()->GetElementCount() || !grid->IsEditedAsText())
    return nullptr;
  VGridInputTextBox* box = nullptr;
  // A choice list of -1 means none. Any other gives a box with a drop-down whose items are copied
  // now.
  if (grid->GetChoiceList() != -1) {
    std::vector<std::string> items;
    grid->GetDropDownItems(items);
    box = new VGridInputTextBoxWithDropDown(pane, this, fHorizontalLines, fVerticalLines, items);
  } else {
    box = new VGridInputTextBox(pane, this, fHorizontalLines, fVerticalLines);
  }
  // The row's own colour and style, as its cells are drawn.
  const VGridFont font = GetRowFont(*grid, row);
  // An alignment of 0 is left out of the mask, so the box keeps its own alignment instead of
  // having 0 applied.
  box->ApplyFont(font, font.GetAlignment() == 0 ? kFontMask & ~VGridFont::kAlignment : kFontMask);
  box->GetTextEdit()->valueType = grid->GetData()->GetValueKind();
  box->SetFilter(grid->GetEntryFilter());
  box->SetLists(grid->GetChoiceList(), grid->GetRequiredList(), grid->GetExcludedList());
  return box;
}

// True only when the element was written. The column is tested again because its settings may have
// changed since the box opened, and then the typed text is not stored. Text edited back to what it
// was counts as no change.
bool VGridView::StoreCellEntry() {
  if (!cellEditor || editColumn < 1 || !cellEditor->IsModified() || !IsColumnEditedAsText(editColumn))
    return false;
  auto text = std::make_unique<LongText>();
  if (!cellEditor->GetValue(*text)) return false;
  if (fStartText && SameGridText(*text, *fStartText)) return false;
  VGridData* data = GetColumn(editColumn)->GetData();
  // A refused text ends the call here, before element 0 or the current element is touched.
  if (!data->SetElementText(editRow, *text)) return false;
  // Element 0 holds the value the row had, for the methods of the data-change event.
  if (fStartText) data->SetElementText(0, *fStartText);
  data->SetCurrentElement(editRow);
  cellEditor->SetModified(false);
  return true;
}

// The result tells whether a box was open, and stored whether its text was written, so an entry
// closed without a change gives true with stored false.
bool VGridView::EndCellEntry(bool store, bool* stored) {
  if (stored) *stored = false;
  if (!cellEditor) return false;
  // Storing must come first, as it reads the box, the edit cell and the starting text, all of
  // which are cleared below.
  const bool done = store && StoreCellEntry();
  if (stored) *stored = done;
  VGridInputTextBox* box = cellEditor;
  // Cleared before the box is hidden and deleted, so that a call arriving meanwhile finds no entry
  // and cannot delete the box a second time.
  cellEditor = nullptr;
  box->SetVisible(false);
  delete box;
  fStartText.reset();
  SetEditCell(0, 0);
  Invalidate(kRedrawLater);
  return true;
}
