/*
 * Runs one printing of a quick report on the process's print job and draws its pages through a
 * painter. The session takes the job when it is made, and dialogs, documents and pages are refused
 * unless it still holds the printer or has a painter. One painter serves the whole document: it
 * lives from OpenDocument to CloseDocument, and NextPage only gives it the new page's port, so its
 * pointer stays valid between those calls. Drawing without a port does nothing. The free functions
 * at the end place pictures and texts in a box.
 */
#include "services/quickreport/CReportPrintSession.h"

#include <algorithm>

#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintProgress.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Drops the top byte, so -1 becomes 0xFFFFFF, white; SetBorderPen therefore tests for -1 itself,
// where it means black.
COLORREF AsColor(int32_t colour) { return COLORREF(uint32_t(colour) & 0xFFFFFF); }

// At least 1, since QRPixelsToMillicm divides by it.
int32_t Resolution() { return std::max<int32_t>(1, GetScreenPixelsPerInchX()); }

enum : int32_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kInnerVertical = 0x20, kInnerHorizontal = 0x40 };

}  // namespace

// At 96 pixels per inch, 100 pixels are 2645.83 and give 2645; QRMillicmToPixels turns 2645 into
// 99.97 and gives 99. A round trip can thus lose a pixel, so lengths should not be converted back
// and forth repeatedly.
int32_t QRPixelsToMillicm(int32_t pixels) { return int32_t(pixels * 2.54 / Resolution() * 1000); }

int32_t QRMillicmToPixels(int32_t length) { return int32_t(length * 0.001 * Resolution() * 0.39370078740157477); }

// Painter.

CReportPainter::~CReportPainter() { PopAllClips(); }

void CReportPainter::ResetColours() {
  fFill = fFrame = fText = 0;
  fBack = fBack2 = 0xFFFFFF;
}

// The width is remembered even without a port, because FrameRect applies it again before it draws.
void CReportPainter::SetPenWidth(double points) {
  fPenWidth = points;
  if (fPort) fPort->SetLineSize(points);
}

// Kinds 1 to 4 select the width, so kind 3 gives 1 point; another kind keeps the current one. The
// width goes through SetPenWidth and so stays in force for a later FrameRect.
void CReportPainter::SetBorderPen(const CQR_BorderLine& line) {
  static constexpr double kWidths[5] = {0, 0.25, 0.5, 1, 2};
  if (line.kind >= 1 && line.kind <= 4) SetPenWidth(kWidths[line.kind]);
  if (!fPort) return;
  // -1 is the line's default colour: black.
  if (line.GetColor() == -1)
    fPort->SetLineRGB(0);
  else
    fPort->SetLineRGBComponents(line.color[0], line.color[1], line.color[2]);
}

// The colour is kept in the painter and given to the port at each fill, so a change of port needs
// no new call to SetFillColour.
void CReportPainter::FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!fPort) return;
  fPort->SetFillRGB(AsColor(fFill));
  fPort->FillRectCoords(x, y, width, height);
}

void CReportPainter::FillBack(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!fPort) return;
  fPort->SetFillRGB(AsColor(fBack));
  fPort->FillRectCoords(x, y, width, height);
}

void CReportPainter::FrameRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!fPort) return;
  fPort->SetLineRGB(AsColor(fFrame));
  fPort->SetLineSize(fPenWidth);
  fPort->FrameRectCoords(x, y, width, height);
}

// Font, size and style go straight to the port and are not remembered here, so SetPort does not
// carry them to another port.
void CReportPainter::SetFont(int16_t fontNumber) {
  if (fPort) fPort->SetFontByNumber(fontNumber);
}

void CReportPainter::SetTextSize(int16_t points) {
  if (fPort) fPort->SetFontSize(points, false);
}

void CReportPainter::SetTextStyle(uint8_t style) {
  if (fPort) fPort->SetStyle(uint8_t(style & 7));
}

void CReportPainter::DrawBorders(int32_t x, int32_t y, int32_t width, int32_t height, const CQR_CellBorders& set,
                                 int32_t flags) {
  if (!fPort) return;
  struct Side {
    int32_t flag, index, x1, y1, x2, y2;
  };
  // The inner lines of one cell lie along its bottom and right edges.
  const Side sides[] = {{kTop, CQR_CellBorders::kTop, x, y, x + width, y},
                        {kBottom, CQR_CellBorders::kBottom, x, y + height, x + width, y + height},
                        {kInnerHorizontal, CQR_CellBorders::kInnerHorizontal, x, y + height, x + width, y + height},
                        {kLeft, CQR_CellBorders::kLeft, x, y, x, y + height},
                        {kRight, CQR_CellBorders::kRight, x + width, y, x + width, y + height},
                        {kInnerVertical, CQR_CellBorders::kInnerVertical, x + width, y, x + width, y + height}};
  // The flag says whether the caller wants a side, the index which line of the set describes it.
  // With x 10 and width 50, the right and the inner vertical line both lie at 60, so the flags
  // decide which of the two styles is used there.
  for (const Side& s : sides) {
    if (!(flags & s.flag)) continue;
    const CQR_BorderLine& line = set[s.index];
    if (!IsDrawn(line)) continue;  // kinds 0 and 255 draw nothing
    SetBorderPen(line);
    fPort->DrawLineCoords(s.x1, s.y1, s.x2, s.y2);
  }
}

