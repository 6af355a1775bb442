// The range arithmetic and the two list algorithms. Every piece is cut from the ranges at hand with 64-bit
// edges, so an open end (the largest 32-bit value) never overflows: the part after an open end is empty.
#include "toolbox/grids/VCellRange.h"

#include <algorithm>

namespace {

constexpr int64_t kOpen = VCellRange::kOpenEnd;

// A piece from 64-bit edges; one that lies outside 1..open is empty.
bool MakePiece(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow, VCellRange* piece) {
  // The upper bounds are checked before the casts: an edge one past the open end fits in 64 bits
  // and is refused here instead of wrapping to a negative column or row.
  if (firstColumn > lastColumn || firstRow > lastRow || lastColumn < 1 || lastRow < 1 || firstColumn > kOpen ||
      firstRow > kOpen)
    return false;
  piece->Set(int32_t(firstColumn), int32_t(firstRow), int32_t(std::min(lastColumn, kOpen)),
             int32_t(std::min(lastRow, kOpen)));
  return !piece->IsEmpty();
}

// Goes through AddToList, so a piece that overlaps or touches other ranges of the list is cut or
// merged in its turn.
void AddPiece(int64_t fc, int64_t fr, int64_t lc, int64_t lr, VCellRangeList& list) {
  VCellRange piece;
  if (MakePiece(fc, fr, lc, lr, &piece)) piece.AddToList(list);
}

void RemovePiece(int64_t fc, int64_t fr, int64_t lc, int64_t lr, VCellRangeList& list) {
  VCellRange piece;
  if (MakePiece(fc, fr, lc, lr, &piece)) piece.RemoveFromList(list);
}

// Appends without looking at the list, so it suits only pieces known to meet no other range, such
// as the rest of a range just taken out of a disjoint list.
void AppendPiece(int64_t fc, int64_t fr, int64_t lc, int64_t lr, VCellRangeList& list) {
  VCellRange piece;
  if (MakePiece(fc, fr, lc, lr, &piece)) list.InsertLast(new VCellRange(piece));
}

// An end moved by a count, an open end staying open and a closed one never reaching it.
int32_t MovedEnd(int32_t end, int64_t delta) {
  if (end == VCellRange::kOpenEnd) return end;
  // Stopping one short of the open end keeps a closed range closed; reaching that value would
  // silently turn it into a range through the end.
  return int32_t(std::clamp<int64_t>(end + delta, 0, kOpen - 1));
}

// One axis of the shifts; first and last are a range's two ends on that axis.
void ShiftInserted(int32_t& first, int32_t& last, int32_t position, int32_t count) {
  if (count <= 0) return;
  if (first >= position) {
    first = MovedEnd(first, count);
    last = MovedEnd(last, count);
  } else if (last >= position) {
    last = MovedEnd(last, count);
  }
}

// Answers false when the range lost all its cells on that axis.
bool ShiftDeleted(int32_t& first, int32_t& last, int32_t position, int32_t count) {
  if (count <= 0) return true;
  const int64_t end = int64_t(position) + count;  // first kept number after the block
  if (first >= end) {
    first = MovedEnd(first, -count);
    last = MovedEnd(last, -count);
  } else if (first >= position) {
    // An open range cannot be lost, as it goes on past any block; it just starts at the block's
    // position.
    if (last != VCellRange::kOpenEnd && last < end) return false;
    first = position;
    last = MovedEnd(last, -count);
  } else if (last != VCellRange::kOpenEnd) {
    if (last >= end)
      last = MovedEnd(last, -count);
    else if (last >= position)
      last = position - 1;
  }
  return true;
}

}  // namespace

void VCellRange::Set(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
  fFirstColumn = firstColumn;
  fFirstRow = firstRow;
  fLastColumn = lastColumn;
  fLastRow = lastRow;
}

bool VCellRange::IsEmpty() const {
  // The tests for 0 are needed for the default range, whose ends are all 0 and so not in the wrong
  // order.
  return fLastColumn == 0 || fLastRow == 0 || fLastColumn < fFirstColumn || fLastRow < fFirstRow;
}

bool VCellRange::Contains(const VCellRange& o) const {
  return o.fFirstColumn >= fFirstColumn && o.fLastColumn <= fLastColumn && o.fFirstRow >= fFirstRow &&
         o.fLastRow <= fLastRow;
}

bool VCellRange::Intersects(const VCellRange& o) const {
  // Ends are inclusive, so ranges that share a single column and row already intersect, while mere
  // neighbours do not.
  return fFirstColumn <= o.fLastColumn && o.fFirstColumn <= fLastColumn && fFirstRow <= o.fLastRow &&
         o.fFirstRow <= fLastRow;
}

void VCellRange::IntersectWith(const VCellRange& o) {
  if (!Intersects(o)) {
    Set(0, 0, 0, 0);
    return;
  }
  Set(std::max(fFirstColumn, o.fFirstColumn), std::max(fFirstRow, o.fFirstRow), std::min(fLastColumn, o.fLastColumn),
      std::min(fLastRow, o.fLastRow));
}

