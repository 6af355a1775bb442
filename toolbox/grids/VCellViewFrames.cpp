// Frames shown in cells: the holders kept in the column and row records, a frame placed in one pane view
// or in every pane (copies made by the frame's clone for the further panes), taken out when it leaves its
// pane view, moved with its cell when the layout changes and disposed of with deleted lines. The search
// for a frame walks the records that carry holders, never the rows.
#include <algorithm>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCell.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// The same limit goes to every SetCell call here, whether it stores a holder or clears one.
constexpr uint32_t kHolderCapacity = uint32_t(VIndexedList::kLargestNumber);

}  // namespace

// Finds the holder record of a column, or makes one on request. A number outside 1 to the column
// count gives null even when make is set, so callers must check the result.
VCellColumn* VCellView::ColumnRecordFor(int32_t column, bool make) {
  if (column < 1 || column > fColumns.count) return nullptr;
  if (auto* record = static_cast<VCellColumn*>(fColumns.HolderRecord(column))) return record;
  if (!make) return nullptr;
  auto* record = new VCellColumn(-1);
  // The new record belongs to fColumns from here on; the caller gets a pointer to work with and
  // must not delete it.
  PutColumnRecord(record, column);
  return record;
}

VCellRow* VCellView::RowRecordFor(int32_t row, bool make) {
  if (row < 1 || row > fRows.count) return nullptr;
  if (auto* record = static_cast<VCellRow*>(fRows.HolderRecord(row))) return record;
  if (!make) return nullptr;
  auto* record = new VCellRow(-1);
  PutRowRecord(record, row);
  return record;
}

VCellColumn* VCellView::TakeColumnRecord(int32_t column) {
  return column < 1 || column > fColumns.count ? nullptr : static_cast<VCellColumn*>(fColumns.TakeRecord(column));
}

VCellRow* VCellView::TakeRowRecord(int32_t row) {
  return row < 1 || row > fRows.count ? nullptr : static_cast<VCellRow*>(fRows.TakeRecord(row));
}

// Takes over the record in every case. For a column out of range it is deleted at once, so the
// caller must not use the pointer afterwards unless it knows the number is valid. A null record
// just clears the column's entry.
void VCellView::PutColumnRecord(VCellColumn* record, int32_t column) {
  if (column < 1 || column > fColumns.count) {
    delete record;
    return;
  }
  // Putting back the record that is already there must not remove it first, or the pointer stored
  // on the next line would be to a record just taken out.
  if (fColumns.Record(column) != record) fColumns.RemoveRecord(column);
  if (record) fColumns.SetRecord(record, column);
}

// Same ownership rule as PutColumnRecord: the record is stored, or deleted when the row is out of
// range.
void VCellView::PutRowRecord(VCellRow* record, int32_t row) {
  if (row < 1 || row > fRows.count) {
    delete record;
    return;
  }
  if (fRows.Record(row) != record) fRows.RemoveRecord(row);
  if (record) fRows.SetRecord(record, row);
}

// Called after a holder has gone, so that a record made only to carry it does not stay behind. Any
// pointer to the column's record may be dead after this call.
void VCellView::DropColumnRecordIfDefault(int32_t column) {
  if (const VCellLine* record = fColumns.Record(column); record && record->IsAtDefaults())
    fColumns.RemoveRecord(column);
}

void VCellView::DropRowRecordIfDefault(int32_t row) {
  if (const VCellLine* record = fRows.Record(row); record && record->IsAtDefaults()) fRows.RemoveRecord(row);
}

// Holders forget their frames before they hear they are detached: the frames are their pane views' children.
void VCellView::DisposeContents() {
  VCellScrolledView* pane = GetCurrentCellsPane();
  const auto release = [&](VCell* cell, int32_t column, int32_t row) {
    if (!cell) return;
    cell->ForgetFrames();
    cell->CellDetached(pane, column, row);
  };
  // The walk starts at 0 because line numbers begin at 1; each step sets at to the number of the
  // record found, which is then passed on as the column.
  int32_t at = 0;
  while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
    if (VIndexedList* cells = record->GetCells()) {
      int32_t row = 0;
      while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) release(cell, at, row);
    }
    release(record->GetHeaderCell(), at, VCell::kHeaderLine);
    release(record->GetFooterCell(), at, VCell::kFooterLine);
  }
  // Row headers belong to no column, so their holders are told -1 in its place.
  at = 0;
  while (VCellLine* record = fRows.NextHolderRecord(&at)) release(record->GetHeaderCell(), -1, at);
  // The records go only after both walks, since the holders are reached through them.
  fColumns.DisposeRecords();
  fRows.DisposeRecords();
  fSelection.DeleteAll(false);
}

