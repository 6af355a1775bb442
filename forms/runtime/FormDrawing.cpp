/*
 * Draws form objects from their stored records: DrawStaticObject picks the routine by type, and
 * the other public functions draw text, look elements and frames on their own. Colours come from
 * RecordForeRGB and RecordBackRGB, whose false means that there is no such colour. The routines
 * share the painter's state: the fill pattern and line size go back to solid and 1 after use,
 * while line, fill and text colours and the font stay as last set.
 */
#include "forms/runtime/FormDrawing.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/ObjectTextLanguage.h"
#include "forms/runtime/TextScrollBars.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr COLORREF kBasicColors[8] = {RGB(0, 0, 0),   RGB(255, 255, 255), RGB(221, 8, 6),   RGB(0, 128, 17),
                                      RGB(0, 0, 212), RGB(2, 171, 234),   RGB(242, 8, 132), RGB(252, 243, 5)};
constexpr int16_t kPaletteBase = 256;
// What a painter answers for a look colour without a look, and the grey of disabled text then.
constexpr COLORREF kNoLookColor = 0xFFFFFFFF;
constexpr COLORREF kDisabledTextRGB = RGB(128, 128, 128);

VRect ToVRect(const ObjectRect& r) { return VRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Cut to 255 characters, the capacity of the string, and read as Mac text whatever the object's
// language; ObjectWords takes the language into account.
VStr<255> Words(const std::string& text) {
  VStr<255> value;
  value.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return value;
}

// A text of the object, read in the character set of its language.
VStr<255> ObjectWords(const RuntimeObjectRecord& record, const std::string& text) {
  VStr<255> value;
  ObjectTextToString(record.languageId, text.substr(0, 255), value);
  return value;
}

bool AllBits(const uint8_t pattern[8], uint8_t bits) {
  for (int i = 0; i < 8; ++i)
    if (pattern[i] != bits) return false;
  return true;
}

// A pen of no size draws as the thinnest one, as the stored forms always had it.
int16_t PenWidth(const RuntimeObjectRecord& record) { return record.penWidth > 0 ? record.penWidth : int16_t(1); }
int16_t PenHeight(const RuntimeObjectRecord& record) { return record.penHeight > 0 ? record.penHeight : int16_t(1); }

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The one colour a plain pattern paints in; false when it is mixed or paints nothing.
bool PlainPatternColour(const RuntimeObjectRecord& record, const uint8_t* pattern, COLORREF* color) {
  // Without a fore colour even a mixed pattern counts as plain, since only its back colour can
  // show. The colour may be used only when the answer is true.
  COLORREF back, fore;
  const bool hasBack = RecordBackRGB(record, &back), hasFore = RecordForeRGB(record, &fore);
  const bool clear = AllBits(pattern, 0), solid = AllBits(pattern, 0xFF);
  if (!clear && !solid && hasFore) return false;
  if (solid && hasFore) {
    *color = fore;
    return true;
  }
  *color = back;
  return hasBack;
}

// A pattern's set bits in the fore colour, its clear ones in the back colour (white, the form's, when
// the back colour is automatic); a plain pattern is one colour.
void FillPatterned(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& r, bool oval) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  COLORREF back, fore;
  const bool hasBack = RecordBackRGB(record, &back), hasFore = RecordForeRGB(record, &fore);
  const bool clear = AllBits(record.fillPattern, 0), solid = AllBits(record.fillPattern, 0xFF);
  if (clear || solid || !hasFore) {
    COLORREF color;
    if (!PlainPatternColour(record, record.fillPattern, &color)) return;
    painter.SetFillRGB(color);
    painter.SetLineRGB(color);
    if (oval) painter.FillOvalCoords(r.left, r.top, width, height);
    else painter.PaintRectCoords(r.left, r.top, width, height);
    return;
  }
  // The back colour is changed only for the pattern's clear bits; left so, it would show in later
  // drawing that uses it.
  const COLORREF keptBack = painter.GetBackRGB();
  painter.SetBackRGB(hasBack ? back : RGB(255, 255, 255));
  painter.SetFillRGB(fore);
  painter.SetTextRGB(fore);
  painter.SetFillPatternBits(record.fillPattern);
  if (oval) painter.FillOvalCoords(r.left, r.top, width, height);
  else painter.FillRectCoords(r.left, r.top, width, height);
  painter.SetFillPatternBits(kSolid);
  painter.SetBackRGB(keptBack);
}

