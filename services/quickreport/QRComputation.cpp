// The run of a list report. Break levels: with n sort entries, level c (0 to n - 1) belongs to the
// sort entry at position n - 1 - c and level n is the grand total; break row c goes to the output as
// row kind c + 2. A record's values are accumulated at every level after the rows of the groups it
// closes were printed, so a break row shows the group that ended before the record.
#include "services/quickreport/CQuickReportDialog.h"
#include "services/quickreport/QRRun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_CrossData.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

constexpr int32_t kProgressKind = 15;
constexpr uint8_t kThermometerStyle = 255;
constexpr int32_t kMostCountText = 8;
// The thermometer moves every 256 records: its update costs more than a record of a pass.
constexpr int32_t kProgressStep = 255;

// Null, missing and non-numeric values give not-a-number, so a group of texts stays different from
// a group whose numbers add up to 0. A time is taken as the number GetHour returns, and sums of
// times stay in that unit until ResultValue turns them back.
double NumberOf(const VValue* value) {
  if (!value || value->IsNull()) return std::nan("");
  if (value->GetValueKind() == kValueHour) return value->GetHour();
  if (value->IsNumeric()) return value->GetReal();
  return std::nan("");
}

VValue* ResultValue(double x, int16_t type) {
  if (type == kQRTypeTime) return new VHour(int32_t(x));
  return new VReal(x);
}

// The first result of one operation, as text with the format; false when there is none.
bool OneResultText(const QRAccumulator& a, uint8_t operation, int16_t type, const VString* format, VString& out) {
  CGenValueArray values;
  AddAccumulatorResults(a, operation, type, values);
  if (values.GetCount() == 0) return false;
  values.At(0)->GetString(out, operation == kQRCount ? nullptr : format);
  return true;
}

}  // namespace

// The results are added in a fixed order: sum, average, minimum, maximum, count, standard
// deviation, and a cell with several operations lists them so. Results that cannot be computed are
// left out, so the array may stay empty.
void AddAccumulatorResults(const QRAccumulator& a, uint8_t operations, int16_t type, CGenValueArray& values) {
  // The maximum stays not-a-number until a number is added: a group of texts has a count and no sum.
  if (a.count > 0 && !std::isnan(a.maximum)) {
    const double average = a.sum / a.count;
    if (operations & kQRSum) values.Add(ResultValue(a.sum, type));
    if (operations & kQRAverage) values.Add(ResultValue(average, type));
    if (operations & kQRMinimum) values.Add(ResultValue(a.minimum, type));
    if (operations & kQRMaximum) values.Add(ResultValue(a.maximum, type));
  }
  if (operations & kQRCount) {
    auto* text = new VStr<kMostCountText>;
    const std::string digits = std::to_string(a.count);
    text->AppendBytes(digits.data(), int32_t(digits.size()), kCharSetMac);
    values.Add(text);
  }
  // The deviation is the sample's, divided by count - 1, so one value gives none. For 2, 4 and 6
  // the sum is 12 and the sum of squares 56: (56 - 3 * 16) / 2 = 4, the deviation 2. Rounding can
  // bring the variance of equal values just below 0, which the lower limit keeps from the square
  // root.
  if ((operations & kQRStandardDeviation) && a.count > 1) {
    const double average = a.sum / a.count;
    const double variance = (a.sumOfSquares - a.count * average * average) / (a.count - 1);
    values.Add(ResultValue(std::sqrt(std::max(0.0, variance)), type));
  }
}

QRRun::QRRun(CQR_Document& report) : fReport(report) {}

QRRun::~QRRun() = default;

// A cross table needs exactly three columns, each with a reference. A list needs one visible
// column and one row that can print: title, detail or break. The row flags are stored per column,
// and the first column's stand for the row.
bool QRRun::CanRun() const {
  const CQR_Document& r = fReport;
  if (r.fRunning || !r.Output() || !r.Host() || !r.Host()->AcceptsOutputKind(r.Output()->KindCode())) return false;
  if (r.RecordCount() == 0) return false;
  if (r.ReportKind() == kQRCrossTable) {
    if (r.ColumnCount() != 3) return false;
    for (int32_t i = 0; i < 3; ++i)
      if (!r.Column(i)->Reference()) return false;
    return true;
  }
  if (r.ColumnCount() == 0) return false;
  bool anyVisible = false;
  for (int32_t i = 0; i < r.ColumnCount(); ++i) anyVisible |= !r.Column(i)->hidden;
  if (!anyVisible) return false;
  const CQR_Column* first = r.Column(0);
  bool anyRow = !first->titleRowHidden || !first->detailRowHidden;
  for (int32_t c = 0; c < r.BreakLevels() && !anyRow; ++c) anyRow = first->Break(c) && !first->Break(c)->hidden;
  return anyRow;
}

