// Positions are the print port's pixels. The content rectangle is the printable rectangle of the
// job less the report's margins. A cell's text box is its frame moved 2 right and down, 4 narrower
// and 3 lower; n values share the line's height in equal slots. Borders are drawn with each cell
// (left, right, top, bottom of the set), the line between two rows of one level in the style of
// the inner horizontal line.
#include "services/quickreport/CQR_Printer_Output.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintPreview.h"
#include "language/commands/CommandSupport.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Bits that are combined into the flags of DrawSides; they say which sides to draw, while the
// border set says in which style.
enum : int32_t { kSideLeft = 1, kSideTop = 2, kSideRight = 4, kSideBottom = 8 };
constexpr int32_t kWhite = 0xFFFFFF;

// Reduces an alignment to -1 for right, 1 for centre and 0 for the rest. The plain values -1 and 1
// are accepted beside the constants, so a value already reduced passes through unchanged.
int16_t Justification(int16_t alignment) {
  switch (alignment) {
    case kQRAlignRight: case -1: return -1;
    case kQRAlignCentre: case 1: return 1;
    default: return 0;
  }
}

// "#p" the page number, "#d" today's date.
void ExpandBandText(const VString& text, int16_t page, VString& out) {
  out.Clear();
  const int32_t length = text.GetLength();
  // The codes are taken in either case: the headers and footers dialog inserts them in capitals.
  const auto code = [&](int32_t i) {
    // The caller's i counts from 1, so i + 1 is the character after the '#'. At the end of the
    // text this gives 0, which matches no code, and a closing '#' is printed as it stands.
    const char16_t c = i < length ? text.GetUniChar(i + 1) : 0;
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
  };
  for (int32_t i = 1; i <= length; ++i) {
    const char16_t c = text.GetUniChar(i);
    const char16_t what = c == u'#' ? code(i) : 0;
    // An 'h' gives the time of day. On page 3 "Page #P" becomes "Page 3", while an unknown pair
    // such as "#x" falls through and keeps both characters.
    if (what == u'p' || what == u'd' || what == u'h') {
      std::string piece;
      if (what == u'p') {
        piece = std::to_string(page);
      } else {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, what == u'd' ? "%x" : "%X", &local);
        piece = stamp;
      }
      out.AppendBytes(piece.data(), int32_t(piece.size()), kCharSetMac);
      // Steps over the code letter, which would otherwise be printed after its replacement.
      ++i;
      continue;
    }
    out.AppendUniChar(c);
  }
}

// A text without a carriage return stays on one line: the page's text measures a little wider than
// the measuring painter's at some sizes, and a wrapped last word would fall below the line.
int32_t SingleLineFlag(const VString& text) {
  for (int32_t i = 1; i <= text.GetLength(); ++i)
    if (text.GetUniChar(i) == 13) return 0;
  return 1;
}

}  // namespace

CQR_Printer_Output::CQR_Printer_Output(CQR_Document& report, bool noDialog) : CQR_Output(report), fNoDialog(noDialog) {}

CQR_Printer_Output::~CQR_Printer_Output() {
  // An output destroyed in the middle of a run still closes its document and job.
  if (fSession) End();
}

// The content's bottom edge is its top plus its height. With top 20 and height 700, a row of 30 at
// fY 690 ends exactly at 720 and fits; one of 31 does not.
bool CQR_Printer_Output::WouldOverflow(int32_t height) { return fContent[1] + fContent[3] < height + fY; }

// The session is made on first need, so page set-up and page measures work outside a run. Callers
// that may have created it must compare fSession before and after, or a leftover session would
// look like a run in progress.
CReportPrintSession& CQR_Printer_Output::EnsureSession() {
  if (!fSession) fSession = std::make_unique<CReportPrintSession>();
  return *fSession;
}

