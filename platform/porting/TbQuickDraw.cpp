// The QuickDraw calls of the current port: colours, the pen, rectangles and text.
#include "platform/porting/TbQuickDraw.h"

#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/host/HostGdi.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbRegionGdi.h"
#include "platform/porting/TbShapeDrawing.h"
#include "platform/porting/TbShapes.h"

namespace {

// Multiplying by 257 repeats the byte in both halves, so the full range is reached: 0xDD becomes
// 0xDDDD and 0xFF becomes 0xFFFF.
TbRGBColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return TbRGBColor{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)}; }

// The named constants are tested first, so 30, 33, 69, 137 and 205 never reach the colour table
// although they lie within its range. Values that are neither a constant nor a table index give
// black.
TbRGBColor ClassicColor(int32_t color) {
  switch (color) {
    case kTbBlackColor: return Rgb(0, 0, 0);
    case kTbWhiteColor: return Rgb(0xFF, 0xFF, 0xFF);
    case kTbRedColor: return Rgb(0xDD, 0x08, 0x06);
    case kTbGreenColor: return Rgb(0x00, 0x80, 0x11);
    case kTbBlueColor: return Rgb(0x00, 0x00, 0xD4);
    case kTbCyanColor: return Rgb(0x02, 0xAB, 0xEA);
    case kTbMagentaColor: return Rgb(0xF2, 0x08, 0x84);
    case kTbYellowColor: return Rgb(0xFC, 0xF3, 0x05);
    default: return color >= 0 && color < 256 ? TbClassicTableColor(int(color)) : Rgb(0, 0, 0);
  }
}

// Mac Roman to UTF-16 through one conversion kept open.
std::u16string MacToUnicode(const char* text, size_t count) {
  PortingStartedState& started = CurrentPortingState().started;
  if (!started.macToUnicodeOpened) {
    started.macToUnicode = iconv_open("UTF-16LE", "MACINTOSH");
    // Set even when iconv_open fails, so a missing converter is looked for once and later calls go
    // straight to the fallback below.
    started.macToUnicodeOpened = true;
  }
  const iconv_t cd = started.macToUnicode;
  std::u16string out(count, u'\0');
  // Without a converter ASCII passes through and each other byte becomes '?', which keeps one
  // character per byte.
  if (cd == iconv_t(-1) || count == 0) {
    for (size_t i = 0; i < count; ++i) out[i] = char16_t(uint8_t(text[i]) < 0x80 ? text[i] : '?');
    return out;
  }
  // The descriptor is shared by all calls; this puts it back to its initial state, so an earlier
  // conversion that stopped midway has no effect here.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text);
  // Each Mac Roman byte gives one UTF-16 unit, hence two bytes of room per input byte.
  size_t inLeft = count, outLeft = count * 2;
  char* o = reinterpret_cast<char*>(out.data());
  iconv(cd, &in, &inLeft, &o, &outLeft);
  // outLeft counts the unwritten bytes. If 5 characters were asked for and 4 bytes are left, 3
  // characters were converted and the string is cut to them.
  out.resize(count - outLeft / 2);
  return out;
}

// The screen has 96 pixels to the inch: a point is 4/3 of a pixel.
HFONT FontOf(TbPortDrawing* d) {
  // The port keeps one font, valid while number, size and face all match. The setters only store
  // values, and the change takes effect here at the next drawing or measuring. The port's drawing
  // owns the handle, so callers must not delete it.
  if (d->hfont && d->hfontNumber == d->font && d->hfontSize == d->size && d->hfontFace == d->face) return d->hfont;
  if (d->hfont) DeleteObject(d->hfont);
  unsigned char name[256];
  TbGetFontName(d->font, name);
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading. Adding 36, half of
  // 72, rounds to the nearest pixel: 11 points give (1056 + 36) / 72 = 15.
  lf.lfHeight = -(d->size * 96 + 36) / 72;
  lf.lfWeight = (d->face & kTbBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (d->face & kTbItalic) ? 1 : 0;
  lf.lfUnderline = (d->face & kTbUnderline) ? 1 : 0;
  // The name starts with its length byte. At most LF_FACESIZE - 1 bytes are copied, so the zero
  // that ends the field, set by lf{}, stays in place.
  std::memcpy(lf.lfFaceName, name + 1, std::min<size_t>(name[0], LF_FACESIZE - 1));
  d->hfont = CreateFontIndirectA(&lf);
  d->hfontNumber = d->font;
  d->hfontSize = d->size;
  d->hfontFace = d->face;
  return d->hfont;
}

// Puts the previous font back, so measuring leaves the context's selection as it was. The width is
// narrowed to 16 bits.
int16_t Measure(TbPortDrawing* d, HDC dc, const std::u16string& text) {
  HGDIOBJ old = SelectObject(dc, FontOf(d));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  SelectObject(dc, old);
  return int16_t(size.cx);
}

// Text at the pen's place on its baseline; the copy mode fills behind it with the back colour, the
// others leave what is there.
void DrawWide(TbPortDrawing* d, HDC dc, const char16_t* text, int count) {
  SelectObject(dc, FontOf(d));
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  SetBkMode(dc, d->textMode == kTbSrcCopy ? OPAQUE : TRANSPARENT);
  TextOutW(dc, d->pen.h, d->pen.v, text, count);
  SIZE size{0, 0};
  // The pen moves by the measured width, so the next text continues where this one ends; the
  // vertical position stays. The font must still be selected at this point.
  GetTextExtentPoint32W(dc, text, count, &size);
  d->pen.h = int16_t(d->pen.h + size.cx);
}

}  // namespace