void VCellRange::UnionWith(const VCellRange& o) {
  // Both ranges should hold cells, since an all-0 range would pull the first ends down to 0. The
  // result may also cover cells that are in neither range.
  Set(std::min(fFirstColumn, o.fFirstColumn), std::min(fFirstRow, o.fFirstRow), std::max(fLastColumn, o.fLastColumn),
      std::max(fLastRow, o.fLastRow));
}

bool VCellRange::ContainsCell(int32_t column, int32_t row) const {
  return column >= fFirstColumn && column <= fLastColumn && row >= fFirstRow && row <= fLastRow;
}

bool VCellRange::IsAllCells() const {
  // A closed range that happens to span the present table does not count, because it would not
  // take in cells appended later.
  return fFirstColumn == 1 && fFirstRow == 1 && fLastColumn == kOpenEnd && fLastRow == kOpenEnd;
}

bool VCellRange::Equals(const VCellRange& o) const {
  return fFirstColumn == o.fFirstColumn && fFirstRow == o.fFirstRow && fLastColumn == o.fLastColumn &&
         fLastRow == o.fLastRow;
}

void VCellRange::ShiftForInsertedColumns(int32_t position, int32_t count) {
  ShiftInserted(fFirstColumn, fLastColumn, position, count);
}

void VCellRange::ShiftForInsertedRows(int32_t position, int32_t count) {
  ShiftInserted(fFirstRow, fLastRow, position, count);
}

void VCellRange::ShiftForDeletedColumns(int32_t position, int32_t count) {
  // A range that lost all its columns becomes empty but does not leave a list that holds it; that
  // is up to the caller.
  if (!ShiftDeleted(fFirstColumn, fLastColumn, position, count)) Set(0, 0, 0, 0);
}

void VCellRange::ShiftForDeletedRows(int32_t position, int32_t count) {
  if (!ShiftDeleted(fFirstRow, fLastRow, position, count)) Set(0, 0, 0, 0);
}

void VCellRange::AddToList(VCellRangeList& list) const {
  if (IsEmpty()) return;
  for (auto* node = list.GetFirstNode(); node;) {  // what this range covers goes
    // The next node is read first because deleting the item takes its node out of the list.
    auto* next = node->next;
    if (Contains(*node->item)) list.DeleteItem(node->item, false);
    node = next;
  }
  const VCellRange& r = *this;
  for (auto* node = list.GetFirstNode(); node; node = node->next) {
    VCellRange* q = node->item;
    if (q->Contains(r)) return;
    const bool sameRows = q->fFirstRow == r.fFirstRow && q->fLastRow == r.fLastRow;
    const bool sameColumns = q->fFirstColumn == r.fFirstColumn && q->fLastColumn == r.fLastColumn;
    // The sums are 64-bit because one past an open end overflows 32 bits. Touching includes direct
    // neighbours: columns 1 to 3 and 4 to 6 over the same rows merge into 1 to 6.
    const bool columnsTouch =
        int64_t(q->fLastColumn) + 1 >= r.fFirstColumn && int64_t(r.fLastColumn) >= int64_t(q->fFirstColumn) - 1;
    const bool rowsTouch = int64_t(q->fLastRow) + 1 >= r.fFirstRow && int64_t(r.fLastRow) >= int64_t(q->fFirstRow) - 1;
    if ((sameRows && columnsTouch) || (sameColumns && rowsTouch)) {
      // The union is built before the old range is deleted, then added afresh, since the larger
      // rectangle may now cover or touch others. Each such round takes one range out of the list,
      // so the recursion ends.
      VCellRange merged(*q);
      merged.UnionWith(r);
      list.DeleteItem(q, false);
      merged.AddToList(list);
      return;
    }
    if (!q->Intersects(r)) continue;
    const bool outLeft = r.fFirstColumn < q->fFirstColumn;
    const bool outRight = r.fLastColumn > q->fLastColumn;
    const bool outTop = r.fFirstRow < q->fFirstRow;
    const bool outBottom = r.fLastRow > q->fLastRow;
    const VCellRange here(*q);  // the pieces are cut from a copy: adding them changes the list
    const int64_t qfc = here.fFirstColumn, qlc = here.fLastColumn, qfr = here.fFirstRow, qlr = here.fLastRow;
    // Sticking out on one side leaves one piece: with columns 1 to 5, rows 1 to 10 in the list,
    // adding columns 4 to 8, rows 3 to 6 adds just columns 6 to 8 of those rows.
    if (!outTop && !outBottom && outLeft != outRight) {
      if (outRight)
        AddPiece(qlc + 1, r.fFirstRow, r.fLastColumn, r.fLastRow, list);
      else
        AddPiece(r.fFirstColumn, r.fFirstRow, qfc - 1, r.fLastRow, list);
    } else if (outLeft || outRight || (outTop && outBottom)) {
      // These strips may overlap at the corners, which is harmless because each is added through
      // AddToList; strips on sides where nothing sticks out are empty.
      AddPiece(r.fFirstColumn, r.fFirstRow, qfc - 1, r.fLastRow, list);
      AddPiece(r.fFirstColumn, r.fFirstRow, r.fLastColumn, qfr - 1, list);
      AddPiece(qlc + 1, r.fFirstRow, r.fLastColumn, r.fLastRow, list);
      AddPiece(r.fFirstColumn, qlr + 1, r.fLastColumn, r.fLastRow, list);
    } else if (outBottom) {
      AddPiece(r.fFirstColumn, qlr + 1, r.fLastColumn, r.fLastRow, list);
    } else {
      AddPiece(r.fFirstColumn, r.fFirstRow, r.fLastColumn, qfr - 1, list);
    }
    // The pieces have already been compared with the whole list, so going on with the uncut range
    // would add cells twice.
    return;
  }
  list.InsertLast(new VCellRange(r));
}