bool CQR_Printer_Output::RunPageSetup() {
  // A run's session stays: only one made here is freed.
  const bool made = !fSession;
  const bool confirmed = EnsureSession().PageSetupDialog();
  if (made) fSession.reset();
  return confirmed;
}

// Both rectangles share the paper's top left corner as origin: the printable one is shifted by the
// session's margins. The session's measures are converted to pixels one by one, and TbRect takes
// top, left, bottom, right.
void CQR_Printer_Output::GetPageRects(TbRect* paper, TbRect* printable) {
  // A run's session stays: only one made here is freed.
  const bool made = !fSession;
  CReportPrintSession& session = EnsureSession();
  int32_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
  session.GetPaperSize(&width, &height);
  *paper = TbRect{0, 0, int16_t(QRMillicmToPixels(height)), int16_t(QRMillicmToPixels(width))};
  session.GetMargins(&left, &top, &right, &bottom);
  session.GetPrintableSize(&width, &height);
  const int16_t x = int16_t(QRMillicmToPixels(left)), y = int16_t(QRMillicmToPixels(top));
  *printable = TbRect{y, x, int16_t(y + QRMillicmToPixels(height)), int16_t(x + QRMillicmToPixels(width))};
  if (made) fSession.reset();
}

bool CQR_Printer_Output::Begin() {
  // A run left open is closed first, so that its document is not mixed with the new one.
  if (fSession) End();
  CReportPrintSession& session = EnsureSession();
  const bool dialog = !fNoDialog && Report().PrintJobDialogWanted();
  // The printer is tested before the dialog, so no dialog appears without one. A missing printer
  // or a cancelled dialog sets OK to 0 and frees the session, which leaves the output as if Begin
  // had not been called.
  if (!session.HoldsPrinter() || (dialog && !session.JobDialog())) {
    SetOK(false);
    fSession.reset();
    return false;
  }
  fReportPainter = session.OpenDocument("");
  if (!fReportPainter) {
    End();
    return false;
  }
  fPainter = fReportPainter->Port();
  int16_t m[4];
  Report().GetMargins(m);  // left, right, top, bottom
  int32_t u = 0, v = 0, w = 0, z = 0;
  session.GetMargins(&u, &v, &w, &z);
  // One negative margin is enough to switch all four to measuring from the paper's edge; their
  // sizes are then the negated values.
  if (m[0] < 0 || m[1] < 0 || m[2] < 0 || m[3] < 0) {
    // The content follows the paper: the page's positions start at the printable area's corner.
    int32_t paperWidth = 0, paperHeight = 0;
    session.GetPaperSize(&paperWidth, &paperHeight);
    // The printer's own margin is taken off because drawing starts inside it. With a margin of -36
    // and a printer margin of 18 the content starts at 18; on paper 595 wide, with -36 on both
    // sides, it is 523 wide.
    fContent[0] = -m[0] - QRMillicmToPixels(u);
    fContent[1] = -m[2] - QRMillicmToPixels(v);
    fContent[2] = std::max<int32_t>(1, QRMillicmToPixels(paperWidth) + m[0] + m[1]);
    fContent[3] = std::max<int32_t>(1, QRMillicmToPixels(paperHeight) + m[2] + m[3]);
  } else {
    int32_t printableWidth = 0, printableHeight = 0;
    session.GetPrintableSize(&printableWidth, &printableHeight);
    // Margins that are not negative count from the printable area: 10 on both sides of a printable
    // width of 559 leaves 539. The lower bound of 1 keeps the content from vanishing under large
    // margins.
    fContent[0] = m[0];
    fContent[1] = m[2];
    fContent[2] = std::max<int32_t>(1, QRMillicmToPixels(printableWidth) - m[0] - m[1]);
    fContent[3] = std::max<int32_t>(1, QRMillicmToPixels(printableHeight) - m[2] - m[3]);
  }
  // Zero tells BeginPage that the page opened with the document is still unused.
  fPageCount = 0;
  fPageOpen = 0;
  return true;
}