void DrawShape(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& r) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  const bool oval = record.type == kRecordOval;
  if (record.fillShown) FillPatterned(painter, record, r, oval);
  COLORREF color;
  if (!record.lineShown || !RecordForeRGB(record, &color)) return;
  const int16_t pw = PenWidth(record), ph = PenHeight(record);
  // A plain frame over a plain fill of its own colour changes nothing (a printed page is spared it).
  COLORREF fillColour, frameColour;
  if (!oval && record.fillShown && PlainPatternColour(record, record.fillPattern, &fillColour) &&
      PlainPatternColour(record, record.linePattern, &frameColour) && fillColour == frameColour)
    return;
  if (!oval) {
    // The frame is the band of the pen's size inside the rectangle, drawn through the line pattern.
    RuntimeObjectRecord band;
    // FillPatterned reads only the colours and the fill pattern, so a scratch record with the line
    // pattern in the fill's place paints one side of the border.
    band.type = record.type;
    band.foreRGB = record.foreRGB, band.backRGB = record.backRGB;
    band.foreColor = record.foreColor, band.backColor = record.backColor;
    std::memcpy(band.fillPattern, record.linePattern, sizeof band.fillPattern);
    // Each is top, left, bottom, right. For a rectangle {10, 20, 50, 100} and a pen 3 wide and 2
    // high, the top side is {10, 20, 12, 100} and the left side {10, 20, 50, 23}.
    const ObjectRect sides[4] = {{r.top, r.left, int16_t(r.top + ph), r.right},
                                 {int16_t(r.bottom - ph), r.left, r.bottom, r.right},
                                 {r.top, r.left, r.bottom, int16_t(r.left + pw)},
                                 {r.top, int16_t(r.right - pw), r.bottom, r.right}};
    for (const ObjectRect& side : sides)
      if (side.bottom > side.top && side.right > side.left) FillPatterned(painter, band, side, false);
    return;
  }
  painter.SetLineRGB(color);
  // An oval is framed with one line size, so the larger pen side is used; the line pattern plays
  // no part.
  painter.SetLineSize(std::max(pw, ph));
  painter.FrameOvalCoords(r.left, r.top, width, height);
  painter.SetLineSize(1);
}

void DrawLine(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& r) {
  COLORREF color;
  if (!record.lineShown || !RecordForeRGB(record, &color)) return;
  painter.SetLineRGB(color);
  painter.SetFillRGB(color);
  const int16_t pw = PenWidth(record), ph = PenHeight(record);
  const bool patterned = !AllBits(record.linePattern, 0xFF);
  if (patterned) painter.SetFillPatternBits(record.linePattern);
  // A box no higher than the pen is a horizontal line, one no wider a vertical line; both are
  // filled as rectangles of the pen's thickness. With a pen height of 2, a box 1 high is still
  // drawn 2 high.
  if (r.bottom - r.top <= ph) patterned ? painter.FillRectCoords(r.left, r.top, r.right - r.left, ph) : painter.PaintRectCoords(r.left, r.top, r.right - r.left, ph);
  else if (r.right - r.left <= pw) patterned ? painter.FillRectCoords(r.left, r.top, pw, r.bottom - r.top) : painter.PaintRectCoords(r.left, r.top, pw, r.bottom - r.top);
  else {
    painter.SetLineSize(std::max(pw, ph));
    painter.DrawLineCoords(r.left, r.top, r.right - pw, r.bottom - ph);
    painter.SetLineSize(1);
  }
  if (patterned) painter.SetFillPatternBits(kSolid);
}