void CReportPainter::DrawPicture(VPicture& picture) {
  if (fPort) fPort->DrawPicture(picture, 1.0);
}

// Gives the caller's picture the position and size of the box and does not put the former ones
// back.
void CReportPainter::DrawPictureIn(VPicture& picture, const TbRect& box) {
  if (!fPort) return;
  picture.SetPosition(box.left, box.top);
  picture.SetSize(box.right - box.left, box.bottom - box.top);
  fPort->DrawPicture(picture, 1.0);
}

// The width is read as the limit and passed on to receive the result; a negative one also counts
// as 32000. Without a port the height is 0 and the width stays as given.
void CReportPainter::MeasureText(const VString& text, int32_t* width, int32_t* height) {
  *height = 0;
  if (!fPort) return;
  if (*width <= 0) *width = 32000;
  MeasureQRText(*fPort, text, width, height);
}

void CReportPainter::DrawText(const VValue& text, int32_t x, int32_t y, int32_t width, int32_t height,
                              int16_t alignment, int32_t flags) {
  if (!fPort) return;
  fPort->SetTextRGB(AsColor(fText));
  // Translates the report's alignment into the text box's justification: 1 stays 1 for centred, 2
  // becomes -1 for right, the rest 0 for left.
  const int16_t justification = alignment == 1 ? 1 : alignment == 2 ? -1 : 0;
  DrawQRTextInBox(*fPort, text, justification, flags, x, y, width, height);
}

// Only pushes that reached a port are counted, so PopClip cannot take away a level that this
// painter did not add.
void CReportPainter::PushClip() {
  if (!fPort) return;
  fPort->PushClip(false);
  ++fClips;
}

void CReportPainter::PopClip() {
  if (!fPort || fClips == 0) return;
  fPort->PopClip();
  --fClips;
}

void CReportPainter::PopAllClips() {
  while (fClips > 0) PopClip();
}

// Adds no level to fClips: a caller that wants the earlier clip back calls PushClip first and
// PopClip afterwards.
void CReportPainter::ClipToBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!fPort) return;
  VShape box;
  box.SetPosition(x, y);
  box.SetSize(width, height);
  fPort->ClipRect(box, true);
}

// Session.

CReportPrintSession::CReportPrintSession() {
  // A page the current process left open belongs to an earlier run: end it and its job first.
  if (::HoldsPrinter()) EndPrintJob();
  OpenPrintJob();
  // Remembered so that the destructor closes the job only when this session obtained it.
  fJobTaken = ::HoldsPrinter();
  ComputeGeometry();
}

CReportPrintSession::~CReportPrintSession() {
  // The document is closed before the job it belongs to; a painter exists only while a document is
  // open.
  if (fPainter) CloseDocument();
  if (!fJobTaken) return;
  // The progress its first page opened goes with the job: left open, its window would go at the
  // process's end and the next job would draw into it.
  if (::HoldsPrinter()) ClosePrintProgress();
  ClosePrintJob();
}

bool CReportPrintSession::HoldsPrinter() const { return fJobTaken && ::HoldsPrinter(); }

// Margins are distances between the paper's edges and the printable rectangle's, so the paper's
// origin need not be 0: paper from -20 and page from 0 give a left margin of 20 pixels, 529 at 96
// per inch. The whole record is replaced, its scale and resolutions returning to their defaults.
void CReportPrintSession::ComputeGeometry() {
  UpdatePrintableRect();
  const TbRect page = GetPrintableRect(), paper = GetPaperRect();
  QRPageGeometry g;
  g.paperWidth = QRPixelsToMillicm(paper.right - paper.left);
  g.paperHeight = QRPixelsToMillicm(paper.bottom - paper.top);
  g.left = QRPixelsToMillicm(page.left - paper.left);
  g.top = QRPixelsToMillicm(page.top - paper.top);
  g.right = QRPixelsToMillicm(paper.right - page.right);
  g.bottom = QRPixelsToMillicm(paper.bottom - page.bottom);
  g.minLeft = g.left;
  g.minTop = g.top;
  g.minRight = g.right;
  g.minBottom = g.bottom;
  // Judged on the printable area; equal sides count as portrait.
  g.landscape = uint8_t((page.right - page.left) > (page.bottom - page.top));
  fGeometry = g;
}