void CQR_Printer_Output::End() {
  // Without a session there is nothing to close, so repeated calls do no harm.
  if (!fSession) return;
  fLineCells.clear();
  if (fSession->GetPainter()) fSession->CloseDocument();
  fSession.reset();  // closes the job
  // The painters belong to the session just freed. Drawing methods test these pointers, so
  // clearing them turns later calls into no-ops instead of uses of dead objects.
  fReportPainter = nullptr;
  fPainter = nullptr;
  fPageOpen = 0;
}

bool CQR_Printer_Output::BeginPage() {
  if (!fSession || !fReportPainter) return false;
  // The first page comes with the document; from the second on the session has to turn the page,
  // and the port is fetched again afterwards because the earlier one belonged to the page before.
  if (fPageCount > 0) {
    if (!fSession->NextPage()) {
      fPageOpen = 0;
      return false;
    }
    fPainter = fReportPainter->Port();
    OnNewPage();
  }
  fPageOpen = 1;
  ++fPageCount;
  // The position must be set before the bands: DrawBand(0) starts at fY and moves it below the
  // header, while the footer leaves it alone.
  fY = fContent[1];
  fLinesOnPage = 0;
  // A value that is meant to equal no row level, so that the first row of the page counts as a new
  // level and gets its own top line.
  fLineLevel = -1000;
  DrawBand(0);
  DrawBand(1);
  return true;
}

// Columns are told apart by their left edge. Searching from the end finds the cell added last at
// that edge, and -1 means that the column has no cell on this page yet.
int32_t RectArray::FindLastWithLeft(int32_t left) const {
  for (int32_t n = Count() - 1; n >= 0; --n)
    if (fFrames[size_t(n)].rect.left == left) return n;
  return -1;
}

// The cells drawn last in each column close the page with their bottom lines.
void CQR_Printer_Output::EndPage() {
  if (fPainter && fPageOpen)
    for (int32_t n = 0; n < fFrames.Count(); ++n) {
      const TbRect& r = fFrames.RectAt(n);
      DrawSides(*fPainter, r.left, r.top, r.right - r.left, r.bottom - r.top, fFrames.BordersAt(n), kSideBottom);
    }
  // Frames must not outlive their page, or the first row of the next one would close cells at
  // positions of the old page.
  fFrames.Clear();
  fPageOpen = 0;
}

void CQR_Printer_Output::DrawBand(int32_t which) {
  const int16_t height = Report().GetBandHeight(which);
  // A band without height takes no room: its texts and picture are skipped and fY stays.
  if (height <= 0 || !fPainter) return;
  CQR_FontInfo font;
  Report().GetFont(0, which == 0 ? kQRPageHeaderRow : kQRPageFooterRow, font);
  font.ApplyTo(*fPainter);
  fReportPainter->SetTextColour(font.textColor);
  // The header sits at the current position, the footer against the content's bottom: with top 20,
  // height 700 and a band of 30 it runs from 690 to 720.
  const int32_t top = which == 0 ? fY : fContent[1] + fContent[3] - height;
  const TbRect box{int16_t(top), int16_t(fContent[0]), int16_t(top + height), int16_t(fContent[0] + fContent[2])};
  if (VPicture* picture = Report().GetBandPicture(which)) {
    // The clip keeps the picture within the content rectangle and is taken back before the texts
    // are drawn.
    fReportPainter->PushClip();
    fReportPainter->ClipToBox(fContent[0], fContent[1], fContent[2], fContent[3]);
    PlacePictureOnReport(*fReportPainter, *picture, int16_t(Report().GetBandPictureMode(which)),
                         which == 0 ? 0 : 2, box);
    fReportPainter->PopClip();
  }
  for (int32_t part = 0; part < 3; ++part) {
    VText text, expanded;
    Report().GetBandText(which, part, text);
    if (text.GetLength() == 0) continue;
    ExpandBandText(text, fPageCount, expanded);
    DrawReportTextInBox(*fReportPainter, expanded, int16_t(part), box);
  }
  if (Report().GetFrame()) {
    fPainter->SetLineRGB(0);
    fPainter->SetLineSize(0.25);
    DrawQROutline(*fPainter, fContent[0], top, fContent[2], height);
  }
  // Rows start below the header; the footer is placed from the bottom and must not move them.
  if (which == 0) fY += height;
}

