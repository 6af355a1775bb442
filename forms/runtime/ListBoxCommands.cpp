/*
 * Carries out the list-box commands in two layers. RunListBoxRequest picks a numbered routine by
 * operation; the routine finds the list boxes the target names and hands each to a function that
 * works on one box's grid. ForEachListBox serves the commands that change something and
 * AskFirstListBox most of the questions. Column widths can also be aimed at a single column,
 * through ForEachDesignatedColumn. Functions that change a grid end by invalidating the box, so
 * that it is drawn again.
 */
#include "forms/runtime/ListBoxCommands.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormGrid.h"
#include "platform/porting/TbPortDrawing.h"
#include "toolbox/values/VLong.h"

namespace {

constexpr int32_t kDefaultGridLineColor = 0xAAAAAA;
constexpr int16_t kSelectRowsRemove = 2;  // the selection mode that takes rows away

// A colour number of 0 or more is an entry of the 256-colour table; a negative one the grey default.
int32_t PaletteRGB(int32_t number) {
  if (number < 0) return kDefaultGridLineColor;
  // Numbers past the table wrap round, so 300 takes entry 44.
  const TbRGBColor c = TbClassicTableColor(int(number % 256));
  // The table's channels have 16 bits; the high byte of each is packed as red, green, blue. Red
  // 0xFFFF, green 0x8000 and blue 0 give 0xFF8000.
  return (int32_t(c.red >> 8) << 16) | (int32_t(c.green >> 8) << 8) | int32_t(c.blue >> 8);
}

// Writes a length byte and at most 31 characters, which just fills the 32 bytes: a name of 40
// characters is stored as length 31 and its first 31. A character above 255 doesn't fit a byte and
// becomes a question mark.
void NameBytes(const VString& text, unsigned char out[32]) {
  const int32_t n = std::min<int32_t>(text.GetLength(), 31);
  out[0] = uint8_t(n);
  for (int32_t i = 1; i <= n; ++i) {
    const char16_t c = text.GetUniChar(i);
    out[i] = c < 256 ? uint8_t(c) : uint8_t('?');
  }
}

// A variable is named in its scope; a name without a scope (none bound) lists as no variable.
uint8_t ListedScope(int32_t scope) { return scope == 1 || scope == 2 ? uint8_t(scope) : 0; }

// Makes one entry for each column, in column order and counted from 1. The column, header and
// picture variables are filled in only when their scope is 1 or 2; otherwise those fields keep the
// values a new entry starts with.
void ListColumns(const VFormGridView& grid, std::vector<ListBoxColumnEntry>& out) {
  out.clear();
  for (int32_t n = 1; n <= grid.GetColumnCount(); ++n) {
    const VGridColumn* column = grid.GetColumn(n);
    ListBoxColumnEntry entry;
    NameBytes(column->GetObjectName(), entry.columnName);
    const VGridHeader& header = column->GetHeader();
    VStr<63> headerName;
    grid.GetHeaderName(n, headerName);
    NameBytes(headerName, entry.headerName);
    if (const VGridVarData* data = column->GetData(); data && ListedScope(data->GetScope())) {
      VStr<255> name;
      data->GetNameText(name);
      NameBytes(name, entry.columnVariable);
      entry.columnScope = ListedScope(data->GetScope());
    }
    if (ListedScope(header.variableScope) && header.variableText.GetLength() > 0) {
      NameBytes(header.variableText, entry.headerVariable);
      entry.headerScope = ListedScope(header.variableScope);
    }
    // A picture is listed as a variable only when its source is 1 and it also has a listed scope
    // and a name.
    if (header.pictureSource == 1 && ListedScope(header.pictureScope) && header.pictureReference.GetLength() > 0) {
      NameBytes(header.pictureReference, entry.pictureVariable);
      entry.pictureScope = ListedScope(header.pictureScope);
    }
    entry.visible = grid.IsFormColumnVisible(n);
    out.push_back(entry);
  }
}

// Keeps a size within what 16 bits hold without wrapping to a negative: 40000 becomes 32767 and -5
// becomes 0.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, 0, INT16_MAX)); }

// Turns a length-prefixed name into text, read in the Mac character set. The length byte is cut to
// 31 before the copy, because the buffer holds 32 bytes with the length; a length of 200 copies 31
// characters.
VStr<255> NameText(const unsigned char* name) {
  unsigned char cut[32];
  cut[0] = uint8_t(std::min<int32_t>(name[0], 31));
  std::memcpy(cut + 1, name + 1, cut[0]);
  VStr<255> text;
  text.FromPString(cut, kCharSetMac);
  return text;
}

// Every matching list box, in the form's object order.
template <typename Operation>
void ForEachListBox(VFormContext* context, const FormObjectDesignation& target, Operation operation) {
  if (!context) return;
  // One reference serves the whole walk and is released after it, so the operation must not keep
  // it.
  VFormObjectRef* reference = VFormObjectRef::Make(target);
  VFormObjectIterator objects(context);
  while (VFormObject* o = objects.Next())
    if (o->GetRecord()->type == kRecordListBox && o->IsReferencedBy(reference))
      if (auto* box = dynamic_cast<VFormGrid*>(o)) operation(*box);
  reference->Release();
}

// The operation on the first matching list box; 0 when there is none.
template <typename Question>
int32_t AskFirstListBox(VFormContext* context, const FormObjectDesignation& target, Question question) {
  if (!context) return 0;
  VFormGrid* box = nullptr;
  VFormObjectRef* reference = FindListBox(context, target, &box);
  // The question runs only on a box that was found, and the reference is released in either case.
  const int32_t answer = box ? question(*box) : 0;
  reference->Release();
  return answer;
}

// The columns and headers inside the form's list boxes that the target names.
template <typename Visit>
bool ForEachDesignatedColumn(VFormContext* context, const FormObjectDesignation& target, Visit visit) {
  // The visitor answers true to stop the whole walk, which then returns true at once and without a
  // redraw; that suits a question. A visitor that changes columns answers false, so the walk goes
  // on and each box with a named column is invalidated once, after its last one.
  if (!context) return false;
  VFormObjectIterator objects(context);
  while (VFormObject* o = objects.Next()) {
    auto* box = dynamic_cast<VFormGrid*>(o);
    if (!box || !box->GetGrid()) continue;
    bool header = false;
    bool any = false;
    // Each search goes on from the column found before, starting at 0, and ends when 0 comes back.
    for (int32_t n = box->FindDesignatedColumn(target, 0, &header); n != 0; n = box->FindDesignatedColumn(target, n, &header)) {
      any = true;
      if (visit(*box, n)) return true;
    }
    if (any) box->Invalidate();
  }
  return false;
}

}  // namespace

