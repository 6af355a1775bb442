// The property family of a grid's columns and headers, read and changed by the list box commands and the
// forms runtime. Each takes a column number first; the setters that allow it take 0 for every column. A
// missing column is never an error: setters leave everything alone and getters answer what a column
// without settings would, so a command naming a column that a method just deleted does no harm.
#include <algorithm>
#include <cstring>
#include <memory>

#include "toolbox/grids/VGridView.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// Names are compared on at most 31 characters, without regard to case.
bool SameName(const VString& a, const VString& b) {
  // Copies are used because cutting and upper-casing change the string. Two names that differ only
  // from the 32nd character on count as the same.
  VStr<VGridVarData::kMostNameLength> left, right;
  left = a;
  right = b;
  left.Truncate(VGridVarData::kMostNameLength);
  right.Truncate(VGridVarData::kMostNameLength);
  left.ToUpperCase();
  right.ToUpperCase();
  return left.CompareStringNoWildcard(right) == 0;
}

}  // namespace

// Applies the change to one column, or to every column for 0.
template <typename Change>
static void ForColumns(const VGridView& grid, int32_t column, Change change) {
  // Columns count from 1, which leaves 0 free to mean all of them; on a grid without columns it
  // does nothing.
  if (column == 0) {
    // Each number up to the count is taken to have a column, so the pointer is not tested. The
    // change must not add or remove columns while the loop runs.
    for (int32_t n = 1; n <= grid.GetColumnCount(); ++n) change(n, *grid.GetColumn(n));
  } else if (VGridColumn* c = grid.GetColumn(column)) {
    // The number goes along with the column because some changes, such as width and visibility,
    // are made through the grid by number.
    change(column, *c);
  }
}

// Another column may already have this name; FindColumnByName then answers the lower number.
void VGridView::SetColumnName(int32_t column, const VString& name) {
  if (VGridColumn* c = GetColumn(column)) c->SetObjectName(name);
}

// For a missing column name is left as it was, so a caller that needs an empty answer clears it
// first.
void VGridView::GetColumnName(int32_t column, VString& name) const {
  if (const VGridColumn* c = GetColumn(column)) name = c->GetObjectName();
}

// The header is part of its column: the pointer must not be kept beyond the column's life.
VGridHeader* VGridView::GetHeader(int32_t n) const {
  VGridColumn* column = GetColumn(n);
  return column ? &column->GetHeader() : nullptr;
}

void VGridView::SetHeaderName(int32_t column, const VString& name) {
  if (VGridHeader* header = GetHeader(column)) header->objectName.AssignString(name);
}

void VGridView::GetHeaderName(int32_t column, VString& name) const {
  if (const VGridHeader* header = GetHeader(column)) name.AssignString(header->objectName);
}

void VGridView::SetColumnEntryFilter(int32_t column, const VString& filter) {
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) { c.SetEntryFilter(filter); });
}

void VGridView::GetColumnEntryFilter(int32_t column, VString& filter) const {
  filter.SetLength(0);
  if (const VGridColumn* c = GetColumn(column)) filter = c->GetEntryFilter();
}

bool VGridView::IsColumnEnterable(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->IsEnterable();
}

void VGridView::SetColumnResizable(int32_t column, bool on) {
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) { c.SetResizable(on); });
}

bool VGridView::IsColumnResizable(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->IsResizable();
}

void VGridView::SetColumnWidthOf(int32_t column, int16_t width) {
  // A negative width is refused before anything is touched; 0 is let through.
  if (width < 0) return;
  // Tested before the widened column is restored, so that a missing column leaves the layout as it
  // is.
  if (column != 0 && !GetColumn(column)) return;
  // The widened last column takes its own width back first, so the new width is the one it keeps.
  RestoreWidenedColumn();
  ForColumns(*this, column, [&](int32_t n, VGridColumn&) { SetColumnWidth(width, n, 0); });
  // The columns are laid out once, after the last width is set, not once for each column.
  ColumnsChanged(kRedrawLater);
}

// A hidden column answers 0 here although it keeps its width; CopyColumnSettings reads that width
// with GetColumnWidth instead.
int32_t VGridView::GetColumnWidthOf(int32_t column) const {
  if (!GetColumn(column) || !IsColumnShown(column)) return 0;
  return GetColumnWidth(column, false);
}

void VGridView::SetColumnColors(int32_t column, const VGridColor& colors, int32_t mask) {
  // Only the colours named by the mask are replaced, so one can change without the other being
  // known.
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) { c.GetColorRecord().CopyFrom(colors, mask); });
  Invalidate(kRedrawLater);
}

void VGridView::GetColumnColors(int32_t column, int32_t* even, int32_t* odd) const {
  *even = *odd = kWhite;
  // Both answers are already white, so a missing column needs no branch of its own.
  if (VGridColumn* c = GetColumn(column)) c->GetColorRecord().GetColors(even, odd);
}

