// The model's editing operations. Every change counts (structural ones twice) and tells the host;
// indexes out of range are ignored. The invariant the run and the reader rely on: every column has
// one break line per break level (the sort entries plus the grand total), a cross table three.
#include "services/quickreport/CQR_Document.h"

#include <algorithm>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/QRRecords.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/values/VValue.h"

namespace {

// InsertColumn and DeleteColumn do not hold a cross table to this number; MakeCrossColumns adds
// what is lacking and removes nothing.
constexpr int32_t kCrossColumns = 3;
constexpr int16_t kCrossLevels = 3;
// Labels are asked for by number, 1 to 6, when an automatic column measures itself.
constexpr int32_t kOperationLabels = 6;

}  // namespace

// Accumulators.

void QRAccumulator::Add(double x) {
  if (std::isnan(x)) {
    ++count;
    return;
  }
  if (count == 0) {
    count = 1;
    minimum = maximum = sum = x;
    sumOfSquares = x * x;
    return;
  }
  sum += x;
  // After a leading not-a-number the count is 1 but the extremes still have their starting values,
  // so the tests here must let the first real number in. Adding NaN and then 5 gives count 2, sum
  // 5, minimum 5 and maximum 5.
  if (std::isnan(maximum) || x > maximum) maximum = x;
  if (std::isnan(minimum) || x < minimum) minimum = x;
  sumOfSquares += x * x;
  ++count;
}

void QRAccumulator::Merge(const QRAccumulator& other) {
  if (other.count == 0) return;
  if (count == 0) {
    *this = other;
    return;
  }
  count += other.count;
  sum += other.sum;
  sumOfSquares += other.sumOfSquares;
  // A side that has seen nothing but not-a-numbers has a count and no maximum, so either side may
  // be NaN here. Without the two tests a NaN on this side would stay for good, since comparisons
  // with NaN are false.
  if (!std::isnan(other.maximum) && (std::isnan(maximum) || other.maximum > maximum)) maximum = other.maximum;
  if (!std::isnan(other.minimum) && (std::isnan(minimum) || other.minimum < minimum)) minimum = other.minimum;
}

// Fonts.

CQR_FontInfo::CQR_FontInfo() { SetFontNumber(1); }

CQR_FontInfo::CQR_FontInfo(int16_t number, int16_t size_, int16_t alignment_, uint8_t style_, int32_t text,
                           int32_t back, int32_t alternate)
    : size(size_), alignment(alignment_), style(style_), textColor(text), backColor(back),
      alternateColor(alternate < 0 ? -1 : alternate) {
  SetFontNumber(number);
}

CQR_FontInfo::CQR_FontInfo(const CQR_FontInfo& other) : VObject(other) { *this = other; }

// The name is copied, not looked up from the number, so a font that Combine has marked as mixed
// keeps its empty name in the copy.
CQR_FontInfo& CQR_FontInfo::operator=(const CQR_FontInfo& other) {
  fontName.AssignString(other.fontName);
  fontNumber = other.fontNumber;
  size = other.size;
  alignment = other.alignment;
  style = other.style;
  textColor = other.textColor;
  backColor = other.backColor;
  alternateColor = other.alternateColor;
  return *this;
}

void CQR_FontInfo::SetFontNumber(int16_t number) {
  fontNumber = number;
  unsigned char name[256] = {0};
  TbGetFontName(number, name);
  fontName.FromMacPString(name);
}

// The name is cut to 63 bytes in the Mac character set for the lookup. The number starts at 0, so
// that is what remains if the lookup leaves it alone; the name is kept as given either way.
void CQR_FontInfo::SetFontName(const VString& name) {
  fontName.AssignString(name);
  unsigned char p[256] = {0};
  name.ToPString(p, 63, kCharSetMac);
  int16_t number = 0;
  TbGetFontNumber(p, &number);
  fontNumber = number;
}

void CQR_FontInfo::ApplyTo(VPainter& painter) const {
  painter.SetFontByNumber(fontNumber);
  painter.SetFontSize(size, false);
  painter.SetStyle(uint8_t(style & 7));
}

// Meant to be folded over the cells one after another, starting from a copy of the first one's
// font. A mixed marker stays once set: the next font either differs from it and sets it again or
// carries the same marker. Styles intersect, so 3 and 1 leave 1.
void CQR_FontInfo::Combine(const CQR_FontInfo& other) {
  style &= other.style;
  if (size != other.size) size = kQRMixedSize;
  // The comma keeps both assignments under the condition: the name is cleared only when the
  // numbers differ.
  if (fontNumber != other.fontNumber) fontNumber = kQRMixedFontNumber, fontName.Clear();
  if (alignment != other.alignment) alignment = kQRMixedAlignment;
  if (textColor != other.textColor) textColor = kQRMixedColour;
  if (backColor != other.backColor) backColor = kQRMixedColour;
  if (alternateColor != other.alternateColor) alternateColor = kQRMixedColour;
}