// A pure lookup that never makes a record or a holder. It checks the row itself and leaves the
// column to fColumns.Record.
VCell* VCellView::GetCellHolder(int32_t column, int32_t row) const {
  const auto* record = static_cast<const VCellColumn*>(fColumns.Record(column));
  return record && row >= 1 && row <= fRows.count ? record->GetCell(row) : nullptr;
}

VCell* VCellView::GetColumnHeaderHolder(int32_t column) const {
  const VCellLine* record = fColumns.Record(column);
  return record ? record->GetHeaderCell() : nullptr;
}

VCell* VCellView::GetColumnFooterHolder(int32_t column) const {
  const auto* record = static_cast<const VCellColumn*>(fColumns.Record(column));
  return record ? record->GetFooterCell() : nullptr;
}

VCell* VCellView::GetRowHeaderHolder(int32_t row) const {
  const VCellLine* record = fRows.Record(row);
  return record ? record->GetHeaderCell() : nullptr;
}

VCell* VCellView::MakeCellHolder(int32_t column, int32_t row) {
  // Checked before the column record is asked for; otherwise a bad row would leave an empty record
  // behind in the column.
  if (row < 1 || row > fRows.count) return nullptr;
  VCellColumn* record = ColumnRecordFor(column, true);
  if (!record) return nullptr;
  // An existing holder is returned as it is, so repeated calls for one cell give the same holder
  // and keep its frames.
  if (VCell* cell = record->GetCell(row)) return cell;
  VCell* cell = NewCellHolder(column, row);
  record->SetCell(row, cell, kHolderCapacity);
  return cell;
}

VCell* VCellView::MakeColumnHeaderHolder(int32_t column) {
  VCellColumn* record = ColumnRecordFor(column, true);
  if (!record) return nullptr;
  // A holder is made only when the record has none, so frames already listed in the header survive
  // a second call.
  if (!record->GetHeaderCell()) record->SetHeaderCell(NewColumnHeaderHolder(column));
  return record->GetHeaderCell();
}

VCell* VCellView::MakeColumnFooterHolder(int32_t column) {
  VCellColumn* record = ColumnRecordFor(column, true);
  if (!record) return nullptr;
  if (!record->GetFooterCell()) record->SetFooterCell(NewColumnFooterHolder(column));
  return record->GetFooterCell();
}

VCell* VCellView::MakeRowHeaderHolder(int32_t row) {
  VCellRow* record = RowRecordFor(row, true);
  if (!record) return nullptr;
  if (!record->GetHeaderCell()) record->SetHeaderCell(NewRowHeaderHolder(row));
  return record->GetHeaderCell();
}

// Swaps the holder of a cell and tells both holders about it. The result is non-null only when a
// different holder was there and disposeOld is false; that old holder then belongs to the caller.
VCell* VCellView::ReplaceCellHolder(int32_t column, int32_t row, VCell* holder, bool disposeOld) {
  if (row < 1 || row > fRows.count) return nullptr;
  // A record is made only when there is a holder to store. Clearing a cell in a column without a
  // holder record ends on the next check and creates nothing.
  VCellColumn* record = ColumnRecordFor(column, holder != nullptr);
  if (!record) return nullptr;
  VCell* old = record->SetCell(row, holder, kHolderCapacity);
  // Storing the holder that is already there, or clearing an empty cell, changes nothing, so no
  // attach or detach call is made.
  if (old == holder) return nullptr;
  VCellScrolledView* pane = GetCurrentCellsPane();
  if (old && disposeOld) {
    // The holder gets rid of its contents while it still exists and knows its cell; only then is
    // it deleted.
    old->DisposeHolder(pane, column, row);
    delete old;
    old = nullptr;
  } else if (old) {
    old->CellDetached(pane, column, row);
  }
  // The new holder hears of its cell after the old one has been disposed of or detached, so the
  // two are never both attached.
  if (holder) holder->CellAttached(pane, column, row);
  // Must come last, because it may remove the record used above.
  if (!holder) DropColumnRecordIfDefault(column);
  return old;
}

