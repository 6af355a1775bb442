// A method printed: every line (those inside collapsed blocks too) drawn by the view's line drawing in
// print mode, one line height apart, below a header of the date, the method's name and the page
// number, on the pages of the document's print session.
#include <algorithm>
#include <ctime>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorState.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VPlugIn.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kHeaderGap = 5;
constexpr int32_t kTextIndent = 9;
constexpr int32_t kPreviewIndent = 2;
constexpr int16_t kApplicationFontNumber = 1;

// 2540 hundredths of a millimetre make an inch, which is 72 points: a width of 21000 gives 595,
// the fraction dropped. The product is taken in 64 bits so that it cannot overflow.
int32_t Points(int32_t hundredths) { return int32_t(int64_t(hundredths) * 72 / 2540); }

std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void DrawRun(VPainter& painter, const std::u16string& text, double x, double baseline) {
  // The text is drawn from the pen's place, so the pen has to be moved first.
  painter.MovePenTo(x, baseline, true);
  painter.DrawTextRun(text.data(), int32_t(text.size()), kCharSetUnicode, 0);
}

double Width(VPainter& painter, const std::u16string& text) {
  return painter.MeasureText(text.data(), int32_t(text.size()), kCharSetUnicode, 1.0);
}

// The date at the left, the name in bold in the middle, the page number at the right, a rule below.
void DrawPageHeader(VPainter& painter, const ME_Document& document, int32_t page, int32_t left, int32_t top,
                    int32_t right, int32_t lineHeight, int32_t ascent) {
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%m/%d/%Y", std::localtime(&now));
  const double baseline = top + ascent;
  DrawRun(painter, U(date), left, baseline);
  const std::u16string number = U(std::to_string(page));
  // The width is subtracted so that the number ends at the right margin however many digits it
  // has.
  DrawRun(painter, number, right - Width(painter, number), baseline);
  // Bold goes on before the name is measured, since bold text can be wider. Between 40 and 555, a
  // name 115 wide starts at 40 + (515 - 115) / 2 = 240.
  painter.SetBold(true);
  const std::u16string name = U(document.Name());
  DrawRun(painter, name, left + (right - left - Width(painter, name)) / 2, baseline);
  painter.SetBold(false);
  painter.SetLineRGB(RGB(0, 0, 0));
  // The rule lies 2 points under the header line, inside the 5-point gap, which leaves 3 before
  // the first line of the method.
  painter.DrawLineCoords(left, top + lineHeight + 2, right, top + lineHeight + 2);
}

}  // namespace

// Works out the page layout, lets the user choose pages if asked, then draws lines until the
// chosen pages or the lines run out. False means cancelled, not started or failed.
bool ME_EditorView::PrintMethod(bool askDialog) {
  ME_Document& document = fDocument;
  VPrintSession& session = document.PrintSession();
  int32_t pageWidth = 0, pageHeight = 0, left = 0, top = 0, right = 0, bottom = 0;
  session.GetPaperSizeScaled(&pageWidth, &pageHeight);
  session.GetMarginsScaled(&left, &top, &right, &bottom);
  // The session measures in hundredths of a millimetre, the printer's painter in points.
  for (int32_t* v : {&pageWidth, &pageHeight, &left, &top, &right, &bottom}) *v = Points(*v);
  const bool header = TheMethodEditorState().printPageHeader;
  const int32_t headerHeight = header ? fLineHeight + kHeaderGap : 0;
  // Never less than one line height, so large margins still leave a page at least one line and the
  // divisions below have a nonzero divisor.
  const int32_t bodyHeight = std::max(pageHeight - top - bottom - headerHeight, fLineHeight);
  const int32_t perPage = std::max(bodyHeight / fLineHeight, int32_t(1));
  const int32_t pages = (document.LineCount() + perPage - 2) / perPage;
  session.SetPageCount(pages < 1 ? -1 : pages);
  // The count above leaves out the last line, the empty one a method ends with; a last line with text
  // would be lost on the pages it gives, so printing all pages goes on until every line is out.
  int32_t printed = document.LineCount();
  if (printed > 0 && ME_PlainText(document.GetLineText(printed - 1, false)).empty()) --printed;
  // Rounded up, and at least 1, so an empty method still prints a page.
  const int32_t needed = std::max((printed + perPage - 1) / perPage, int32_t(1));
  // Cancelling returns before a job is started, so there is none to end.
  if (askDialog && !session.PrintDialog(this)) return false;
  VText name;
  name.FromChars(document.Name().data(), 0, int32_t(document.Name().size()), kCharSetMac);
  VPainter* painter = session.StartJob(&name);
  if (!painter) return false;
  const int32_t first = std::max(session.GetFirstPage(), int32_t(1));
  // A last page of -1 stands for printing to the end, and then the needed count is used.
  int32_t last = session.GetLastPage() == -1 ? needed : session.GetLastPage();
  if (last < first) last = first;
  int32_t line = 0;
  // The first page is drawn even without lines; later ones only while lines remain, so a last page
  // set too high adds no blank sheets.
  for (int32_t page = first; page <= last && (page == first || line < printed); ++page) {
    if (page > first && !session.NextPage()) break;
    // The painter is fetched anew for each page and given the editor font again before anything is
    // drawn.
    painter = session.GetPrinterPainter();
    if (!painter) break;
    SetEditorFont(*painter);
    if (header) DrawPageHeader(*painter, document, page, left, top, pageWidth - right, fLineHeight, fAscent);
    // A line is drawn only if its full height fits above the bottom margin. The line counter is
    // not reset, so the next page continues where this one stopped.
    for (int32_t y = top + headerHeight; line < printed && y + fLineHeight <= pageHeight - bottom;
         y += fLineHeight, ++line)
      DrawLine(*painter, line, y, left + kTextIndent, true);
  }
  // Also reached when a page could not be started, so a job that was begun is closed.
  session.EndJob();
  return !session.JobFailed();
}