// Binds a new column to the named array. Nothing is inserted when the array name is empty or the
// position is below 1. The upper end isn't tested here; InsertListBoxColumn limits the position
// before it calls.
void ListBoxInsertColumn(VFormGrid& box, int32_t position, const unsigned char* columnName,
                         const unsigned char* columnArray, const unsigned char* headerName,
                         const unsigned char* headerVariable) {
  VFormGridView* grid = box.GetGrid();
  if (!grid || position < 1 || columnArray[0] == 0) return;
  VGridColumn* column = grid->InsertBoundColumn(position, NameText(columnArray), VStr<255>(), NameText(headerVariable));
  if (!column) return;
  column->SetObjectName(NameText(columnName));
  column->GetHeader().objectName = NameText(headerName);
  // An empty header variable name leaves the header without this step.
  if (headerVariable[0] != 0) column->EnsureHeaderVariable();
  // The row count is brought in step only after the column is bound to its array, and before the
  // box is redrawn.
  grid->SyncRowCount();
  box.Invalidate();
}

void ListBoxRemoveColumns(VFormGrid& box, int32_t first, int32_t count) {
  VFormGridView* grid = box.GetGrid();
  if (!grid) return;
  const int32_t columns = grid->GetColumnCount();
  if (first < 1 || first > columns || count < 1) return;
  // The count is cut to the columns that are left: with 5 columns, removing 10 from column 4
  // removes 2.
  grid->DeleteColumns(first, std::min(count, columns - first + 1), true, true);
  box.Invalidate();
}

int32_t ListBoxColumnCount(const VFormGrid& box) { return box.GetGrid() ? box.GetGrid()->GetColumnCount() : 0; }

void ListBoxColumnArrays(const VFormGrid& box, std::vector<ListBoxColumnEntry>& columns) {
  if (box.GetGrid()) ListColumns(*box.GetGrid(), columns);
  else columns.clear();
}

void ListBoxSetColumnWidth(VFormGrid& box, int32_t width) {
  if (!box.GetGrid()) return;
  box.GetGrid()->SetColumnWidthOf(0, Clamp16(width));
  box.Invalidate();
}