void VCellView::DropCellIfEmpty(int32_t column, int32_t row) {
  VCell* cell = GetCellHolder(column, row);
  // A holder that still lists a frame in any pane view is kept.
  if (!cell || !cell->HasNoFrames()) return;
  ReplaceCellHolder(column, row, nullptr, true);
}

// The old frame of a pane view: deleted, or hidden and handed back to the caller.
void VCellView::ReleaseOldFrame(VFrame* old, VCellScrolledView* view, bool disposeOld) {
  if (!old) return;
  if (disposeOld) {
    old->PrepareToClose();
    delete old;
  } else if (old->GetParent() == view) {
    // Done only while the frame is still a child of this view. A frame that already has another
    // parent is left untouched.
    old->SetVisible(false);
    old->SetParent(nullptr);
  }
}

// The holder's frame for the view leaves it (an empty holder goes, and a record kept only for it).
void VCellView::ClearFrame(VCell* holder, VCellScrolledView* view, bool disposeOld) {
  VFrame* old = holder && view ? holder->FindFrameIn(view) : nullptr;
  if (!old) return;
  // This may delete the holder along with its last frame, so the frame is looked up first and the
  // holder is not used again below.
  RemoveFrame(old);
  ReleaseOldFrame(old, view, disposeOld);
}

// Makes the frame the holder's only one for this view and fits it to the given place. The holder
// must already be free of this frame in other cells, which the callers see to with RemoveFrame.
void VCellView::PlaceFrame(VCell* holder, VCellScrolledView* view, VFrame* frame, bool disposeOld, const VRect& place) {
  if (!holder || !view) return;
  VFrame* old = holder->FindFrameIn(view);
  // A frame already in place is left alone and is not even moved to the given rectangle.
  if (old == frame) return;
  // Only taken off the list here, so the holder stays alive even if this was its last frame and
  // can take the new one below.
  if (old) holder->ForgetFrame(old);
  // The parent first: leaving another pane view takes the frame out of the holder that listed it there.
  frame->SetParent(view);
  holder->AddFrame(frame);
  frame->SetPosition(place.GetLeft(), place.GetTop(), kRedrawLater);
  frame->SetSize(place.GetWidth(), place.GetHeight(), kRedrawLater);
  // The old frame is deleted or hidden last, when the holder no longer lists it.
  ReleaseOldFrame(old, view, disposeOld);
}

void VCellView::SetCellFrameInView(VCellScrolledView* view, int32_t column, int32_t row, VFrame* frame,
                                   bool disposeOld) {
  if (!view || column < 1 || column > fColumns.count || row < 1 || row > fRows.count) return;
  if (!frame) {
    // Clearing uses the plain lookup, so a cell without a holder does not get one just to be
    // emptied.
    ClearFrame(GetCellHolder(column, row), view, disposeOld);
    return;
  }
  // The frame first leaves whatever cell, header or footer lists it, since RemoveFrame stops at
  // the first holder it finds. When it already sits in this cell and view the removal is skipped,
  // and PlaceFrame then returns without doing anything.
  if (VCell* holder = GetCellHolder(column, row); !(holder && holder->FindFrameIn(view) == frame)) RemoveFrame(frame);
  VRect place;
  GetCellBounds(column, row, place, true);
  // The holder is fetched only now, because the RemoveFrame call above can delete an emptied
  // holder together with its column record.
  PlaceFrame(MakeCellHolder(column, row), view, frame, disposeOld, place);
}