bool QRRun::Stopped() const { return InterruptRequested != 0 || fOutput->GetDriverError() != 0; }

void QRRun::Yield() { YieldIfSliceOver(); }

// With a block the record itself is not loaded, only its values made available. Otherwise the
// record is loaded before its related ones, which depend on it. On false the passes skip the
// record.
bool QRRun::LoadRecord(int32_t r) {
  fReport.fCurrentRecord = r;
  fReport.fCurrentSubrecord = 1;
  fRecord = r;
  if (fBlock) return fBlock->Ensure(r);
  if (!QRLoadRecord(fWalked, r)) return false;
  for (const auto& path : fRelations) QRLoadRelated(path);
  return true;
}

// One path is kept per related table, however many columns use it. The context of every table
// along a path is saved here, before the first LoadRecord moves its current record, and Execute
// restores them.
void QRRun::FindRelations() {
  std::vector<int16_t> tables;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i)
    if (CQR_Data_Ref* reference = fReport.Column(i)->Reference();
        reference && reference->NeedsRelatedRecords(fWalked) && reference->TableNumber() > 0 &&
        std::find(tables.begin(), tables.end(), reference->TableNumber()) == tables.end())
      tables.push_back(reference->TableNumber());
  for (int16_t table : tables)
    if (auto path = QRRelationPath(fWalked, table); !path.empty()) {
      for (const QRRelationStep& step : path) fRelatedContexts.push_back(QRSaveRecordContext(step.relatedTable));
      fRelations.push_back(std::move(path));
    }
}

void QRRun::FetchValues(bool compare) {
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    CQR_Data_Ref* reference = column->Reference();
    VValue* value = fBlock ? fBlock->Value(fRecord, size_t(i))
                           : reference ? reference->FetchValue(fReport.MainTable()) : nullptr;
    column->TakeValue(value, compare);
  }
}

// Block fetching needs every column, hidden ones too, to be a plain field of the walked table. One
// formula, variable, subfield, related field or column without a reference ends the search with no
// block, and the run loads record by record. As no column is skipped, field i of the block is
// column i, which FetchValues relies on.
void QRRun::ChooseBlockFetch() {
  std::vector<int16_t> fields;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    const auto* reference = dynamic_cast<const CQR_Data_Field_Ref*>(fReport.Column(i)->Reference());
    if (!reference || reference->IsSubfield() || reference->TableNumber() != fWalked) return;
    fields.push_back(reference->Field());
  }
  auto block = std::make_unique<QRFieldBlock>();
  if (block->Prepare(fWalked, fields)) fBlock = std::move(block);
}

int32_t QRRun::SubrecordLines() const {
  int32_t lines = 1;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i)
    if (CQR_Data_Ref* reference = fReport.Column(i)->Reference(); reference && reference->IsSubfield())
      lines = std::max(lines, reference->SubrecordCount());
  return lines;
}

bool QRRun::TakeSubrecordValues(int32_t s) {
  bool any = false;
  fReport.fCurrentSubrecord = s;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    CQR_Data_Ref* reference = column->Reference();
    if (!reference || !reference->IsSubfield()) continue;
    if (VValue* value = reference->FetchSubrecordValue(s)) {
      column->TakeValue(value);
      any = true;
    }
  }
  return any;
}

// A sort entry is a column number from 1, negative for the other direction: -3 sorts by column
// index 2 with false as the second argument. Criteria left on the table are discarded first so
// that they do not mix with the report's.
void QRRun::Sort() {
  std::vector<SortCriterion> criteria;
  DiscardSortCriteria(fWalked);
  for (int16_t entry : fReport.SortOrder())
    if (CQR_Data_Ref* reference = fReport.ReferenceOfColumn(std::abs(entry) - 1))
      reference->AddSortCriterion(criteria, entry > 0);
  QRSortSelection(fWalked, criteria);
}