void DrawMatrix(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& r) {
  COLORREF color;
  if (!RecordForeRGB(record, &color)) return;
  painter.SetLineRGB(color);
  painter.FrameRectCoords(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// The result goes to DrawTextInRect as its horizontal code; alignments other than 9 and 11 count
// as 0.
int16_t HorizontalOf(int16_t alignment) {
  switch (alignment) {
    case 9: return 2;
    case 11: return 1;
    default: return 0;
  }
}

bool ColorNumberToRGB(int16_t number, COLORREF* color) {
  // On false the caller's colour is left untouched, so it must not be read then.
  if (number == kNoForeColor || number == kNoBackColor || number < 0) return false;
  // Past the basic colours, numbers up to 255 give a grey of that level, and 300 gives (300 - 256)
  // & 0xFF = 44.
  if (number < 8) {
    *color = kBasicColors[number];
    return true;
  }
  // Palette entries from 256: a grey ramp stands for the application's palette.
  const int32_t index = number >= kPaletteBase ? (number - kPaletteBase) & 0xFF : number & 0xFF;
  *color = RGB(uint8_t(index), uint8_t(index), uint8_t(index));
  return true;
}

namespace {

// The value holds red in its third byte and blue in the lowest, whereas COLORREF has red lowest,
// so the parts are reordered: 0xDD0806 becomes RGB(221, 8, 6). A negative value means that no
// direct colour is given.
bool GivenRGB(int32_t value, COLORREF* color) {
  if (value < 0) return false;
  *color = RGB(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
  return true;
}

}  // namespace

bool RecordForeRGB(const RuntimeObjectRecord& record, COLORREF* color) {
  // A direct RGB value wins; the colour number counts only when there is none.
  return GivenRGB(record.foreRGB, color) || (record.foreRGB < 0 && ColorNumberToRGB(record.foreColor, color));
}

bool RecordBackRGB(const RuntimeObjectRecord& record, COLORREF* color) {
  return GivenRGB(record.backRGB, color) || (record.backRGB < 0 && ColorNumberToRGB(record.backColor, color));
}

void SetRecordFont(VPainter& painter, const RuntimeObjectRecord& record) {
  SetTextFont(painter, record.font, record.size, record.style);
}

void SetTextFont(VPainter& painter, int16_t font, int16_t size, uint8_t style) {
  const int16_t points = size > 0 ? size : kDefaultFontSize;
  if (font > 0) {
    painter.SetFontByNumber(font, points, style);
    return;
  }
  // A font number of 0 or less keeps the painter's current font and changes just its size and
  // style.
  painter.SetFontSize(points, false);
  painter.SetStyle(style);
}

int16_t FontLineHeight(VPainter& painter) {
  // At least 1, so that stacked lines always move down.
  return int16_t(std::max(painter.GetFontAscent() + painter.GetFontDescent() + painter.GetFontLeading(), 1));
}

void DrawRecordText(VPainter& painter, const RuntimeObjectRecord& record, const std::string& text,
                    const ObjectRect& rect, int16_t horizontal, bool disabled, bool wrap) {
  COLORREF color;
  // Disabled text ignores the record's own colour and takes the look's grey, or the fixed one when
  // the look has none. Enabled text with an automatic fore colour is black.
  if (disabled) {
    const COLORREF grey = painter.GetLookColor(kLookColorDisabledText);
    color = grey != kNoLookColor ? grey : kDisabledTextRGB;
  } else if (!RecordForeRGB(record, &color)) {
    color = RGB(0, 0, 0);
  }
  DrawRecordTextIn(painter, record, text, rect, horizontal, color, wrap);
}

void DrawRecordTextIn(VPainter& painter, const RuntimeObjectRecord& record, const std::string& text,
                      const ObjectRect& rect, int16_t horizontal, COLORREF color, bool wrap) {
  if (text.empty()) return;
  // The font must be set before anything is measured, because FontLineHeight reads the painter's
  // current font.
  SetRecordFont(painter, record);
  painter.SetTextRGB(color);
  // A wrapped text holding line ends, or longer than one string, is laid out line by line.
  if (wrap && (text.find('\r') != std::string::npos || text.size() > 255)) {
    const int16_t height = FontLineHeight(painter);
    int32_t top = rect.top;
    for (const std::string& line : WrapTextLines(painter, text, rect.right - rect.left)) {
      // A line that would cross the bottom is left out whole: in a height of 40 with lines of 12,
      // lines start at 0, 12 and 24, and the fourth would end at 48.
      if (top + height > rect.bottom) break;
      const ObjectRect band{int16_t(top), rect.left, int16_t(top + height), rect.right};
      // An empty line draws nothing but still takes up its height.
      if (!line.empty()) painter.DrawTextInRect(ObjectWords(record, line), horizontal, 1, ToVRect(band), true);
      top += height;
    }
    return;
  }
  // ObjectWords cuts the text to 255 characters, so a longer one that does not wrap loses its end.
  painter.DrawTextInRect(ObjectWords(record, text), horizontal, 1, ToVRect(rect), !wrap);
}

void DrawLookElementIn(VPainter& painter, int32_t element, int32_t state, const std::string& title,
                       const ObjectRect& rect) {
  VStr<255> text = Words(title);
  painter.DrawLabeledBox(element, state, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                         title.empty() ? nullptr : &text, nullptr);
}

void DrawBooleanFieldState(VPainter& painter, const RuntimeObjectRecord& record, int32_t state, bool disabled,
                           const ObjectRect& rect) {
  // Disabled is tested first, so a disabled box looks the same whatever its value; a state that is
  // neither true nor false shows as mixed. The box's title is record.format.
  const int32_t element = disabled                  ? kElementDisabled
                          : state == kBooleanTrue  ? kElementOn
                          : state == kBooleanFalse ? kElementNormal
                                                   : kElementMixed;
  DrawLookElementIn(painter, kElementCheckBox, element, record.format, rect);
}

void DrawFocusFrame(VPainter& painter, const ObjectRect& rect) {
  painter.SetLineRGB(RGB(0, 0, 212));
  // Two units outside on each side: for edges at 10 and 50 the frame starts at 8 and is 40 + 4 =
  // 44 wide.
  painter.FrameRectCoords(rect.left - 2, rect.top - 2, rect.right - rect.left + 4, rect.bottom - rect.top + 4);
}

void DrawTitledFrame(VPainter& painter, const RuntimeObjectRecord& record, const std::string& title,
                     const ObjectRect& r) {
  SetRecordFont(painter, record);
  const VStr<255> words = Words(title);
  // Measured after the font is set, as the gap depends on it; adding 0.5 rounds to the nearest
  // unit.
  const int32_t width = title.empty() ? 0 : int32_t(painter.GetTextWidth(words) + 0.5);
  COLORREF frame;
  painter.SetLineRGB(RecordForeRGB(record, &frame) ? frame : RGB(128, 128, 128));
  // From the gap's left end round the frame to its right end, the title in the gap.
  const int32_t right = r.right - 1, bottom = r.bottom - 1, gapEnd = std::min<int32_t>(r.left + 6 + width, right);
  painter.DrawLineCoords(r.left + 2, r.top, r.left, r.top);
  painter.DrawLineCoords(r.left, r.top, r.left, bottom);
  painter.DrawLineCoords(r.left, bottom, right, bottom);
  painter.DrawLineCoords(right, bottom, right, r.top);
  painter.DrawLineCoords(right, r.top, gapEnd, r.top);
  if (title.empty()) return;
  const int16_t line = int16_t(painter.GetFontHeight());
  // The title is centred on the top edge: a line height of 15 puts 7 units above it and 8 below.
  DrawRecordText(painter, record, title,
                 ObjectRect{int16_t(r.top - line / 2), int16_t(r.left + 4), int16_t(r.top + line - line / 2),
                            int16_t(r.left + 6 + width)},
                 0);
}

void DrawStaticObject(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& r) {
  // Hidden objects draw nothing, and neither do types without a case below.
  if (record.IsHidden()) return;
  switch (record.type) {
    case kRecordRect: case kRecordRoundRect: case kRecordOval: DrawShape(painter, record, r); break;
    case kRecordLine: DrawLine(painter, record, r); break;
    case kRecordMatrix: DrawMatrix(painter, record, r); break;
    case kRecordText: DrawRecordText(painter, record, record.text, r, HorizontalOf(record.alignment)); break;
    case kRecordGroupBox: DrawTitledFrame(painter, record, record.text, r); break;
    default: break;
  }
}
