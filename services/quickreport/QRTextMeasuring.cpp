// The painter and the icons live as long as the program (the editor and the outputs ask for them
// often and never own them): they are kept in the part of the folder's state that a reset keeps.
#include "services/quickreport/QRTextMeasuring.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "services/quickreport/QuickReportState.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kOperationIcons = 6;
constexpr char16_t kCarriageReturn = 13;
constexpr int32_t kPrintClipEdge = -32000, kPrintClipSize = 64000;
// In the order of the operation bits: index 0 is the sign of bit value 1, index 5 that of 32.
constexpr char16_t kOperationSigns[kOperationIcons] = {u'+', u'~', u'<', u'>', u'#', u's'};

bool IsWordSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'-' || c == u','; }

// Start and end are 0-based with the end exclusive, while GetUniChar counts from 1, hence the
// added 1 here and in the functions below.
int32_t WidthOf(VPainter& painter, const VString& text, int32_t start, int32_t end) {
  VText piece;
  for (int32_t i = start; i < end; ++i) piece.AppendUniChar(text.GetUniChar(i + 1));
  // Rounded up: a box as wide as the measure must not wrap the text.
  return int32_t(std::ceil(painter.GetTextWidth(piece)));
}

// Cuts one paragraph, which holds no carriage return, into lines. Each turn of the loop adds one
// (start, end) pair: the whole rest if it fits, otherwise as much as fits, taken back to a word
// separator if there is one.
void BreakParagraph(VPainter& painter, const VString& text, int32_t start, int32_t end, int32_t maxWidth,
                    std::vector<int16_t>& lines) {
  int32_t lineStart = start;
  for (;;) {
    lines.push_back(int16_t(lineStart));
    if (end - lineStart <= 1 || WidthOf(painter, text, lineStart, end) <= maxWidth) {
      lines.push_back(int16_t(end));
      return;
    }
    // At least one character is taken even if it is wider than the line; otherwise the loop would
    // not advance.
    int32_t fits = 1;
    while (lineStart + fits < end && WidthOf(painter, text, lineStart, lineStart + fits + 1) <= maxWidth) ++fits;
    int32_t separator = -1;
    // The search goes back from the last character that fits and stops before the line's first,
    // since a break there would give an empty line.
    for (int32_t i = lineStart + fits - 1; i > lineStart; --i)
      if (IsWordSeparator(text.GetUniChar(i + 1))) {
        separator = i;
        break;
      }
    if (separator > lineStart) {
      // The separator belongs to neither line: for "one two" with five characters fitting, the
      // pair is (0, 3) and the next line starts at 4.
      lines.push_back(int16_t(separator));
      lineStart = separator + 1;
    } else {
      lines.push_back(int16_t(lineStart + fits));
      lineStart += fits;
    }
    if (lineStart >= end) return;
  }
}

}  // namespace

VPainter* GetQRMeasuringPainter() {
  QuickReportStartedState& t = CurrentQuickReportState().started;
  // All callers share this one painter, so a font set by one is still there for the next: set the
  // font before measuring.
  if (!t.QRMeasuringPainter) t.QRMeasuringPainter = std::make_shared<VComputingPainter>();
  return t.QRMeasuringPainter.get();
}

const QROperationIcon* GetQROperationIcon(int32_t index) {
  if (index < 0 || index >= kOperationIcons) return nullptr;
  QuickReportStartedState& t = CurrentQuickReportState().started;
  if (!t.iconsMade) {
    // Index 3, for example, gets the bit value 8; DrawQROperationIcon turns the bit back into the
    // index.
    for (int32_t i = 0; i < kOperationIcons; ++i) t.QROperationIcons[i].operation = uint8_t(1 << i);
    t.iconsMade = true;
  }
  return &t.QROperationIcons[index];
}