bool DrawMethodPreview(int16_t methodNumber, const VRect& rect, VPainter& painter) {
  ME_Document document(nullptr, nullptr, true);
  // Leaves before the clip is pushed, so a method that cannot be loaded draws nothing and leaves
  // the painter as it was.
  if (!document.Load(methodNumber) || document.HadLoadError()) return false;
  // Precedes the reading of font size and indentation, both of which are used below.
  LoadEditorSettings();
  std::string fontName;
  double size = 0;
  GetEditorFont(&fontName, &size);
  painter.PushClip(false);
  painter.ClipRect(rect, true);
  painter.SetBold(false);
  painter.SetItalic(false);
  painter.SetUnderline(false);
  painter.SetTextRGB(RGB(0, 0, 0));
  painter.SetFontByNumber(kApplicationFontNumber);
  painter.SetFontSize(size, false);
  // The minimum of 8 keeps the division below from ever being by zero.
  const int32_t lineHeight = std::max<int32_t>(painter.GetFontHeight(), 8);
  const int32_t ascent = painter.GetFontAscent();
  // Only whole lines are shown: a height of 100 with lines of 14 holds 7.
  const int32_t shown = std::min(rect.GetHeight() / lineHeight, document.LineCount());
  const double right = double(rect.GetLeft()) + rect.GetWidth();
  const int32_t indentation = TheMethodEditorState().appearance.indentation;
  for (int32_t line = 0; line < shown; ++line) {
    int32_t start = 0, end = 0;
    document.GetLineRange(line, &start, &end);
    // An indent level of 2 with an indentation of 20 starts 2 * 20 + 2 = 42 from the left edge.
    const double x = rect.GetLeft() + document.Lines()[size_t(line)].indent * indentation + kPreviewIndent;
    ME_DrawStyledRuns(painter, document.Text(), start, end, x, rect.GetTop() + line * lineHeight + ascent, right);
  }
  // The styled runs may leave their own colour and style set, so plain black text is restored for
  // the caller.
  painter.SetTextRGB(RGB(0, 0, 0));
  painter.SetBold(false);
  painter.SetItalic(false);
  painter.SetUnderline(false);
  painter.PopClip();
  return true;
}

// Only the number is kept; the area shows the method at its next update event.
void SetDrawnPreviewMethod(int16_t methodNumber) { TheMethodEditorState().drawnPreviewMethod = methodNumber; }

void MethodDrawnPreviewCallback(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!data || !event || !data->rectangle) return;
  switch (event->what) {
    case kAreaUpdateEvent: {
      HDC dc = TbGetPortHDC();
      if (!dc) return;
      const int16_t* r = data->rectangle;
      // The area's rectangle is ordered top, left, bottom, right, while VRectFromEdges is given
      // left, top, right, bottom, hence the swapped indexes.
      const VRect rect = VRect::VRectFromEdges(r[1], r[0], r[3], r[2]);
      // The painter's text goes where it moved the pen, as in a window's buffer.
      const uint32_t align = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
      {
        // The inner block ends the painter's life before the text alignment is put back on the
        // same device context.
        VPainter painter(dc, false);
        painter.SetFillRGB(RGB(255, 255, 255));
        painter.PaintRectCoords(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
        // The white background is painted first; method number 0 means none is chosen and leaves
        // the area blank.
        if (const int16_t method = TheMethodEditorState().drawnPreviewMethod) DrawMethodPreview(method, rect, painter);
      }
      SetTextAlign(dc, align);
      break;
    }
    case kAreaKeyDownEvent:
    // The preview takes no typing, so each key event gets the answer meant for an area without
    // keys.
    case kAreaAutoKeyEvent: event->message = KeyAnswerOfKeylessArea(*event); break;
    default: break;
  }
}
