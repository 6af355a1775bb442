// The chunk form of a grid's definition, in which a list box travels to the clipboard and the object
// libraries: a 'GRID' chunk with the grid-wide settings, then per column 'GFON' (its header's font),
// 'GHDR', 'GFON' (its own font), 'GFOR', 'GCLR', 'GVDT' when it is bound and 'GCLM', which ends the
// column. Reading collects each column's parts until its 'GCLM' and puts the columns in place only
// once all of them were read: a damaged chunk is refused where it is read and the grid keeps its own
// definition. Older, shorter 'GRID', 'GHDR' and 'GCLM' chunks are read as far as they go. The column
// count sizes nothing: a column is made only from the chunks that are there.
#include <algorithm>
#include <memory>
#include <vector>

#include "toolbox/grids/VGridView.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kGridChunk = int32_t(TbFourCC("GRID"));
constexpr int32_t kHeaderChunk = int32_t(TbFourCC("GHDR"));
constexpr int32_t kColumnChunk = int32_t(TbFourCC("GCLM"));
constexpr int32_t kFontChunk = int32_t(TbFourCC("GFON"));
constexpr int32_t kFormatChunk = int32_t(TbFourCC("GFOR"));
constexpr int32_t kColorChunk = int32_t(TbFourCC("GCLR"));
constexpr int32_t kDataChunk = int32_t(TbFourCC("GVDT"));
// The length written ahead of the method reference. ReadColumnChunk also uses it as the most bytes
// it copies into a column.
constexpr int32_t kMethodRefBytes = 8;

int32_t Put(IFFContext* c, const void* bytes, int32_t count) { return IFFWriteBytes(c, bytes, count); }
int32_t PutByte(IFFContext* c, uint8_t value) { return Put(c, &value, 1); }

// The order and sizes here must match ReadHeaderChunk, because the fields carry no tags. As in the
// other writers, the first error is kept in r, skips every later write and is returned without
// ending the chunk. The size is given as unknown because the texts vary in length.
int32_t WriteHeaderChunk(IFFContext* c, const VGridColumn& column) {
  const VGridHeader& h = column.GetHeader();
  const uint8_t reserved = 0;
  int32_t r = IFFPutChunkHeader(c, kHeaderChunk, kIFFSizeUnknown);
  if (!r) r = WriteGridChunkText(c, h.objectName);
  if (!r) r = WriteGridChunkText(c, h.variableText);
  if (!r) r = PutByte(c, h.variableScope);
  if (!r) r = WriteGridChunkText(c, column.GetTitle());
  // An unused byte that keeps its place in the layout. The reader takes it and ignores it.
  if (!r) r = PutByte(c, reserved);
  if (!r) r = PutByte(c, h.pictureAlignment);
  if (!r) r = PutByte(c, h.pictureSource);
  if (!r) r = WriteGridChunkText(c, h.pictureReference);
  if (!r) r = PutByte(c, h.pictureScope);
  if (!r) r = Put(c, &h.helpTip, 2);
  if (!r) r = Put(c, h.helpTipData, 4);
  return r ? r : IFFPutChunkEnd(c);
}