int16_t ListBoxColumnWidth(const VFormGrid& box) {
  const VFormGridView* grid = box.GetGrid();
  // The first column answers for the whole list box; with no columns the width is 0.
  return grid && grid->GetColumnCount() > 0 ? int16_t(grid->GetColumnWidthOf(1)) : 0;
}

void ListBoxSetRowHeight(VFormGrid& box, int32_t height) {
  if (!box.GetGrid()) return;
  box.GetGrid()->SetRowHeight(Clamp16(height), 0, 0);
  box.Invalidate();
}

int16_t ListBoxRowHeight(const VFormGrid& box) {
  return box.GetGrid() ? int16_t(box.GetGrid()->GetDefaultRowHeight()) : 0;
}

void ListBoxRecordedPair(const VFormGrid& box, int16_t pair, int32_t* first, int32_t* second) {
  *first = *second = 0;
  const VFormGridView* grid = box.GetGrid();
  if (!grid) return;
  // Any pair other than 1 or 2 leaves both outputs at 0.
  if (pair == 1) grid->GetClickedCell(first, second);
  else if (pair == 2) grid->GetMovedRows(first, second);
}

void ListBoxShowGridLines(VFormGrid& box, bool horizontal, bool vertical) {
  if (!box.GetGrid()) return;
  box.GetGrid()->SetHorizontalLines(horizontal);
  box.GetGrid()->SetVerticalLines(vertical);
  box.Invalidate();
}

void ListBoxSetGridLineColor(VFormGrid& box, int32_t color, bool horizontal, bool vertical) {
  if (!box.GetGrid()) return;
  // A negative number brings back the default grey, for the chosen directions only.
  const int32_t rgb = PaletteRGB(color);
  if (horizontal) box.GetGrid()->SetHorizontalLineColor(rgb);
  if (vertical) box.GetGrid()->SetVerticalLineColor(rgb);
  box.Invalidate();
}

void ListBoxSelectRow(VFormGrid& box, int32_t row, int32_t mode) {
  if (!box.GetGrid()) return;
  bool changed = false;
  // Modes outside the range move to the nearest end, so 7 acts as 2 and takes the row away.
  const int16_t how = int16_t(std::clamp<int32_t>(mode, 0, 2));
  // A row below 1 passes a count of 0 instead of 1. The changed flag decides below whether the
  // box's value follows, so a call that leaves the selection as it was reports no new value.
  box.GetGrid()->SelectRows(row, row < 1 ? 0 : 1, how, &changed, false);
  // A row the method chose (not one it took away) is the list box's value.
  if (changed && row >= 1 && how != kSelectRowsRemove) box.FrameValueChanged(false, std::make_unique<VLong>(row));
  box.Invalidate();
}

void ListBoxInsertRow(VFormGrid& box, int32_t position) {
  if (!box.GetGrid()) return;
  // The row goes in before the count is synchronized, so that the redraw works with the new number
  // of rows.
  box.GetGrid()->InsertRow(position);
  box.GetGrid()->SyncRowCount();
  box.Invalidate();
}

void ListBoxDeleteRow(VFormGrid& box, int32_t row) {
  if (!box.GetGrid()) return;
  box.GetGrid()->DeleteRow(row);
  box.GetGrid()->SyncRowCount();
  box.Invalidate();
}

int32_t ListBoxRowCount(const VFormGrid& box) {
  const VFormGridView* grid = box.GetGrid();
  // A grid without selection data counts as having no rows.
  return grid && grid->GetSelectionData() ? grid->GetSelectionElementCount() : 0;
}

// Yes-or-no properties answer 1 or 0. An unknown number and a grid not yet made also answer 0, so
// a 0 alone doesn't tell these cases apart.
int32_t ListBoxProperty(const VFormGrid& box, int32_t number) {
  const VFormGridView* grid = box.GetGrid();
  if (!grid) return 0;
  switch (number) {
    case kListBoxPropertySortable: return grid->IsSortable() ? 1 : 0;
    case kListBoxPropertySelectionMode: return grid->GetSelectionMode();
    case kListBoxPropertyMovableRows: return grid->AreRowsMovable() ? 1 : 0;
    case kListBoxPropertyLockedColumns: return grid->GetLockedColumns();
    case kListBoxPropertyHorizontalBar: return grid->IsHorizontalScrollBarShown() ? 1 : 0;
    case kListBoxPropertySortedColumn: return grid->GetSortedColumn();
    // Hidden headers report height 0, whatever height the grid has for them.
    case kListBoxPropertyHeaderHeight: return grid->ColumnHeaderShownFlag() ? grid->GetColumnHeaderHeight(false) : 0;
    case kListBoxPropertySelectedRows: return grid->CountSelectedRows();
    default: return 0;
  }
}

