// The painter's drawing objects: the pen, brush and erase brush made from the state when it
// changed, their selection and restoration in pairs, and the set-up of the device context for a
// kind of drawing (raster operation, background mode and colours), cached between drawings.
#include <cstring>
#include <initializer_list>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"

namespace {

// Each select call rebuilds its object if the state has changed, selects it, pushes the object it
// displaced on a stack and sets the context up for that kind of drawing. The matching restore call
// pops and reselects, so calls must nest and pass the same flag both times. SetDCMode remembers
// the last mode and does nothing when asked for it again, which is why code that changes a colour
// while its mode is active also writes it to the context. Patterns are packed into two 32-bit
// words, so that well-known ones can be told by comparison.
uint32_t LowWord(const PainterPattern& p) {
  return uint32_t(p.rows[0]) | uint32_t(p.rows[1]) << 8 | uint32_t(p.rows[2]) << 16 | uint32_t(p.rows[3]) << 24;
}

uint32_t HighWord(const PainterPattern& p) {
  return uint32_t(p.rows[4]) | uint32_t(p.rows[5]) << 8 | uint32_t(p.rows[6]) << 16 | uint32_t(p.rows[7]) << 24;
}

bool AllSet(const PainterPattern& p) { return LowWord(p) == 0xFFFFFFFF && HighWord(p) == 0xFFFFFFFF; }

bool AllClear(const PainterPattern& p) { return LowWord(p) == 0 && HighWord(p) == 0; }

// Equal halves mean that the pattern repeats every four rows; the words listed are then the same
// pattern at different offsets.
bool OneOf(uint32_t a, uint32_t b, std::initializer_list<uint32_t> words) {
  if (a != b) return false;
  for (uint32_t w : words)
    if (a == w) return true;
  return false;
}

// An 8 x 8 one-bit bitmap whose rows are the complement of the pattern's, so that set pattern
// bits draw in the text colour and clear ones in the background colour.
HBITMAP ComplementedPatternBitmap(const PainterPattern& p) {
  uint16_t rows[8];
  // Rows for CreateBitmap are 16-bit words. The inner cast drops the upper bits that ~ sets when
  // it widens the row to int.
  for (int i = 0; i < 8; ++i) rows[i] = uint16_t(uint8_t(~p.rows[i]));
  return CreateBitmap(8, 8, 1, 1, rows);
}

// Objects travel on the painter's stacks as integers.
intptr_t Held(HGDIOBJ object) { return reinterpret_cast<intptr_t>(object.get()); }

// Reverse of Held; 0 gives an empty handle, which the restore functions skip.
HGDIOBJ Unheld(intptr_t value) { return HGDIOBJ(reinterpret_cast<GdiObject*>(value)); }

// Systems that cannot stroke patterned geometric pens: the pattern is then drawn point by point.
bool CannotPatternPens() { return SystemKind == kOSWindows95Major3 || SystemKind == kOSWindows95; }

}  // namespace

void VPainter::MakePen() {
  LOGBRUSH brush{BS_SOLID, fLineColor, 0};
  HBITMAP bitmap = nullptr;
  fPenPatternEmulated = 0;
  if (AllClear(fLinePattern)) {
    brush.lbStyle = BS_NULL;
  } else if (!AllSet(fLinePattern)) {
    if (CannotPatternPens()) {
      // The pen stays solid in this case, and the flag tells the drawing code to produce the
      // pattern itself.
      fPenPatternEmulated = 1;
    } else {
      bitmap = ComplementedPatternBitmap(fLinePattern);
      brush.lbStyle = BS_PATTERN;
      brush.lbHatch = reinterpret_cast<uintptr_t>(bitmap);
    }
  }
  // A pen has one width, so uneven scales are averaged: 2 across and 1 down give 1.5, and a line
  // size of 3 becomes 4.5, cut to 4.
  double scale = fScaleActive ? (fScaleX + fScaleY) / 2 : 1.0;
  double zoom = fZoomActive ? (fZoomX + fZoomY) / 2 : 1.0;
  auto width = uint32_t(int32_t(fLineSize * scale * zoom));
  // Caps go by the unscaled line size, so zooming does not change the shape of line ends.
  uint32_t style = PS_GEOMETRIC | PS_SOLID | PS_JOIN_MITER | (fLineSize >= 2.0 ? PS_ENDCAP_FLAT : PS_ENDCAP_ROUND);
  HPEN pen = ExtCreatePen(style, width, &brush, 0, nullptr);
  if (bitmap) DeleteObject(bitmap);
  // In line mode already, SetDCMode would return early and leave the old colour, which patterned
  // pens draw with.
  if (fCurrentDCMode == kModeLine && fCurrentDC) ::SetTextColor(fCurrentDC, fLineColor);
  // A pen that could not be made is tried again at the next use.
  if (!pen) return;
  // The old pen goes only once its replacement exists, so a failed attempt leaves it in use.
  if (fCurrentPen) DeleteObject(fCurrentPen);
  fCurrentPen = pen;
  fPenChanged = 0;
}

