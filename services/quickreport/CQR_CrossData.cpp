// The collection looks each heading and row value up through a hash of its text, verified by the
// values' own comparison; a value whose text is new is looked for among all the distinct values
// (which are few: the groups), so values that compare equal with different texts still meet in one
// heading or row. The collection is thereby linear in the records.
#include "services/quickreport/CQR_CrossData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/QRRun.h"
#include "services/quickreport/QRRecords.h"
#include "toolbox/views/ProgressCalls.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// Positions of the report's columns: the left one supplies the column headings, the middle one the
// row headings and the right one the numbers.
enum : int32_t { kLeft = 0, kMiddle = 1, kRight = 2 };
enum : int16_t { kHeadingsLevel = 2, kRowsLevel = 3, kBottomLevel = 4 };
// The thermometer moves every 256 records: its update costs more than a record of the collection.
constexpr int32_t kProgressStep = 255;

// A text's characters, a number's bits, or another value's text: equal keys for equal values of
// one kind (a value of another kind that compares equal is found by the search that follows a miss).
void KeyOf(const VValue& value, std::u16string& key) {
  key.clear();
  const int32_t kind = value.GetValueKind();
  if (kind == kValueString) {
    const auto& text = static_cast<const VString&>(value);
    // One unit more than the text leaves room for the kind letter, and the second resize cuts the
    // key to the characters really delivered. The text Ab becomes sAb, which cannot meet a
    // number's key, as that starts with n.
    key.resize(size_t(text.GetLength()) + 1);
    key[0] = u's';
    const int32_t n = text.ToUniChars(key.data() + 1, text.GetLength());
    key.resize(size_t(std::max(0, n)) + 1);
    return;
  }
  if (value.IsNumeric() && !value.IsNull()) {
    const double x = value.GetReal() + 0.0;  // -0 and 0 are one key
    char16_t bits[4];
    // The eight bytes of the double fill four 16-bit units, so a number's key is a bit pattern and
    // not readable text. Numbers therefore match here only when their bits are the same.
    std::memcpy(bits, &x, sizeof x);
    key.push_back(u'n');
    key.append(bits, 4);
    return;
  }
  // Null numbers come here too, as the branch above takes only numbers that are not null.
  VText text;
  value.GetString(text);
  key.push_back(u't');
  for (int32_t i = 1; i <= text.GetLength(); ++i) key.push_back(text.GetUniChar(i));
}

// The key buffer is the caller's, so that a lookup allocates nothing once it has grown.
int32_t Find(const std::vector<const VValue*>& values, std::unordered_multimap<std::u16string, int32_t>& index,
             const VValue& value, std::u16string& key) {
  // The key only narrows the candidates; CompareTo decides. Two values can share a key and still
  // be different, which is why the index is a multimap and each hit is compared.
  KeyOf(value, key);
  int32_t found = -1;
  auto [from, to] = index.equal_range(key);
  for (auto it = from; it != to; ++it)
    if (it->second > found && values[size_t(it->second)]->CompareTo(value) == 0) found = it->second;
  if (found >= 0) return found;
  // Runs from the end so that it picks the greatest matching position, the same choice the loop
  // over the hits makes.
  for (int32_t i = int32_t(values.size()) - 1; i >= 0; --i)
    if (values[size_t(i)]->CompareTo(value) == 0) {
      // Records this further key for the value already known, so the next value with the same text
      // is found without the search. One position may thus stand under several keys.
      index.emplace(key, i);
      return i;
    }
  return -1;
}

// Anything without a number gives NaN: a null pointer, a null value, a text. Hours are tested
// first so that they go through GetHour.
double NumberOf(const VValue* value) {
  if (!value || value->IsNull()) return std::nan("");
  if (value->GetValueKind() == kValueHour) return value->GetHour();
  if (value->IsNumeric()) return value->GetReal();
  return std::nan("");
}

}  // namespace

// Moves the columns only. The positions held in fHeadingIndex and fHeadingValues stay in order of
// collection, so FindHeading and Add no longer match the headings after this; sort once the last
// record is in.
void CQR_CrossRefDataColumnArray::Sort(bool ascending) {
  std::stable_sort(fColumns.begin(), fColumns.end(), [ascending](const auto& a, const auto& b) {
    const int32_t order = a->headingValue->CompareTo(*b->headingValue);
    // Descending uses a strict greater-than instead of negating the ascending test, because the
    // sort requires that equal values come before each other in neither direction.
    return ascending ? order < 0 : order > 0;
  });
}