void VGridView::SetFormColumnVisible(int32_t column, bool visible) {
  if (column != 0 && !GetColumn(column)) return;
  RestoreWidenedColumn();
  // Visibility is held twice, as the column's form setting and as the grid's shown state. Both are
  // set here, and a change to one alone would let them disagree.
  ForColumns(*this, column, [&](int32_t n, VGridColumn& c) {
    c.SetVisibleInForm(visible);
    SetColumnShown(n, visible, 0);
  });
  ColumnsChanged(kRedrawLater);
}

// Reads the grid's shown state, not the form setting, so a column hidden by SetColumnShown alone
// also answers false.
bool VGridView::IsFormColumnVisible(int32_t column) const { return GetColumn(column) && IsColumnShown(column); }

void VGridView::SetColumnMethodId(int32_t column, int16_t id) {
  if (VGridColumn* c = GetColumn(column)) c->SetMethodId(id);
}

// 0 stands for no method, which is also what CopyColumnSettings leaves in a copied column.
int16_t VGridView::GetColumnMethodId(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c ? c->GetMethodId() : 0;
}

void VGridView::SetHeaderTitle(int32_t column, const VString& title) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetTitle(title);
    Invalidate(kRedrawLater);
  }
}

void VGridView::GetHeaderTitle(int32_t column, VString& title) const {
  if (const VGridColumn* c = GetColumn(column)) title = c->GetTitle();
}

void VGridView::GetHeaderFont(int32_t column, VGridFont& font) const {
  // The mask -1 has every bit set, so the whole font is copied and nothing of the caller's earlier
  // font remains.
  if (VGridColumn* c = GetColumn(column))
    font.CopyFrom(c->GetHeaderFont(), -1);
  else
    GetDefaultHeaderFont(font);
}

// A missing column and a column without data both answer 0; a caller that must tell them apart has
// to ask for the column.
int32_t VGridView::GetColumnDataKind(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->GetData() ? c->GetData()->GetDataKind() : 0;
}

// Gives the same text that FindColumnByVariable compares. The scope is not answered here but by
// GetColumnScope.
void VGridView::GetColumnVariableName(int32_t column, VString& name) const {
  name.SetLength(0);
  const VGridColumn* c = GetColumn(column);
  if (c && c->GetData()) c->GetData()->GetNameText(name);
}

void VGridView::GetColumnVariableNameShown(int32_t column, VString& name) const {
  name.SetLength(0);
  const VGridColumn* c = GetColumn(column);
  if (c && c->GetData()) c->GetData()->GetName(name);
}

int32_t VGridView::GetColumnScope(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->GetData() ? c->GetData()->GetScope() : VGridVarData::kScopeNone;
}

// Names are matched as SameName does, and the first match wins. Test the answer before passing it
// on: 0 means not found here, but the setters built on ForColumns take it for every column.
int32_t VGridView::FindColumnByName(const VString& name) const {
  for (int32_t n = 1; n <= GetColumnCount(); ++n)
    if (SameName(GetColumn(n)->GetObjectName(), name)) return n;
  return 0;
}

int32_t VGridView::FindColumnByVariable(const VString& name) const {
  // The name as a form gives it: its prefix says the scope, which must match too.
  const VGridVarData wanted(name, VGridVarData::kScopeNone);
  VStr<VGridVarData::kMostNameLength> wantedText, text;
  wanted.GetNameText(wantedText);
  for (int32_t n = 1; n <= GetColumnCount(); ++n) {
    const VGridVarData* data = GetColumn(n)->GetData();
    // Columns without data are passed over. With the scope compared first, variables of the same
    // name in two scopes stay apart.
    if (!data || data->GetScope() != wanted.GetScope()) continue;
    data->GetNameText(text);
    if (SameName(text, wantedText)) return n;
  }
  return 0;
}

void VGridView::SetColumnFont(int32_t column, const VGridFont& font, int32_t mask) {
  // The mask merges the font into each column, so setting one attribute for all columns keeps
  // their other differences.
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) { c.GetFont().CopyFrom(font, mask); });
  Invalidate(kRedrawLater);
}

void VGridView::SetColumnFormat(int32_t column, const VGridFormat& format, int32_t mask) {
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) {
    // The format is merged before the control's items are refreshed, so that they are made from
    // the new texts.
    c.GetFormat().CopyFrom(format, mask);
    // A Boolean drop-down offers the true and false texts.
    c.RefreshControlItems();
  });
  Invalidate(kRedrawLater);
}

