// The stream form of a grid's definition: the column records (each with its header, binding, font,
// format and colours) and the grid-wide settings, as a form keeps it for a list box. The stream's byte
// order applies; strings are in their stream form, flags one byte.
// Reading builds the columns aside and puts them in place only once the whole definition has been
// read: a cut or damaged definition leaves the grid as it was. The column count is bounded by the
// bytes that remain (a column record takes at least kLeastColumnBytes) before anything is made.
#include <algorithm>
#include <memory>
#include <vector>

#include "toolbox/grids/VGridView.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kDataTag = int32_t(TbFourCC("GVDT"));
constexpr int32_t kMethodRefBytes = 8;
constexpr int32_t kDamaged = kStreamDamaged;
// Two empty strings (4 bytes each), three widths, three flags, an empty filter, three lists, the
// reference's length and bytes, the identifier, four presence bytes, two colours and the display.
constexpr int64_t kLeastColumnBytes = 4 + 6 + 3 + 4 + 6 + 4 + kMethodRefBytes + 2 + 4 + 8 + 1;

bool ReadString(VStream& stream, VString& text) {
  const int32_t answer = text.ReadFromStream(stream, 0);
  return stream.GetError() == 0 && answer != kStringTooLong;
}

bool ReadFlag(VStream& stream, bool* flag) {
  uint8_t byte = 0;
  if (stream.GetByteInto(&byte) != 0) return false;
  *flag = byte != 0;
  return true;
}

void WriteHeader(VStream& stream, const VGridColumn& column) {
  const VGridHeader& h = column.GetHeader();
  h.objectName.WriteToStream(stream, 0);
  h.variableText.WriteToStream(stream, 0);
  stream.PutByte(h.variableScope);
  column.GetTitle().WriteToStream(stream, 0);
  stream.PutByte(1);
  const_cast<VGridColumn&>(column).GetHeaderFont().WriteToStream(stream, 0);
  stream.PutByte(h.pictureSource);
  h.pictureReference.WriteToStream(stream, 0);
  stream.PutByte(h.pictureScope).PutByte(h.pictureAlignment);
  stream.PutWord(h.helpTip).PutWord(h.helpTipData[0]).PutWord(h.helpTipData[1]);
}

bool ReadHeader(VStream& stream, VGridColumn& column) {
  column.ReleaseCaches();
  column.PictureChanged();
  VGridHeader& h = column.GetHeader();
  VStr<255> title;
  bool hasFont = false;
  if (!ReadString(stream, h.objectName) || !ReadString(stream, h.variableText) ||
      stream.GetByteInto(&h.variableScope) != 0 || !ReadString(stream, title) || !ReadFlag(stream, &hasFont))
    return false;
  column.SetTitle(title);
  if (hasFont && column.GetHeaderFont().ReadFromStream(stream, 0) != 0) return false;
  // The style sheet as the database holds it now.
  if (hasFont) column.GetHeaderFont().ApplyStyleSheet();
  return stream.GetByteInto(&h.pictureSource) == 0 && ReadString(stream, h.pictureReference) &&
         stream.GetByteInto(&h.pictureScope) == 0 && stream.GetByteInto(&h.pictureAlignment) == 0 &&
         stream.GetWordInto(&h.helpTip) == 0 && stream.GetWordInto(&h.helpTipData[0]) == 0 &&
         stream.GetWordInto(&h.helpTipData[1]) == 0;
}

void WriteColumn(VStream& stream, const VGridColumn& column, int16_t width) {
  column.GetObjectName().WriteToStream(stream, 0);
  int16_t minimum = 0, maximum = 0;
  column.GetWidthRange(&minimum, &maximum);
  stream.PutWord(width).PutWord(minimum).PutWord(maximum);
  stream.PutByte(column.IsVisibleInForm()).PutByte(column.IsResizable()).PutByte(column.IsEnterable());
  column.GetEntryFilter().WriteToStream(stream, 0);
  stream.PutWord(column.GetChoiceList()).PutWord(column.GetRequiredList()).PutWord(column.GetExcludedList());
  stream.PutLong(kMethodRefBytes);
  stream.PutData(column.GetMethodRef(), kMethodRefBytes);
  stream.PutWord(column.GetMethodId());
  stream.PutByte(1);
  WriteHeader(stream, column);
  VGridVarData* data = column.GetData();
  stream.PutByte(data ? 1 : 0);
  if (data) data->WriteToStream(stream, 0);
  auto& mutableColumn = const_cast<VGridColumn&>(column);
  stream.PutByte(1);
  mutableColumn.GetFont().WriteToStream(stream, 0);
  stream.PutByte(1);
  mutableColumn.GetFormat().WriteToStream(stream, 0);
  mutableColumn.GetColorRecord().WriteToStream(stream, 0);
  stream.PutByte(column.GetNumberDisplay());
}