int32_t CQR_CrossData::FindHeading(const VValue& value) { return Find(fHeadingValues, fHeadingIndex, value, fKey); }

int32_t CQR_CrossData::FindRow(const VValue& value) { return Find(fRowValues, fRowIndex, value, fKey); }

// Keeps the grid rectangular: every heading's column holds exactly rowCount cells, whichever of
// the two arrives first. A missing heading or row value drops the entry altogether.
void CQR_CrossData::Add(const VValue* a, const VValue* b, const VValue* x) {
  if (!a || !b) return;
  int32_t h = FindHeading(*a);
  if (h < 0) {
    // The column owns a clone, as the caller's value belongs to the caller. fHeadingValues keeps a
    // plain pointer to that clone, which sorting leaves valid because only the pointers to the
    // columns move.
    auto column = std::make_unique<CQR_CrossRefDataColumn>(a->Clone());
    // A heading that turns up late gets empty cells for the rows already known: after three rows,
    // it starts with three.
    for (int32_t r = 0; r < rowCount; ++r) column->cells.Append();
    h = headings.GetCount();
    KeyOf(*a, fKey);
    fHeadingIndex.emplace(fKey, h);
    fHeadingValues.push_back(column->headingValue.get());
    headings.Append(std::move(column));
  }
  int32_t r = FindRow(*b);
  if (r < 0) {
    r = rowCount++;
    KeyOf(*b, fKey);
    fRowIndex.emplace(fKey, r);
    rowValues.emplace_back(b->Clone());
    fRowValues.push_back(rowValues.back().get());
    // The new row needs a cell in every column, the one just added for this entry included. With
    // rowCount 2 the row takes index 2 and each column goes from two cells to three.
    for (int32_t i = 0; i < headings.GetCount(); ++i) headings.At(i)->cells.Append();
  }
  // Without a number the heading and the row still exist; only the cell and the total are left as
  // they were.
  if (!x) return;
  CQR_CrossRefDataColumn* column = headings.At(h);
  const double value = NumberOf(x);
  column->cells[r].Add(value);
  // The column's total takes the same number as the cell, so HeadingTotal need not walk the rows.
  column->total.Add(value);
}

const VValue* CQR_CrossData::RowValue(int32_t row) const {
  return row >= 0 && row < rowCount ? rowValues[size_t(row)].get() : nullptr;
}

const VValue* CQR_CrossData::HeadingValue(int32_t heading) const {
  const CQR_CrossRefDataColumn* column = headings.At(heading);
  return column ? column->headingValue.get() : nullptr;
}

int32_t CQR_CrossData::HeadingWidth(int32_t heading) const {
  if (fixedHeadingWidth > 0) return fixedHeadingWidth;
  const CQR_CrossRefDataColumn* column = headings.At(heading);
  return column ? column->width : 0;
}

// While a common width is in force, setting one heading's width changes it for all of them.
void CQR_CrossData::SetHeadingWidth(int32_t heading, int32_t width) {
  if (fixedHeadingWidth > 0)
    fixedHeadingWidth = width;
  else if (CQR_CrossRefDataColumn* column = headings.At(heading))
    column->width = width;
}

// Positions out of range give an empty accumulator, so callers can merge or show the result
// without testing it first.
QRAccumulator CQR_CrossData::Cell(int32_t row, int32_t heading) const {
  const CQR_CrossRefDataColumn* column = headings.At(heading);
  return column && row >= 0 && row < column->cells.GetCount() ? column->cells[row] : QRAccumulator();
}

QRAccumulator CQR_CrossData::HeadingTotal(int32_t heading) const {
  const CQR_CrossRefDataColumn* column = headings.At(heading);
  return column ? column->total : QRAccumulator();
}

// Worked out anew at each call by merging the row's cells, so it costs one step per heading; no
// row total is stored.
QRAccumulator CQR_CrossData::RowTotal(int32_t row) const {
  QRAccumulator total;
  for (int32_t i = 0; i < headings.GetCount(); ++i) total.Merge(Cell(row, i));
  return total;
}

// Gives one number even when several operations are set: the first in the order sum, average,
// minimum, maximum, count. With sum 10 over 4 numbers, average alone gives 2.5, but sum and
// average together give 10. An empty cell gives NaN, except for the count, which is 0.
double CQR_CrossData::CellResult(int32_t row, int32_t heading, uint8_t operations) const {
  const QRAccumulator a = Cell(row, heading);
  const double none = std::nan("");
  if (operations & kQRSum) return a.count > 0 ? a.sum : none;
  if (operations & kQRAverage) return a.count > 0 ? a.sum / a.count : none;
  if (operations & kQRMinimum) return a.count > 0 ? a.minimum : none;
  if (operations & kQRMaximum) return a.count > 0 ? a.maximum : none;
  if (operations & kQRCount) return a.count;
  return none;
}

