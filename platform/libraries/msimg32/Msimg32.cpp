// msimg32: the stand-in of the Windows image-blending library, a shared object the programs load
// by name. AlphaBlend blends a source rectangle over a destination one (source over, a constant
// opacity and, when asked, the source's own premultiplied alpha); TransparentBlt copies every
// source pixel but those of one colour. Both stretch by taking the nearest source pixel and draw
// through the program's drawing layer, within the destination's clip. GradientFill fills
// rectangles with a colour running linearly from one vertex's to the other's.
#include <cstdint>
#include <vector>

#include "platform/host/HostGradients.h"
#include "platform/host/HostLibraryServices.h"

namespace {

const HostLibraryServices* gServices = nullptr;

struct Area {
  HostDirectPixels pixels;
  int x, y, width, height;  // device pixels, extents positive
};

bool Map(HDC dc, int x, int y, int width, int height, Area* area) {
  POINT corners[2] = {{x, y}, {x + width, y + height}};
  if (!gServices->logicalToDevice(dc, corners, 2)) return false;
  area->x = corners[0].x;
  area->y = corners[0].y;
  area->width = corners[1].x - corners[0].x;
  area->height = corners[1].y - corners[0].y;
  return area->width > 0 && area->height > 0;
}

// The drawable device pixels of the context, by rectangle.
std::vector<RECT> DrawableRects(HDC dc) {
  int n = gServices->drawableRects(dc, nullptr, 0);
  std::vector<RECT> rects(size_t(n > 0 ? n : 0));
  gServices->drawableRects(dc, rects.data(), n);
  return rects;
}

// Calls pixel(destination, source) for every drawable destination pixel and the source pixel it
// takes; the source rectangle must lie inside the source.
template <typename Pixel>
bool Transfer(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, Pixel pixel) {
  if (!gServices || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return false;
  Area d, s;
  if (!Map(dst, x, y, width, height, &d) || !Map(src, sx, sy, sw, sh, &s)) return false;
  if (!gServices->beginPixels(src, &s.pixels)) return false;
  if (s.x < 0 || s.y < 0 || s.x + s.width > s.pixels.width || s.y + s.height > s.pixels.height) return false;
  if (!gServices->beginPixels(dst, &d.pixels)) return false;
  // A copy of the source rectangle, so that a source and destination in one bitmap stay apart.
  std::vector<uint32_t> source(size_t(s.width) * s.height);
  for (int row = 0; row < s.height; ++row)
    for (int col = 0; col < s.width; ++col)
      source[size_t(row) * s.width + col] = s.pixels.data[size_t(s.y + row) * s.pixels.stride + s.x + col];
  for (const RECT& r : DrawableRects(dst)) {
    int left = r.left > d.x ? r.left : d.x, right = r.right < d.x + d.width ? r.right : d.x + d.width;
    int top = r.top > d.y ? r.top : d.y, bottom = r.bottom < d.y + d.height ? r.bottom : d.y + d.height;
    for (int py = top; py < bottom; ++py) {
      int row = int((int64_t(py - d.y) * s.height) / d.height);
      uint32_t* out = d.pixels.data + size_t(py) * d.pixels.stride;
      for (int px = left; px < right; ++px) {
        int col = int((int64_t(px - d.x) * s.width) / d.width);
        out[px] = pixel(out[px], source[size_t(row) * s.width + col]);
      }
    }
  }
  gServices->endPixels(dst);
  return true;
}

uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }

// One rectangle of a gradient: from a's colour at its start to b's at its end, across or down.
void FillGradientRect(HDC dc, const HostDirectPixels& px, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical) {
  Area d;
  int left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
  int width = a.x < b.x ? b.x - a.x : a.x - b.x, height = a.y < b.y ? b.y - a.y : a.y - b.y;
  if (!Map(dc, left, top, width, height, &d)) return;
  const TRIVERTEX& from = (vertical ? a.y <= b.y : a.x <= b.x) ? a : b;
  const TRIVERTEX& to = &from == &a ? b : a;
  int span = vertical ? d.height : d.width;
  for (const RECT& r : DrawableRects(dc)) {
    int x0 = r.left > d.x ? r.left : d.x, x1 = r.right < d.x + d.width ? r.right : d.x + d.width;
    int y0 = r.top > d.y ? r.top : d.y, y1 = r.bottom < d.y + d.height ? r.bottom : d.y + d.height;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > px.width) x1 = px.width;
    if (y1 > px.height) y1 = px.height;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        int step = vertical ? y - d.y : x - d.x;
        auto mix = [&](uint16_t c0, uint16_t c1) {
          int64_t v = int64_t(c0 >> 8) + (int64_t(c1 >> 8) - int64_t(c0 >> 8)) * step / (span > 1 ? span - 1 : 1);
          return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
        };
        px.data[size_t(y) * px.stride + x] =
            0xFF000000u | mix(from.Red, to.Red) << 16 | mix(from.Green, to.Green) << 8 | mix(from.Blue, to.Blue);
      }
  }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool Q9LibraryAttach(const HostLibraryServices* services) {
  if (!services || services->version != kLibraryServicesVersion) return false;
  gServices = services;
  return true;
}

__attribute__((visibility("default"))) bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int sx,
                                                       int sy, int sw, int sh, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER) return false;
  uint32_t constant = blend.SourceConstantAlpha;
  bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  return Transfer(dst, x, y, width, height, src, sx, sy, sw, sh, [=](uint32_t d, uint32_t s) {
    // The source is premultiplied when it brings its own alpha; the constant scales it all.
    uint32_t alpha = perPixel ? Channel(s, 24) * constant / 255 : constant;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t sc = Channel(s, shift) * constant / 255;
      uint32_t dc = Channel(d, shift) * (255 - alpha) / 255;
      uint32_t v = sc + dc;
      out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
  });
}

__attribute__((visibility("default"))) bool TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src,
                                                           int sx, int sy, int sw, int sh, uint32_t transparent) {
  // The transparent colour is a Windows colour (0x00BBGGRR); pixels are 0xAARRGGBB.
  uint32_t key = ((transparent & 0xFF) << 16) | (transparent & 0xFF00) | ((transparent >> 16) & 0xFF);
  return Transfer(dst, x, y, width, height, src, sx, sy, sw, sh,
                  [=](uint32_t d, uint32_t s) { return (s & 0x00FFFFFF) == key ? d : (s | 0xFF000000u); });
}

__attribute__((visibility("default"))) bool GradientFill(HDC dc, const TRIVERTEX* vertices, uint32_t vertexCount,
                                                         const void* mesh, uint32_t meshCount, uint32_t mode) {
  if (!gServices || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return false;
  HostDirectPixels px;
  if (!gServices->beginPixels(dc, &px)) return false;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (uint32_t i = 0; i < meshCount; ++i)
    if (rects[i].UpperLeft < vertexCount && rects[i].LowerRight < vertexCount)
      FillGradientRect(dc, px, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                       mode == GRADIENT_FILL_RECT_V);
  gServices->endPixels(dc);
  return true;
}

}  // extern "C"