// Break lines.

CQR_BreakLine::CQR_BreakLine(const VString& text_, const CQR_FontInfo& font_) : font(font_) { text.AssignString(text_); }

CQR_BreakLine::CQR_BreakLine(uint8_t operations_, const CQR_FontInfo& font_) : font(font_), operations(operations_) {}

CQR_BreakLine::CQR_BreakLine(const CQR_BreakLine& other)
    : VObject(other), font(other.font), operations(other.operations), hidden(other.hidden), spacing(other.spacing),
      border(other.border), reserved(other.reserved) {
  text.AssignString(other.text);
}

void CQR_ArrayBreakLines::Insert(int32_t i, CQR_BreakLine* line) {
  // An index at or past the end appends and a negative one goes to the front, so the line finds a
  // place in the array whatever the index.
  if (i >= GetCount())
    AppendObject(line);
  else
    InsertAt(&line, std::max(0, i));
}

CQR_BreakLine* CQR_ArrayBreakLines::Take(int32_t i) {
  CQR_BreakLine* line = At(i);
  if (!line) return nullptr;
  // From here the caller owns the line and must put it in another array or delete it; SetSortOrder
  // hands it straight to the spare lines.
  RemoveRange(i, 1);
  return line;
}

void CGenValueArray::Add(VValue* value) {
  VObject* object = value;
  Append(&object);
}

// Columns.

CQR_Column::CQR_Column(CQR_Document* report_) : report(report_) {}

CQR_Column::~CQR_Column() = default;

// The width was measured from the old reference's name, and the values came from the old
// reference. Keeping them would let TakeValue compare values of two unrelated sources.
void CQR_Column::SetReference(CQR_Data_Ref* reference) {
  fReference.reset(reference);
  InvalidateWidth();
  DropValues();
}

void CQR_Column::DropValues() {
  fCurrent.reset();
  fPrevious.reset();
}

// Takes ownership of the value, which may be null, and deletes the value before the previous one.
// Going from null to a value or back counts as changed, two nulls do not. Without compare the flag
// keeps its earlier state.
void CQR_Column::TakeValue(VValue* value, bool compare) {
  fPrevious = std::move(fCurrent);
  fCurrent.reset(value);
  if (!compare) return;
  if (!fCurrent || !fPrevious)
    changed = (fCurrent != nullptr) != (fPrevious != nullptr);
  else
    changed = fCurrent->CompareTo(*fPrevious) != 0;
}

int16_t CQR_Column::EffectiveWidth() {
  if (!automaticWidth) return effectiveWidth = setWidth;
  // A negative effective width means not yet measured. The result goes into setWidth as well, so
  // both agree until EstimateWidthFromValue widens the effective one.
  if (effectiveWidth < 0) effectiveWidth = setWidth = ComputeAutomaticWidth();
  return effectiveWidth;
}

// Zero or less makes the column automatic, and the closing call measures it at once; so title,
// reference and fonts should be in place before SetWidth(0). A positive width such as 80 is taken
// as it is and ends automatic sizing.
void CQR_Column::SetWidth(int16_t width) {
  automaticWidth = width <= 0 ? 1 : 0;
  setWidth = effectiveWidth = width;
  if (automaticWidth) effectiveWidth = -1;
  EffectiveWidth();
}

int16_t CQR_Column::ComputeAutomaticWidth() {
  VPainter* painter = GetQRMeasuringPainter();
  // With no painter to measure with, the column gets just the 4 that is otherwise added to the
  // widest text.
  if (!painter) return 4;
  float widest = 0;
  titleFont.ApplyTo(*painter);
  widest = painter->GetTextWidth(title);
  dataFont.ApplyTo(*painter);
  if (fReference) {
    VText name;
    fReference->DisplayName(name, report ? report->MainTable() : 0, false);
    widest = std::max(widest, painter->GetTextWidth(name));
  }
  widest = std::max(widest, painter->GetTextWidth(format));
  // One icon's width is added to each operation label, and nothing when there is no icon.
  const QROperationIcon* icon = GetQROperationIcon(0);
  // Hidden lines and lines without operations are measured too, each in its own font, so the
  // result does not depend on which operations are switched on.
  for (int32_t c = 0; c < BreakCount(); ++c) {
    Break(c)->font.ApplyTo(*painter);
    for (int32_t item = 1; item <= kOperationLabels; ++item) {
      VText label;
      QROperationLabel(item, label);
      widest = std::max(widest, painter->GetTextWidth(label) + (icon ? icon->width : 0));
    }
  }
  // Rounds up before adding 4: a widest text of 57.2 becomes 58 and the column 62. The limit of
  // 32000 keeps the sum within 16 bits.
  return int16_t(std::min(32000.0f, widest + 0.999f) + 4);
}

