// The cell view's layout and structure against a brute-force model: a vector of the columns' and rows'
// sizes and a set of selected cells, changed by random sequences of inserts, deletes, resizes and hides;
// every position query and the selection must agree with the model after each step.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/grids/VCellRecords.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// As a last column or row, this reaches past whatever count the view has, so the model clamps it
// to its own line count before looping over cells.
constexpr int32_t kOpen = VCellRange::kOpenEnd;

// One column or row of the model. Size and visibility are kept apart, so a hidden line remembers
// its size and has it again when shown.
struct Line {
  int16_t size = -1;  // -1 the default
  bool shown = true;
};

// The expected state, in the simplest form that can be right: a plain entry for every line and
// every selected cell as a column, row pair, with no ranges and no stored positions.
struct Model {
  std::vector<Line> columns, rows;  // [0] is line 1
  std::set<std::pair<int32_t, int32_t>> selected;
};

// Hiding wins over any size, and only then does -1 fall back to the default given by the caller.
// The number n counts from 1, so it must lie between 1 and the vector's size.
int32_t SizeOf(const std::vector<Line>& lines, int32_t n, int32_t def) {
  const Line& l = lines[n - 1];
  return !l.shown ? 0 : l.size == -1 ? def : l.size;
}

// Positions are summed up line by line and compared with the view's answers. An ASSERT in here
// leaves only this function, so the caller has to look at HasFatalFailure() itself before going
// on.
void ExpectSameLayout(const VCellView& view, const Model& m, const char* step) {
  ASSERT_EQ(view.GetColumnCount(), int32_t(m.columns.size())) << step;
  ASSERT_EQ(view.GetRowCount(), int32_t(m.rows.size())) << step;
  int32_t left = 0;
  for (int32_t c = 1; c <= view.GetColumnCount(); ++c) {
    const int32_t w = SizeOf(m.columns, c, 80);
    ASSERT_EQ(view.GetColumnLeft(c, false), left) << step << " column " << c;
    ASSERT_EQ(view.GetColumnWidth(c, false), w) << step << " column " << c;
    // A line of no width contains no point, so there is no x to ask for. With widths 80, 0, 80 the
    // second and third column both begin at 80, and x 80 must give column 3.
    if (w > 0) {
      ASSERT_EQ(view.ColumnAtX(left, false), c) << step << " x " << left;
      ASSERT_EQ(view.ColumnAtX(left + w - 1, false), c) << step << " x " << left + w - 1;
    }
    left += w;
  }
  // The sum is now the first x to the right of everything, which belongs to no column. With no
  // columns, or with all of them hidden, this is x 0 and the answer is still 0.
  ASSERT_EQ(view.ColumnAtX(left, false), 0) << step << " past the last column";
  int32_t top = 0;
  for (int32_t r = 1; r <= view.GetRowCount(); ++r) {
    const int32_t h = SizeOf(m.rows, r, 20);
    ASSERT_EQ(view.GetRowTop(r, false), top) << step << " row " << r;
    if (h > 0) {
      ASSERT_EQ(view.RowAtY(top + h - 1, false), r) << step << " y " << top + h - 1;
    }
    top += h;
  }
  for (int32_t c = 1; c <= view.GetColumnCount(); ++c)
    for (int32_t r = 1; r <= view.GetRowCount(); ++r)
      ASSERT_EQ(view.IsCellSelected(c, r), m.selected.count({c, r}) > 0) << step << " cell " << c << "," << r;
}

