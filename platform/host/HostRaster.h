// HostRaster: how the layer's drawing reaches the pixels. A shape is drawn by Cairo without
// antialiasing; in the copy mode straight onto the surface, in the other pen modes (XOR, mask,
// not-XOR...) into a scratch layer first, after which our own pass combines the layer's pixels
// with the surface's bit by bit. Sources are the solid colours of pens and brushes and the
// patterns of hatch and pattern brushes, made once per brush and colours and then kept.
#pragma once

#include <cairo.h>

#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostSpans.h"

// Sets the brush as the Cairo source (its colours taken from the context); false for a null brush.
bool GdiSetBrushSource(HDC dc, cairo_t* cr, HBRUSH brush);
// The pen's colour or its pattern; false for an invisible pen.
bool GdiSetPenSource(HDC dc, cairo_t* cr, HPEN pen);
void GdiSetColorSource(HDC dc, cairo_t* cr, COLORREF color);

// Combines a pen colour with the pixel under it by a pen mode (R2_...): 0x00RRGGBB values.
uint32_t GdiRop2(int mode, uint32_t pen, uint32_t destination);
// Combines pattern, source and destination by the operation index of a raster operation.
uint32_t GdiRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t destination);

// One drawing operation: parts drawn onto cr() are combined with the surface by the context's pen
// mode when the layer ends (or go straight to the surface in the copy mode).
class GdiLayer {
 public:
  // mode: a pen mode; rop3, when not -1: the operation index of a raster operation over
  // pattern and destination, which then replaces the pen mode.
  GdiLayer(HDC dc, int mode, int rop3 = -1);
  explicit GdiLayer(HDC dc) : GdiLayer(dc, dc->s.rop2) {}
  ~GdiLayer();
  GdiLayer(const GdiLayer&) = delete;
  GdiLayer& operator=(const GdiLayer&) = delete;

  bool Active() const { return fCr != nullptr; }
  cairo_t* Cr() const { return fCr; }
  HDC Dc() const { return fDc; }

  // Each fills with the current source of Cr() and notes the device pixels it touched.
  void FillSpans(const HostSpans& spans);
  void FillRegion(const cairo_region_t* region);
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The band between the box and the non-empty inner box inside it.
  void FillFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t innerLeft, int32_t innerTop,
                 int32_t innerRight, int32_t innerBottom);
  void FillPath();    // the path on Cr(), with its fill rule
  void StrokePath();  // the path on Cr(), with its line settings

 private:
  bool AddBox(int64_t left, int64_t top, int64_t right, int64_t bottom);  // false when nothing is left
  void Touch(double x0, double y0, double x1, double y1);
  void FillRectanglesOneByOne(const cairo_region_t* region);

  HDC fDc;
  int fMode;
  int fRop3;
  cairo_t* fCr = nullptr;
  bool fScratch = false;
  double fX0 = 1e30, fY0 = 1e30, fX1 = -1e30, fY1 = -1e30;
};

// Makes sure the scratch layer exists and is cleared; answers its context (clip applied).
cairo_t* GdiScratch(HDC dc);
// The surface's pixels as rows of 32-bit values, at the context's pixel 0, 0.
struct GdiPixels {
  uint32_t* data = nullptr;
  int stride = 0;  // in pixels
  int width = 0, height = 0;
  uint32_t* Row(int y) const { return data + size_t(y) * stride; }
};
bool GdiGetPixels(HDC dc, GdiPixels* pixels);