const CQR_FontInfo& CQR_Printer_Output::FontOf(const CQR_CellBuffer& cell) const {
  // A negative row kind is a title. In a cross table every other cell uses the detail row's font,
  // whatever its row.
  return cell.column->FontOfRow(cell.rowKind < 0 ? kQRTitleRow : Report().ReportKind() == kQRCrossTable ? kQRDetailRow
                                                                                                        : cell.rowKind);
}

int16_t CQR_Printer_Output::JustificationOf(const CQR_CellBuffer& cell) const {
  // A list report takes the alignment of the column for that row. Elsewhere the font's alignment
  // decides, and if that is left to the type, four value types go to the right and the rest to the
  // left.
  if (Report().ReportKind() == kQRListReport) return Justification(cell.column->AlignmentFor(cell.rowKind));
  const CQR_FontInfo& font = FontOf(cell);
  if (font.alignment != kQRAlignByType) return Justification(font.alignment);
  const int16_t type = cell.column->DataType();
  return type == 1 || type == 8 || type == 9 || type == 25 ? -1 : 0;
}

// Adds up the heights of the cell's values and keeps the widest, with the padding DrawBuffer takes
// off again. An available width of 0 sets no limit. With 100 available the text gets 96; two
// values of height 12 and width 50 give a height of 27 and a width of 104, or 55 when nothing was
// set.
void CQR_Printer_Output::MeasureBuffer(VPainter& painter, const CQR_CellBuffer& cell, int32_t available,
                                       int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  if (!cell.values) return;
  FontOf(cell).ApplyTo(painter);
  int32_t widest = 0;
  for (int32_t i = 0; i < cell.values->GetCount(); ++i) {
    const VValue* value = cell.values->At(i);
    if (!value) continue;
    VText text;
    QRValueText(value, cell.column->format, text);
    int32_t w = available > 0 ? std::max(1, available - 4) : 0, h = 0;
    MeasureQRText(painter, text, &w, &h);
    *height += h;
    widest = std::max(widest, w);
  }
  // One pixel more than the text: the painter shortens a single line as wide as its box.
  *width = std::max(available, widest + 1) + 4;
  *height += 3;
}

void CQR_Printer_Output::TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool, bool) {
  if (!fPainter || !fPageOpen) return;
  // A hidden column keeps its position but gets no width.
  const int32_t x = column.x + fContent[0], width = column.hidden ? 0 : column.EffectiveWidth();
  const int32_t height = column.titleHeight;
  const CQR_FontInfo& font = level == -1 ? column.titleFont : column.FontOfRow(level);
  if (font.backColor != kWhite) {
    fPainter->SetFillRGB(COLORREF(font.backColor));
    fPainter->FillRectCoords(x, fY, width, height);
  }
  if (value) {
    VText text;
    value->GetString(text);
    font.ApplyTo(*fPainter);
    fPainter->SetTextRGB(COLORREF(font.textColor));
    DrawQRTextInBox(*fPainter, text, Justification(font.alignment == 0 ? kQRAlignLeft : font.alignment), 0, x + 2,
                    fY + 2, width - 4, height - 3);
  }
  DrawSides(*fPainter, x, fY, width, height, column.titleBorder, kSideLeft | kSideTop | kSideRight | kSideBottom);
  // The tallest title decides how far EndTitleRow moves down, so titles of unequal height still
  // end on one line.
  fTitleHeight = std::max<int16_t>(fTitleHeight, int16_t(height));
}