// Called with a value in place, it can only widen effectiveWidth; setWidth is left alone. A fixed
// column or one without a current value is passed over.
void CQR_Column::EstimateWidthFromValue(VPainter& painter) {
  if (!automaticWidth || !fCurrent) return;
  int32_t a = 0;
  VText text;
  fCurrent->GetString(text);
  dataFont.ApplyTo(painter);
  a = int32_t(painter.GetTextWidth(text) + 0.999f);
  // A hidden detail row does not widen the column by itself, but the value's width is still the
  // base for the break lines below.
  if (!detailRowHidden) effectiveWidth = int16_t(std::max<int32_t>(effectiveWidth, a + 4));
  for (int32_t c = 0; c < BreakCount(); ++c) {
    CQR_BreakLine* line = Break(c);
    // A line with its own text is skipped, as are hidden lines and lines without operations; the
    // estimate is for computed results.
    if (line->hidden || line->operations == 0 || line->text.GetLength() > 0) continue;
    line->font.ApplyTo(painter);
    auto width = [&painter](const char16_t* s) {
      VText t;
      t.FromUniCString(s);
      return int32_t(painter.GetTextWidth(t) + 0.999f);
    };
    int32_t r = 0;
    // Results are not known yet, so room is left for extra digits. If the value takes 40 and
    // "1000" takes 28, a sum needs 68, and 4 more make 72. An average replaces the sum's figure
    // with a larger one, while the tests after it only raise the result.
    if (line->operations & kQRSum) r = a + width(u"1000");
    if (line->operations & kQRAverage) r = a + width(u"1000000000");
    if (line->operations & (kQRMinimum | kQRMaximum)) r = std::max(r, a);
    if (line->operations & kQRCount) r = std::max(r, width(u"10000"));
    effectiveWidth = int16_t(std::max<int32_t>(effectiveWidth, r + 4));
  }
}

// An alignment set in the font wins. Otherwise a break line with text goes left, and the remaining
// cells follow the column's data type, so computed results line up with the values above them.
int16_t CQR_Column::AlignmentFor(int16_t rowKind) const {
  const CQR_FontInfo& font = FontOfRow(rowKind);
  if (font.alignment != kQRAlignByType) return font.alignment;
  if (rowKind >= kQRFirstBreakRow && Break(rowKind - kQRFirstBreakRow) &&
      Break(rowKind - kQRFirstBreakRow)->text.GetLength() > 0)
    return kQRAlignLeft;
  const int16_t type = DataType();
  return type == 1 || type == 8 || type == 9 || type == 25 ? kQRAlignRight : kQRAlignLeft;
}

// Answers a font for whatever row kind it gets: a break level the column does not have falls back
// to the data font. Callers that must tell a missing level apart check Break first, as GetFont
// does.
const CQR_FontInfo& CQR_Column::FontOfRow(int16_t rowKind) const {
  if (rowKind <= kQRTitleRow) return titleFont;
  if (rowKind == kQRDetailRow) return dataFont;
  CQR_BreakLine* line = Break(rowKind - kQRFirstBreakRow);
  return line ? line->font : dataFont;
}

// The report.

CQR_Document::CQR_Document(CQR_BuilderPlugin* host, int16_t table) : fHost(host) {
  // A table number below 1 leaves the default main table, 1.
  if (table >= 1) fMainTable = table;
  fOutput.reset(NewOutputOfKind(kQRPrinterOutput, *this));
  RefreshRecordCount();
  // Comes last because it calls the host, if there is one, through ShowSurfaceForKind and
  // ReportChanged. The host must be able to take these calls while the constructor is still
  // running.
  Reset();
}

// The columns point back to the report, so they are deleted here, before its own members go.
CQR_Document::~CQR_Document() { DeleteAllColumns(); }

void CQR_Document::DeleteAllColumns() { DeleteAll(); }