void VCellView::SetCellFrame(int32_t column, int32_t row, VFrame* frame, bool currentPaneOnly, bool disposeOld) {
  if (currentPaneOnly) {
    SetCellFrameInView(GetCurrentCellsPane(), column, row, frame, disposeOld);
    return;
  }
  bool first = true;
  for (VSplittedPane* pane : GetPanes()) {
    VCellScrolledView* view = CellsOf(pane);
    // The first pane gets the frame itself and each further pane a clone: three panes end up with
    // the original and two copies. A null frame is passed on as null and clears the cell in every
    // pane.
    VFrame* placed = frame && !first ? frame->Clone(view, 0) : frame;
    first = false;
    // When cloning fails the pane is skipped and keeps the frame it has; passing the null on would
    // clear the cell there instead.
    if (frame && !placed) continue;
    SetCellFrameInView(view, column, row, placed, disposeOld);
  }
}

VFrame* VCellView::GetCellFrame(int32_t column, int32_t row, const VCellScrolledView* view) const {
  const VCell* holder = GetCellHolder(column, row);
  if (!holder) return nullptr;
  // Without a view the frame of the current cells pane is looked up, which may be null even though
  // other panes show one for this cell.
  return holder->FindFrameIn(view ? view : GetCurrentCellsPane());
}

// A header or footer frame: cleared from the holder there is, or placed in the holder made for the line.
void VCellView::SetStripFrame(VCell* holder, VCell* (VCellView::*make)(int32_t), int32_t number,
                              VCellScrolledView* view, VFrame* frame, bool disposeOld, const VRect& place) {
  if (!frame) {
    ClearFrame(holder, view, disposeOld);
    return;
  }
  // Can delete the very holder passed in, if this frame was its last. So holder serves only the
  // clearing branch above, and make looks the holder up again or builds a new one.
  RemoveFrame(frame);
  PlaceFrame((this->*make)(number), view, frame, disposeOld, place);
}

void VCellView::SetRowHeaderFrameInView(VCellScrolledView* view, int32_t row, VFrame* frame, bool disposeOld) {
  // The frame fills the header strip from side to side: left is 0 and the width is the header
  // size, while top and height follow the row.
  SetStripFrame(GetRowHeaderHolder(row), &VCellView::MakeRowHeaderHolder, row, view, frame, disposeOld,
                VRect(0, GetRowTop(row, true), fRows.headerSize, GetRowHeight(row, true)));
}

void VCellView::SetColumnHeaderFrameInView(VCellScrolledView* view, int32_t column, VFrame* frame, bool disposeOld) {
  // The counterpart for columns: the strip's full height is used, and left and width follow the
  // column.
  SetStripFrame(GetColumnHeaderHolder(column), &VCellView::MakeColumnHeaderHolder, column, view, frame, disposeOld,
                VRect(GetColumnLeft(column, false), 0, GetColumnWidth(column, false), fColumns.headerSize));
}

void VCellView::SetColumnFooterFrameInView(VCellScrolledView* view, int32_t column, VFrame* frame, bool disposeOld) {
  SetStripFrame(GetColumnFooterHolder(column), &VCellView::MakeColumnFooterHolder, column, view, frame, disposeOld,
                VRect(GetColumnLeft(column, false), 0, GetColumnWidth(column, false), columnFooterHeight));
}

VFrame* VCellView::GetRowHeaderFrame(int32_t row, const VCellScrolledView* view) const {
  const VCell* holder = GetRowHeaderHolder(row);
  // With no view given, the strip of the active pane decides; a frame set only in another pane's
  // strip is not found.
  return holder ? holder->FindFrameIn(view ? view : StripOf(GetActivePane(), SplitterFrame::kLeftHeader)) : nullptr;
}

VFrame* VCellView::GetColumnHeaderFrame(int32_t column, const VCellScrolledView* view) const {
  const VCell* holder = GetColumnHeaderHolder(column);
  return holder ? holder->FindFrameIn(view ? view : StripOf(GetActivePane(), SplitterFrame::kTopHeader))
                : nullptr;
}

VFrame* VCellView::GetColumnFooterFrame(int32_t column, const VCellScrolledView* view) const {
  const VCell* holder = GetColumnFooterHolder(column);
  return holder ? holder->FindFrameIn(view ? view : StripOf(GetActivePane(), SplitterFrame::kBottomHeader))
                : nullptr;
}