// Fields are read straight into the header, so an error can leave it half filled. That does no
// harm to the grid, as ReadGridChunks then drops the whole pending column.
int32_t ReadHeaderChunk(IFFContext* c, VGridColumn& column) {
  // The cached picture belongs to the old picture fields, which are about to be overwritten.
  column.ReleaseCaches();
  column.PictureChanged();
  VGridHeader& h = column.GetHeader();
  VStr<255> title;
  uint8_t reserved = 0;
  int32_t r = ReadGridChunkText(c, h.objectName);
  if (!r) r = ReadGridChunkText(c, h.variableText);
  if (!r) r = IFFReadChunkBytes(c, &h.variableScope, 1);
  if (!r) r = ReadGridChunkText(c, title);
  if (!r) r = IFFReadChunkBytes(c, &reserved, 1);
  if (!r) r = IFFReadChunkBytes(c, &h.pictureAlignment, 1);
  if (r) return r;
  column.SetTitle(title);
  // A chunk may end here or after the picture fields. What it lacks keeps the values the column
  // already had, and the result is still 0.
  if (GridChunkRemaining(c) <= 0) return 0;
  r = IFFReadChunkBytes(c, &h.pictureSource, 1);
  if (!r) r = ReadGridChunkText(c, h.pictureReference);
  if (!r) r = IFFReadChunkBytes(c, &h.pictureScope, 1);
  if (r || GridChunkRemaining(c) <= 0) return r;
  r = IFFReadChunkWords(c, &h.helpTip, 2);
  return r ? r : IFFReadChunkWords(c, h.helpTipData, 4);
}

// The width is a parameter because the grid holds it, not the column. ReadColumnChunk hands it
// back in the same way.
int32_t WriteColumnChunk(IFFContext* c, const VGridColumn& column, int16_t width) {
  int16_t minimum = 0, maximum = 0;
  column.GetWidthRange(&minimum, &maximum);
  const int16_t methodId = column.GetMethodId();
  const int16_t lists[3] = {column.GetChoiceList(), column.GetRequiredList(), column.GetExcludedList()};
  int32_t r = IFFPutChunkHeader(c, kColumnChunk, kIFFSizeUnknown);
  if (!r) r = WriteGridChunkText(c, column.GetObjectName());
  if (!r) r = PutByte(c, column.IsVisibleInForm());
  if (!r) r = Put(c, &width, 2);
  if (!r) r = Put(c, &minimum, 2);
  if (!r) r = Put(c, &maximum, 2);
  if (!r) r = PutByte(c, column.IsResizable());
  if (!r) r = PutByte(c, column.IsEnterable());
  if (!r) r = WriteGridChunkText(c, column.GetEntryFilter());
  if (!r) r = Put(c, lists, 6);
  // The length goes before the reference so that a reader can deal with one longer or shorter than
  // its own.
  if (!r) r = Put(c, &kMethodRefBytes, 4);
  if (!r) r = Put(c, column.GetMethodRef(), kMethodRefBytes);
  if (!r) r = Put(c, &methodId, 2);
  if (!r) r = PutByte(c, column.GetNumberDisplay());
  return r ? r : IFFPutChunkEnd(c);
}

// The column's own fields; the width comes back for the grid to apply.
int32_t ReadColumnChunk(IFFContext* c, VGridColumn& column, int16_t* width) {
  VStr<63> name;
  VStr<255> filter;
  uint8_t visible = 1, resizable = 1, enterable = 1, display = VGridColumn::kNumbersAsValues;
  int16_t minimum = 10, maximum = 32000, methodId = 0, lists[3] = {-1, -1, -1};
  int32_t r = ReadGridChunkText(c, name);
  if (!r) r = IFFReadChunkBytes(c, &visible, 1);
  if (!r) r = IFFReadChunkWords(c, width, 2);
  if (!r) r = IFFReadChunkWords(c, &minimum, 2);
  if (!r) r = IFFReadChunkWords(c, &maximum, 2);
  if (!r) r = IFFReadChunkBytes(c, &resizable, 1);
  if (!r) r = IFFReadChunkBytes(c, &enterable, 1);
  if (r) return r;
  // Refused before any setter is called.
  if (*width < 0) return kIFFDamaged;
  column.SetObjectName(name);
  column.SetVisibleInForm(visible != 0);
  column.SetWidthRange(minimum, maximum);
  column.SetResizable(resizable != 0);
  column.SetEnterable(enterable != 0);
  // From here on each group is optional. A chunk that ends at one of these tests leaves the
  // remaining settings as the new column had them.
  if (GridChunkRemaining(c) <= 0) return 0;
  r = ReadGridChunkText(c, filter);
  if (!r) r = IFFReadChunkWords(c, lists, 6);
  if (r) return r;
  column.SetEntryFilter(filter);
  column.SetLists(lists[0], lists[1], lists[2]);
  if (GridChunkRemaining(c) <= 0) return 0;
  int32_t length = 0;
  r = IFFReadChunkLongs(c, &length, 4);
  if (r) return r;
  // The length comes from the chunk, so it is held against the bytes that remain before anything
  // is read or skipped by it.
  if (length < 0 || length > GridChunkRemaining(c)) return kIFFChunkTooShort;
  // Copies no more than the column has room for. A length of 12 reads 8 bytes and skips 4, which
  // puts the method identifier next. A length of 4 reads 4 and leaves the rest of the reference as
  // it was.
  const int32_t kept = std::min(length, kMethodRefBytes);
  if (kept > 0 && (r = IFFReadChunkBytes(c, column.GetMethodRef(), kept))) return r;
  if (length > kept && (r = IFFSkipBytes(c, length - kept))) return r;
  if ((r = IFFReadChunkWords(c, &methodId, 2))) return r;
  column.SetMethodId(methodId);
  if (GridChunkRemaining(c) <= 0) return 0;
  if ((r = IFFReadChunkBytes(c, &display, 1))) return r;
  column.SetNumberDisplay(display);
  return 0;
}