// Empties the columns, sort order, margins and page bands but keeps the report kind, main table,
// output, height unit and the fonts of the page header and footer. The report counts as modified
// afterwards, because SetReportKind ends in Changed.
void CQR_Document::Reset() {
  fBeingReset = 1;
  DeleteAllColumns();
  fSortOrder.clear();
  fFrame = 1;
  std::fill(fMargins, fMargins + 4, int16_t(0));
  fBandHeight[0] = fBandHeight[1] = kQRDefaultBandHeight;
  for (auto& band : fBandTexts)
    for (VText& text : band) text.Clear();
  for (auto& picture : fBandPicture) picture.reset();
  fBandPictureMode[0] = fBandPictureMode[1] = 1;
  fBreakLevels = 1;
  fHighestFormula = 0;
  const int32_t kind = fReportKind;
  // SetReportKind rebuilds only when the kind differs, so the kind is first made invalid. Without
  // this a cross table would come out of a reset with no columns.
  fReportKind = -1;
  SetReportKind(kind);
  fBeingReset = 0;
  // Changed was kept from telling the host during the reset, so the host is told here, when the
  // report is whole again.
  if (fHost) {
    fHost->ReportChanged();
    fHost->ReportChanged();
  }
}

void CQR_Document::New() { Reset(); }

// Only adds what is lacking, so it can be called on a report that is partly filled. A column with
// one break line gets two blank ones behind it.
void CQR_Document::MakeCrossColumns() {
  while (ColumnCount() < kCrossColumns) {
    auto* column = new CQR_Column(this);
    for (int32_t c = 0; c < kCrossLevels; ++c) column->breakLines.Add(new CQR_BreakLine());
    AppendObject(column);
  }
  for (int32_t i = 0; i < ColumnCount(); ++i)
    while (Column(i)->BreakCount() < kCrossLevels) Column(i)->breakLines.Add(new CQR_BreakLine());
  fBreakLevels = kCrossLevels;
}

void CQR_Document::SetReportKind(int32_t kind) {
  // An unknown kind is ignored altogether. The current kind passes this test: the columns stay,
  // but the surface is shown again and a change is counted.
  if (kind != kQRListReport && kind != kQRCrossTable) return;
  if (kind != fReportKind) {
    DeleteAllColumns();
    // Sort entries are column numbers, so they cannot outlive the columns.
    fSortOrder.clear();
    fReportKind = kind;
    if (kind == kQRCrossTable)
      MakeCrossColumns();
    else
      fBreakLevels = 1;
  }
  if (fHost) fHost->ShowSurfaceForKind(kind);
  Changed(true);
}

// Keeps back the ReportChanged call while the kind changes; ShowSurfaceForKind still reaches the
// host. The flag ends at 0 whatever it was before, so do not call this inside a longer reset.
void CQR_Document::SetReportKindGuarded(int32_t kind) {
  fBeingReset = 1;
  SetReportKind(kind);
  fBeingReset = 0;
}

int16_t CQR_Document::DataTypeOfColumn(int32_t i) const {
  CQR_Column* column = Column(i);
  return column ? column->DataType() : kQRTypeUnknown;
}

CQR_Data_Ref* CQR_Document::ReferenceOfColumn(int32_t i) const {
  CQR_Column* column = Column(i);
  return column ? column->Reference() : nullptr;
}

void CQR_Document::GetTitle(int32_t i, VString& title) const {
  title.Clear();
  if (CQR_Column* column = Column(i)) title.AssignString(column->title);
}

void CQR_Document::SetTitle(int32_t i, const VString& title) {
  CQR_Column* column = Column(i);
  if (!column) return;
  column->title.AssignString(title);
  // Has no effect on a column with a fixed width; an automatic one is measured again when its
  // width is next asked for.
  column->InvalidateWidth();
  column->DropValues();
  Changed();
}

bool CQR_Document::GetFont(int32_t i, int16_t rowKind, CQR_FontInfo& font) const {
  if (rowKind == kQRPageHeaderRow || rowKind == kQRPageFooterRow) {
    // The column index plays no part for the page bands. The subtraction relies on the footer's
    // code following directly on the header's.
    font = fBandFont[rowKind - kQRPageHeaderRow];
    return true;
  }
  CQR_Column* column = Column(i);
  // Tests the level first, since FontOfRow would answer the data font for a missing one instead of
  // failing.
  if (!column || (rowKind >= kQRFirstBreakRow && !column->Break(rowKind - kQRFirstBreakRow))) return false;
  font = column->FontOfRow(rowKind);
  return true;
}

void CQR_Document::SetFont(int32_t i, int16_t rowKind, const CQR_FontInfo& font) {
  if (rowKind == kQRPageHeaderRow || rowKind == kQRPageFooterRow) {
    fBandFont[rowKind - kQRPageHeaderRow] = font;
    Changed();
    return;
  }
  CQR_Column* column = Column(i);
  if (!column) return;
  if (rowKind <= kQRTitleRow)
    column->titleFont = font;
  else if (rowKind == kQRDetailRow)
    column->dataFont = font;
  else if (CQR_BreakLine* line = column->Break(rowKind - kQRFirstBreakRow))
    line->font = font;
  else
    return;
  column->InvalidateWidth();
  Changed();
}