// Judged by the first heading alone; a grid without headings gives false.
bool CQR_CrossData::FirstHeadingIsPicture() const {
  const VValue* value = HeadingValue(0);
  return value && value->GetValueKind() == kValuePicture;
}

// The run's parts.

void SortCrossTable(QRRun& run) {
  // Must run before CollectCrossTable, which reads the direction left in crossHeadingDirection.
  // The entries of the sort order are column numbers from 1, negative for descending.
  CQR_Document& report = run.Report();
  const std::vector<int16_t>& sort = report.SortOrder();
  std::vector<SortCriterion> criteria;
  DiscardSortCriteria(run.WalkedTable());
  int16_t headingDirection = 0;
  if (sort.size() >= 2) {
    for (int16_t entry : sort) {
      // With two or more entries, column 1 does not become a sort criterion: its direction is kept
      // and the finished headings are sorted by it. The order -1, 2 sorts the records by the row
      // headings ascending and later the headings descending.
      if (std::abs(entry) == 1) headingDirection = entry > 0 ? 1 : -1;
      if (std::abs(entry) == 2)
        if (CQR_Data_Ref* reference = report.ReferenceOfColumn(kMiddle)) reference->AddSortCriterion(criteria, entry > 0);
    }
  } else if (sort.size() == 1) {
    // A single entry sorts the records by that column's reference, whichever it is. The direction
    // stays 0, so the headings keep the order in which they are first met.
    if (CQR_Data_Ref* reference = report.ReferenceOfColumn(std::abs(sort[0]) - 1))
      reference->AddSortCriterion(criteria, sort[0] > 0);
  }
  report.crossHeadingDirection = headingDirection;
  QRSortSelection(run.WalkedTable(), criteria);
}

void CollectCrossTable(QRRun& run, CQR_CrossData& grid) {
  CQR_Document& report = run.Report();
  grid.headingSortDirection = report.crossHeadingDirection;
  CQR_Column* left = report.Column(kLeft);
  CQR_Column* middle = report.Column(kMiddle);
  CQR_Column* right = report.Column(kRight);
  const int32_t count = run.RecordCount();
  for (int32_t r = 1; r <= count && !run.Stopped(); ++r) {
    // True at records 256, 512 and so on, and at the last one, so that the thermometer reaches its
    // end even for a short selection.
    if ((r & kProgressStep) == 0 || r == count) UpdateProgress(r, count);
    run.Yield();
    // A record that cannot be loaded is passed over without ending the collection.
    if (!run.LoadRecord(r)) continue;
    run.FetchValues(false);
    const int32_t lines = run.SubrecordLines();
    for (int32_t s = 1; s <= lines; ++s) {
      // With a single line the values just fetched serve as they are; with more, each line's
      // values are taken before Add reads the columns' current ones.
      if (lines > 1) run.TakeSubrecordValues(s);
      grid.Add(left->Current(), middle->Current(), right->Current());
    }
  }
  // Only after the last Add, since sorting separates the headings from the positions that Add
  // looks up.
  if (grid.headingSortDirection != 0) grid.headings.Sort(grid.headingSortDirection > 0);
}