void VCellRange::RemoveFromList(VCellRangeList& list) const {
  // Works on a copy because the aligned case below shortens the range as it passes along the list.
  VCellRange r(*this);
  for (auto* node = list.GetFirstNode(); node && !r.IsEmpty();) {
    VCellRange* q = node->item;
    auto* next = node->next;
    if (!q->Intersects(r)) {
      node = next;
      continue;
    }
    const VCellRange here(*q);
    const int64_t qfc = here.fFirstColumn, qlc = here.fLastColumn, qfr = here.fFirstRow, qlr = here.fLastRow;
    if (r.Contains(here)) {
      // The listed range goes entirely, and what surrounds it is removed separately. The side
      // strips take the full height and the others just the middle columns, so no cell is handled
      // twice.
      list.DeleteItem(q, false);
      RemovePiece(r.fFirstColumn, r.fFirstRow, qfc - 1, r.fLastRow, list);
      RemovePiece(qfc, r.fFirstRow, qlc, qfr - 1, list);
      RemovePiece(qfc, qlr + 1, qlc, r.fLastRow, list);
      RemovePiece(qlc + 1, r.fFirstRow, r.fLastColumn, r.fLastRow, list);
      return;
    }
    if (here.Contains(r)) {
      // Up to four pieces replace the range. Taking cell 3, 3 out of columns and rows 1 to 5
      // leaves columns 1 to 2, column 3 above and below, and columns 4 to 5. The list is disjoint,
      // so no other range can hold these cells.
      list.DeleteItem(q, false);
      AppendPiece(qfc, qfr, int64_t(r.fFirstColumn) - 1, qlr, list);
      AppendPiece(r.fFirstColumn, qfr, r.fLastColumn, int64_t(r.fFirstRow) - 1, list);
      AppendPiece(r.fFirstColumn, int64_t(r.fLastRow) + 1, r.fLastColumn, qlr, list);
      AppendPiece(int64_t(r.fLastColumn) + 1, qfr, qlc, qlr, list);
      return;
    }
    const bool sameRows = here.fFirstRow == r.fFirstRow && here.fLastRow == r.fLastRow;
    const bool sameColumns = here.fFirstColumn == r.fFirstColumn && here.fLastColumn == r.fLastColumn;
    // With one axis equal, both ranges are trimmed in place and the walk goes on with the rest.
    // Listed columns 4 to 8 minus 2 to 5 leave 6 to 8 in the list and 2 to 3 still to remove.
    if (sameRows || sameColumns) {
      int32_t& qFirst = sameRows ? q->fFirstColumn : q->fFirstRow;
      int32_t& qLast = sameRows ? q->fLastColumn : q->fLastRow;
      int32_t& rFirst = sameRows ? r.fFirstColumn : r.fFirstRow;
      int32_t& rLast = sameRows ? r.fLastColumn : r.fLastRow;
      if (rFirst < qFirst) {
        const int32_t oldLast = rLast;
        rLast = qFirst - 1;
        qFirst = oldLast + 1;  // oldLast is before qLast, so never the open end
      } else {
        const int32_t oldFirst = rFirst;
        rFirst = qLast + 1;  // qLast is before rLast, so never the open end
        qLast = oldFirst - 1;
      }
      if (q->IsEmpty()) list.DeleteItem(q, false);
      node = next;
      continue;
    }
    // The ranges overlap at a corner or cross each other. The shared part lies inside the listed
    // range, so removing it takes the splitting case above; the strips around it then go through
    // the list on their own.
    VCellRange common(r);
    common.IntersectWith(here);
    common.RemoveFromList(list);
    const int64_t ifc = common.fFirstColumn, ilc = common.fLastColumn, ifr = common.fFirstRow, ilr = common.fLastRow;
    RemovePiece(r.fFirstColumn, r.fFirstRow, ifc - 1, r.fLastRow, list);
    RemovePiece(ifc, r.fFirstRow, ilc, ifr - 1, list);
    RemovePiece(ifc, ilr + 1, ilc, r.fLastRow, list);
    RemovePiece(ilc + 1, r.fFirstRow, r.fLastColumn, r.fLastRow, list);
    return;
  }
}

void CopyRangeList(const VCellRangeList& from, VCellRangeList& to) {
  // The copies belong to the target list. They are appended without merging, so the target stays
  // disjoint only if it was empty or held none of these cells.
  for (auto* node = from.GetFirstNode(); node; node = node->next) to.InsertLast(new VCellRange(*node->item));
}
