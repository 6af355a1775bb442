// TbQuickDraw: drawing into the current port, QuickDraw-style, on the drawing layer of
// platform/host. Every port has a device context (TbGetPortHDC): a window's port draws into its
// window's content, an offscreen world's into its pixels, any other port into the one context of
// ports without a window (TbGetNullPortHDC). The context's logical coordinates are the port's
// local ones. The calls here clip to the port's clip and visible regions; code drawing through the
// context directly clips as it likes within the port's visible region.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

HDC TbGetPortHDC();                     // of the current port; null without one
HDC TbGetPortHDCOf(TbPort* port);
HDC TbGetNullPortHDC();

// Colours of the current port as three 16-bit components; the classic colour constants
// (black 33, white 30, red 205, green 341, blue 409, cyan 273, magenta 137, yellow 69), and
// other values below 256 as entries of the classic 256-colour table.
void TbRGBForeColor(const TbRGBColor* color);
void TbRGBBackColor(const TbRGBColor* color);
void TbGetForeColor(TbRGBColor* color);
void TbGetBackColor(TbRGBColor* color);
void TbForeColor(int32_t color);
void TbBackColor(int32_t color);
enum : int32_t {
  kTbBlackColor = 33,
  kTbWhiteColor = 30,
  kTbRedColor = 205,
  kTbGreenColor = 341,
  kTbBlueColor = 409,
  kTbCyanColor = 273,
  kTbMagentaColor = 137,
  kTbYellowColor = 69,
};

// The pen: one pixel, drawn in the fore colour (TbPenNormal puts it back to that).
void TbPenNormal();
void TbMoveTo(int16_t h, int16_t v);
void TbGetPen(TbPoint* point);  // the pen position of the current port
void TbLineTo(int16_t h, int16_t v);  // both ends drawn, as QuickDraw does

void TbEraseRect(const TbRect* rect);  // the background colour
void TbInvertRect(const TbRect* rect);
// An 8 x 8 one-bit pattern over the region (local coordinates): set bits in the fore colour,
// clear bits in the back colour.
void TbFillRgn(const TbRegion* rgn, const uint8_t pattern[8]);

// Text of the current port: Mac Roman bytes at the pen position (the baseline), the pen moving
// past them, in the port's font (TbGetFontNumber's numbers), size (12 points at first) and face.
enum : uint8_t {
  kTbBold = 1,
  kTbItalic = 2,
  kTbUnderline = 4,
};
void TbTextFont(int16_t font);
void TbTextSize(int16_t size);  // 0 or below: 12 points
void TbTextFace(uint8_t face);
void TbGetPortText(TbPort* port, int16_t* font, int16_t* size, uint8_t* face);
void TbDrawText(const void* text, int16_t first, int16_t count);
void TbDrawString(const unsigned char* text);
int16_t TbTextWidth(const void* text, int16_t first, int16_t count);
int16_t TbStringWidth(const unsigned char* text);
// The metrics of the port's font: ascent, descent, widest character and leading in pixels.
struct TbFontInfo {
  int16_t ascent;
  int16_t descent;
  int16_t widMax;
  int16_t leading;
};
void TbGetFontInfo(TbFontInfo* info);

// Font numbers: the classic ones for the classic names (Chicago 0, Geneva 1 and 3, New York 2,
// Monaco 4, Times 20, Helvetica 21, Courier 22, Symbol 23), and for every other installed family
// or mapped Windows name a number above 1023 that stays the same while the fonts do.
void TbGetFontName(int16_t number, unsigned char* name);  // empty for an unknown number
void TbGetFontNumber(const unsigned char* name, int16_t* number);  // 0 for an unknown name
// The application font's number (Geneva's).
int16_t TbGetAppFont();
// The layer's font names in the order a font menu lists them (without regard to case), from 1;
// empty past the count.
int16_t TbCountFonts();
void TbGetIndexedFontName(int16_t index, unsigned char* name);

// A point of the current port on the screen.
void TbPortToScreenPoint(TbPoint* point);

// Frees what the drawing of a port holds; called when a port closes.
void TbReleasePortDrawing(TbPort* port);
// Frees what the drawings of all ports still open hold; called when the porting state ends.
void TbReleaseAllPortDrawings();

// UTF-16 text in the port's font, drawn at the pen's place as TbDrawText draws, and measured.
void TbDrawUnicodeText(const char16_t* text, int32_t count);
int16_t TbUnicodeTextWidth(const char16_t* text, int32_t count);
// The text transfer mode (TbGWorld.h's kTbSrcCopy, kTbSrcOr ...): copy fills behind the characters
// with the back colour; or (the mode a port starts with) and the others draw the characters alone.
void TbTextMode(int16_t mode);
int16_t TbGetPortTextMode(TbPort* port);