// Columns are placed from left to right and a hidden one takes no width: widths 100, hidden, 50
// give x 0, kQRHiddenX, 100. Execute calls this again after MeasuringPass, which changes the
// widths and leaves values and totals that must not reach the printed report.
void QRRun::LayOutColumns() {
  int32_t x = 0;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    column->DropValues();
    for (int32_t c = 0; c < column->BreakCount(); ++c) column->Break(c)->accumulator.Reset();
    if (column->hidden) {
      column->x = kQRHiddenX;
    } else {
      column->x = x;
      x += column->EffectiveWidth();
    }
    column->isSortColumn = 0;
    for (int16_t entry : fReport.SortOrder())
      if (std::abs(entry) == i + 1) column->isSortColumn = 1;
  }
  fReport.EqualiseTitleHeights();
}

bool QRRun::BeginPageAndTitles() {
  if (!fOutput->BeginPage()) return false;
  CQR_Column* first = fReport.Column(0);
  if (first && first->titleRowHidden) return true;
  fOutput->BeginTitleRow();
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    if (column->hidden) continue;
    VText title;
    title.AssignString(column->title);
    fOutput->TitleCell(&title, *column, -1, true, true);
  }
  fOutput->EndTitleRow();
  return true;
}

// Sort entries run from the outermost group to the innermost. Once one has changed, all after it
// count as changed too: sorted by country and city, the same city name in a new country still
// starts a new city group. At the first record no group has ended, so the marks are cleared.
void QRRun::DetectBreaks(bool firstRecord) {
  bool cascade = false;
  for (int16_t entry : fReport.SortOrder()) {
    CQR_Column* column = fReport.Column(std::abs(entry) - 1);
    if (!column) continue;
    if (firstRecord)
      column->changed = 0;
    else if (cascade)
      column->changed = 1;
    else if (column->changed)
      cascade = true;
  }
}

// The columns are added in two halves: ProcessBreaks adds the plain ones once per record,
// DetailLines the subfields once per line. Adding a plain value on each line would count it as
// often as the record has subrecords.
void QRRun::Accumulate(int32_t level, bool subfields) {
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    CQR_Data_Ref* reference = column->Reference();
    const bool isSubfield = reference && reference->IsSubfield();
    if (isSubfield != subfields || (subfields && !column->Current())) continue;
    if (CQR_BreakLine* line = column->Break(level)) line->accumulator.Add(NumberOf(column->Current()));
  }
}

// A break line with no text gives one value per operation result. Otherwise its text is a pattern
// that gives a single value: # is the break value, ##2 the ended group's value of column 2, and
// ##S, ##A, ##N, ##X, ##C and ##D are the results. With the break value Paris and the sum 12,
// "Total #: ##S" gives "Total Paris: 12".
void QRRun::BreakCellValues(CQR_Column& column, int32_t level, const VString& breakValue, CGenValueArray& values) {
  CQR_BreakLine* line = column.Break(level);
  if (!line) return;
  const int16_t type = column.DataType();
  if (line->text.GetLength() == 0) {
    AddAccumulatorResults(line->accumulator, line->operations, type, values);
    return;
  }
  VText format;
  QRFormatForOutput(column.format, format);
  const VString* f = format.GetLength() > 0 ? &format : nullptr;
  const VString& text = line->text;
  const int32_t length = text.GetLength();
  auto* out = new VText;
  for (int32_t i = 1; i <= length;) {
    const char16_t c = text.GetUniChar(i);
    if (c != u'#') {
      out->AppendUniChar(c);
      ++i;
      continue;
    }
    if (i + 1 > length || text.GetUniChar(i + 1) != u'#' || length - i + 1 < 3) {
      out->AppendString(breakValue);
      ++i;
      continue;
    }
    const char16_t next = text.GetUniChar(i + 2);
    if (next >= u'0' && next <= u'9') {
      int32_t k = 0, end = i + 2;
      while (end <= length && text.GetUniChar(end) >= u'0' && text.GetUniChar(end) <= u'9' && k < 100000)
        k = k * 10 + (text.GetUniChar(end++) - u'0');
      // The new record's values are already in Current(), so the group that ended is read from
      // Previous(). A number that names no column is left as written: the two marks are copied and
      // the digits follow as ordinary characters.
      if (k >= 1 && k <= fReport.ColumnCount()) {
        CQR_Column* other = fReport.Column(k - 1);
        VText value;
        QRValueText(other->Previous(), other->format, value);
        out->AppendString(value);
        i = end;
      } else {
        out->AppendUniChar(u'#');
        out->AppendUniChar(u'#');
        i += 2;
      }
      continue;
    }
    uint8_t operation = 0;
    switch (next) {
      case u'S': case u's': operation = kQRSum; break;
      case u'A': case u'a': operation = kQRAverage; break;
      case u'N': case u'n': operation = kQRMinimum; break;
      case u'X': case u'x': operation = kQRMaximum; break;
      case u'C': case u'c': operation = kQRCount; break;
      case u'D': case u'd': operation = kQRStandardDeviation; break;
      default: break;
    }
    if (operation == 0) {
      out->AppendUniChar(u'#');
      out->AppendUniChar(u'#');
      out->AppendUniChar(next);
    } else {
      VText result;
      if (OneResultText(line->accumulator, operation, type, f, result)) out->AppendString(result);
    }
    i += 3;
  }
  values.Add(out);
}