// Doesn't test the context; its callers here turn a null one away first. The reference comes back
// even when no list box matched, so it has to be released on that path too.
VFormObjectRef* FindListBox(VFormContext* context, const FormObjectDesignation& target, VFormGrid** listBox) {
  *listBox = nullptr;
  VFormObjectRef* reference = VFormObjectRef::Make(target);
  VFormObjectIterator objects(context);
  while (VFormObject* o = objects.Next()) {
    if (o->GetRecord()->type != kRecordListBox || !o->IsReferencedBy(reference)) continue;
    *listBox = dynamic_cast<VFormGrid*>(o);
    // An object with the right record type that isn't a VFormGrid doesn't end the search.
    if (*listBox) break;
  }
  return reference;
}

void InsertListBoxColumn(VFormContext* context, const FormObjectDesignation& target, int32_t position,
                         const unsigned char names[4][32]) {
  // A null context falls back to the running form here, unlike in the numbered commands, which do
  // nothing. If no form is running either, ForEachListBox returns at once.
  ForEachListBox(context ? context : RunningForm(), target, [&](VFormGrid& box) {
    const VFormGridView* grid = box.GetGrid();
    const int32_t last = grid ? grid->GetColumnCount() + 1 : 1;
    // The limit is worked out for each box. With 3 columns the last place is 4, so position 9
    // becomes 4 and position 0 becomes 1.
    ListBoxInsertColumn(box, std::clamp(position, int32_t(1), last), names[0], names[1], names[2], names[3]);
  });
}

void ListBoxCommand830(VFormContext* context, const FormObjectDesignation& target, int32_t first, int32_t count) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxRemoveColumns(box, first, count); });
}

int32_t ListBoxCommand831(VFormContext* context, const FormObjectDesignation& target) {
  return AskFirstListBox(context, target, [](VFormGrid& box) { return ListBoxColumnCount(box); });
}

bool ListBoxCommand832(VFormContext* context, const FormObjectDesignation& target, std::vector<ListBoxColumnEntry>& columns) {
  // The constant 1 marks that a box answered, so a list box without columns gives true and an
  // empty list. When none matches, the caller's list is left untouched.
  return AskFirstListBox(context, target, [&](VFormGrid& box) {
           ListBoxColumnArrays(box, columns);
           return 1;
         }) != 0;
}

void ListBoxCommand833(VFormContext* context, const FormObjectDesignation& target, int32_t width) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxSetColumnWidth(box, width); });
  // A second pass covers targets that name columns inside a box. Answering false keeps it going,
  // so every named column gets the width.
  ForEachDesignatedColumn(context, target, [&](VFormGrid& box, int32_t n) {
    box.GetGrid()->SetColumnWidthOf(n, Clamp16(width));
    return false;
  });
}

int16_t ListBoxCommand834(VFormContext* context, const FormObjectDesignation& target) {
  VFormGrid* box = nullptr;
  if (!context) return 0;
  VFormObjectRef* reference = FindListBox(context, target, &box);
  // The reference served only the search; the box is the form's own object and is still used after
  // the release.
  reference->Release();
  if (box) return ListBoxColumnWidth(*box);
  int16_t width = 0;
  // Reached only when the target names no list box itself. Answering true stops at the first named
  // column, whose width is the answer; with none it stays 0.
  ForEachDesignatedColumn(context, target, [&](VFormGrid& owner, int32_t n) {
    width = int16_t(owner.GetGrid()->GetColumnWidthOf(n));
    return true;
  });
  return width;
}

void ListBoxCommand835(VFormContext* context, const FormObjectDesignation& target, int32_t height) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxSetRowHeight(box, height); });
}

int16_t ListBoxCommand836(VFormContext* context, const FormObjectDesignation& target) {
  return int16_t(AskFirstListBox(context, target, [](VFormGrid& box) { return ListBoxRowHeight(box); }));
}

void ListBoxCommand837(VFormContext* context, const FormObjectDesignation& target, int16_t selector, int32_t* first,
                       int32_t* second) {
  *first = *second = 0;
  // The results travel through the two pointers, so the answer of 0 is only a filler. Both were
  // set to 0 before, which is what a caller gets when no box matches.
  AskFirstListBox(context, target, [&](VFormGrid& box) {
    ListBoxRecordedPair(box, selector, first, second);
    return 0;
  });
}