// Only stored in the port; the drawing calls read it when they run. Without a current port or a
// colour nothing happens.
void TbRGBForeColor(const TbRGBColor* color) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort()); d && color) d->fore = *color;
}

void TbRGBBackColor(const TbRGBColor* color) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort()); d && color) d->back = *color;
}

// Without a current port the answer is black, and white for the back colour below, so the caller's
// variable is always set.
void TbGetForeColor(TbRGBColor* color) {
  TbPortDrawing* d = TbDrawingOf(TbGetPort());
  if (color) *color = d ? d->fore : TbRGBColor{0, 0, 0};
}

void TbGetBackColor(TbRGBColor* color) {
  TbPortDrawing* d = TbDrawingOf(TbGetPort());
  if (color) *color = d ? d->back : TbRGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void TbForeColor(int32_t color) {
  TbRGBColor c = ClassicColor(color);
  TbRGBForeColor(&c);
}

void TbBackColor(int32_t color) {
  TbRGBColor c = ClassicColor(color);
  TbRGBBackColor(&c);
}

void TbPenNormal() {
  TbPenSize(1, 1);
  TbPenMode(kTbPatCopy);
  // Set bits draw in the fore colour, so a pattern of all ones is a solid pen.
  const uint8_t black[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  TbPenPat(black);
}

void TbMoveTo(int16_t h, int16_t v) { TbPenMoveTo(h, v); }

void TbLineTo(int16_t h, int16_t v) { TbPenLineTo(h, v); }

void TbEraseRect(const TbRect* rect) {
  // The scope gives both the context and the port's drawing. Its context is tested before the
  // drawing is used, here and in the other drawing calls.
  TbPortDrawScope scope;
  if (!scope.dc() || !rect) return;
  HBRUSH brush = CreateSolidBrush(TbColorRef(scope.drawing()->back));
  RECT r{rect->left, rect->top, rect->right, rect->bottom};
  // FillRect leaves out the right and bottom edges, so a rectangle from 0 to 10 covers pixels 0 to
  // 9.
  FillRect(scope.dc(), &r, brush);
  DeleteObject(brush);
}

// Inverting the same rectangle a second time restores the pixels, and the port's colours play no
// part.
void TbInvertRect(const TbRect* rect) {
  TbPortDrawScope scope;
  if (!scope.dc() || !rect) return;
  RECT r{rect->left, rect->top, rect->right, rect->bottom};
  InvertRect(scope.dc(), &r);
}

void TbFillRgn(const TbRegion* rgn, const uint8_t pattern[8]) {
  TbPortDrawScope scope;
  if (!scope.dc() || !rgn || !pattern) return;
  // A pattern brush draws the bitmap's clear bits in the text colour: the pattern goes in complemented.
  uint16_t rows[8];
  // Rows of a bitmap are aligned to 16 bits, so each pattern byte takes a whole word, with its
  // bits in the low byte. A row of 0xF0 is stored as 0x0F.
  for (int i = 0; i < 8; ++i) rows[i] = uint16_t(uint8_t(~pattern[i]));
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = bits ? CreatePatternBrush(bits) : nullptr;
  // The brush does not need the bitmap once it is made. The region from TbRegionToHRGN belongs to
  // this call too, and both it and the brush are freed below even if the other could not be made.
  if (bits) DeleteObject(bits);
  HRGN area = TbRegionToHRGN(rgn);
  if (brush && area) {
    // The brush has no colours of its own: it takes the context's text and back colours at the
    // time of the fill, so they must be set before FillRgn.
    SetTextColor(scope.dc(), TbColorRef(scope.drawing()->fore));
    SetBkColor(scope.dc(), TbColorRef(scope.drawing()->back));
    SetBkMode(scope.dc(), OPAQUE);
    FillRgn(scope.dc(), area, brush);
  }
  if (area) DeleteObject(area);
  if (brush) DeleteObject(brush);
}

void TbGetPen(TbPoint* point) {
  const TbPortDrawing* d = TbDrawingOf(TbGetPort());
  *point = d ? d->pen : TbPoint{0, 0};
}

void TbTextFont(int16_t font) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort())) d->font = font;
}