int32_t WriteDataChunk(IFFContext* c, const VGridVarData& data) {
  VStr<VGridVarData::kMostNameLength> name;
  data.GetNameText(name);
  int32_t r = IFFPutChunkHeader(c, kDataChunk, kIFFSizeUnknown);
  if (!r) r = WriteGridChunkText(c, name);
  if (!r) r = PutByte(c, uint8_t(data.GetScope()));
  if (!r) r = PutByte(c, data.GetDataKind());
  return r ? r : IFFPutChunkEnd(c);
}

// The result is set only after the whole chunk was read. On an error it stays as the caller passed
// it.
int32_t ReadDataChunk(IFFContext* c, std::unique_ptr<VGridVarData>& out) {
  VStr<255> name;
  uint8_t bytes[2] = {0, 0};
  int32_t r = ReadGridChunkText(c, name);
  if (!r) r = IFFReadChunkBytes(c, bytes, 2);
  if (r) return r;
  out = std::make_unique<VGridVarData>();
  // The scope as stored: interprocess, else the process's; an unknown kind is unset.
  out->SetName(name, bytes[0] == VGridVarData::kScopeInterprocess ? VGridVarData::kScopeInterprocess
                                                                 : VGridVarData::kScopeProcess);
  // Kinds above kDataBoolean are the unknown ones.
  out->SetDataKind(bytes[1] > VGridVarData::kDataBoolean ? uint8_t(VGridVarData::kDataUnset) : bytes[1]);
  // Comes last, as it needs the name and scope set above.
  out->ResolveFromNameText();
  return 0;
}

// A column being read: what its chunks gave until its 'GCLM'.
struct PendingColumn {
  // Made together with the struct, so the reader can use it at once. It is null only between the
  // move into the list and the reset that follows.
  std::unique_ptr<VGridColumn> column = std::make_unique<VGridColumn>();
  int16_t width = 0;
  // Set by 'GHDR' and decides whose font the next 'GFON' is: in the sequence 'GFON', 'GHDR',
  // 'GFON' the first goes to the header and the second to the column.
  bool fontWaits = false;
};

}  // namespace