bool CQR_Document::GetHidden(int32_t i) const { return Column(i) && Column(i)->hidden; }

void CQR_Document::SetHidden(int32_t i, bool hidden) {
  if (CQR_Column* column = Column(i)) {
    column->hidden = hidden ? 1 : 0;
    Changed();
  }
}

bool CQR_Document::GetRepeatedValuesShown(int32_t i) const { return Column(i) && Column(i)->repeatedValuesShown; }

void CQR_Document::SetRepeatedValuesShown(int32_t i, bool shown) {
  if (CQR_Column* column = Column(i)) {
    column->repeatedValuesShown = shown ? 1 : 0;
    Changed();
  }
}

// Not const, because an automatic width may be measured and stored here.
int16_t CQR_Document::GetWidth(int32_t i) {
  CQR_Column* column = Column(i);
  return column ? column->EffectiveWidth() : 0;
}

bool CQR_Document::IsAutomaticWidth(int32_t i) const { return Column(i) && Column(i)->automaticWidth; }

void CQR_Document::SetWidth(int32_t i, int16_t width) {
  if (CQR_Column* column = Column(i)) {
    column->SetWidth(width);
    Changed();
  }
}

void CQR_Document::GetFormat(int32_t i, VString& format) const {
  format.Clear();
  if (CQR_Column* column = Column(i)) format.AssignString(column->format);
}

bool CQR_Document::SetFormat(int32_t i, const VString& format) {
  CQR_Column* column = Column(i);
  if (!column) return false;
  const int32_t items = PredefinedFormatCount(column->DataType());
  // A count of zero or more means the column's type takes only a predefined format, given as one
  // character whose code is its number. With 5 formats the character with code 3 is accepted and
  // the digit "3", code 51, is refused. A negative count lets the text through unchecked.
  if (items >= 0) {
    const int32_t code = format.GetLength() == 1 ? int32_t(format.GetUniChar(1)) : 0;
    if (code < 1 || code > items) return false;
  }
  column->format.AssignString(format);
  column->InvalidateWidth();
  column->DropValues();
  Changed();
  return true;
}

uint8_t CQR_Document::GetBreakOperations(int32_t i, int32_t level) const {
  CQR_Column* column = Column(i);
  CQR_BreakLine* line = column ? column->Break(level) : nullptr;
  return line ? line->operations : 0;
}

void CQR_Document::SetBreakOperations(int32_t i, int32_t level, uint8_t operations) {
  CQR_Column* column = Column(i);
  CQR_BreakLine* line = column && level < fBreakLevels ? column->Break(level) : nullptr;
  if (!line) return;
  // Bits that are not known operations are dropped.
  line->operations = uint8_t(operations & kQRAllOperations);
  column->InvalidateWidth();
  Changed();
}

void CQR_Document::GetBreakText(int32_t i, int32_t level, VString& text) const {
  text.Clear();
  CQR_Column* column = Column(i);
  if (CQR_BreakLine* line = column ? column->Break(level) : nullptr) text.AssignString(line->text);
}

void CQR_Document::SetBreakText(int32_t i, int32_t level, const VString& text) {
  CQR_Column* column = Column(i);
  CQR_BreakLine* line = column && level < fBreakLevels ? column->Break(level) : nullptr;
  if (!line) return;
  line->text.AssignString(text);
  column->InvalidateWidth();
  Changed();
}

// With three levels, rows 1 and 2 are levels 0 and 1 and row -3 is level 2. Row 3 gives -1: the
// grand total is reached only through -3. Rows -1 and -2 give -1 as well, so callers deal with
// them first.
int32_t CQR_Document::LevelOfRow(int32_t row) const {
  if (row == -3) return fBreakLevels - 1;
  if (row >= 1 && row < fBreakLevels) return row - 1;
  return -1;
}

bool CQR_Document::GetRowHidden(int32_t row) const {
  // The first column speaks for the whole row, because SetRowHidden writes the flag into every
  // column.
  CQR_Column* first = Column(0);
  if (!first) return false;
  if (row == -1) return first->titleRowHidden;
  if (row == -2) return first->detailRowHidden;
  const int32_t level = LevelOfRow(row);
  return level >= 0 && first->Break(level) && first->Break(level)->hidden;
}

void CQR_Document::SetRowHidden(int32_t row, bool hidden) {
  const int32_t level = LevelOfRow(row);
  if (row != -1 && row != -2 && level < 0) return;
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    CQR_Column* column = Column(i);
    if (row == -1)
      column->titleRowHidden = hidden;
    else if (row == -2)
      column->detailRowHidden = hidden;
    else if (CQR_BreakLine* line = column->Break(level))
      line->hidden = hidden;
  }
  Changed();
}