void TbTextSize(int16_t size) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort())) d->size = size > 0 ? size : 12;
}

void TbTextFace(uint8_t face) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort())) d->face = face;
}

// Works on the given port, not the current one. All three pointers must be valid; a port without a
// drawing gives font 0, 12 points and a plain face.
void TbGetPortText(TbPort* port, int16_t* font, int16_t* size, uint8_t* face) {
  const TbPortDrawing* d = TbDrawingOf(port);
  *font = d ? d->font : 0;
  *size = d ? d->size : 12;
  *face = d ? d->face : 0;
}

void TbDrawText(const void* text, int16_t first, int16_t count) {
  if (!text || count <= 0 || first < 0) return;
  TbPortDrawScope scope;
  TbPortDrawing* d = scope.drawing();
  HDC dc = scope.dc();
  if (!dc) return;
  // first is an offset in bytes from text, which is also an offset in characters since Mac Roman
  // uses one byte for each.
  std::u16string wide = MacToUnicode(static_cast<const char*>(text) + first, size_t(count));
  DrawWide(d, dc, wide.data(), int(wide.size()));
}

void TbDrawUnicodeText(const char16_t* text, int32_t count) {
  if (!text || count <= 0) return;
  TbPortDrawScope scope;
  if (scope.dc()) DrawWide(scope.drawing(), scope.dc(), text, count);
}

int16_t TbUnicodeTextWidth(const char16_t* text, int32_t count) {
  if (!text || count <= 0) return 0;
  TbPort* port = TbGetPort();
  TbPortDrawing* d = TbDrawingOf(port);
  // Measuring takes the port's context directly, without a drawing scope, as nothing is drawn. The
  // pen stays where it is.
  HDC dc = TbGetPortHDCOf(port);
  if (!d || !dc) return 0;
  return Measure(d, dc, std::u16string(text, size_t(count)));
}

void TbTextMode(int16_t mode) {
  if (TbPortDrawing* d = TbDrawingOf(TbGetPort())) d->textMode = mode;
}

int16_t TbGetPortTextMode(TbPort* port) {
  const TbPortDrawing* d = TbDrawingOf(port);
  return d ? d->textMode : int16_t(kTbSrcOr);
}

// The first byte is the length, 0 to 255, and the characters follow. An empty string ends in
// TbDrawText's check of count.
void TbDrawString(const unsigned char* text) {
  if (text) TbDrawText(text + 1, 0, text[0]);
}

int16_t TbTextWidth(const void* text, int16_t first, int16_t count) {
  if (!text || count <= 0 || first < 0) return 0;
  TbPort* port = TbGetPort();
  TbPortDrawing* d = TbDrawingOf(port);
  HDC dc = TbGetPortHDCOf(port);
  if (!d || !dc) return 0;
  return Measure(d, dc, MacToUnicode(static_cast<const char*>(text) + first, size_t(count)));
}

int16_t TbStringWidth(const unsigned char* text) { return text ? TbTextWidth(text + 1, 0, text[0]) : 0; }

// The result is zeroed before the port is looked up, so a missing port, context or metrics leaves
// four zeros.
void TbGetFontInfo(TbFontInfo* info) {
  if (!info) return;
  *info = TbFontInfo{0, 0, 0, 0};
  TbPort* port = TbGetPort();
  TbPortDrawing* d = TbDrawingOf(port);
  HDC dc = TbGetPortHDCOf(port);
  if (!d || !dc) return;
  HGDIOBJ old = SelectObject(dc, FontOf(d));
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(dc, &metrics))
    *info = TbFontInfo{int16_t(metrics.tmAscent), int16_t(metrics.tmDescent), int16_t(metrics.tmMaxCharWidth),
                       int16_t(metrics.tmExternalLeading)};
  SelectObject(dc, old);
}

void TbPortToScreenPoint(TbPoint* point) { TbLocalToGlobal(point); }