TEST(VCellViewModelTest, RandomStructureChangesMatchTheModel) {
  // The seed is fixed and the generator's sequence is set by the standard, so a failing run and
  // step come back the same way each time.
  std::mt19937 random(4010);
  for (int run = 0; run < 60; ++run) {
    VCellView view(nullptr, nullptr, 4, 5, false, false, false);
    Model m;
    m.columns.resize(4);
    m.rows.resize(5);
    for (int step = 0; step < 40; ++step) {
      // Of the nine values two insert, two delete, two resize, one hides and two select. Resizing
      // and hiding also turn into a selection when the axis has no lines left, since a remainder
      // by a count of 0 is undefined.
      const int what = random() % 9;
      const bool columns = random() % 2 == 0;
      std::vector<Line>& lines = columns ? m.columns : m.rows;
      const int32_t count = int32_t(lines.size());
      // The range is 1 to count + 2, so inserts and deletes are also tried just after the last
      // line and one beyond that.
      const int32_t position = 1 + int32_t(random() % (count + 2));
      const int32_t n = 1 + int32_t(random() % 3);
      const char* label = "";
      // Renumbers the selected cells along the changed axis; a map result of 0 drops the cell. The
      // result is gathered in a second set because set elements cannot be changed in place, and a
      // moved cell could meet one that has not moved yet. The loop variables are copies, so
      // writing to v leaves the old set alone.
      auto moveSelection = [&](auto map) {
        std::set<std::pair<int32_t, int32_t>> out;
        for (auto [c, r] : m.selected) {
          int32_t& v = columns ? c : r;
          if (!map(v)) continue;
          v = map(v);
          out.insert({c, r});
        }
        m.selected = out;
      };
      if (what <= 1) {
        label = "insert";
        // A position beyond the end appends: with 4 lines, position 6 becomes 5. The view gets the
        // unclamped position and has to come to the same result.
        const int32_t at = std::min(position, count + 1);
        // Cells move after the position; a selected block spanning it grows into the new lines, so the
        // model takes the view's word only for the new lines and checks all others.
        columns ? view.InsertColumns(position, n, true) : view.InsertRows(position, n, true);
        lines.insert(lines.begin() + (at - 1), n, Line{});
        moveSelection([&](int32_t v) { return v >= at ? v + n : v; });
        for (int32_t k = at; k < at + n; ++k)
          for (int32_t o = 1; o <= (columns ? int32_t(m.rows.size()) : int32_t(m.columns.size())); ++o) {
            const int32_t c = columns ? k : o, r = columns ? o : k;
            if (view.IsCellSelected(c, r)) m.selected.insert({c, r});
          }
      } else if (what <= 3) {
        label = "delete";
        columns ? view.DeleteColumns(position, n, true, true) : view.DeleteRows(position, n, false, true);
        // A delete that starts after the last line must change nothing, so the model is left as it
        // is.
        if (position <= count) {
          // The run is cut at the last line: of 5 lines, deleting 3 from position 4 removes only 4
          // and 5, so removed is 2.
          const int32_t last = std::min(position + n - 1, count);
          lines.erase(lines.begin() + (position - 1), lines.begin() + last);
          const int32_t removed = last - position + 1;
          // Lines before the run keep their number, lines after it move down by the number
          // removed, and the run itself maps to 0, which drops its cells.
          moveSelection([&](int32_t v) { return v < position ? v : v > last ? v - removed : 0; });
        }
      } else if (what <= 5 && count > 0) {
        label = "resize";
        const int32_t line = 1 + int32_t(random() % count);
        // One time in five the size is -1, which takes the line back to the default; otherwise it
        // is 0 to 119. An explicit 0 takes no room but is still a size of its own and counts as a
        // difference.
        const int16_t size = int16_t(int(random() % 5) == 0 ? -1 : int(random() % 120));
        columns ? view.SetColumnWidth(size, line, 0) : view.SetRowHeight(size, line, 0);
        // Setting exactly the default size must leave the line without a size of its own, so 80
        // for a column or 20 for a row is noted as -1. Otherwise the record count below would come
        // out one too high.
        lines[line - 1].size = size == (columns ? 80 : 20) ? -1 : size;
      } else if (what == 6 && count > 0) {
        label = "hide";
        const int32_t line = 1 + int32_t(random() % count);
        const bool shown = random() % 2 == 0;
        columns ? view.SetColumnShown(line, shown, 0) : view.SetRowShown(line, shown, 0);
        lines[line - 1].shown = shown;
      } else {
        label = "select";
        // The first cell may lie outside the view, as both numbers go up to 6 whatever the counts
        // are. The loops below then have nothing to do and the model stays unchanged for that
        // part.
        const int32_t c = 1 + int32_t(random() % 6), r = 1 + int32_t(random() % 6);
        const int32_t lc = random() % 4 == 0 ? kOpen : c + int32_t(random() % 3);
        const int32_t lr = random() % 4 == 0 ? kOpen : r + int32_t(random() % 3);
        // Mode 0 replaces the selection, mode 1 adds the range to it and mode 2 takes the range
        // out.
        const int16_t mode = int16_t(random() % 3);
        view.SetSelection(VCellRange(c, r, lc, lr), mode, -1, -1, false);
        if (mode == 0) m.selected.clear();
        for (int32_t x = c; x <= std::min<int32_t>(lc, int32_t(m.columns.size())); ++x)
          for (int32_t y = r; y <= std::min<int32_t>(lr, int32_t(m.rows.size())); ++y)
            mode == 2 ? (void)m.selected.erase({x, y}) : (void)m.selected.insert({x, y});
      }
      // Records stay sparse: one per line that differs.
      int32_t differing = 0;
      // A line that is both resized and hidden adds 1, not 2, because one record holds both. Only
      // the axis picked for this step is counted.
      for (const Line& l : lines) differing += l.size != -1 || !l.shown;
      ASSERT_EQ(columns ? view.CountColumnRecords() : view.CountRowRecords(), differing) << label;
      ExpectSameLayout(view, m, label);
      // Without this the loop would carry on after a mismatch and every later step would fail as
      // well.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(VCellViewModelTest, PositionsOfADefaultViewAndItsRecords) {
  VCellView view(nullptr, nullptr, 5, 10, false, false, false);
  EXPECT_EQ(view.GetColumnLeft(3, false), 160);
  EXPECT_EQ(view.GetColumnLeft(1, false), 0);
  EXPECT_EQ(view.ColumnAtX(159, false), 2);
  EXPECT_EQ(view.ColumnAtX(160, false), 3);
  EXPECT_EQ(view.ColumnAtX(-1, false), 0);
  view.SetColumnLimits(10, 100, 2);  // limits only: laid out with the default width
  EXPECT_EQ(view.GetColumnLeft(3, false), 160);
  view.SetColumnShown(2, false, 0);
  // Column 2 no longer takes any room, so column 3 begins at 80 and x 80 passes over column 2.
  EXPECT_EQ(view.GetColumnLeft(3, false), 80);
  EXPECT_EQ(view.ColumnAtX(80, false), 3);
  // The view has 10 rows. Row 11 has no height until filling is switched on, and the default
  // height of 20 after that.
  EXPECT_EQ(view.GetRowHeight(11, false), 0);
  view.SetFillRows(true);
  EXPECT_EQ(view.GetRowHeight(11, false), 20);
  view.SetZoom(1.5);
  view.SetColumnWidth(25, 4, 0);
  // 25 at a zoom of 1.5 is 37.5, and the fraction is cut off rather than rounded.
  EXPECT_EQ(view.GetColumnWidth(4, true), 37);
}

TEST(VCellViewModelTest, SettingTheDefaultWidthCreatesNoRecord) {
  VCellView view(nullptr, nullptr, 3, 3, false, false, false);
  view.SetColumnWidth(80, 2, 0);
  EXPECT_EQ(view.CountColumnRecords(), 0);
  view.SetColumnWidth(90, 2, 0);
  view.SetColumnWidth(-1, 2, 0);
  EXPECT_EQ(view.CountColumnRecords(), 0);
}

// Follows the ownership of a record. Taking one out hands it to the caller and leaves the line at
// its defaults; putting one in hands it back to the view.
TEST(VCellViewModelTest, RecordsAreTakenPutAndDroppedAtTheirDefaults) {
  VCellView view(nullptr, nullptr, 5, 4, false, false, false);
  view.SetColumnWidth(120, 2, 0);
  view.SetColumnLimits(30, 150, 2);
  ASSERT_EQ(view.CountColumnRecords(), 1);
  VCellColumn* record = view.TakeColumnRecord(2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(view.CountColumnRecords(), 0);
  EXPECT_EQ(view.GetColumnWidth(2, false), 80) << "the column is at the defaults without its record";
  EXPECT_EQ(view.GetColumnLeft(3, false), 160) << "the positions follow the record's going";
  EXPECT_EQ(view.TakeColumnRecord(2), nullptr);
  EXPECT_EQ(view.TakeColumnRecord(99), nullptr);
  view.PutColumnRecord(record, 4);
  EXPECT_EQ(view.GetColumnWidth(4, false), 120);
  int16_t low = 0, high = 0;
  view.GetColumnLimits(&low, &high, 4, false);
  // Both limits are checked in one number: 30 * 1000 + 150. They were set for column 2 and have
  // travelled with the record to column 4.
  EXPECT_EQ(low * 1000 + high, 30150);
  // A record put over another replaces it; out of the lines it is disposed of.
  view.PutColumnRecord(new VCellColumn(90), 4);
  EXPECT_EQ(view.GetColumnWidth(4, false), 90);
  EXPECT_EQ(view.CountColumnRecords(), 1);
  // The columns run from 1 to 5, so 6 and 0 lie just outside on either side and the count must not
  // change.
  view.PutColumnRecord(new VCellColumn(90), 6);
  view.PutColumnRecord(new VCellColumn(90), 0);
  EXPECT_EQ(view.CountColumnRecords(), 1);
  // A record at its defaults is dropped; one that differs stays.
  view.PutColumnRecord(new VCellColumn(-1), 1);
  view.PutRowRecord(new VCellRow(-1), 3);
  view.PutRowRecord(new VCellRow(33), 2);
  // Putting a record does not check whether it is needed: column 1 has one at its defaults next to
  // the 90 of column 4.
  EXPECT_EQ(view.CountColumnRecords(), 2);
  view.DropColumnRecordIfDefault(1);
  view.DropColumnRecordIfDefault(4);
  view.DropRowRecordIfDefault(3);
  view.DropRowRecordIfDefault(2);
  EXPECT_EQ(view.CountColumnRecords(), 1);
  EXPECT_EQ(view.CountRowRecords(), 1);
  // Row 1 has 20 and row 2 has 33, which makes 53. Once the record of row 2 is taken, the same top
  // is 20 + 20.
  EXPECT_EQ(view.GetRowTop(3, false), 53);
  delete view.TakeRowRecord(2);
  EXPECT_EQ(view.GetRowTop(3, false), 40);
}

TEST(VCellViewModelTest, WideningAColumnSpreadsOverTheFollowingOnesWhenFitting) {
  VCellView view(nullptr, nullptr, 4, 1, false, false, false);
  view.SetFitColumnsToView(true);
  view.SetColumnWidth(110, 1, 0);
  // Column 1 grew by 30, so the other three together must shrink from 240 to 210: 70 + 74 + 66.
  // The total stays at 320, though the shares are not equal.
  EXPECT_EQ(view.GetColumnWidth(2, false), 70);
  EXPECT_EQ(view.GetColumnWidth(3, false), 74);
  EXPECT_EQ(view.GetColumnWidth(4, false), 66);
  view.SetColumnShown(4, false, 0);  // the last column: nothing to spread over
  EXPECT_EQ(view.GetColumnWidth(3, false), 74);
}

// An expected column of 0 means that no current cell is left.
struct CurrentCase {
  int32_t deleteFirst, deleteCount, currentColumn;
  int32_t expectedColumn;
};

TEST(VCellViewModelTest, DeletingColumnsMovesOrClearsTheCurrentCell) {
  // Columns 2 and 3 go each time. Column 5 becomes 3, column 2 is deleted along with its current
  // cell, and column 1 lies before the run and stays.
  const CurrentCase kCases[] = {{2, 2, 5, 3}, {2, 2, 2, 0}, {2, 2, 1, 1}};
  for (const auto& c : kCases) {
    VCellView view(nullptr, nullptr, 5, 3, false, false, false);
    view.SelectCell(c.currentColumn, 1, 0, c.currentColumn, 1, false);
    view.DeleteColumns(c.deleteFirst, c.deleteCount, true, true);
    int32_t column = -1, row = -1;
    view.GetCurrentCell(&column, &row);
    EXPECT_EQ(column, c.expectedColumn) << "current column " << c.currentColumn;
  }
}

TEST(VCellViewModelTest, InsertingAtZeroOrNothingDoesNothingAndFarAppends) {
  VCellView view(nullptr, nullptr, 3, 1, false, false, false);
  view.InsertColumns(0, 2, true);
  view.InsertColumns(2, 0, true);
  EXPECT_EQ(view.GetColumnCount(), 3);
  view.SetColumnWidth(50, 3, 0);
  view.InsertColumns(100, 1, true);
  EXPECT_EQ(view.GetColumnCount(), 4);
  // The width shows where the new column went: had it been put before column 3, the 50 would now
  // be at column 4.
  EXPECT_EQ(view.GetColumnWidth(3, false), 50);
}

struct KindCase {
  std::vector<VCellRange> ranges;
  int16_t kind;
};

TEST(VCellViewModelTest, SelectionKindsAndTheChosenCurrentCell) {
  // Ranges are first column, first row, last column, last row. Kinds 1 to 3 are one whole row,
  // adjoining rows and separate rows; 4 to 6 the same for columns; 7 is one cell, 8 a block, 9 a
  // mixture and 10 everything. An empty selection is 0.
  const KindCase kCases[] = {
      {{}, 0},
      {{{1, 3, kOpen, 3}}, 1},
      {{{1, 3, kOpen, 5}}, 2},
      {{{1, 3, kOpen, 3}, {1, 6, kOpen, 6}}, 3},
      {{{2, 1, 2, kOpen}}, 4},
      {{{2, 1, 3, kOpen}}, 5},
      {{{2, 1, 2, kOpen}, {5, 1, 5, kOpen}}, 6},
      {{{2, 2, 2, 2}}, 7},
      {{{2, 2, 3, 3}}, 8},
      {{{2, 2, 2, 2}, {1, 5, kOpen, 5}}, 9},
      {{{1, 1, kOpen, kOpen}}, 10},
  };
  for (const auto& c : kCases) {
    VCellView view(nullptr, nullptr, 8, 8, false, false, false);
    for (const auto& r : c.ranges) view.AddToSelection(r, -1, -1, false);
    EXPECT_EQ(view.GetSelectionKind(), c.kind);
  }
  VCellView view(nullptr, nullptr, 8, 8, false, false, false);
  view.AddToSelection(VCellRange(5, 1, 6, 2), 0, 0, false);
  view.AddToSelection(VCellRange(2, 3, 3, 4), 0, 0, false);
  view.UpdateCurrentCell(-1, -1);
  int32_t column = 0, row = 0;
  view.GetCurrentCell(&column, &row);
  // This is the top left cell of the second range, although the first range begins higher up.
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 3);
}

TEST(VCellViewModelTest, ClippingFollowsFewerRows) {
  VCellView view(nullptr, nullptr, 3, 10, false, false, false);
  view.AddToSelection(VCellRange(1, 4, 2, 8), 0, 0, false);
  view.SetRowCount(5, false);
  VCellRange range;
  ASSERT_TRUE(view.GetSelectedRange(range, 1));
  // Rows 4 to 8 were selected and only 5 rows are left, so the range is cut to 4 to 5 and not
  // dropped.
  EXPECT_TRUE(range.Equals(VCellRange(1, 4, 2, 5)));
}

struct NameCase {
  const char* text;
  int32_t column, row;
  bool accepted;
};

TEST(VCellViewModelTest, ColumnLettersAndCellReferences) {
  // There are 26 names of one letter and 26 * 26 = 676 of two, 702 together, so 703 is the first
  // with three.
  const std::pair<int32_t, const char*> kLetters[] = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {703, "AAA"}};
  for (const auto& [n, letters] : kLetters) {
    VStr<31> name;
    VCellView::ColumnNumberToLetters(name, n);
    std::string text;
    for (int32_t i = 1; i <= name.GetLength(); ++i) text += char(name.GetUniChar(i));
    EXPECT_EQ(text, letters) << n;
  }
  VStr<31> ab;
  ab.FromCString("ab", kCharSetMac);
  // Small letters count like capitals: 1 * 26 + 2.
  EXPECT_EQ(VCellView::LettersToColumnNumber(ab), 28);
  // Letters come first and digits may follow, with nothing after them. Letters alone are accepted
  // and give row 0.
  const NameCase kReferences[] = {{"A1B", 0, 0, false}, {"12", 0, 0, false}, {"B", 2, 0, true}, {"c12", 3, 12, true}};
  for (const auto& c : kReferences) {
    VStr<31> text;
    text.FromCString(c.text, kCharSetMac);
    int32_t column = -1, row = -1;
    EXPECT_EQ(VCellView::ParseCellReference(text, &column, &row), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(column, c.column) << c.text;
      EXPECT_EQ(row, c.row) << c.text;
    }
  }
}

}  // namespace