int16_t CQR_Document::GetBreakSpacing(int32_t level) const {
  CQR_Column* first = Column(0);
  CQR_BreakLine* line = first ? first->Break(level) : nullptr;
  return line ? line->spacing : 0;
}

void CQR_Document::SetBreakSpacing(int32_t level, int16_t spacing) {
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (CQR_BreakLine* line = Column(i)->Break(level)) line->spacing = spacing;
  Changed();
}

// Returns a pointer into the column or its break line. What is written through it is not counted
// here, so the caller must call Changed. The pointer dies with its line, and SetSortOrder replaces
// the lines of a list report.
CQR_CellBorders* CQR_Document::Border(int32_t i, int32_t row) {
  CQR_Column* column = Column(i);
  if (!column) return nullptr;
  if (row == -1) return &column->titleBorder;
  if (row == -2) return &column->dataBorder;
  const int32_t level = LevelOfRow(row);
  CQR_BreakLine* line = level >= 0 ? column->Break(level) : nullptr;
  return line ? &line->border : nullptr;
}

bool CQR_Document::InsertColumn(int32_t position, const VString& referenceText) {
  // Unlike the other operations, a position out of range is moved to the nearest end.
  position = std::clamp<int32_t>(position, 0, ColumnCount());
  CQR_Data_Ref* reference = NewReferenceFromText(referenceText, *this, 0);
  if (!reference) return false;
  auto* column = new CQR_Column(this);
  // The new column takes its looks from the left neighbour or, at the front, from the column that
  // was first until now.
  const CQR_Column* model = ColumnCount() == 0 ? nullptr : Column(position == 0 ? 0 : position - 1);
  if (model) {
    column->titleFont = model->titleFont;
    column->dataFont = model->dataFont;
    column->titleHeight = model->titleHeight;
    column->secondHeight = model->secondHeight;
    column->format.AssignString(model->format);
    column->hidden = model->hidden;
    column->titleRowHidden = model->titleRowHidden;
    column->detailRowHidden = model->detailRowHidden;
    // One line is made for each line of the model, which keeps the levels equal across columns.
    // Font, hidden state and spacing are copied; operations, text and border start empty.
    for (int32_t c = 0; c < model->BreakCount(); ++c) {
      auto* line = new CQR_BreakLine();
      line->font = model->Break(c)->font;
      line->hidden = model->Break(c)->hidden;
      line->spacing = model->Break(c)->spacing;
      column->breakLines.Add(line);
    }
  } else {
    column->breakLines.Add(new CQR_BreakLine());
  }
  column->SetReference(reference);
  VText name;
  reference->ShortName(name);
  if (name.GetLength() == 0) reference->DisplayName(name, fMainTable, false);
  column->title.AssignString(name);
  // Must follow the title and the reference, because the width is measured right away.
  column->SetWidth(0);
  CQR_Column* object = column;
  InsertAt(&object, position);
  // Columns from the insertion point on move up by one, and their sort entries must follow with
  // the sign kept. Inserting at position 1 turns entry -2 into -3 and leaves entry 1 alone.
  for (int16_t& entry : fSortOrder)
    if (std::abs(entry) > position) entry = int16_t(entry > 0 ? entry + 1 : entry - 1);
  Changed(true);
  return true;
}

void CQR_Document::DeleteColumn(int32_t i) {
  if (!Column(i)) return;
  DeleteAt(i);
  const int16_t number = int16_t(i + 1);
  // Runs backwards so that erasing an entry does not shift those still to be looked at.
  for (int32_t p = int32_t(fSortOrder.size()) - 1; p >= 0; --p) {
    if (std::abs(fSortOrder[size_t(p)]) != number) continue;
    // The level depends on the size of the sort order, so it is worked out before the entry is
    // erased. With order {2, -3, 1}, deleting column 2 finds position 0 and level 2; the other
    // columns lose that line, and the renumbered order is {-2, 1}.
    const int32_t level = LevelOfPosition(p);
    fSortOrder.erase(fSortOrder.begin() + p);
    for (int32_t c = 0; c < ColumnCount(); ++c) Column(c)->breakLines.DeleteAt(level);
    --fBreakLevels;
  }
  for (int16_t& entry : fSortOrder)
    if (std::abs(entry) > number) entry = int16_t(entry > 0 ? entry - 1 : entry + 1);
  Changed(true);
}

void CQR_Document::MoveColumn(int32_t i, bool towardsEnd) {
  const int32_t other = towardsEnd ? i + 1 : i - 1;
  // Both places must exist, so moving the first column towards the start or the last towards the
  // end does nothing.
  if (!Column(i) || !Column(other)) return;
  // Only the two pointers change places; the column objects stay where they are, and pointers to
  // them remain valid.
  std::swap(*reinterpret_cast<CQR_Column**>(ElementAt(i)), *reinterpret_cast<CQR_Column**>(ElementAt(other)));
  Changed(true);
}