// Takes a frame out of the one holder that lists it, trying row headers, then column headers,
// footers and cells. Emptied holders are deleted and records back at their defaults are dropped.
// The frame itself is neither deleted nor given another parent; that is left to the caller. A
// frame listed nowhere changes nothing.
void VCellView::RemoveFrame(VFrame* frame) {
  if (!frame) return;
  int32_t at = 0;
  while (VCellLine* record = fRows.NextHolderRecord(&at)) {
    VCell* header = record->GetHeaderCell();
    if (!header || !header->ForgetFrame(frame)) continue;
    // SetHeaderCell hands back the holder it replaces, so clearing the entry and deleting the
    // holder are one step.
    if (header->HasNoFrames()) delete record->SetHeaderCell(nullptr);
    // The record may be gone after this, so the method returns at once instead of walking on.
    DropRowRecordIfDefault(at);
    return;
  }
  at = 0;
  while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
    bool found = false;
    if (VCell* header = record->GetHeaderCell(); header && header->ForgetFrame(frame)) {
      found = true;
      if (header->HasNoFrames()) delete record->SetHeaderCell(nullptr);
    } else if (VCell* footer = record->GetFooterCell(); footer && footer->ForgetFrame(frame)) {
      found = true;
      if (footer->HasNoFrames()) delete record->SetFooterCell(nullptr);
    } else if (VIndexedList* cells = record->GetCells()) {
      int32_t row = 0;
      while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) {
        if (!cell->ForgetFrame(frame)) continue;
        found = true;
        if (cell->HasNoFrames()) {
          // The cell's entry is cleared before the holder is disposed of and deleted, so the
          // record never points to a dead holder.
          record->SetCell(row, nullptr, kHolderCapacity);
          cell->DisposeHolder(GetCurrentCellsPane(), at, row);
          delete cell;
        }
        // The walk must stop here: the holder may just have been deleted and the list changed
        // under it.
        break;
      }
    }
    if (!found) continue;
    DropColumnRecordIfDefault(at);
    return;
  }
}

// Searches cells only. A frame in a header or footer, like an unknown one, leaves both results at
// 0, and callers test the column for that.
void VCellView::FindFrameCell(const VFrame* frame, int32_t* column, int32_t* row) const {
  *column = *row = 0;
  int32_t at = 0;
  while (auto* record = static_cast<const VCellColumn*>(fColumns.Records().NextFrom(&at))) {
    const VIndexedList* cells = record->GetCells();
    if (!cells) continue;
    int32_t r = 0;
    while (auto* cell = static_cast<const VCell*>(cells->NextFrom(&r))) {
      if (!cell->ContainsFrame(frame)) continue;
      *column = at;
      *row = r;
      return;
    }
  }
}

void VCellView::CopyFramesInto(VCellScrolledView* target, const VCellScrolledView* source) {
  if (!target || !source) return;
  std::vector<VFrame*> children;
  // The children are collected before any frame is cloned, so the loop below does not depend on
  // child lists that change while copies are placed. Child numbers start at 1.
  for (int32_t i = 1; i <= source->CountChildren(); ++i) children.push_back(source->GetChild(i));
  for (VFrame* child : children) {
    int32_t column = 0, row = 0;
    FindFrameCell(child, &column, &row);
    if (column == 0) continue;  // a child no cell lists stays with its own pane
    if (VFrame* copy = child->Clone(target, 0)) SetCellFrameInView(target, column, row, copy, false);
  }
}

