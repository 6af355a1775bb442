// HostGdiInternal: what the drawing layer's files share and callers never see: the objects behind
// the handles, the device context, and the helpers that map logical coordinates to device pixels.
// Every device context draws through one Cairo context whose matrix stays the identity: the layer
// maps coordinates itself, so that shapes land on exact pixels.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"

enum class GdiKind : uint8_t { kPen, kBrush, kFont, kBitmap, kRegion, kPalette };

struct GdiObject {
  explicit GdiObject(GdiKind k);
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size);

  GdiKind kind;
  bool stock = false;
  bool pendingDelete = false;  // deleted by its owner while a context still held it
  uint32_t uses = 0;           // contexts (and their saved states) holding it
  uint32_t serial;  // distinct for every object made, so that a recording can tell them apart
};

// A brush, also the fill of a geometric pen. Pattern pixels are ARGB; a one-bit pattern holds only
// black (a clear bit: drawn in the text colour) and white (a set bit: the background colour).
struct GdiBrush : GdiObject {
  GdiBrush() : GdiObject(GdiKind::kBrush) {}
  ~GdiBrush() override;

  uint32_t style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  int patternWidth = 0, patternHeight = 0;
  bool patternMono = false;
  std::vector<uint32_t> pattern;

  // The Cairo pattern made for the colours it was last drawn with.
  cairo_pattern_t* cachedPattern = nullptr;
  uint32_t cachedFore = 0, cachedBack = 0;
  int cachedBkMode = 0;
};

struct GdiPen : GdiObject {
  GdiPen() : GdiObject(GdiKind::kPen) {}
  uint32_t style = PS_SOLID;  // the full style word: kind, end cap, join, geometric bit
  int width = 1;
  COLORREF color = 0;
  std::unique_ptr<GdiBrush> fill;  // a geometric pen that is not one solid colour
  std::vector<uint32_t> userStyle;  // PS_USERSTYLE: dash, gap, dash... (pixels, or logical units when geometric)
  bool Invisible() const;
};

struct GdiFontFace;  // HostFonts.cpp

struct GdiFont : GdiObject {
  GdiFont() : GdiObject(GdiKind::kFont) {}
  ~GdiFont() override;

  LOGFONTA logFont{};
  cairo_scaled_font_t* scaled = nullptr;  // made at first use
  cairo_scaled_font_t* scaledMono = nullptr;  // without antialiasing, for monochrome devices
  TEXTMETRICA metrics{};
  int pixelSize = 0;  // the em size
  bool ready = false;
  // Advances and glyph numbers of UTF-16 code units, in pages by high byte, filled on demand.
  std::unique_ptr<int16_t[]> advancePages[256];
  std::unique_ptr<uint32_t[]> glyphPages[256];
};

// A bitmap. GDI draws into `surface` (ARGB32, alpha kept at 255). A 32-bit top-down DIB section
// lends its own bits to the surface; other DIB sections keep their bits in their own format, which
// GdiFlush brings up to date from the surface (callers flush before touching the bits, as on
// Windows) and the next drawing reads back when the caller may have written them.
struct GdiBitmap : GdiObject {
  GdiBitmap() : GdiObject(GdiKind::kBitmap) {}
  ~GdiBitmap() override;

  int width = 0, height = 0;
  int bitsPixel = 32;  // 1 for a monochrome bitmap
  cairo_surface_t* surface = nullptr;
  HDC selectedInto = nullptr;

  bool dib = false;
  uint8_t* bits = nullptr;  // DIB section pixels
  std::unique_ptr<uint8_t[]> ownBits;
  int dibStride = 0;
  bool topDown = true;
  bool sharesBits = false;  // bits are the surface's own
  bool bitsExported = false;  // flushed to bits since the last drawing
  bool dirty = false;         // drawn into since the bits were last brought up to date
  std::vector<RGBQUAD> colors;

  bool Mono() const { return bitsPixel == 1; }
};

struct GdiRegion : GdiObject {
  GdiRegion() : GdiObject(GdiKind::kRegion) {}
  ~GdiRegion() override;
  cairo_region_t* region = nullptr;
};

struct GdiPalette : GdiObject {
  GdiPalette() : GdiObject(GdiKind::kPalette) {}
  std::vector<PALETTEENTRY> entries;
};

enum class DCKind : uint8_t { kMemory, kWindow, kScreen, kPrinter, kMetafile, kInfo };

// Logical to device: device = outer(scale x (logical - window origin) + viewport origin).
struct DCAffine {
  double sx = 1, sy = 1, dx = 0, dy = 0;
};

struct DCState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  int rop2 = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = 0;
  uint32_t textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int graphicsMode = GM_COMPATIBLE;
  int mapMode = MM_TEXT;
  POINT viewportOrg{0, 0}, windowOrg{0, 0};
  SIZE viewportExt{1, 1}, windowExt{1, 1};
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  cairo_region_t* clip = nullptr;  // device pixels; null: no clip region
  DCAffine outer;                  // set while a metafile plays into the context
};

class HostMetafileRecorder;  // HostMetafileInternal.h
struct HostPrintJob;          // HostPrinterDC.cpp

struct HostDC {
  HostDC();
  ~HostDC();
  HostDC(const HostDC&) = delete;
  HostDC& operator=(const HostDC&) = delete;
  static void* operator new(std::size_t size);
  static void operator delete(void* dc, std::size_t size);