void CQR_Document::SetReference(int32_t i, CQR_Data_Ref* reference) {
  CQR_Column* column = Column(i);
  if (!column) {
    // The reference is taken over even when the column does not exist, so callers never have to
    // delete it.
    delete reference;
    return;
  }
  column->SetReference(reference);
  Changed();
}

bool CQR_Document::SetReferenceFromText(int32_t i, const VString& text, int16_t number) {
  if (!Column(i)) return false;
  CQR_Data_Ref* reference = NewReferenceFromText(text, *this, number);
  if (!reference) return false;
  SetReference(i, reference);
  return true;
}

void CQR_Document::SetFieldReference(int32_t i, int16_t table, int16_t field, int16_t subfield) {
  SetReference(i, new CQR_Data_Field_Ref(table, field, subfield));
}

void CQR_Document::SetVariableReference(int32_t i, const VString& name) { SetReference(i, new CQR_Data_Var_Ref(&name)); }

void CQR_Document::SetSortOrder(const std::vector<int16_t>& order) {
  std::vector<int16_t> entries;
  // Drops zeros and numbers beyond the last column without complaint; a cross table accepts just
  // its columns 1 and 2.
  for (int16_t entry : order)
    if (entry != 0 && std::abs(entry) <= ColumnCount() &&
        (fReportKind == kQRListReport || std::abs(entry) == 1 || std::abs(entry) == 2))
      entries.push_back(entry);
  if (fReportKind == kQRListReport && ColumnCount() > 0) {
    std::vector<int16_t> old = fSortOrder;
    const int32_t oldCount = int32_t(old.size());
    std::vector<int32_t> oldLevelOf(old.size());
    // The primary sort has the highest level below the grand total: with two entries, position 0
    // is level 1 and position 1 is level 0.
    for (int32_t p = 0; p < oldCount; ++p) oldLevelOf[size_t(p)] = oldCount - 1 - p;
    // All old lines are set aside first, so that the new ones can be built in any order from them.
    for (int32_t i = 0; i < ColumnCount(); ++i) {
      CQR_Column* column = Column(i);
      column->spareBreakLines.DeleteAll();
      while (column->BreakCount() > 0) column->spareBreakLines.Add(column->breakLines.Take(0));
    }
    const int32_t newCount = int32_t(entries.size());
    std::vector<CQR_BreakLine*> built;
    for (int32_t i = 0; i < ColumnCount(); ++i) {
      CQR_Column* column = Column(i);
      std::vector<int16_t> remaining = old;
      std::vector<int32_t> remainingLevels = oldLevelOf;
      std::vector<CQR_BreakLine*> levels(size_t(newCount + 1), nullptr);
      for (int32_t p = newCount - 1; p >= 0; --p) {
        CQR_BreakLine* line = nullptr;
        // Matches by column number without the sign, so turning a sort from ascending to
        // descending keeps its break line. Going from {1, 2} to {-2}, the entry finds old level 0,
        // which becomes the new level 0; the grand total moves from index 2 to 1.
        for (size_t k = 0; k < remaining.size(); ++k)
          if (std::abs(remaining[k]) == std::abs(entries[size_t(p)])) {
            CQR_BreakLine* spare = column->spareBreakLines.At(remainingLevels[k]);
            if (spare) line = new CQR_BreakLine(*spare);
            // A matched entry is used up, so a column named twice in the new order cannot claim
            // the same line twice. Both lists must be erased in step.
            remaining.erase(remaining.begin() + int64_t(k));
            remainingLevels.erase(remainingLevels.begin() + int64_t(k));
            break;
          }
        levels[size_t(newCount - p - 1)] = line ? line : new CQR_BreakLine();
      }
      // The grand total sits behind the sort levels, at the index equal to the number of old
      // entries.
      CQR_BreakLine* grand = column->spareBreakLines.At(oldCount);
      levels[size_t(newCount)] = grand ? new CQR_BreakLine(*grand) : new CQR_BreakLine();
      for (CQR_BreakLine* line : levels) column->breakLines.Add(line);
      column->spareBreakLines.DeleteAll();
    }
    fBreakLevels = int16_t(newCount + 1);
  }
  fSortOrder = entries;
  Changed(true);
}

void CQR_Document::SetBandHeight(int32_t which, int16_t height) {
  // The mask folds any number onto the two bands: even is the header, odd the footer.
  fBandHeight[which & 1] = height;
  Changed();
}

