// TbPortDrawing: what the porting layer keeps for drawing into each port, beside the port record:
// its device context and how it was got, the QuickDraw colours, the pen and the text font and
// mode, and what a polygon or region being recorded has collected. For the layer's drawing files
// only.
#pragma once

#include <vector>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

struct TbPolygon;
// An edge of a region being recorded, from (h1, v1) to (h2, v2) on the pixel grid.
struct TbEdge {
  int16_t h1, v1, h2, v2;
};

struct TbPortDrawing {
  HDC dc = nullptr;
  HWND window = nullptr;  // the window whose context dc is
  bool world = false;     // an offscreen world's context, owned by the world
  TbRGBColor fore{0, 0, 0};
  TbRGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
  TbPoint pen{0, 0};
  TbPoint penSize{1, 1};  // height (v) and width (h)
  int16_t penMode = 8;    // kTbPatCopy
  uint8_t penPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int16_t penVisibility = 0;  // below 0 while hidden
  int16_t textMode = 1;       // kTbSrcOr
  TbPolygon* openPolygon = nullptr;  // lines add points to it instead of drawing
  bool recordingRegion = false;      // lines and frames add their edges instead of drawing
  std::vector<TbEdge> regionEdges;
  int16_t font = 0;
  int16_t size = 12;  // points
  uint8_t face = 0;   // style bits: 1 bold, 2 italic, 4 underline
  HFONT hfont = nullptr;  // made for the font, size and face it was made with
  int16_t hfontNumber = -1;
  int16_t hfontSize = 0;
  uint8_t hfontFace = 0;
  TbBitMap portBits{};  // what stands for the port in bit transfers
};

TbPortDrawing* TbDrawingOf(TbPort* port);  // made on first use; null for a null port
void TbRegisterWorldDC(TbPort* port, HDC dc);

// The context with the port's mapping and visible region applied; the point of the port that
// lands on device pixel 0, 0 in origin.
HDC TbPreparePortHDC(TbPort* port, TbPoint* origin);

COLORREF TbColorRef(const TbRGBColor& color);
// An entry of the classic 256-colour table: the 6 x 6 x 6 cube from white without its black,
// ramps of red, green, blue and grey, and black last.
TbRGBColor TbClassicTableColor(int index);
// The port whose transfer bit map this is, or null.
TbPort* TbPortOfBits(const TbBitMap* bits);

// One QuickDraw call on the current port: the context with the port's colours, clipped to the
// clip region (and the visible region); everything changed is put back at the end.
class TbPortDrawScope {
 public:
  TbPortDrawScope();
  ~TbPortDrawScope();
  TbPortDrawScope(const TbPortDrawScope&) = delete;
  TbPortDrawScope& operator=(const TbPortDrawScope&) = delete;

  HDC dc() const { return fDc; }
  TbPort* port() const { return fPort; }
  TbPortDrawing* drawing() const { return fDrawing; }

 private:
  TbPort* fPort;
  TbPortDrawing* fDrawing = nullptr;
  HDC fDc = nullptr;
  int fSaved = 0;
};