// After a change of the columns (or rows) every listed frame goes to the current place of its cell.
void VCellView::MoveCellFrames(bool columns) {
  int32_t at = 0;
  if (columns) {
    while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
      // In the column case only x and width change; y and height are read back from the frame and
      // kept.
      const int32_t left = GetColumnLeft(at, true), width = GetColumnWidth(at, true);
      auto move = [&](const VCell* cell, int32_t x, int32_t w) {
        if (!cell) return;
        for (VFrame* frame : cell->GetFrames()) {
          frame->SetPosition(x, frame->GetY(), kRedrawLater);
          frame->SetSize(w, frame->GetHeight(), kRedrawLater);
        }
      };
      // Headers and footers lie in strips of their own and take the column's place measured with
      // false, as when their frames were set; cells use the values measured with true.
      move(record->GetHeaderCell(), GetColumnLeft(at, false), GetColumnWidth(at, false));
      move(record->GetFooterCell(), GetColumnLeft(at, false), GetColumnWidth(at, false));
      if (VIndexedList* cells = record->GetCells()) {
        int32_t row = 0;
        while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) move(cell, left, width);
      }
    }
    return;
  }
  auto move = [&](const VCell* cell, int32_t row) {
    if (!cell) return;
    // In the row case only top and height change, so column headers and footers, which have no
    // row, are not visited below.
    const int32_t top = GetRowTop(row, true), height = GetRowHeight(row, true);
    for (VFrame* frame : cell->GetFrames()) {
      frame->SetPosition(frame->GetX(), top, kRedrawLater);
      frame->SetSize(frame->GetWidth(), height, kRedrawLater);
    }
  };
  while (VCellLine* record = fRows.NextHolderRecord(&at)) move(record->GetHeaderCell(), at);
  at = 0;
  while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
    if (VIndexedList* cells = record->GetCells()) {
      int32_t row = 0;
      while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) move(cell, row);
    }
  }
}

// Rows inserted: the cells' holders move down with their rows.
void VCellView::ShiftCellHolders(int32_t position, int32_t count) {
  // Only holders inside the column records are moved; row header holders sit in the row records
  // and are not touched here.
  int32_t at = 0;
  while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at)))
    if (VIndexedList* cells = record->GetCells()) cells->InsertRange(position, count);
}

// Lines about to be deleted: their holders are disposed of, with their frames for the cells of deleted rows
// and, where asked, for deleted columns and row headers; the holders of the cells below deleted rows move up.
void VCellView::DisposeLineHolders(bool columns, int32_t position, int32_t count, bool frames) {
  VCellScrolledView* pane = GetCurrentCellsPane();
  const int64_t end = int64_t(position) + count;
  // Captures by reference, so setting frames to true further down changes what this lambda does
  // for the cells of deleted rows.
  auto dispose = [&](VCell* cell, int32_t column, int32_t row) {
    if (!cell) return;
    if (frames) cell->DisposeHolder(pane, column, row);
    else cell->ForgetFrames();
  };
  int32_t at = 0;
  if (columns) {
    // The walk goes on from the number after at, so starting one before position makes position
    // the first column that can be found.
    at = position - 1;
    while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
      if (at >= end) break;
      dispose(record->GetHeaderCell(), at, VCell::kHeaderLine);
      dispose(record->GetFooterCell(), at, VCell::kFooterLine);
      if (VIndexedList* cells = record->GetCells()) {
        int32_t row = 0;
        while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) dispose(cell, at, row);
      }
    }
    // The column records themselves stay in place here, and the row records are not looked at.
    return;
  }
  at = position - 1;
  while (VCellLine* record = fRows.NextHolderRecord(&at)) {
    if (at >= end) break;
    // Only the contents of the row header holders are dealt with; the row records are not removed
    // here.
    dispose(record->GetHeaderCell(), -1, at);
  }
  // The cells of deleted rows always lose their frames.
  frames = true;
  at = 0;
  while (auto* record = static_cast<VCellColumn*>(fColumns.NextHolderRecord(&at))) {
    VIndexedList* cells = record->GetCells();
    if (!cells) continue;
    // Starts one before the first deleted row for the same reason as above, then stops at the
    // first holder beyond the range.
    int32_t row = position - 1;
    while (auto* cell = static_cast<VCell*>(cells->NextFrom(&row))) {
      if (row >= end) break;
      dispose(cell, at, row);
    }
    // Follows the disposal, as the numbers change now: after deleting rows 5 to 7 the holder of
    // row 8 is found at row 5.
    cells->DeleteRange(position, count, false);
    record->PruneCells();
  }
  // A separate pass, so no column record is removed while the loop above still works on it. It
  // goes by column number, which stays valid when the record just visited is dropped.
  for (int32_t column = 0; fColumns.NextHolderRecord(&column);) DropColumnRecordIfDefault(column);
}