void CQR_Document::GetBandText(int32_t which, int32_t part, VString& text) const {
  text.Clear();
  if (part >= 0 && part <= 2) text.AssignString(fBandTexts[which & 1][part]);
}

void CQR_Document::SetBandText(int32_t which, int32_t part, const VString& text) {
  if (part < 0 || part > 2) return;
  fBandTexts[which & 1][part].AssignString(text);
  Changed();
}

void CQR_Document::SetFrame(bool frame) {
  // Setting the same state again is not counted as a change.
  if (fFrame == (frame ? 1 : 0)) return;
  fFrame = frame ? 1 : 0;
  Changed();
}

void CQR_Document::SetBandPicture(int32_t which, const VPicture* picture, int32_t mode) {
  which &= 1;
  const VImageData* image = picture ? picture->GetPicture() : nullptr;
  if (image && image->HasData()) {
    // Works on a clone of the image, so the caller keeps its own picture.
    fBandPicture[which] = std::make_unique<VPicture>(image->Clone());
  } else {
    fBandPicture[which].reset();
  }
  fBandPictureMode[which] = mode >= 0 && mode <= 2 ? mode : 1;
  Changed();
}

void CQR_Document::GetMargins(int16_t margins[4]) const {
  margins[0] = fMargins[0];
  // Callers use left, right, top, bottom while the report stores left, top, right, bottom, so the
  // middle two are swapped. Stored {10, 20, 30, 40} comes out as {10, 30, 20, 40}; SetMargins
  // swaps them back.
  margins[1] = fMargins[2];
  margins[2] = fMargins[1];
  margins[3] = fMargins[3];
}

void CQR_Document::SetMargins(const int16_t margins[4]) {
  fMargins[0] = margins[0];
  fMargins[2] = margins[1];
  fMargins[1] = margins[2];
  fMargins[3] = margins[3];
  Changed();
}

bool CQR_Document::SetMainTable(int16_t table) {
  if (table < 1 || table > DescriptorTableCount()) return false;
  fMainTable = table;
  // The record count is kept, not asked for each time, so it has to follow the table.
  RefreshRecordCount();
  Changed(true);
  return true;
}

void CQR_Document::RefreshRecordCount() { fRecordCount = QRRecordCount(fMainTable); }

void CQR_Document::RenumberFormulas() {
  // Two passes are needed: a number handed out before all columns are seen could already belong to
  // a later one. Formula numbers 2, -1, 5, -1 give a highest of 5, and the two negative ones
  // become 6 and 7.
  fHighestFormula = 0;
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (CQR_Data_Ref* r = Column(i)->Reference(); r && r->FormulaNumber() > fHighestFormula)
      fHighestFormula = r->FormulaNumber();
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (auto* r = dynamic_cast<CQR_Data_Formula_Ref*>(Column(i)->Reference()); r && r->FormulaNumber() < 0)
      r->SetFormulaNumber(NextFormulaNumber());
}

void CQR_Document::SetOutput(CQR_Output* output) { fOutput.reset(output); }

void CQR_Document::EqualiseTitleHeights() {
  VPainter* painter = GetQRMeasuringPainter();
  int16_t tallest = 0;
  for (int32_t i = 0; i < ColumnCount() && painter; ++i) {
    CQR_Column* column = Column(i);
    // Hidden columns do not influence the height but still receive it below.
    if (column->hidden) continue;
    column->titleFont.ApplyTo(*painter);
    int32_t width = column->automaticWidth ? 0 : column->setWidth, height = 0;
    MeasureQRText(*painter, column->title, &width, &height);
    tallest = std::max<int16_t>(tallest, int16_t(height + 3));
  }
  // Without a painter nothing is measured and all titles get height 0.
  for (int32_t i = 0; i < ColumnCount(); ++i) Column(i)->titleHeight = tallest;
}

void CQR_Document::RepairBreakLines() {
  if (fReportKind == kQRCrossTable) {
    MakeCrossColumns();
    return;
  }
  // Missing lines go in at the front, because the last line is the grand total and must stay last.
  // With two sort entries, a column with one line gets two blank ones before it, and its own
  // becomes level 2. Surplus lines are left, and no change is counted.
  const int32_t levels = int32_t(fSortOrder.size()) + 1;
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    CQR_Column* column = Column(i);
    while (column->BreakCount() < levels) column->breakLines.Insert(0, new CQR_BreakLine());
  }
  fBreakLevels = int16_t(levels);
}

void CQR_Document::Changed(bool structural) {
  ++fChangeCount;
  if (structural) ++fStructureChangeCount;
  fModified = 1;
  // During a reset the counters and the modified flag still move; only the call to the host is
  // held back.
  if (fHost && !fBeingReset) fHost->ReportChanged();
}
