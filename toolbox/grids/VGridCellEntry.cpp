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

// Character for character: a change of case or accent is a change.
bool SameText(const VString& a, const VString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (int32_t i = 1; i <= a.GetLength(); ++i)
    if (a.GetUniChar(i) != b.GetUniChar(i)) return false;
  return true;
}

}  // namespace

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
  if (column == 0) {
    for (auto& each : fGridColumns) each->SetEnterable(on);
  } else if (VGridColumn* grid = GetColumn(column)) {
    grid->SetEnterable(on);
  }
  // A column that no longer takes entry drops the one under way.
  if (!on && cellEditor && (column == 0 || column == editColumn)) EndCellEntry(false);
}

bool VGridView::BeginCellEntry(int32_t column, int32_t row) {
  if (cellEditor || !IsColumnEditedAsText(column) || row < 1 || row > GetRowCount()) return false;
  VGridColumn* grid = GetColumn(column);
  VCellScrolledView* pane = GetCellsPane();
  if (!pane) return false;
  VGridInputTextBox* box = nullptr;
  if (grid->GetChoiceList() != -1) {
    std::vector<std::string> items;
    grid->GetDropDownItems(items);
    box = new VGridInputTextBoxWithDropDown(pane, this, fHorizontalLines, fVerticalLines, items);
  } else {
    box = new VGridInputTextBox(pane, this, fHorizontalLines, fVerticalLines);
  }
  // The box lies inside the cell, clear of the grid lines drawn on its right and bottom edges.
  int32_t width = GetColumnWidth(column, true), height = GetRowHeight(row, true);
  if (fVerticalLines && column != GetLastVisibleColumn()) --width;
  if (fHorizontalLines) --height;
  box->SetPosition(GetColumnLeft(column, true), GetRowTop(row, true), kRedrawNone);
  box->SetSize(width < 1 ? 1 : width, height < 1 ? 1 : height, kRedrawNone);
  const VGridFont& font = grid->GetFont();
  box->ApplyFont(font, font.GetAlignment() == 0 ? kFontMask & ~VGridFont::kAlignment : kFontMask);
  box->GetTextEdit()->valueType = grid->GetData()->GetValueKind();
  box->SetFilter(grid->GetEntryFilter());
  fStartText = std::make_unique<LongText>();
  grid->GetData()->GetElementText(row, grid->GetFormat(), *fStartText);
  box->ShowValue(*fStartText);
  box->SetModified(false);
  box->TakeFocus();
  cellEditor = box;
  SetEditCell(column, row);
  Invalidate(kRedrawLater);
  return true;
}

bool VGridView::StoreCellEntry() {
  if (!cellEditor || editColumn < 1 || !cellEditor->IsModified() || !IsColumnEditedAsText(editColumn))
    return false;
  auto text = std::make_unique<LongText>();
  if (!cellEditor->GetValue(*text)) return false;
  if (fStartText && SameText(*text, *fStartText)) return false;
  VGridData* data = GetColumn(editColumn)->GetData();
  if (!data->SetElementText(editRow, *text)) return false;
  // Element 0 holds the value the row had, for the methods of the data-change event.
  if (fStartText) data->SetElementText(0, *fStartText);
  data->SetCurrentElement(editRow);
  cellEditor->SetModified(false);
  return true;
}

bool VGridView::EndCellEntry(bool store, bool* stored) {
  if (stored) *stored = false;
  if (!cellEditor) return false;
  const bool done = store && StoreCellEntry();
  if (stored) *stored = done;
  VGridInputTextBox* box = cellEditor;
  cellEditor = nullptr;
  box->SetVisible(false);
  delete box;
  fStartText.reset();
  SetEditCell(0, 0);
  Invalidate(kRedrawLater);
  return true;
}