// Uses the same font choice as TitleCell and adds the 4 and 3 pixels that TitleCell takes off its
// text box. A missing value measures 0 by 0.
void CQR_Printer_Output::MeasureTitleCell(const VValue* value, CQR_Column& column, int16_t level, int32_t* width,
                                          int32_t* height) {
  *width = *height = 0;
  VPainter* painter = PagePainter();
  if (!painter || !value) return;
  (level == -1 ? column.titleFont : column.FontOfRow(level)).ApplyTo(*painter);
  VText text;
  value->GetString(text);
  int32_t w = 0, h = 0;
  MeasureQRText(*painter, text, &w, &h);
  *width = w + 4;
  *height = h + 3;
}

void CQR_Printer_Output::EndTitleRow() {
  fY += fTitleHeight;
  // Makes the first row after the titles draw its own top line instead of the inner one.
  fLineLevel = -1000;
}

void CQR_Printer_Output::BeginRow(int16_t level) {
  fLineCells.clear();
  fLineHeight = 0;
  // Must be compared before fLineLevel is overwritten; DrawBuffer uses the result to choose
  // between closing the cells above and drawing an inner line.
  fSameLevel = level == fLineLevel;
  fLineLevel = level;
  fSpacingAfter = 0;
  if (level >= kQRFirstBreakRow && Report().ReportKind() == kQRListReport) {
    CQR_Column* first = Report().Column(0);
    const int32_t k = level;
    // Level k reads entry k - 2 of the first column's breaks, and only while k - 1 exceeds neither
    // the sort columns nor the breaks present. With 3 sort columns and enough breaks, level 4
    // reads entry 2 and level 5 gets no spacing.
    if (first && k - 1 <= int32_t(Report().SortOrder().size()) && k - 1 < first->BreakCount())
      fSpacingAfter = first->Break(k - 2)->spacing;
  }
}

// Buffers the cell instead of drawing it: the row's height is known only when its last cell has
// been measured, and backgrounds and borders need that height. EndRow does the drawing.
void CQR_Printer_Output::Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) {
  auto cell = std::make_unique<CQR_CellBuffer>();
  // Ownership is taken at once, so the values are freed with the buffer on whatever path it ends.
  cell->values.reset(values);
  cell->column = &column;
  cell->rowKind = level;
  cell->x = column.x;
  cell->width = column.hidden ? 0 : column.EffectiveWidth();
  cell->repeated = uint8_t(flag != 0);
  // Border rows are numbered differently from levels: a list report's detail row is -2, another
  // level is one less than itself.
  const int32_t row = level == kQRDetailRow && Report().ReportKind() == kQRListReport ? -2 : level - 1;
  for (int32_t i = 0; i < Report().ColumnCount(); ++i)
    if (Report().Column(i) == &column)
      if (CQR_CellBorders* border = Report().Border(i, row)) cell->border = *border;
  if (VPainter* painter = PagePainter()) {
    int32_t width = 0, height = 0;
    MeasureBuffer(*painter, *cell, column.automaticWidth ? 0 : cell->width, &width, &height);
    // The row is as high as its tallest cell; the cap keeps the height within 16 bits.
    fLineHeight = int16_t(std::max<int32_t>(fLineHeight, std::min(height, 32000)));
  }
  fLineCells.push_back(std::move(cell));
}

void CQR_Printer_Output::MeasureCell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t,
                                     int32_t* width, int32_t* height) {
  CQR_CellBuffer cell;
  // The local buffer owns the values and frees them on return, also when there is no painter and
  // the sizes stay 0.
  cell.values.reset(values);
  cell.column = &column;
  cell.rowKind = level;
  *width = *height = 0;
  if (VPainter* painter = PagePainter())
    MeasureBuffer(*painter, cell, column.hidden || column.automaticWidth ? 0 : column.EffectiveWidth(), width, height);
}

