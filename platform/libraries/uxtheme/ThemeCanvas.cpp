/*
 * Opens a Cairo context straight over a device context's pixels and paints flat shapes into it.
 * The constructor maps the logical rectangle to device pixels, begins pixel access and narrows the
 * clip; the destructor undoes this and ends the access. Boxes, gradients, frames and masks go
 * through Fill, which drops empty boxes. When set-up fails the Cairo context stays null, so ok()
 * must be tested before anything is drawn.
 */
#include "platform/libraries/uxtheme/ThemeCanvas.h"

#include <vector>

namespace {

// Maps both corners rather than a size, so the mapping's offset and scale both count. A result
// that is empty or flipped (w or h not above 0) gives false, though *box is already written.
bool ToDevice(const HostLibraryServices* services, HDC dc, const RECT& rect, Box* box) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  if (!services->logicalToDevice(dc, corners, 2)) return false;
  *box = Box{int(corners[0].x), int(corners[0].y), int(corners[1].x - corners[0].x), int(corners[1].y - corners[0].y)};
  return box->w > 0 && box->h > 0;
}

}  // namespace

ThemeCanvas::ThemeCanvas(const HostLibraryServices* services, HDC dc, const RECT& rect, const RECT* clip)
    : fServices(services), fDc(dc) {
  HostDirectPixels px{};
  // beginPixels comes last, so an early return from a bad rectangle leaves no pixel access open
  // and fCairo null, which the destructor tests.
  if (!services || !ToDevice(services, dc, rect, &fBox) || !services->beginPixels(dc, &px)) return;
  // The stride counts pixels; Cairo wants bytes, hence the 4.
  fSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data), CAIRO_FORMAT_ARGB32,
                                                 px.width, px.height, px.stride * 4);
  fCairo = cairo_create(fSurface);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
  // The first call counts, the second fills. With no rectangles the clip path is empty and nothing
  // can be drawn.
  int n = services->drawableRects(dc, nullptr, 0);
  std::vector<RECT> rects(size_t(n > 0 ? n : 0));
  services->drawableRects(dc, rects.data(), n);
  for (const RECT& r : rects) cairo_rectangle(fCairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(fCairo);
  Box limit;
  if (clip && ToDevice(services, dc, *clip, &limit)) {
    cairo_rectangle(fCairo, limit.x, limit.y, limit.w, limit.h);
    // cairo_clip intersects with the clip already set, so this can only narrow it.
    cairo_clip(fCairo);
  }
}

ThemeCanvas::~ThemeCanvas() {
  if (!fCairo) return;
  cairo_destroy(fCairo);
  // The surface borrows the pixels, so it is flushed and released before endPixels.
  cairo_surface_flush(fSurface);
  cairo_surface_destroy(fSurface);
  fServices->endPixels(fDc);
}

void ThemeCanvas::SetColor(Rgb c) {
  cairo_set_source_rgb(fCairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

void ThemeCanvas::Fill(const Box& b, Rgb color) {
  if (b.w <= 0 || b.h <= 0) return;
  SetColor(color);
  cairo_rectangle(fCairo, b.x, b.y, b.w, b.h);
  cairo_fill(fCairo);
}

void ThemeCanvas::Gradient(const Box& b, Rgb first, Rgb second, bool across) {
  if (b.w <= 0 || b.h <= 0) return;
  // One band per row (or column), so that every band is one flat colour.
  int steps = across ? b.w : b.h;
  for (int i = 0; i < steps; ++i) {
    auto mix = [&](int shift) {
      int a = (first >> shift) & 0xFF, z = (second >> shift) & 0xFF;
      // With 5 bands from 100 to 200, bands 0, 2 and 4 get 100, 150 and 200. A single band divides
      // by 1 and takes the first colour.
      return uint32_t(a + (z - a) * i / (steps > 1 ? steps - 1 : 1)) << shift;
    };
    Rgb c = mix(16) | mix(8) | mix(0);
    Fill(across ? Box{b.x + i, b.y, 1, b.h} : Box{b.x, b.y + i, b.w, 1}, c);
  }
}

void ThemeCanvas::Frame(const Box& b, Rgb color) {
  Fill(Box{b.x, b.y, b.w, 1}, color);
  Fill(Box{b.x, b.bottom() - 1, b.w, 1}, color);
  Fill(Box{b.x, b.y, 1, b.h}, color);
  Fill(Box{b.right() - 1, b.y, 1, b.h}, color);
}

void ThemeCanvas::RoundFrame(const Box& b, Rgb color, bool bottom) {
  Fill(Box{b.x + 1, b.y, b.w - 2, 1}, color);
  Fill(Box{b.x, b.y + 1, 1, b.h - (bottom ? 2 : 1)}, color);
  Fill(Box{b.right() - 1, b.y + 1, 1, b.h - (bottom ? 2 : 1)}, color);
  if (bottom) Fill(Box{b.x + 1, b.bottom() - 1, b.w - 2, 1}, color);
}

void ThemeCanvas::Disc(double cx, double cy, double radius, Rgb color) {
  SetColor(color);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_DEFAULT);
  cairo_arc(fCairo, cx, cy, radius, 0, 2 * 3.14159265358979);
  cairo_fill(fCairo);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
}

void ThemeCanvas::Ring(double cx, double cy, double radius, Rgb color) {
  SetColor(color);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(fCairo, 1);
  // Half a pixel inwards keeps the stroke's outer edge on the radius.
  cairo_arc(fCairo, cx, cy, radius - 0.5, 0, 2 * 3.14159265358979);
  cairo_stroke(fCairo);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
}

void ThemeCanvas::Polygon(const double* points, int count, Rgb color) {
  if (count < 3) return;
  SetColor(color);
  cairo_move_to(fCairo, points[0], points[1]);
  for (int i = 1; i < count; ++i) cairo_line_to(fCairo, points[2 * i], points[2 * i + 1]);
  cairo_close_path(fCairo);
  cairo_fill(fCairo);
}

void ThemeCanvas::Mask(int x, int y, const char* const* rows, int count, Rgb color) {
  for (int r = 0; r < count; ++r)
    for (int c = 0; rows[r][c]; ++c)
      if (rows[r][c] == '#') Pixel(x + c, y + r, color);
}