// Must stay in step with ReadGridChunks. New grid-wide settings can only be added at the end of
// the 'GRID' chunk, where the reader tests for remaining bytes. Within a column, 'GHDR' has to
// stand between the two fonts and 'GCLM' has to come last.
int32_t VGridView::WriteGridChunks(IFFContext* c) const {
  const int32_t count = GetColumnCount();
  const int16_t rowHeight = GetDefaultRowHeight(), headerHeight = GetColumnHeaderHeight(false);
  const int16_t mode = GetSelectionMode();
  const uint8_t zero = 0;
  int32_t r = IFFPutChunkHeader(c, kGridChunk, kIFFSizeUnknown);
  if (!r) r = Put(c, &count, 4);
  if (!r) r = Put(c, &rowHeight, 2);
  if (!r) r = Put(c, &headerHeight, 2);
  if (!r) r = PutByte(c, IsColumnHeaderShown());
  if (!r) r = PutByte(c, fHorizontalScrollBar);
  if (!r) r = PutByte(c, fVerticalScrollBar);
  if (!r) r = PutByte(c, zero);
  if (!r) r = PutByte(c, fSortable);
  if (!r) r = Put(c, &mode, 2);
  if (!r) r = PutByte(c, fHorizontalLines);
  if (!r) r = PutByte(c, fVerticalLines);
  if (!r) r = Put(c, &horizontalLineColor, 4);
  if (!r) r = Put(c, &verticalLineColor, 4);
  if (!r) r = PutByte(c, movableRows);
  // The names go out in the order of their kinds, and the reader stores them by that position.
  for (int32_t kind = kRowStyle; kind <= kRowBackColor; ++kind) {
    VStr<VGridVarData::kMostNameLength + 2> name;
    GetRowArrayName(kind, name);
    if (!r) r = WriteGridChunkText(c, name);
  }
  if (!r) r = Put(c, &lockedColumns, 4);
  if (!r) r = IFFPutChunkEnd(c);
  for (int32_t n = 1; n <= count && !r; ++n) {
    VGridColumn& column = *GetColumn(n);
    // For widenedColumn the width kept in widenedColumnWidth is written instead of the present
    // one, unless it is -1.
    const int16_t width = n == widenedColumn && widenedColumnWidth != -1 ? widenedColumnWidth : GetColumnWidth(n, false);
    r = column.GetHeaderFont().WriteChunk(c);
    if (!r) r = WriteHeaderChunk(c, column);
    if (!r) r = column.GetFont().WriteChunk(c);
    if (!r) r = column.GetFormat().WriteChunk(c);
    if (!r) r = column.GetColorRecord().WriteChunk(c);
    // An unbound column writes no 'GVDT', and the column read back from it has no data set.
    if (!r && column.GetData()) r = WriteDataChunk(c, *column.GetData());
    if (!r) r = WriteColumnChunk(c, column, width);
  }
  return r;
}