void QRRun::WidenTo(CQR_Column& column, int32_t width) {
  if (column.automaticWidth && width > column.effectiveWidth) column.effectiveWidth = int16_t(std::min(width, 32000));
}

// Prints, or only measures, the break rows of the groups that ended, innermost first, and at each
// level adds the new record's values after the row. A value added earlier would count in the group
// before it. In the closing call the last values are added once more, but at each level only after
// the row that could show them.
bool QRRun::ProcessBreaks(bool allLevels, bool measuring) {
  const int32_t savedRecord = fReport.fCurrentRecord;
  fReport.fCurrentRecord = 0;
  const std::vector<int16_t>& sort = fReport.SortOrder();
  const int32_t n = int32_t(sort.size());
  int32_t highest = -1;
  if (allLevels) {
    highest = n;
  } else {
    // DetectBreaks has marked everything inside a changed group, so the first changed entry gives
    // the outermost level to close: with 3 sort entries, position 0 closes levels 0 to 2 and
    // position 2 level 0 only.
    for (int32_t p = 0; p < n; ++p)
      if (CQR_Column* column = fReport.Column(std::abs(sort[size_t(p)]) - 1); column && column->changed) {
        highest = n - 1 - p;
        break;
      }
  }
  bool go = true, printedAny = false;
  const int32_t footer = fReport.GetBandHeight(1);
  for (int32_t c = 0; c <= n; ++c) {
    if (c <= highest && go) {
      bool hidden = false, content = false;
      for (int32_t i = 0; i < fReport.ColumnCount(); ++i)
        if (CQR_BreakLine* line = fReport.Column(i)->Break(c)) {
          hidden |= line->hidden != 0;
          content |= line->Printable();
        }
      if (!hidden && content) {
        VText breakValue;
        if (c < n)
          if (CQR_Column* sortColumn = fReport.Column(std::abs(sort[size_t(n - 1 - c)]) - 1))
            QRValueText(sortColumn->Previous(), sortColumn->format, breakValue);
        if (!measuring) fOutput->BeginRow(int16_t(c + 2));
        for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
          CQR_Column* column = fReport.Column(i);
          if (column->hidden || (measuring && !column->automaticWidth)) continue;
          auto* values = new CGenValueArray;
          BreakCellValues(*column, c, breakValue, *values);
          if (measuring) {
            int32_t width = 0, height = 0;
            fOutput->MeasureCell(values, *column, int16_t(c + 2), 0, &width, &height);
            WidenTo(*column, width);
          } else {
            fOutput->Cell(values, *column, int16_t(c + 2), 0);
          }
        }
        if (!measuring) {
          // The overflow is tested once the row's cells are in and before EndRow, so the open row
          // ends on the new page under its titles. The flag allows one such page change for each
          // record's break rows.
          if (!fPageBreakInBreaks && fOutput->WouldOverflow(fOutput->LineHeight() + footer)) {
            fPageBreakInBreaks = true;
            fOutput->EndPage();
            go = BeginPageAndTitles();
          }
          fOutput->EndRow();
          printedAny = true;
        }
        for (int32_t i = 0; i < fReport.ColumnCount(); ++i)
          if (CQR_BreakLine* line = fReport.Column(i)->Break(c)) line->accumulator.Reset();
      } else if (!measuring && c < n) {
        // A level without a row can still leave a gap. One spacing serves the whole level, that of
        // the rightmost column that has any.
        for (int32_t i = fReport.ColumnCount() - 1; i >= 0; --i)
          if (CQR_BreakLine* line = fReport.Column(i)->Break(c); line && line->spacing > 0) {
            fOutput->AddSpace(line->spacing);
            break;
          }
      }
    }
    Accumulate(c, false);
  }
  // After a break row the next detail line shows its sort values again, even those that did not
  // change.
  if (printedAny)
    for (int32_t i = 0; i < fReport.ColumnCount(); ++i) fReport.Column(i)->changed = 1;
  fReport.fCurrentRecord = savedRecord;
  return go;
}