  DCKind kind = DCKind::kMemory;
  DCState s;
  std::vector<DCState> saved;  // SaveDC

  cairo_surface_t* surface = nullptr;  // the bitmap's, the window's or the job's
  cairo_surface_t* ownSurface = nullptr;  // the screen context's, freed with it
  cairo_t* cr = nullptr;
  int width = 0, height = 0;           // the device's pixels
  POINT deviceOffset{0, 0};            // where the context's pixel 0, 0 lies on the surface
  cairo_region_t* visible = nullptr;   // surface pixels the context may touch; null: all
  int logPixelsX = 96, logPixelsY = 96;
  int horzRes = 0, vertRes = 0;  // what the device answers for its size
  int physicalWidth = 0, physicalHeight = 0, physicalOffsetX = 0, physicalOffsetY = 0;
  int bitsPixel = 32;
  bool mono = false;

  HBITMAP bitmap = nullptr;                 // memory context: the selected bitmap
  std::unique_ptr<GdiBitmap> stockBitmap;   // memory context: its 1 x 1 monochrome bitmap
  HWND window = nullptr;
  RECT windowArea{0, 0, -1, -1};  // window context: the part of the window it covers (empty: all)

  uint32_t clipGeneration = 1;  // moves whenever the effective clip changes
  cairo_region_t* effective = nullptr;  // visible area, clip region and device, intersected
  uint32_t effectiveGeneration = 0;
  uint32_t crClipGeneration = 0;
  cairo_surface_t* scratch = nullptr;  // layer for the raster operations, the surface's size
  cairo_t* scratchCr = nullptr;
  uint32_t scratchClipGeneration = 0;

  bool inPath = false;  // between BeginPath and EndPath
  bool pathClosed = false;
  std::vector<POINT> pathPoints;  // device pixels
  std::vector<uint8_t> pathMoves; // 1 where a new figure starts

  std::unique_ptr<HostMetafileRecorder> recorder;
  std::unique_ptr<HostPrintJob> job;
  int playDepth = 0;  // metafiles playing into this context
  int playBase = 0;   // saved states below this belong to whoever started the playing
};

HDC GdiNewDC(DCKind kind, cairo_surface_t* surface, int width, int height);
void GdiDeleteDC(HDC dc);
// Points the context's Cairo context at a surface of width x height device pixels.
void GdiRetarget(HDC dc, cairo_surface_t* surface, int width, int height);

// Lifetime checks: a handle that is not a live object is refused.
bool GdiIsLiveDC(HDC dc);
bool GdiIsLiveObject(GdiObject* object);
void GdiRegisterObject(GdiObject* object);
bool GdiObjectInUse(GdiObject* object);      // selected into a context or held by a saved state
void GdiHold(GdiObject* object);             // a context (or its saved state) takes the object
void GdiLetGo(GdiObject* object);            // ... and lets it go, freeing it when it was deleted

// Mapping logical coordinates to device pixels.
void GdiMapPoint(HDC dc, int32_t x, int32_t y, int32_t* dx, int32_t* dy);
RECT GdiMapRect(HDC dc, const RECT& logical);  // normalised: left <= right, top <= bottom
// A logical region in device pixels (new; the caller destroys it).
cairo_region_t* GdiMapRegion(HDC dc, const cairo_region_t* logical);
double GdiScaleX(HDC dc);
double GdiScaleY(HDC dc);
bool GdiMappingIsIdentityScale(HDC dc);

// The clip: visible area, clip region and the surface, intersected; applied to a Cairo context.
void GdiClipChanged(HDC dc);
void GdiApplyClip(HDC dc, cairo_t* cr, uint32_t* appliedGeneration);
const cairo_region_t* GdiEffectiveClip(HDC dc);  // device pixels; valid until the clip changes
// Device rectangle seen through the clip: is any of it drawable?
bool GdiRectDrawable(HDC dc, const cairo_rectangle_int_t& device);

// Colours on the device: palette bit removed, monochrome devices get black or white.
uint32_t GdiDeviceColor(HDC dc, COLORREF color);  // 0xFFRRGGBB
inline uint32_t GdiArgb(COLORREF c) {
  return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF GdiColorRef(uint32_t argb) {
  return RGB(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}
bool GdiIsRaster(HDC dc);  // an image surface whose pixels the layer can read and write

// Makes the surface's pixels current before the layer touches them (a DIB section the caller
// may have written) and marks the bits out of date afterwards.
void GdiBeginPixels(HDC dc);
void GdiEndPixels(HDC dc);
void GdiSyncBitmapFromBits(GdiBitmap* bitmap);
void GdiSyncBitsFromBitmap(GdiBitmap* bitmap);

// Fonts: the Cairo font at the font's em size (made at first use) and the glyph and advance of
// a UTF-16 code unit or a code point, cached per font.
bool GdiPrepareFont(GdiFont* font);
cairo_scaled_font_t* GdiScaledFont(GdiFont* font, bool antialias);
uint32_t GdiGlyphOf(GdiFont* font, uint32_t codePoint, int* advance);
struct GdiFontLines {
  int underlinePosition, underlineThickness, strikePosition;  // pixels below the baseline
};
GdiFontLines GdiFontLinesOf(GdiFont* font);

// The stock objects.
GdiObject* GdiStock(int which);