void ListBoxCommand841(VFormContext* context, const FormObjectDesignation& target, bool horizontal, bool vertical) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxShowGridLines(box, horizontal, vertical); });
}

void ListBoxCommand842(VFormContext* context, const FormObjectDesignation& target, int32_t color, bool horizontal,
                       bool vertical) {
  ForEachListBox(context, target,
                 [&](VFormGrid& box) { ListBoxSetGridLineColor(box, color, horizontal, vertical); });
}

void ListBoxCommand912(VFormContext* context, const FormObjectDesignation& target, int32_t row, int32_t mode) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxSelectRow(box, row, mode); });
}

void ListBoxCommand913(VFormContext* context, const FormObjectDesignation& target, int32_t position) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxInsertRow(box, position); });
}

void ListBoxCommand914(VFormContext* context, const FormObjectDesignation& target, int32_t row) {
  ForEachListBox(context, target, [&](VFormGrid& box) { ListBoxDeleteRow(box, row); });
}

int32_t ListBoxCommand915(VFormContext* context, const FormObjectDesignation& target) {
  return AskFirstListBox(context, target, [](VFormGrid& box) { return ListBoxRowCount(box); });
}

int32_t ListBoxCommand916(VFormContext* context, const FormObjectDesignation& target, const std::vector<int32_t>& columns,
                          const std::vector<int32_t>& orders) {
  int32_t sorted = 0;
  ForEachListBox(context, target, [&](VFormGrid& box) {
    // This return skips only the current box. One without a grid isn't counted: of two matching
    // boxes with one grid made, the answer is 1.
    if (!box.GetGrid()) return;
    box.GetGrid()->SortFromLanguage(columns, orders);
    ++sorted;
  });
  return sorted;
}

int32_t ListBoxCommand917(VFormContext* context, const FormObjectDesignation& target, int32_t property) {
  return AskFirstListBox(context, target, [&](VFormGrid& box) { return ListBoxProperty(box, property); });
}

// Unpacks the request's values in the order each routine takes them. Questions return their
// result, and commands that only act return 0. The pairs for the last cell and the row move come
// back in the answers, which are cleared first so that no earlier result remains. An unknown
// operation gives 0 throughout.
int32_t RunListBoxRequest(VFormContext* context, const FormObjectDesignation& target, ListBoxRequest& request) {
  const int32_t* v = request.values;
  request.answers[0] = request.answers[1] = 0;
  switch (request.operation) {
    case kListBoxInsertColumn: InsertListBoxColumn(context, target, v[0], request.names); return 0;
    case kListBoxRemoveColumns: ListBoxCommand830(context, target, v[0], v[1]); return 0;
    case kListBoxColumnCount: return ListBoxCommand831(context, target);
    case kListBoxColumnArrays: {
      std::vector<ListBoxColumnEntry> columns;
      // Without a list from the caller, a local one takes the columns and is dropped; the first
      // answer still tells whether a box was found, but the returned count is 0. With a list, a
      // box of 3 columns returns 3.
      const bool found = ListBoxCommand832(context, target, request.columns ? *request.columns : columns);
      request.answers[0] = found ? 1 : 0;  // a list box answered
      return found && request.columns ? int32_t(request.columns->size()) : 0;
    }
    case kListBoxSetColumnWidth: ListBoxCommand833(context, target, v[0]); return 0;
    case kListBoxColumnWidth: return ListBoxCommand834(context, target);
    case kListBoxSetRowHeight: ListBoxCommand835(context, target, v[0]); return 0;
    case kListBoxRowHeight: return ListBoxCommand836(context, target);
    case kListBoxLastCell: ListBoxCommand837(context, target, 1, &request.answers[0], &request.answers[1]); return 0;
    case kListBoxRowMove: ListBoxCommand837(context, target, 2, &request.answers[0], &request.answers[1]); return 0;
    case kListBoxShowGridLines: ListBoxCommand841(context, target, v[0] != 0, v[1] != 0); return 0;
    case kListBoxGridLineColor: ListBoxCommand842(context, target, v[0], v[1] != 0, v[2] != 0); return 0;
    case kListBoxSelectRow: ListBoxCommand912(context, target, v[0], v[1]); return 0;
    case kListBoxInsertRow: ListBoxCommand913(context, target, v[0]); return 0;
    case kListBoxDeleteRow: ListBoxCommand914(context, target, v[0]); return 0;
    case kListBoxRowCount: return ListBoxCommand915(context, target);
    case kListBoxProperty: return ListBoxCommand917(context, target, v[0]);
    default: return 0;
  }
}