// Chooses the simplest brush that shows the pattern: solid, stock, hatch, then a bitmap. A brush
// from a bitmap carries no colour; it draws in the context's text and background colours.
HBRUSH VPainter::MakeBrush(const PainterPattern& pattern, COLORREF color) {
  uint32_t a = LowWord(pattern);
  uint32_t b = HighWord(pattern);
  if (AllSet(pattern)) return CreateSolidBrush(color);
  if (AllClear(pattern)) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (OneOf(a, b, {0x11111111, 0x22222222, 0x44444444, 0x88888888})) return CreateHatchBrush(HS_VERTICAL, color);
  if (OneOf(a, b, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000})) return CreateHatchBrush(HS_HORIZONTAL, color);
  if (OneOf(a, b, {0x888888FF, 0x8888FF88, 0x88FF8888, 0xFF888888})) return CreateHatchBrush(HS_CROSS, color);
  // Row 0 is the lowest byte, so these words mean rows 80, 40, 20, 10, 08, 04, 02, 01: a diagonal
  // falling to the right.
  if (a == 0x10204080 && b == 0x01020408) return CreateHatchBrush(HS_FDIAGONAL, color);
  if (a == 0x08040201 && b == 0x80402010) return CreateHatchBrush(HS_BDIAGONAL, color);
  if (a == 0x28448201 && b == 0x82442810) return CreateHatchBrush(HS_DIAGCROSS, color);
  // Under scaling, the quarter, half and three-quarter dot patterns become plain stock greys,
  // which do not use color.
  if (fScaleActive) {
    if (OneOf(a, b, {0x22882288, 0x88228822})) return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    if (OneOf(a, b, {0x55AA55AA, 0xAA55AA55})) return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    if (OneOf(a, b, {0x77DD77DD, 0xDD77DD77})) return static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  }
  HBITMAP bitmap = ComplementedPatternBitmap(pattern);
  HBRUSH brush = CreatePatternBrush(bitmap);
  if (bitmap) DeleteObject(bitmap);
  return brush;
}

void VPainter::MakeEraseBrush() {
  if (fEraseBrush) DeleteObject(fEraseBrush);
  fEraseBrush = CreateSolidBrush(fBackColor);
  fEraseBrushChanged = 0;
}

HGDIOBJ VPainter::SelectInto(HGDIOBJ object) { return fCurrentDC ? SelectObject(fCurrentDC, object) : nullptr; }

void VPainter::SelectPen(bool withNullBrush) {
  if (fPenChanged) MakePen();
  // An empty entry is pushed even without a pen, so that RestorePen always has one to pop.
  fPenStack.Push(Held(fCurrentPen ? SelectInto(fCurrentPen) : HGDIOBJ()));
  SetDCMode(kModeLine);
  if (withNullBrush) fSelectionStack.Push(Held(SelectInto(GetStockObject(NULL_BRUSH))));
}

void VPainter::SelectBrush(bool withNullPen) {
  if (fBrushChanged) {
    HBRUSH brush = MakeBrush(fFillPattern, fFillColor);
    // Needed because SetDCMode does nothing when fill mode is already active, and a pattern brush
    // takes its colour from the context.
    if (fCurrentDCMode == kModeFill && fCurrentDC) ::SetTextColor(fCurrentDC, fFillColor);
    if (brush) {
      if (fCurrentBrush) DeleteObject(fCurrentBrush);
      fCurrentBrush = brush;
      // Cleared only on success, so a brush that could not be made is tried again at the next use.
      fBrushChanged = 0;
    }
  }
  fBrushStack.Push(Held(fCurrentBrush ? SelectInto(fCurrentBrush) : HGDIOBJ()));
  SetDCMode(kModeFill);
  if (withNullPen) fSelectionStack.Push(Held(SelectInto(GetStockObject(NULL_PEN))));
}

