// ThemeCanvas: where a part is drawn: a Cairo context over the pixels of the device context the
// caller gives, in device coordinates, clipped to what that context may draw and to the caller's
// clip rectangle. Shapes are drawn without smoothing, except the round ones, so that edges land
// on whole pixels as the programs' own drawings do.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/host/HostLibraryServices.h"

struct Box {
  int x, y, w, h;  // device pixels
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  Box Inset(int dx, int dy) const { return Box{x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
  // A box of the size centred in this one (halves rounded down).
  Box Centred(int width, int height) const { return Box{x + (w - width) / 2, y + (h - height) / 2, width, height}; }
};

// Colours as 0xRRGGBB.
using Rgb = uint32_t;

class ThemeCanvas {
 public:
  // Over the logical rectangle of the context; answers not ok when the context has no pixels or
  // the rectangle is empty.
  ThemeCanvas(const HostLibraryServices* services, HDC dc, const RECT& rect, const RECT* clip);
  ~ThemeCanvas();
  ThemeCanvas(const ThemeCanvas&) = delete;
  ThemeCanvas& operator=(const ThemeCanvas&) = delete;

  bool ok() const { return fCairo != nullptr; }
  const Box& box() const { return fBox; }

  void Fill(const Box& b, Rgb color);
  // From the first colour at the top (or left) to the second at the bottom (or right).
  void Gradient(const Box& b, Rgb first, Rgb second, bool across);
  void Frame(const Box& b, Rgb color);  // one pixel inside the box
  // A one-pixel frame whose corner pixels are left out, as the style's rounded edges look at this
  // size; without `bottom` the bottom side is left out too.
  void RoundFrame(const Box& b, Rgb color, bool bottom = true);
  void Pixel(int x, int y, Rgb color) { Fill(Box{x, y, 1, 1}, color); }
  void Disc(double cx, double cy, double radius, Rgb color);
  void Ring(double cx, double cy, double radius, Rgb color);
  // A filled polygon of points in device coordinates (pairs of x, y).
  void Polygon(const double* points, int count, Rgb color);
  // The bits of a picture of rows, '#' the colour, anything else left; its top-left at (x, y).
  void Mask(int x, int y, const char* const* rows, int count, Rgb color);

 private:
  void SetColor(Rgb color);

  const HostLibraryServices* fServices;
  HDC fDc;
  cairo_surface_t* fSurface = nullptr;
  cairo_t* fCairo = nullptr;
  Box fBox{};
};