// The running-sum index over sparse rows far apart: scaled and unscaled positions, the row under a point
// and the shown state of spans agree with sums made line by line, after each change and each zoom.
TEST(VCellViewModelTest, SparseRowsFarApartAgreeWithSumsAtEveryZoom) {
  constexpr int32_t kRows = 1000000;
  VCellView view(nullptr, nullptr, 2, kRows, false, false, false);
  std::mt19937 random(4011);
  std::vector<std::pair<int32_t, int16_t>> sized;  // row, height (0 hidden), in row order
  for (int k = 0; k < 60; ++k) {
    const int32_t row = 1 + int32_t(random() % kRows);
    if (random() % 3 == 0)
      view.SetRowShown(row, false, 0);
    else
      view.SetRowHeight(int16_t(1 + random() % 90), row, 0);
  }
  // Reads the rows that differ back from the view instead of noting them while they are set, since
  // the same row can be drawn twice and a drawn height of 20 is no difference. The inner loop
  // stops at the first such row after the last one found.
  for (int32_t row = 0;;) {
    int32_t next = kRows + 1;
    for (int32_t r = row + 1; r <= kRows && next > kRows; ++r)
      if (view.GetRowHeight(r, false) != 20) next = r;
    if (next > kRows) break;
    sized.push_back({next, view.GetRowHeight(next, false)});
    row = next;
  }
  ASSERT_EQ(int32_t(sized.size()), view.CountRowRecords());
  for (double zoom : {1.0, 1.5, 0.75, 2.0}) {
    view.SetZoom(zoom);
    int64_t top = 0;
    int32_t previous = 0;
    int32_t hidden = 0;
    for (auto [row, height] : sized) {
      // The rows between two differing ones all have the default height, scaled and cut to a whole
      // number for one row and then multiplied. Scaling the sum instead could drift from what the
      // view lays out.
      top += int64_t(int32_t(20 * zoom)) * (row - previous - 1);
      ASSERT_EQ(view.GetRowTop(row, true), top) << "zoom " << zoom << " row " << row;
      // 33 at zoom 1.5 gives 49. A height of 1 at 0.75 gives 0: such a row has no point to ask
      // for, yet it is not hidden, which is why the hidden count below looks at the unscaled
      // height.
      const int32_t h = int32_t(height * zoom);
      if (h > 0) {
        ASSERT_EQ(view.RowAtY(int32_t(top), true), row) << "zoom " << zoom;
        ASSERT_EQ(view.RowAtY(int32_t(top + h - 1), true), row) << "zoom " << zoom;
      }
      // The point just above belongs to the row before only if that row has a height; one of the
      // default height surely has.
      if (row > 1 && view.GetRowHeight(row - 1, false) == 20) {
        ASSERT_EQ(view.RowAtY(int32_t(top - 1), true), row - 1) << "zoom " << zoom;
      }
      hidden += height == 0;
      // The answer is 1 while every row of the span is shown and 2 once shown and hidden rows are
      // mixed.
      ASSERT_EQ(view.AreRowsShown(1, row), hidden == 0 ? 1 : 2) << "row " << row;
      top += h;
      previous = row;
    }
  }
}