void VPainter::SelectEraseBrush() {
  if (fEraseBrushChanged) MakeEraseBrush();
  SetDCMode(kModeErase);
  // Pen first, brush second; RestoreErase pops the two in reverse.
  fSelectionStack.Push(Held(SelectInto(GetStockObject(NULL_PEN))));
  fSelectionStack.Push(Held(fEraseBrush ? SelectInto(fEraseBrush) : HGDIOBJ()));
}

// brushToo must repeat the withNullBrush given to SelectPen, or fSelectionStack falls out of step
// for later callers.
void VPainter::RestorePen(bool brushToo) {
  auto pen = Unheld(fPenStack.Pop());
  if (pen) SelectInto(pen);
  if (brushToo) {
    auto brush = Unheld(fSelectionStack.Pop());
    if (brush) SelectInto(brush);
  }
}

void VPainter::RestoreBrush(bool penToo) {
  auto brush = Unheld(fBrushStack.Pop());
  if (brush) SelectInto(brush);
  if (penToo) {
    auto pen = Unheld(fSelectionStack.Pop());
    if (pen) SelectInto(pen);
  }
}

void VPainter::RestoreErase() {
  for (int i = 0; i < 2; ++i) {
    auto object = Unheld(fSelectionStack.Pop());
    if (object) SelectInto(object);
  }
}

// Sets the context up for pens and brushes. Draw modes not listed leave the raster operation as it
// was.
void VPainter::ApplyLineMode(int16_t mode) {
  HDC dc = fCurrentDC;
  switch (fDrawMode) {
    case 0:
      SetROP2(dc, R2_COPYPEN);
      break;
    case 1:
    case 8:
      SetROP2(dc, R2_MASKPEN);
      break;
    case 2:
      SetROP2(dc, R2_NOTXORPEN);
      break;
    default:
      break;
  }
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, fBackColor);
  ::SetTextColor(dc, mode == kModeLine ? fLineColor : fFillColor);
}

void VPainter::SetDCMode(int16_t mode) {
  // Code that alters the context's colours directly has to reset fCurrentDCMode, as DrawPicture
  // does when tiling, or this test would keep the wrong settings.
  if (mode == fCurrentDCMode) return;
  fCurrentDCMode = mode;
  HDC dc = fCurrentDC;
  if (!dc) return;
  switch (mode) {
    case kModeLine:
    case kModeFill:
      ApplyLineMode(mode);
      break;
    case kModeErase:
      SetROP2(dc, R2_COPYPEN);
      // The erase brush is solid, so neither text nor background colour matters here.
      SetBkMode(dc, OPAQUE);
      break;
    case kModeText:
      SetROP2(dc, R2_COPYPEN);
      // Text modes other than 0, 1 and 8 keep the background mode already set.
      if (fTextMode == 0) SetBkMode(dc, OPAQUE);
      if (fTextMode == 1 || fTextMode == 8) SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, fBackColor);
      ::SetTextColor(dc, fTextColor);
      break;
    default:
      break;
  }
}

// Puts stock objects into the context so that the painter's own can be deleted. An object that
// came out but is not the painter's is left to its owner.
void VPainter::SelectStockObjects(HDC dc) {
  HGDIOBJ out = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  if (out && out == fCurrentBrush) {
    DeleteObject(out);
    fCurrentBrush = nullptr;
  }
  out = SelectObject(dc, GetStockObject(BLACK_PEN));
  if (out && out == fCurrentPen) {
    DeleteObject(out);
    fCurrentPen = nullptr;
  }
  out = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  if (out && out == fCurrentFont) {
    DeleteObject(out);
    fCurrentFont = nullptr;
  }
  // With the pointers cleared, the next drawing has to make its objects anew.
  MarkObjectsChanged();
}