namespace {

bool TotalsColumnOn(const CQR_Column& right) { return right.Break(1) && right.Break(1)->Printable(); }
bool BottomRowOn(const CQR_Column& middle) { return middle.Break(2) && middle.Break(2)->Printable(); }

CGenValueArray* ResultsOf(const QRAccumulator& a, uint8_t operations, int16_t type) {
  auto* values = new CGenValueArray;
  AddAccumulatorResults(a, operations, type, *values);
  return values;
}

CGenValueArray* OneValue(const VValue* value) {
  auto* values = new CGenValueArray;
  // A null value gives an empty array, not one with a null entry. The clone keeps the array
  // independent of the caller's value, which may be a local.
  if (value) values->Add(value->Clone());
  return values;
}

// Only ever grows an automatic width and leaves a set one alone. The cap keeps the value within
// the 16 bits of effectiveWidth: 40000 becomes 32000.
void Widen(CQR_Column& column, int32_t width) {
  if (column.automaticWidth && width > column.effectiveWidth) column.effectiveWidth = int16_t(std::min(width, 32000));
}

// The heading row; false when its page could not be begun.
bool HeadingRow(CQR_Output& out, CQR_CrossData& grid, CQR_Column& left, CQR_Column& middle, CQR_Column& right,
                bool totals) {
  // Also starts the page, so it is called for the first page and again after each EndPage. On
  // false, OutputCrossTable starts no further rows.
  if (!out.BeginPage()) return false;
  out.BeginTitleRow();
  left.x = 0;
  out.TitleCell(nullptr, left, -1, false, false);
  int32_t x = left.EffectiveWidth();
  const int32_t n = grid.HeadingCount();
  for (int32_t i = 0; i < n; ++i) {
    // One column object stands in for all the headings, so its position and width are set anew
    // before each cell. With a left width of 80 and headings of 50 and 60, they start at 80 and
    // 130 and the totals column at 190.
    middle.x = x;
    middle.effectiveWidth = int16_t(grid.HeadingWidth(i));
    std::unique_ptr<VValue> copy(grid.HeadingValue(i)->Clone());
    out.TitleCell(copy.get(), middle, kHeadingsLevel, i == 0, i == n - 1);
    x += grid.HeadingWidth(i);
  }
  if (totals) {
    right.x = x;
    VText heading;
    heading.AssignString(right.Break(0)->text);
    out.TitleCell(&heading, right, kHeadingsLevel, true, true);
  }
  out.EndTitleRow();
  return true;
}

}  // namespace