void VGridView::SetHeaderFont(int32_t column, const VGridFont& font, int32_t mask) {
  ForColumns(*this, column, [&](int32_t, VGridColumn& c) { c.GetHeaderFont().CopyFrom(font, mask); });
  Invalidate(kRedrawLater);
}

void VGridView::GetColumnFont(int32_t column, VGridFont& font) const {
  if (VGridColumn* c = GetColumn(column))
    font.CopyFrom(c->GetFont(), -1);
  else
    GetDefaultColumnFont(font);
}

void VGridView::GetColumnFormat(int32_t column, VGridFormat& format) const {
  // Copied whole, as GetColumnFont does; a missing column gives the grid's default format.
  if (VGridColumn* c = GetColumn(column))
    format.CopyFrom(c->GetFormat(), -1);
  else
    GetDefaultFormat(format);
}

void VGridView::SetColumnNumbersAsList(int32_t column, bool on) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetNumbersAsList(on);
    Invalidate(kRedrawLater);
  }
}

bool VGridView::GetColumnNumbersAsList(int32_t column) const {
  const VGridColumn* c = GetColumn(column);
  return c && c->GetNumbersAsList();
}

void VGridView::SetColumnChoiceList(int32_t column, int16_t list) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetChoiceList(list);
    Invalidate(kRedrawLater);
  }
}

void VGridView::SetColumnRequiredList(int32_t column, int16_t list) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetRequiredList(list);
    Invalidate(kRedrawLater);
  }
}

void VGridView::SetColumnRequiredValues(int32_t column, const std::vector<std::string>* values) {
  if (VGridColumn* c = GetColumn(column)) {
    c->SetRequiredValues(values);
    Invalidate(kRedrawLater);
  }
}

void VGridView::SetColumnExcludedList(int32_t column, int16_t list) {
  // Unlike the choice and required lists, this one asks for no redraw; it takes part in checking
  // what is entered.
  if (VGridColumn* c = GetColumn(column)) c->SetExcludedList(list);
}

// Mode 0 makes the range the whole selection, mode 1 adds it and any other mode removes it. With 5
// flags and only 2 set, first 3 and count 2 give 3 and 4 in mode 0, give 2, 3 and 4 in mode 1, and
// leave 2 alone in mode 2.
void VGridView::SelectInArrayObject(ArrayObject& flags, int32_t first, int32_t count, int16_t mode,
                                    bool* changed) {
  // Flags that were never made stay so, and changed is not written.
  if (!flags) return;
  std::vector<bool>& f = *flags;
  const int64_t size = int64_t(f.size());
  if (first < 1) first = 1;
  // Added in 64 bits, so a very large count cannot overflow before it is cut to the size: first 3
  // with the largest count on 5 flags ends at 5. A count of 0 ends before first and gives an empty
  // range.
  const int64_t last = std::min<int64_t>(int64_t(first) + int64_t(count) - 1, size);
  bool any = false;
  // The walk covers all flags, not just the range, because mode 0 also clears those outside it.
  for (int64_t n = 1; n <= size; ++n) {
    const bool inside = n >= first && n <= last;
    bool on = f[size_t(n - 1)];
    if (mode == 0)
      on = inside;
    else if (inside)
      on = mode == 1;
    // Only a flag that really turns counts as a change, so selecting what is already selected
    // causes no redraw.
    if (on != f[size_t(n - 1)]) {
      f[size_t(n - 1)] = on;
      any = true;
    }
  }
  if (changed) *changed = any;
}

// An empty range in mode 0 leaves nothing inside, which clears every flag.
void VGridView::ClearArrayObject(ArrayObject& flags, bool* changed) { SelectInArrayObject(flags, 1, 0, 0, changed); }

int32_t VGridView::CountArrayObject(const ArrayObject& flags) {
  return flags ? int32_t(std::count(flags->begin(), flags->end(), true)) : 0;
}

namespace {

// Flags that were never made and numbers outside them read as not selected, so callers need not
// check the range.
bool FlagOf(const std::optional<std::vector<bool>>& flags, int32_t n) {
  return flags && n >= 1 && size_t(n) <= flags->size() && (*flags)[size_t(n - 1)];
}

}  // namespace

// Made once, with a flag for each column there is at that moment; a later call keeps the existing
// flags. Until then SelectHeaders has no effect.
void VGridView::MakeHeaderSelection() {
  if (!selectedHeaders) selectedHeaders.emplace(size_t(GetColumnCount()), false);
}

void VGridView::MakeColumnSelection() {
  if (!selectedColumns) selectedColumns.emplace(size_t(GetColumnCount()), false);
}

void VGridView::SelectHeaders(int32_t first, int32_t count, int16_t mode, bool* changed) {
  bool any = false;
  // The result goes to a local first, since the caller may pass no changed pointer and the redraw
  // depends on it either way.
  SelectInArrayObject(selectedHeaders, first, count, mode, &any);
  // Without flags the caller's value is left alone, so it should be set before the call.
  if (changed && selectedHeaders) *changed = any;
  if (any) Invalidate(kRedrawLater);
}