int32_t VGridView::ReadGridChunks(IFFContext* c) {
  if (IFFGetChunkHeader(c) != kGridChunk) return kIFFDamaged;
  int32_t count = 0;
  int16_t rowHeight = 0, headerHeight = 0, mode = 0;
  // The settings an older chunk may lack start from the grid's present values, so that applying
  // them at the end changes nothing when they were not read.
  uint8_t bytes[5] = {0, 0, 0, 0, 0}, lines[2] = {0, 0}, movable = movableRows;
  int32_t hColor = 0, vColor = 0, locked = lockedColumns;
  VStr<VGridVarData::kMostNameLength + 2> rowNames[3];
  bool namesRead = false;
  // The first 25 bytes, from the count to the two line colours, are read without asking whether
  // any remain. Only the three groups after them are optional.
  int32_t r = IFFReadChunkLongs(c, &count, 4);
  if (!r) r = IFFReadChunkWords(c, &rowHeight, 2);
  if (!r) r = IFFReadChunkWords(c, &headerHeight, 2);
  if (!r) r = IFFReadChunkBytes(c, bytes, 5);
  if (!r) r = IFFReadChunkWords(c, &mode, 2);
  if (!r) r = IFFReadChunkBytes(c, lines, 2);
  if (!r) r = IFFReadChunkLongs(c, &hColor, 4);
  if (!r) r = IFFReadChunkLongs(c, &vColor, 4);
  // The later groups of an older, shorter chunk are left as they are.
  if (!r && GridChunkRemaining(c) > 0) r = IFFReadChunkBytes(c, &movable, 1);
  if (!r && GridChunkRemaining(c) > 0) {
    for (auto& name : rowNames)
      if (!r) r = ReadGridChunkText(c, name);
    // Tells names that were read, even empty ones, from names the chunk does not have. In the
    // second case the row arrays stay bound as they are.
    namesRead = true;
  }
  if (!r && GridChunkRemaining(c) > 0) r = IFFReadChunkLongs(c, &locked, 4);
  if (r) return r;
  // Selection modes run from 0 to 3. The count may be 0, in which case no column chunk is read and
  // the grid ends up without columns.
  if (count < 0 || count > INT16_MAX || rowHeight < 0 || mode < 0 || mode > 3 || locked < 0) return kIFFDamaged;

  std::vector<PendingColumn> columns;
  PendingColumn pending;
  // Counts finished columns, not chunks. Each 'GCLM' adds one, even if no other part came before
  // it.
  while (int32_t(columns.size()) < count) {
    const int32_t id = IFFGetChunkHeader(c);
    // The group ended before all the promised columns came, so the data is damaged. Any other
    // negative value is an error of the stream and is returned as it is. An identifier that none
    // of the branches below knows is passed over.
    if (id == kIFFEndOfGroup || id < 0) return id < 0 && id != kIFFEndOfGroup ? id : kIFFDamaged;
    VGridColumn& column = *pending.column;
    if (id == kFontChunk) {
      // The font before a header is the header's; the one after it the column's.
      r = pending.fontWaits ? column.GetFont().ReadChunk(c) : column.GetHeaderFont().ReadChunk(c);
    } else if (id == kHeaderChunk) {
      r = ReadHeaderChunk(c, column);
      pending.fontWaits = true;
    } else if (id == kFormatChunk) {
      r = column.GetFormat().ReadChunk(c);
    } else if (id == kColorChunk) {
      r = column.GetColorRecord().ReadChunk(c);
    } else if (id == kDataChunk) {
      std::unique_ptr<VGridVarData> data;
      r = ReadDataChunk(c, data);
      if (!r) column.SetData(std::move(data));
    } else if (id == kColumnChunk) {
      r = ReadColumnChunk(c, column, &pending.width);
      if (!r) {
        columns.push_back(std::move(pending));
        // The move left the column pointer null, and the next chunk needs a new column to fill.
        // This also clears fontWaits, so the next font is a header's again.
        pending = PendingColumn();
      }
    }
    if (r) return r;
  }

  // Everything was read: the definition replaces the grid's.
  SetRowHeight(rowHeight, 0, 0);
  // The fourth of the five bytes is the zero the writer puts there, which is why bytes[3] is not
  // used.
  ShowColumnHeader(bytes[0] != 0, false);
  fHorizontalScrollBar = bytes[1] != 0;
  fVerticalScrollBar = bytes[2] != 0;
  fSortable = bytes[4] != 0;
  SetSelectionMode(mode);
  fHorizontalLines = lines[0] != 0;
  fVerticalLines = lines[1] != 0;
  horizontalLineColor = hColor;
  verticalLineColor = vColor;
  movableRows = movable != 0;
  // rowNames is indexed by kind, so the kinds from kRowStyle to kRowBackColor must stay within 0
  // to 2.
  if (namesRead)
    for (int32_t kind = kRowStyle; kind <= kRowBackColor; ++kind) BindRowArray(kind, rowNames[kind]);
  lockedColumns = locked;
  std::vector<std::pair<std::unique_ptr<VGridColumn>, int16_t>> read;
  // Each column leaves the pending list by move and travels with its width, which the grid
  // applies.
  for (PendingColumn& column : columns) read.emplace_back(std::move(column.column), column.width);
  ReplaceColumns(read);
  return 0;
}