CReportPainter* CReportPrintSession::OpenDocument(const std::string& title) {
  if (!HoldsPrinter()) return nullptr;
  SetPrintDocumentName(title);
  BeginPrintPage();
  VPainter* port = PrintPort();
  // A failed first page is ended and its document closed here, because without a painter the
  // destructor would not call CloseDocument.
  if (!port || GetPrintError() != kPrintNoError) {
    EndPrintPage();
    ClosePrintDocument();
    return nullptr;
  }
  fPainter = std::make_unique<CReportPainter>(port);
  fPageOpen = true;
  return fPainter.get();
}

void CReportPrintSession::CloseDocument() {
  // After a failed NextPage no page is open but the document still is, so only the document is
  // closed then.
  if (fPageOpen) EndPrintPage();
  fPageOpen = false;
  ClosePrintDocument();
  fPainter.reset();
}

void CReportPrintSession::GetMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fGeometry.left;
  *top = fGeometry.top;
  *right = fGeometry.right;
  *bottom = fGeometry.bottom;
}

void CReportPrintSession::GetMinimumMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fGeometry.minLeft;
  *top = fGeometry.minTop;
  *right = fGeometry.minRight;
  *bottom = fGeometry.minBottom;
}

// At 96 pixels per inch, paper 794 pixels wide with margins of 20 gives 21007 - 529 - 529 = 19949.
void CReportPrintSession::GetPrintableSize(int32_t* width, int32_t* height) const {
  *width = fGeometry.paperWidth - fGeometry.right - fGeometry.left;
  *height = fGeometry.paperHeight - fGeometry.bottom - fGeometry.top;
}

void CReportPrintSession::GetPaperSize(int32_t* width, int32_t* height) const {
  *width = fGeometry.paperWidth;
  *height = fGeometry.paperHeight;
}

bool CReportPrintSession::NextPage() {
  if (!fPainter) return false;
  if (fPageOpen) EndPrintPage();
  fPageOpen = false;
  BeginPrintPage();
  VPainter* port = PrintPort();
  if (!port || GetPrintError() != kPrintNoError) {
    EndPrintPage();
    return false;
  }
  // The clips were counted on the former port, so they are popped before the switch; afterwards
  // the pops would go to a port that never had them.
  fPainter->PopAllClips();
  fPainter->SetPort(port);
  fPageOpen = true;
  return true;
}

// Both dialogs are the program's own page set-up and print dialogs on the job this session holds;
// the server program has no one to ask, so there the job's settings stand as accepted.
bool CReportPrintSession::PageSetupDialog() {
  if (!HoldsPrinter()) return false;
  if (!ProgramIsServer() && !RunPrintSettingsDialog()) return false;
  // Accepted settings may have changed the paper, so the geometry is read again; a cancelled
  // dialog leaves the former one.
  ComputeGeometry();
  return true;
}

bool CReportPrintSession::JobDialog() {
  if (!HoldsPrinter()) return false;
  if (!ProgramIsServer() && !RunPrintJobDialog(true)) return false;
  ComputeGeometry();
  return true;
}

// Drawing routines.

namespace {

// In a box from 10 to 110, a picture 40 wide goes to 40 when centred and to 70 when right-aligned;
// one 140 wide, centred, starts at -10 and overhangs both sides. Vertical 1 is treated as top. The
// point takes its vertical coordinate first.
TbPoint Placed(int32_t pw, int32_t ph, int16_t horizontal, int16_t vertical, const TbRect& box) {
  const int32_t w = box.right - box.left, h = box.bottom - box.top;
  const int32_t x = horizontal == 1 ? box.left + (w - pw) / 2 : horizontal == 2 ? box.left + w - pw : box.left;
  const int32_t y = vertical == 2 ? box.top + h - ph : box.top;
  return TbPoint{int16_t(y), int16_t(x)};
}

}  // namespace

// The picture keeps its own size and is left at the new position.
void PlacePicture(VPainter& painter, VPicture& picture, int16_t horizontal, int16_t vertical, const TbRect& box) {
  const TbPoint at = Placed(picture.GetWidth(), picture.GetHeight(), horizontal, vertical, box);
  picture.SetPosition(at.h, at.v);
  painter.DrawPicture(picture, 1.0);
}

void PlacePictureOnReport(CReportPainter& painter, VPicture& picture, int16_t horizontal, int16_t vertical,
                          const TbRect& box) {
  const TbPoint at = Placed(picture.GetWidth(), picture.GetHeight(), horizontal, vertical, box);
  picture.SetPosition(at.h, at.v);
  painter.DrawPicture(picture);
}

void DrawReportTextInBox(CReportPainter& painter, const VValue& text, int16_t alignment, const TbRect& box,
                         int32_t flags) {
  painter.DrawText(text, box.left, box.top, box.right - box.left, box.bottom - box.top, alignment, flags);
}