// A read column with the width it is to take.
using ReadColumn = std::pair<std::unique_ptr<VGridColumn>, int16_t>;

bool ReadColumnFromStream(VStream& stream, ReadColumn& out) {
  out.first = std::make_unique<VGridColumn>();
  VGridColumn& c = *out.first;
  int16_t& width = out.second;
  VStr<63> name;
  VStr<255> filter;
  int16_t minimum = 0, maximum = 0, choice = 0, required = 0, excluded = 0, methodId = 0;
  bool visible = false, resizable = false, enterable = false;
  int32_t refLength = 0;
  bool present = false;
  if (!ReadString(stream, name) || stream.GetWordInto(&width) != 0 || stream.GetWordInto(&minimum) != 0 ||
      stream.GetWordInto(&maximum) != 0 || !ReadFlag(stream, &visible) || !ReadFlag(stream, &resizable) ||
      !ReadFlag(stream, &enterable) || !ReadString(stream, filter) || stream.GetWordInto(&choice) != 0 ||
      stream.GetWordInto(&required) != 0 || stream.GetWordInto(&excluded) != 0 ||
      stream.GetLongInto(&refLength) != 0)
    return false;
  // The reference's first 8 bytes fill it; bytes beyond them are passed over.
  if (refLength < 0 || !stream.CanHold(refLength, 1)) return false;
  int32_t count = std::min(refLength, kMethodRefBytes);
  if (count > 0 && (stream.GetData(c.GetMethodRef(), &count) != 0 || count != std::min(refLength, kMethodRefBytes)))
    return false;
  for (int32_t extra = refLength - kMethodRefBytes; extra > 0; --extra)
    if (!ReadFlag(stream, &present)) return false;
  if (stream.GetWordInto(&methodId) != 0) return false;
  if (width < 0) return false;
  c.SetObjectName(name);
  c.SetWidthRange(minimum, maximum);
  c.SetVisibleInForm(visible);
  c.SetResizable(resizable);
  c.SetEnterable(enterable);
  c.SetEntryFilter(filter);
  c.SetLists(choice, required, excluded);
  c.SetMethodId(methodId);
  if (!ReadFlag(stream, &present) || (present && !ReadHeader(stream, c))) return false;
  if (!ReadFlag(stream, &present)) return false;
  if (present) {
    int32_t tag = 0;
    if (stream.GetLongInto(&tag) != 0) return false;
    // Only a variable binding is stored; another tag leaves the column without data.
    if (tag == kDataTag) {
      auto data = std::make_unique<VGridVarData>();
      if (data->ReadFromStream(stream, 0) != 0) return false;
      // Methods run interpreted: the variable is found by the name it was stored with.
      data->ResolveFromNameText();
      c.SetData(std::move(data));
    }
  }
  if (!ReadFlag(stream, &present) || (present && c.GetFont().ReadFromStream(stream, 0) != 0)) return false;
  if (present) c.GetFont().ApplyStyleSheet();
  if (!ReadFlag(stream, &present) || (present && c.GetFormat().ReadFromStream(stream, 0) != 0)) return false;
  if (c.GetColorRecord().ReadFromStream(stream, 0) != 0) return false;
  uint8_t display = 0;
  if (stream.GetByteInto(&display) != 0) return false;
  if (display != VGridColumn::kNumbersAsValues && display != VGridColumn::kNumbersAsCheckBoxes) return false;
  c.SetNumberDisplay(display);
  return true;
}

}  // namespace