bool QRRun::DetailLines(bool measuring, int32_t r) {
  const int32_t lines = SubrecordLines();
  const int32_t n = int32_t(fReport.SortOrder().size());
  const int32_t footer = fReport.GetBandHeight(1);
  CQR_Column* first = fReport.Column(0);
  for (int32_t s = 1; s <= lines && !Stopped(); ++s) {
    if (lines > 1 || s > 1) TakeSubrecordValues(s);
    // Totals are added before the test of the detail row's flag, so a report that hides its detail
    // rows still sums its subfields.
    if (!measuring)
      for (int32_t c = 0; c <= n; ++c) Accumulate(c, true);
    // On continuation lines the plain columns are empty and count as unchanged; only the subfields
    // have something new to show.
    if (s > 1)
      for (int32_t i = 0; i < fReport.ColumnCount(); ++i)
        if (CQR_Data_Ref* reference = fReport.Column(i)->Reference(); !reference || !reference->IsSubfield())
          fReport.Column(i)->changed = 0;
    if (first->detailRowHidden) continue;
    if (!measuring) fOutput->BeginRow(kQRDetailRow);
    for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
      CQR_Column* column = fReport.Column(i);
      if (column->hidden || (measuring && !column->automaticWidth)) continue;
      CQR_Data_Ref* reference = column->Reference();
      const bool subfield = reference && reference->IsSubfield();
      auto* values = new CGenValueArray;
      if ((s == 1 || subfield) && column->Current()) values->Add(column->Current()->Clone());
      // The mark is 1 for a sort column that hides repeated values and whose value did not change.
      // The first line of record 1 is excepted: DetectBreaks cleared its marks, and it would pass
      // for a repeat.
      const int16_t mark =
          (r == 1 && s == 1) ? 0 : int16_t(column->isSortColumn && !column->repeatedValuesShown && !column->changed);
      if (measuring) {
        int32_t width = 0, height = 0;
        fOutput->MeasureCell(values, *column, kQRDetailRow, mark, &width, &height);
        WidenTo(*column, width);
      } else {
        fOutput->Cell(values, *column, kQRDetailRow, mark);
      }
    }
    if (measuring) continue;
    if (r != 1 && fOutput->WouldOverflow(fOutput->LineHeight() + footer)) {
      fOutput->EndPage();
      if (!BeginPageAndTitles()) {
        fOutput->EndRow();
        return false;
      }
    }
    fOutput->EndRow();
  }
  return true;
}

// Walks the records without printing to find the automatic widths: each starts at its title's
// width, and WidenTo raises it for every wider detail or break cell.
void QRRun::MeasuringPass() {
  fMeasuring = true;
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    column->DropValues();
    for (int32_t c = 0; c < column->BreakCount(); ++c) column->Break(c)->accumulator.Reset();
    if (column->automaticWidth) {
      VText title;
      title.AssignString(column->title);
      int32_t width = 0, height = 0;
      fOutput->MeasureTitleCell(&title, *column, -1, &width, &height);
      column->effectiveWidth = int16_t(std::max(width, 0));
    }
  }
  for (int32_t r = 1; r <= fRecordCount && !Stopped(); ++r) {
    if ((r & kProgressStep) == 0 || r == fRecordCount) UpdateProgress(r, fRecordCount);
    Yield();
    if (!LoadRecord(r)) continue;
    FetchValues();
    DetectBreaks(false);
    ProcessBreaks(false, true);
    DetailLines(true, r);
  }
  ProcessBreaks(true, true);
  fMeasuring = false;
}

