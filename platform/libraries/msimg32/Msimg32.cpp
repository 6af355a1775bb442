// msimg32: the stand-in of the Windows image-blending library, a shared object the programs load
// by name. AlphaBlend blends a source rectangle over a destination one (source over, a constant
// opacity and, when asked, the source's own premultiplied alpha); TransparentBlt copies every
// source pixel but those of one colour. Both stretch by taking the nearest source pixel and draw
// through the program's drawing layer, within the destination's clip.
#include <cstdint>
#include <vector>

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
  int n = gServices->drawableRects(dst, nullptr, 0);
  std::vector<RECT> rects(size_t(n > 0 ? n : 0));
  gServices->drawableRects(dst, rects.data(), n);
  for (const RECT& r : rects) {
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

}  // extern "C"