void CQR_Printer_Output::DrawSides(VPainter&, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const CQR_CellBorders& set, int32_t flags) {
  // Borders go through the report painter, not the painter passed in; without an open document
  // nothing is drawn.
  if (fReportPainter) fReportPainter->DrawBorders(x, y, width, height, set, flags);
}

void CQR_Printer_Output::DrawBuffer(VPainter& painter, const CQR_CellBuffer& cell, size_t index) {
  const int32_t x = cell.x + fContent[0], y = fY, width = cell.width, height = fLineHeight;
  const CQR_FontInfo& font = FontOf(cell);
  // Unless the alternate colour is -1, it takes the even lines and the back colour the odd ones.
  // Counting starts at 0 on each page, so the first line has the alternate colour.
  const int32_t back = font.alternateColor == -1 || (fLinesOnPage % 2) == 1 ? font.backColor : font.alternateColor;
  if (back != kWhite) {
    painter.SetFillRGB(COLORREF(back));
    painter.FillRectCoords(x, y, width, height);
  }
  // A repeated value is left out except on the page's first line, where the reader could not see
  // the earlier one.
  const bool showValues = !(cell.repeated && fLinesOnPage > 0);
  bool valueDrawn = false;
  if (cell.values && showValues && cell.values->GetCount() > 0) {
    font.ApplyTo(painter);
    painter.SetTextRGB(COLORREF(font.textColor));
    const int32_t n = cell.values->GetCount();
    // A line of height 27 with two values gives slots of 12, so the texts start at y + 2 and y +
    // 14. The lower bound of 1 keeps a slot in very low lines.
    const int32_t slot = std::max(1, (height - 3) / n);
    for (int32_t k = 0; k < n; ++k) {
      const VValue* value = cell.values->At(k);
      if (!value) continue;
      VText text;
      QRValueText(value, cell.column->format, text);
      DrawQRTextInBox(painter, text, JustificationOf(cell), SingleLineFlag(text), x + 2, y + 2 + k * slot, width - 4,
                      slot);
      valueDrawn = true;
    }
  }
  // Horizontal lines: the cell above in the column is closed when a new level begins; within a
  // level the line between two cells is the inner one, and none under a repeated value left out.
  const int32_t above = fFrames.FindLastWithLeft(x);
  if (!fSameLevel) {
    if (above >= 0) {
      const TbRect& r = fFrames.RectAt(above);
      DrawSides(painter, r.left, r.top, r.right - r.left, r.bottom - r.top, fFrames.BordersAt(above), kSideBottom);
    }
    DrawSides(painter, x, y, width, height, cell.border, kSideTop);
  } else if (above >= 0 && (cell.rowKind > kQRDetailRow || valueDrawn)) {
    // The style is swapped in a copy because cell.border itself is stored with the frame below and
    // later supplies the bottom line.
    CQR_CellBorders inner = cell.border;
    inner[CQR_CellBorders::kTop] = cell.border[CQR_CellBorders::kInnerHorizontal];
    DrawSides(painter, x, y, width, height, inner, kSideTop);
  }
  DrawVerticalLines(painter, cell, index, x, y, width, height);
  // TbRect holds 16-bit coordinates, so the far edges are capped before the conversion.
  const TbRect frame{int16_t(y), int16_t(x), int16_t(std::min(y + height, 32000)), int16_t(std::min(x + width, 32000))};
  // Replacing keeps one frame per left edge, the lowest cell so far, which is what EndPage closes.
  // This has to follow the line drawing above, which still needs the old frame.
  if (above >= 0) fFrames.Replace(above, frame, cell.border);
  else fFrames.Add(frame, cell.border);
}