void DrawQROperationIcon(VPainter& painter, const QROperationIcon& icon, int32_t x, int32_t y) {
  // The outline's far lines lie at x plus the width, so one less keeps them inside the icon: 16
  // wide runs from x to x + 15.
  DrawQROutline(painter, x, y, icon.width - 1, icon.height - 1);
  // The loop stops at the last index, so an operation matching none of the bits is drawn with the
  // last sign.
  int32_t index = 0;
  while (index < kOperationIcons - 1 && (1 << index) != icon.operation) ++index;
  VText sign;
  sign.AppendUniChar(kOperationSigns[index]);
  painter.DrawTextInBox(sign, 1, 1, x, y, icon.width, icon.height, true);
}

void MeasureQRText(VPainter& painter, const VString& text, int32_t* width, int32_t* height) {
  const int32_t lineHeight = painter.GetFontHeight();
  if (*width != 0) {
    // The answer has two entries for each line, so half its size is the number of lines.
    const std::vector<int16_t> lines = BreakQRTextIntoLines(painter, text, *width);
    *height = lineHeight * int32_t(lines.size() / 2);
    return;
  }
  const int32_t length = text.GetLength();
  int32_t widest = 0, pieces = 1, start = 0;
  for (int32_t i = 0; i <= length; ++i) {
    // The end of the text closes a piece just as a carriage return does. An empty text is
    // therefore one piece of width 0 and one line high, and "ab", a return and "c" make two
    // pieces.
    if (i == length || text.GetUniChar(i + 1) == kCarriageReturn) {
      widest = std::max(widest, WidthOf(painter, text, start, i));
      if (i < length) ++pieces;
      start = i + 1;
    }
  }
  *width = widest;
  *height = lineHeight * pieces;
}

std::vector<int16_t> BreakQRTextIntoLines(VPainter& painter, const VString& text, int32_t maxWidth) {
  std::vector<int16_t> lines;
  const int32_t length = text.GetLength();
  int32_t start = 0;
  // The second condition lets an empty text in once, so that it yields the pair (0, 0) and still
  // measures one line high; the break below then ends the loop.
  while (start < length || (start == 0 && length == 0)) {
    int32_t end = start;
    while (end < length && text.GetUniChar(end + 1) != kCarriageReturn) ++end;
    // Two carriage returns in a row leave an empty paragraph, kept as a pair with equal ends so
    // that the blank line takes its height.
    if (end == start) {
      lines.push_back(int16_t(start));
      lines.push_back(int16_t(start));
    } else {
      BreakParagraph(painter, text, start, end, maxWidth, lines);
    }
    if (length == 0) break;
    start = end + 1;
  }
  return lines;
}

void DrawQRTextInBox(VPainter& painter, const VValue& text, int16_t justification, int32_t flags, int32_t x,
                     int32_t y, int32_t width, int32_t height) {
  if (width < 2) return;
  VText string;
  text.GetString(string);
  const bool printing = painter.IsPrinting() != 0;
  // On screen the caller's clip is pushed here and popped at the end. While printing nothing is
  // pushed; the end sets a rectangle from -32000 to 32000 instead, so a clip the caller had set
  // for printing has to be set again.
  if (!printing) painter.PushClip(false);
  painter.ClipRect(VRect(x, y, width, height), true);
  // The painter's codes differ from the report's: any negative value becomes 2, 1 stays 1 and the
  // rest become 0.
  const int16_t horizontal = justification < 0 ? 2 : justification == 1 ? 1 : 0;
  painter.DrawTextInBox(string, horizontal, 0, x, y, width, height, (flags & 1) != 0);
  if (printing)
    painter.ClipRect(VRect(kPrintClipEdge, kPrintClipEdge, kPrintClipSize, kPrintClipSize), false);
  else
    painter.PopClip();
}

void DrawQROutline(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height) {
  painter.DrawLineCoords(x, y, x + width, y);
  painter.DrawLineCoords(x, y + height, x + width, y + height);
  painter.DrawLineCoords(x, y, x, y + height);
  painter.DrawLineCoords(x + width, y, x + width, y + height);
}

// A point is 1/72 inch, so 12 points at 96 pixels per inch give 16. The vertical resolution serves
// for widths as well.
double QRPointsToScreenPixels(double points) { return points * GetScreenPixelsPerInchY() / 72.0; }