void QRRun::PrintingPass() {
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    column->DropValues();
    for (int32_t c = 0; c < column->BreakCount(); ++c) column->Break(c)->accumulator.Reset();
  }
  if (!BeginPageAndTitles()) return;
  for (int32_t r = 1; r <= fRecordCount; ++r) {
    Yield();
    if (!LoadRecord(r)) continue;
    FetchValues();
    DetectBreaks(r == 1);
    fPageBreakInBreaks = false;
    if (!ProcessBreaks(false, false)) return;
    if (!fOutput->IsPageOpen()) return;
    if (!DetailLines(false, r) || Stopped()) break;
  }
  // A stopped run prints no closing rows. Otherwise the last record's values are taken once more,
  // because the break rows read Previous(), and all levels up to the grand total are closed.
  if (fOutput->IsPageOpen() && !Stopped()) {
    FetchValues();
    DetectBreaks(false);
    fPageBreakInBreaks = false;
    ProcessBreaks(true, false);
  }
}

// The selection is sorted before any record is walked, and every way out restores the saved
// context. True means that the output was begun, even if the run was then stopped.
bool QRRun::Execute() {
  fContext = QRSaveRecordContext(fReport.MainTable());
  fReport.RefreshRecordCount();
  if (!CanRun()) {
    QRRestoreRecordContext(fContext);
    return false;
  }
  fOutput = fReport.Output();
  fReport.fRunning = 1;
  fWalked = fReport.MainTable();
  fRecordCount = QRRecordCount(fWalked);
  bool ran = false;
  if (fRecordCount > 0) {
    const bool cross = fReport.ReportKind() == kQRCrossTable;
    if (cross)
      SortCrossTable(*this);
    else
      Sort();
    ChooseBlockFetch();
    if (!fBlock) FindRelations();
    bool anyAutomatic = false;
    for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
      CQR_Column* column = fReport.Column(i);
      column->DropValues();
      column->InvalidateWidth();
      column->recordList.clear();
      anyAutomatic |= column->automaticWidth != 0;
    }
    if (!cross) LayOutColumns();
    const bool measure = fOutput->GetMeasuringPainter() && anyAutomatic;
    if (fOutput->Begin()) {
      ran = true;
      // Cleared before the passes so that an old request does not stop this run, and again after
      // them so that a request meant for this run does not outlive it.
      InterruptRequested = 0;
      VText title;
      QRMessage(kQRProgressTitle, title);
      unsigned char p[256] = {0};
      title.ToPString(p, 255, kCharSetMac);
      BeginProgress(p, kProgressKind, 0, kThermometerStyle);
      std::unique_ptr<CQR_CrossData> grid;
      if (cross) {
        grid = std::make_unique<CQR_CrossData>();
        CollectCrossTable(*this, *grid);
      } else if (measure) {
        MeasuringPass();
        LayOutColumns();
      }
      EndProgress();
      if (!Stopped()) {
        if (cross)
          OutputCrossTable(*this, *grid, measure);
        else
          PrintingPass();
      }
      InterruptRequested = 0;
      if (fOutput->IsPageOpen()) fOutput->EndPage();
      fOutput->End();
    }
  }
  for (int32_t i = 0; i < fReport.ColumnCount(); ++i) {
    CQR_Column* column = fReport.Column(i);
    column->InvalidateWidth();
    column->DropValues();
  }
  fReport.fCurrentRecord = 0;
  fReport.fRunning = 0;
  ++fReport.fChangeCount;
  if (fReport.Host()) fReport.Host()->ReportChanged();
  // Restored in reverse: a table that lies on two paths was saved twice, and its first saved
  // context must be the last one put back.
  for (auto c = fRelatedContexts.rbegin(); c != fRelatedContexts.rend(); ++c) QRRestoreRecordContext(*c);
  QRRestoreRecordContext(fContext);
  return ran;
}

bool CQR_Document::Run() {
  // The sort, the formulas and the variables the run reads are the process's, not its editor's.
  CEnvironmentRestorer restorer(*this);
  QRRun run(*this);
  return run.Execute();
}

// The report's own output is set aside while a preview output takes its place, and the print job
// dialog is switched off for the run. Both are put back afterwards, whatever Run returned.
bool CQR_Document::RunPreview() {
  std::unique_ptr<CQR_Output> saved(fOutput.release());
  fOutput = std::make_unique<CQR_PrinterPreviewOutput>(*this);
  const uint8_t dialog = fPrintJobDialog;
  fPrintJobDialog = 0;
  const bool ran = Run();
  fPrintJobDialog = dialog;
  fOutput = std::move(saved);
  return ran;
}