// A list report's cell has its left and right lines. A cross table's middle cells share their
// lines: each draws its left one in its inner style and the last of the row its right one too; the
// totals' column starts with the previous column's break line.
void CQR_Printer_Output::DrawVerticalLines(VPainter& painter, const CQR_CellBuffer& cell, size_t index, int32_t x,
                                           int32_t y, int32_t width, int32_t height) {
  const CQR_Column* previous = fPreviousColumn;
  // Updated before the early returns, so that the next cell sees its neighbour whichever branch
  // this one takes.
  fPreviousColumn = cell.column;
  int32_t column = -1;
  for (int32_t i = 0; i < Report().ColumnCount(); ++i)
    if (Report().Column(i) == cell.column) column = i;
  if (Report().ReportKind() != kQRCrossTable || column < 0) {
    DrawSides(painter, x, y, width, height, cell.border, kSideLeft | kSideRight);
    return;
  }
  CQR_CellBorders set = cell.border;
  if (column == 1) {
    // Index 0 is the row heading's place and 1 the first middle cell, which keeps its own left
    // style; later ones use the inner style. In a row of four cells that ends with a middle one,
    // index 3 also draws the right line.
    if (index <= 1) {
      DrawSides(painter, x, y, width, height, set, kSideLeft);
      return;
    }
    set[CQR_CellBorders::kLeft] = cell.border[CQR_CellBorders::kInnerVertical];
    DrawSides(painter, x, y, width, height, set, kSideLeft | (index + 1 == fLineCells.size() ? kSideRight : 0));
    return;
  }
  // The totals' left line is the left style of the column drawn before, looked up two border rows
  // back; if no such border exists, the cell keeps its own.
  if (column == 2) {
    for (int32_t i = 0; i < Report().ColumnCount(); ++i)
      if (Report().Column(i) == previous && previous != cell.column)
        if (const CQR_CellBorders* before = Report().Border(i, cell.rowKind - 2))
          set[CQR_CellBorders::kLeft] = (*before)[CQR_CellBorders::kLeft];
  }
  DrawSides(painter, x, y, width, height, set, kSideLeft | kSideRight);
}

void CQR_Printer_Output::EndRow() {
  // Without an open page the cells are dropped undrawn, but the position still moves on.
  if (fPainter && fPageOpen)
    for (size_t i = 0; i < fLineCells.size(); ++i) DrawBuffer(*fPainter, *fLineCells[i], i);
  fLineCells.clear();
  // The spacing comes on top of the height: with a line of 20, a spacing of 6 adds 6 and one of
  // -50 adds 10.
  fY += fLineHeight;
  // A negative spacing is a percentage of the line's height.
  fY += fSpacingAfter >= 0 ? fSpacingAfter : (-fSpacingAfter * fLineHeight) / 100;
  // Counted after the drawing, since the shading and the repeated values depend on the number of
  // lines already on the page.
  ++fLinesOnPage;
}

int32_t CQR_Printer_Output::KindCode() const { return kQRPrinterOutput; }

void CQR_Printer_Output::GetDestinationText(VString& text) const {
  text.Clear();
  if (fNoDialog) text.AppendUniChar(u'*');
}

VPainter* CQR_Printer_Output::GetMeasuringPainter() { return GetQRMeasuringPainter(); }

// Falls back on the measuring painter while no page port exists, so cells can be measured before
// Begin.
VPainter* CQR_Printer_Output::PagePainter() const { return fPainter ? fPainter : GetQRMeasuringPainter(); }

int16_t CQR_Printer_Output::GetDriverError() const { return fSession ? GetPrintError() : 0; }

int32_t CQR_Printer_Output::GetPageWidth() const {
  const TbRect r = GetPrintableRect();
  return r.right - r.left;
}

// The earlier preview state is saved in the initialiser list, before the body switches preview on.
CQR_PrinterPreviewOutput::CQR_PrinterPreviewOutput(CQR_Document& report)
    : CQR_Printer_Output(report, false), fPreviousPreview(PrintingToPreview()) {
  SetPrintPreview(true);
}

// Puts back the saved state rather than switching preview off, so a preview that was already on
// stays on.
CQR_PrinterPreviewOutput::~CQR_PrinterPreviewOutput() { SetPrintPreview(fPreviousPreview); }