int32_t VGridView::WriteToStream(VStream& stream, int32_t) const {
  const int32_t count = GetColumnCount();
  stream.PutLong(count);
  for (int32_t n = 1; n <= count; ++n) {
    // A widened last column is stored with its own width.
    const int16_t width = n == widenedColumn && widenedColumnWidth != -1 ? widenedColumnWidth
                                                                           : GetColumnWidth(n, false);
    WriteColumn(stream, *GetColumn(n), width);
  }
  stream.PutWord(GetDefaultRowHeight()).PutWord(GetColumnHeaderHeight(false));
  stream.PutByte(IsColumnHeaderShown()).PutByte(fHorizontalScrollBar).PutByte(fVerticalScrollBar);
  stream.PutByte(fSortable).PutWord(GetSelectionMode()).PutByte(movableRows);
  for (int32_t kind = kRowStyle; kind <= kRowBackColor; ++kind) {
    VStr<VGridVarData::kMostNameLength + 2> name;
    GetRowArrayName(kind, name);
    name.WriteToStream(stream, 0);
  }
  stream.PutLong(lockedColumns);
  stream.PutByte(fHorizontalLines).PutByte(fVerticalLines);
  stream.PutLong(horizontalLineColor).PutLong(verticalLineColor);
  return stream.GetError();
}

int32_t VGridView::ReadFromStream(VStream& stream, int32_t) {
  int32_t count = 0;
  if (stream.GetLongInto(&count) != 0) return stream.GetError();
  if (count < 0 || count > INT16_MAX || !stream.CanHold(count, kLeastColumnBytes)) return kDamaged;
  std::vector<ReadColumn> columns(static_cast<size_t>(count));
  for (ReadColumn& column : columns)
    if (!ReadColumnFromStream(stream, column)) return stream.GetError() != 0 ? int32_t(stream.GetError()) : kDamaged;
  int16_t rowHeight = 0, headerHeight = 0, selectionMode = 0;
  bool headers = false, horizontal = false, vertical = false, sortable = false, movable = false;
  VStr<VGridVarData::kMostNameLength + 2> rowNames[3];
  int32_t locked = 0, hColor = 0, vColor = 0;
  bool hLines = false, vLines = false;
  if (stream.GetWordInto(&rowHeight) != 0 || stream.GetWordInto(&headerHeight) != 0 || !ReadFlag(stream, &headers) ||
      !ReadFlag(stream, &horizontal) || !ReadFlag(stream, &vertical) || !ReadFlag(stream, &sortable) ||
      stream.GetWordInto(&selectionMode) != 0 || !ReadFlag(stream, &movable) || !ReadString(stream, rowNames[0]) ||
      !ReadString(stream, rowNames[1]) || !ReadString(stream, rowNames[2]) || stream.GetLongInto(&locked) != 0 ||
      !ReadFlag(stream, &hLines) || !ReadFlag(stream, &vLines) || stream.GetLongInto(&hColor) != 0 ||
      stream.GetLongInto(&vColor) != 0)
    return stream.GetError() != 0 ? int32_t(stream.GetError()) : kDamaged;
  if (rowHeight < 0 || headerHeight < 0 || selectionMode < 0 || selectionMode > 3 || locked < 0) return kDamaged;

  // Everything was read: the definition replaces the grid's.
  SetRowHeight(rowHeight, 0, 0);
  // The header height is stored for other readers; the grid keeps the one its look gives.
  ShowColumnHeader(headers, false);
  fHorizontalScrollBar = horizontal;
  fVerticalScrollBar = vertical;
  fSortable = sortable;
  SetSelectionMode(selectionMode);
  movableRows = movable;
  for (int32_t kind = kRowStyle; kind <= kRowBackColor; ++kind) BindRowArray(kind, rowNames[kind]);
  lockedColumns = locked;
  fHorizontalLines = hLines;
  fVerticalLines = vLines;
  horizontalLineColor = hColor;
  verticalLineColor = vColor;
  ReplaceColumns(columns);
  return 0;
}

void VGridView::ReplaceColumns(std::vector<std::pair<std::unique_ptr<VGridColumn>, int16_t>>& columns) {
  if (cellEditor) EndCellEntry(false);
  DeleteColumns(1, GetColumnCount(), false, true);
  const int32_t count = int32_t(columns.size());
  if (count > 0) InsertColumns(1, count, false);
  for (int32_t n = 1; n <= count; ++n) {
    auto& [column, width] = columns[size_t(n - 1)];
    const bool shown = column->IsVisibleInForm();
    fGridColumns[size_t(n - 1)] = std::move(column);
    SetColumnWidth(width, n, 0);
    SetColumnShown(n, shown, 0);
  }
  ColumnsChanged(kRedrawLater);
}