void OutputCrossTable(QRRun& run, CQR_CrossData& grid, bool measureRows) {
  CQR_Document& report = run.Report();
  CQR_Output& out = run.Output();
  CQR_Column& left = *report.Column(kLeft);
  CQR_Column& middle = *report.Column(kMiddle);
  CQR_Column& right = *report.Column(kRight);
  const bool totals = TotalsColumnOn(right), bottom = BottomRowOn(middle);
  const int16_t type = right.DataType();
  const uint8_t cellOps = middle.Break(1)->operations, bottomOps = middle.Break(2)->operations;
  // The totals column has operations of its own, while the grand total in the bottom row uses
  // bottomOps like the rest of that row.
  const uint8_t totalOps = right.Break(1)->operations;
  const int32_t footer = report.GetBandHeight(1);

  // Widths.
  if (left.automaticWidth) left.effectiveWidth = 4;
  // Automatic outer columns start again from a small width because Widen never shrinks one; a
  // width left by an earlier output would otherwise persist.
  if (right.automaticWidth) right.effectiveWidth = 4;
  int32_t tallest = 0;
  for (int32_t i = 0; i < grid.HeadingCount(); ++i) {
    int32_t width = 0, height = 0;
    std::unique_ptr<VValue> copy(grid.HeadingValue(i)->Clone());
    out.MeasureCell(OneValue(copy.get()), middle, kHeadingsLevel, 0, &width, &height);
    if (middle.automaticWidth) grid.SetHeadingWidth(i, width);
    tallest = std::max(tallest, height);
  }
  if (totals) {
    VText heading;
    heading.AssignString(right.Break(0)->text);
    int32_t width = 0, height = 0;
    out.MeasureCell(OneValue(&heading), right, kHeadingsLevel, 0, &width, &height);
    if (right.automaticWidth) right.effectiveWidth = int16_t(width);
    tallest = std::max(tallest, height);
  }
  // All three columns share the height of the tallest heading, as they stand in one title row.
  left.titleHeight = middle.titleHeight = right.titleHeight = int16_t(tallest);
  // From here HeadingWidth answers this width for every heading, whatever their columns hold.
  if (!middle.automaticWidth) grid.fixedHeadingWidth = middle.EffectiveWidth();
  // Measuring visits every cell, so it is skipped when no column is automatic. Without measureRows
  // the headings keep the widths of their own texts, and an automatic left column stays at 4.
  if (measureRows && (left.automaticWidth || middle.automaticWidth || right.automaticWidth)) {
    QRAccumulator grand;
    for (int32_t m = 0; m < grid.RowCount() && !run.Stopped(); ++m) {
      int32_t width = 0, height = 0;
      out.MeasureCell(OneValue(grid.RowValue(m)), left, kRowsLevel, 0, &width, &height);
      Widen(left, width);
      QRAccumulator rowTotal;
      for (int32_t i = 0; i < grid.HeadingCount(); ++i) {
        out.MeasureCell(ResultsOf(grid.Cell(m, i), cellOps, type), middle, kRowsLevel, 0, &width, &height);
        if (middle.automaticWidth) {
          grid.SetHeadingWidth(i, std::max(grid.HeadingWidth(i), width));
          rowTotal.Merge(grid.Cell(m, i));
        }
      }
      if (totals) {
        out.MeasureCell(ResultsOf(rowTotal, totalOps, type), right, kRowsLevel, 0, &width, &height);
        Widen(right, width);
      }
      grand.Merge(rowTotal);
    }
    if (bottom) {
      int32_t width = 0, height = 0;
      VText label;
      label.AssignString(left.Break(2)->text);
      out.MeasureCell(OneValue(&label), left, kBottomLevel, 0, &width, &height);
      Widen(left, width);
      // The bottom totals are measured too, since a column's sum can be wider than any of its
      // cells.
      for (int32_t i = 0; i < grid.HeadingCount(); ++i) {
        out.MeasureCell(ResultsOf(grid.HeadingTotal(i), bottomOps, type), middle, kBottomLevel, 0, &width, &height);
        if (middle.automaticWidth) grid.SetHeadingWidth(i, std::max(grid.HeadingWidth(i), width));
      }
      out.MeasureCell(ResultsOf(grand, bottomOps, type), right, kBottomLevel, 0, &width, &height);
      Widen(right, width);
    }
  }

  // Rows.
  if (!HeadingRow(out, grid, left, middle, right, totals)) return;
  // Needed before every cell, because the middle column is shared and is left at the last heading
  // by HeadingRow and by the previous row. With a left width of 80 and headings of 50 and 60,
  // heading 1 gets x = 130 and width 60.
  auto placeHeading = [&](int32_t i) {
    int32_t x = left.EffectiveWidth();
    for (int32_t k = 0; k < i; ++k) x += grid.HeadingWidth(k);
    middle.x = x;
    middle.effectiveWidth = int16_t(grid.HeadingWidth(i));
  };
  auto placeTotals = [&]() {
    int32_t x = left.EffectiveWidth();
    for (int32_t k = 0; k < grid.HeadingCount(); ++k) x += grid.HeadingWidth(k);
    right.x = x;
  };
  for (int32_t m = 0; m < grid.RowCount() && !run.Stopped(); ++m) {
    out.BeginRow(kQRDetailRow);
    left.x = 0;
    out.Cell(OneValue(grid.RowValue(m)), left, kRowsLevel, 0);
    for (int32_t i = 0; i < grid.HeadingCount(); ++i) {
      placeHeading(i);
      out.Cell(ResultsOf(grid.Cell(m, i), cellOps, type), middle, kRowsLevel, 0);
    }
    if (totals) {
      placeTotals();
      out.Cell(ResultsOf(grid.RowTotal(m), totalOps, type), right, kRowsLevel, 0);
    }
    // Tested after the cells are given, when the row's height is known, and with the footer's
    // height added so that its band stays free. The row is still open while the page changes, and
    // EndRow closes it after the new headings. The first row is exempt: breaking before it would
    // leave a page with headings alone.
    if (m > 0 && out.WouldOverflow(out.LineHeight() + footer)) {
      out.EndPage();
      if (!HeadingRow(out, grid, left, middle, right, totals)) {
        // Closes the row begun above even though no page could be started, so that each BeginRow
        // has its EndRow.
        out.EndRow();
        return;
      }
    }
    out.EndRow();
  }
  // The bottom row needs a page to stand on, so it is left out when none is open, as well as when
  // it is switched off.
  if (!out.IsPageOpen() || !bottom) return;
  out.BeginRow(0);
  left.x = 0;
  VText label;
  label.AssignString(left.Break(2)->text);
  out.Cell(OneValue(&label), left, kBottomLevel, 0);
  QRAccumulator grand;
  for (int32_t i = 0; i < grid.HeadingCount(); ++i) {
    placeHeading(i);
    out.Cell(ResultsOf(grid.HeadingTotal(i), bottomOps, type), middle, kBottomLevel, 0);
  }
  // Merges accumulators, not results, so an average is taken over all the numbers: rows with sum
  // 10 of 1 number and sum 20 of 4 give 30 / 5 = 6, not the 7.5 that averaging 10 and 5 would
  // give.
  for (int32_t m = 0; m < grid.RowCount(); ++m) grand.Merge(grid.RowTotal(m));
  if (totals) {
    placeTotals();
    out.Cell(ResultsOf(grand, bottomOps, type), right, kBottomLevel, 0);
  }
  // Unlike the detail rows there is no exemption here: the bottom row moves to a new page under
  // repeated headings whenever it does not fit above the footer.
  if (out.WouldOverflow(out.LineHeight() + footer)) {
    out.EndPage();
    HeadingRow(out, grid, left, middle, right, totals);
  }
  out.EndRow();
}
