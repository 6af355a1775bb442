// The range list algorithms against a brute-force model: a set of cells in a small table where the open
// end stands for the table's last column or row. Random sequences of adds, removes and shifts must leave
// the list disjoint and holding exactly the model's cells.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "toolbox/grids/VCellRange.h"

namespace {

constexpr int32_t kOpen = VCellRange::kOpenEnd;
constexpr int32_t kSide = 12;  // the model's table: columns and rows 1..kSide

using Cells = std::set<std::pair<int32_t, int32_t>>;

// Lets an open end be walked like a fixed one: kOpen becomes 12, any other end stays.
int32_t Bound(int32_t end) { return end == kOpen ? kSide : end; }

Cells CellsOf(const VCellRange& r) {
  Cells cells;
  if (r.IsEmpty()) return cells;
  // The second test against kSide matters after a shift: columns 3 to 12 moved by an insertion of
  // 2 end at 14, and what lies past 12 is left out, as the model leaves it out.
  for (int32_t c = r.GetFirstColumn(); c <= Bound(r.GetLastColumn()) && c <= kSide; ++c)
    for (int32_t w = r.GetFirstRow(); w <= Bound(r.GetLastRow()) && w <= kSide; ++w) cells.insert({c, w});
  return cells;
}

// Writes the ranges in list order, so comparing two descriptions also compares the order of the
// pieces.
std::string Describe(const VCellRangeList& list) {
  std::ostringstream out;
  for (auto* n = list.GetFirstNode(); n; n = n->next)
    out << "(" << n->item->GetFirstColumn() << "," << n->item->GetFirstRow() << "," << n->item->GetLastColumn()
        << "," << n->item->GetLastRow() << ") ";
  return out.str();
}

// The list's cells, failing when a cell is in two ranges or a range is empty.
Cells CellsOfList(const VCellRangeList& list) {
  Cells all;
  for (auto* n = list.GetFirstNode(); n; n = n->next) {
    EXPECT_FALSE(n->item->IsEmpty()) << Describe(list);
    for (const auto& cell : CellsOf(*n->item))
      EXPECT_TRUE(all.insert(cell).second) << "cell " << cell.first << "," << cell.second << " twice in "
                                           << Describe(list);
  }
  return all;
}

// Ranges start at 1 to 11 and reach up to 5 further, so a start of 10 with a span of 5 is cut from
// 15 to 12. Each end is opened on its own about one time in ten, and an open end must pass the cut
// unchanged.
VCellRange RandomRange(std::mt19937& random) {
  std::uniform_int_distribution<int32_t> first(1, kSide - 1), span(0, 5), kind(0, 9);
  const int32_t fc = first(random), fr = first(random);
  int32_t lc = fc + span(random), lr = fr + span(random);
  if (kind(random) == 0) lc = kOpen;
  if (kind(random) == 0) lr = kOpen;
  return VCellRange(fc, fr, std::min(lc, kSide) == kSide && lc != kOpen ? kSide : lc,
                    std::min(lr, kSide) == kSide && lr != kOpen ? kSide : lr);
}

TEST(VCellRangeTest, RandomAddsAndRemovesKeepTheListDisjointAndExact) {
  // The fixed seed repeats the same sequence, so a failure can be run again.
  std::mt19937 random(4001);
  for (int run = 0; run < 400; ++run) {
    VCellRangeList list;
    Cells model;
    for (int step = 0; step < 30; ++step) {
      const VCellRange r = RandomRange(random);
      // About two steps in three add, so the list tends to fill up and removals have something to
      // cut.
      const bool add = random() % 3 != 0;
      // Taken before the change, since the list no longer shows its earlier ranges when the check
      // fails.
      const std::string before = Describe(list);
      if (add) {
        r.AddToList(list);
        for (const auto& cell : CellsOf(r)) model.insert(cell);
      } else {
        r.RemoveFromList(list);
        for (const auto& cell : CellsOf(r)) model.erase(cell);
      }
      ASSERT_EQ(CellsOfList(list), model) << (add ? "adding " : "removing ") << Describe(VCellRangeList()) << "("
                                          << r.GetFirstColumn() << "," << r.GetFirstRow() << ","
                                          << r.GetLastColumn() << "," << r.GetLastRow() << ") to " << before;
    }
  }
}

// A shift maps cells: inserted columns join a range that holds the column before and the one at the position.
TEST(VCellRangeTest, RandomShiftsMoveTheSameCells) {
  std::mt19937 random(4002);
  // The axis value picks the operation: 0 inserts columns, 1 inserts rows, 2 deletes columns, 3
  // deletes rows.
  std::uniform_int_distribution<int32_t> position(1, kSide / 2), count(1, 3), axis(0, 3);
  for (int run = 0; run < 3000; ++run) {
    VCellRange r = RandomRange(random);
    const int32_t p = position(random), n = count(random), what = axis(random);
    const Cells before = CellsOf(r);
    const bool columns = what % 2 == 0;
    const bool inserting = what < 2;
    Cells expected;
    // The pair is a copy, so moving v leaves the cells in before as they were. For position 3 and
    // count 2, an insertion moves column 4 to 6, while a deletion drops columns 3 and 4 and moves
    // 5 to 3.
    for (auto [c, w] : before) {
      int32_t& v = columns ? c : w;
      if (inserting) {
        if (v >= p) v += n;
      } else {
        if (v >= p && v < p + n) continue;
        if (v >= p + n) v -= n;
      }
      if (c <= kSide && w <= kSide) expected.insert({c, w});
    }
    if (inserting) {
      // A range grows only when it lies on both sides of the position. Columns 1 to 3 with 2
      // inserted at 3 become 1 to 5, but a range starting at the position just moves. At position
      // 1 nothing can lie before, so no range grows.
      const bool spans = columns ? r.ContainsCell(p - 1, r.GetFirstRow()) && r.ContainsCell(p, r.GetFirstRow())
                                 : r.ContainsCell(r.GetFirstColumn(), p - 1) && r.ContainsCell(r.GetFirstColumn(), p);
      if (spans)
        for (const auto& cell : before) {
          auto [c, w] = cell;
          // Takes one cell for each row or column crossed and fills the n new places beside it.
          if ((columns ? c : w) != p) continue;
          for (int32_t k = 0; k < n; ++k) {
            auto added = columns ? std::make_pair(p + k, w) : std::make_pair(c, p + k);
            if (added.first <= kSide && added.second <= kSide) expected.insert(added);
          }
        }
    } else {
      // Deleting leaves the open end open: the last cells of the model table are still covered.
      if ((columns ? r.GetLastColumn() : r.GetLastRow()) == kOpen)
        for (const auto& cell : before) {
          auto [c, w] = cell;
          if ((columns ? c : w) != kSide) continue;
          for (int32_t k = 0; k < n; ++k) {
            auto added = columns ? std::make_pair(kSide - k, w) : std::make_pair(c, kSide - k);
            expected.insert(added);
          }
        }
    }
    // The shift changes r in place, so the checks above had to read it first, and the failure
    // message needs this copy.
    const VCellRange original(r);
    if (inserting)
      columns ? r.ShiftForInsertedColumns(p, n) : r.ShiftForInsertedRows(p, n);
    else
      columns ? r.ShiftForDeletedColumns(p, n) : r.ShiftForDeletedRows(p, n);
    EXPECT_EQ(CellsOf(r), expected) << (inserting ? "insert " : "delete ") << (columns ? "columns " : "rows ") << p
                                    << "+" << n << " on (" << original.GetFirstColumn() << ","
                                    << original.GetFirstRow() << "," << original.GetLastColumn() << ","
                                    << original.GetLastRow() << ")";
  }
}

struct ListCase {
  std::vector<VCellRange> start;
  VCellRange change;
  bool add;
  std::vector<VCellRange> expected;
};

TEST(VCellRangeTest, ListOperationsGiveTheDocumentedPieces) {
  // Each range reads first column, first row, last column, last row. In the second case the old
  // range stays whole and the new one is cut around it, into column 2 for rows 2 to 4 and row 2
  // for columns 3 to 4. In the third, the hole leaves column 1, the cells above and below it, then
  // column 3.
  const ListCase kCases[] = {
      {{{1, 1, 2, kOpen}}, {3, 1, 3, kOpen}, true, {{1, 1, 3, kOpen}}},
      {{{3, 3, 5, 5}}, {2, 2, 4, 4}, true, {{3, 3, 5, 5}, {2, 2, 2, 4}, {3, 2, 4, 2}}},
      {{{1, 1, 3, 3}}, {2, 2, 2, 2}, false, {{1, 1, 1, 3}, {2, 1, 2, 1}, {2, 3, 2, 3}, {3, 1, 3, 3}}},
      {{}, {2, 2, 4, 4}, false, {}},
  };
  for (const auto& c : kCases) {
    VCellRangeList list;
    // The list holds pointers, so it is given new copies and the table of cases stays unchanged.
    for (const auto& r : c.start) list.InsertLast(new VCellRange(r));
    c.add ? c.change.AddToList(list) : c.change.RemoveFromList(list);
    VCellRangeList expected;
    for (const auto& r : c.expected) expected.InsertLast(new VCellRange(r));
    EXPECT_EQ(Describe(list), Describe(expected));
  }
}

struct ShiftCase {
  VCellRange start;
  bool insert;
  int32_t position, count;
  VCellRange expected;
};

TEST(VCellRangeTest, ColumnShiftsFollowTheTable) {
  // A range wholly inside the deleted columns becomes empty, written as four zeros. In the last
  // case columns 3 and 4 go, so the old column 5 becomes the new start at 3 and the end stays
  // open.
  const ShiftCase kCases[] = {
      {{1, 4, kOpen, 4}, true, 1, 2, {3, 4, kOpen, 4}},  {{1, 1, 2, 1}, true, 3, 2, {1, 1, 2, 1}},
      {{1, 1, 3, 1}, true, 3, 2, {1, 1, 5, 1}},          {{3, 1, 4, 1}, true, 3, 2, {5, 1, 6, 1}},
      {{1, 1, 3, 1}, false, 3, 2, {1, 1, 2, 1}},         {{1, 1, 6, 1}, false, 3, 2, {1, 1, 4, 1}},
      {{3, 1, 4, 1}, false, 3, 2, {0, 0, 0, 0}},         {{4, 1, kOpen, 1}, false, 3, 2, {3, 1, kOpen, 1}},
  };
  for (const auto& c : kCases) {
    VCellRange r(c.start);
    c.insert ? r.ShiftForInsertedColumns(c.position, c.count) : r.ShiftForDeletedColumns(c.position, c.count);
    // Compares the ranges themselves, because the cell sets of the random tests cannot tell an
    // open end from a fixed end at 12.
    EXPECT_TRUE(r.Equals(c.expected)) << r.GetFirstColumn() << "," << r.GetFirstRow() << "," << r.GetLastColumn()
                                      << "," << r.GetLastRow();
  }
}

}  // namespace