// The columns' flags are separate from the headers' and follow the same rules; selecting a header
// does not select its column.
void VGridView::SelectColumnFlags(int32_t first, int32_t count, int16_t mode, bool* changed) {
  bool any = false;
  SelectInArrayObject(selectedColumns, first, count, mode, &any);
  if (changed && selectedColumns) *changed = any;
  if (any) Invalidate(kRedrawLater);
}

// Goes through SelectHeaders, not ClearArrayObject, so that the redraw follows when a flag was
// set.
void VGridView::DeselectAllHeaders(bool* changed) { SelectHeaders(1, 0, 0, changed); }

int32_t VGridView::CountSelectedHeaders() const { return CountArrayObject(selectedHeaders); }

bool VGridView::IsHeaderSelected(int32_t column) const { return FlagOf(selectedHeaders, column); }

bool VGridView::IsColumnSelected(int32_t column) const { return FlagOf(selectedColumns, column); }

bool VGridView::RefreshHeaderVariables() {
  bool changed = false;
  for (int32_t c = 1; c <= GetColumnCount(); ++c) {
    VGridColumn* column = GetColumn(c);
    // Every column is refreshed, even after one has changed, since the call itself brings its sort
    // state up to date.
    if (!column->RefreshSortState()) continue;
    changed = true;
    // Only states 1 and 2 make a column the sorted one. If several columns changed to them at
    // once, the highest number wins; a change to another state leaves sortedColumn as it was.
    if (column->GetSortState() == 1 || column->GetSortState() == 2) sortedColumn = c;
  }
  return changed;
}

void VGridView::CopyColumnSettings(int32_t destination, const VGridView& sourceGrid, int32_t source) {
  VGridColumn* to = GetColumn(destination);
  const VGridColumn* from = sourceGrid.GetColumn(source);
  // Both columns must exist. Copying a column onto itself stops here, before its settings are read
  // and written in place.
  if (!to || !from || to == from) return;
  // Shown state and width belong to the grids and are copied by number; the rest is copied from
  // column to column. No ColumnsChanged or Invalidate follows, so the caller sees to layout and
  // redraw.
  SetColumnShown(destination, sourceGrid.IsColumnShown(source), 0);
  SetColumnWidth(sourceGrid.GetColumnWidth(source, false), destination, 0);
  int16_t minimum = 0, maximum = 0;
  from->GetWidthRange(&minimum, &maximum);
  to->SetWidthRange(minimum, maximum);
  // The destination gets a binding of its own, never the source's pointer. A source without data
  // passes null, which also removes what the destination had.
  std::unique_ptr<VGridVarData> binding;
  if (const VGridVarData* data = from->GetData()) {
    binding = std::make_unique<VGridVarData>();
    binding->CopyFrom(*data);
  }
  to->SetData(std::move(binding));
  to->GetFont() = from->GetFont();
  to->GetFormat() = from->GetFormat();
  to->SetResizable(from->IsResizable());
  to->SetEnterable(from->IsEnterable());
  to->CopyHeaderFrom(*from);
  to->GetColorRecord() = from->GetColorRecord();
  to->SetEntryFilter(from->GetEntryFilter());
  to->SetLists(from->GetChoiceList(), from->GetRequiredList(), from->GetExcludedList());
  to->SetVisibleInForm(from->IsVisibleInForm());
  to->SetChoiceListPopup(from->GetChoiceListPopup());
  // Exactly 8 bytes are copied, so both references must be at least that long. They cannot
  // overlap, as the two columns are different.
  std::memcpy(to->GetMethodRef(), from->GetMethodRef(), 8);
  to->SetNumbersAsList(from->GetNumbersAsList());
  to->SetRequiredValues(from->GetRequiredValues());
  to->SetNumberDisplay(from->GetNumberDisplay());
  // The method number is the one setting that is reset instead of copied: the copy starts without
  // a method.
  to->SetMethodId(0);
}

void VGridView::CopyRowArrayBindings(const VGridView& source) {
  for (int32_t kind : {kRowStyle, kRowFontColor, kRowBackColor}) {
    std::unique_ptr<VGridVarData> copy;
    // Each binding is cloned, so that either grid can go first.
    if (const VGridVarData* data = source.RowData(kind).get()) {
      copy = std::make_unique<VGridVarData>();
      copy->CopyFrom(*data);
    }
    // A kind the source does not bind is cleared here as well. The clone is complete before the
    // old binding goes, so even a grid given as its own source keeps its bindings.
    RowData(kind) = std::move(copy);
  }
}
