/*
 * Moves rectangles of pixels between contexts, from device-independent images onto contexts, and
 * from bitmaps out to the caller. BitBlt goes through StretchBlt, and SetDIBitsToDevice through
 * StretchDIBits; both paths describe their input as a Source and end in Transfer, or in Record
 * when the destination has a recorder. Transfer works in device coordinates, so the callers map
 * corners first, while Record gets the destination in the caller's own units. Writes to a
 * destination's pixels stand between GdiBeginPixels and GdiEndPixels.
 */
#include "platform/host/HostBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostMetafileRecords.h"
#include "platform/host/HostPixelFormats.h"
#include "platform/host/HostRaster.h"
#include "platform/host/HostState.h"

namespace {

// The index is a truth table whose bit number is pattern * 4 + source * 2 + destination. The
// source matters if the entries with its bit set differ from those without: 0xCC gives 0x33
// against 0x00, so it does; 0xF0 gives 0x30 twice, so it does not.
bool UsesSource(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
// The same test on the pattern's bit, which splits the table into its two halves: 0xF0 has F
// against 0 and needs a brush, 0xCC has C twice and needs none.
bool UsesPattern(uint8_t index) { return (index >> 4) != (index & 0x0F); }

// Source pixels as the destination sees them.
struct Source {
  // Borrowed: it points into a surface, the copy buffer or a decoded image, which has to outlive
  // the Source.
  const uint32_t* data;
  // The stride counts pixels, not bytes.
  int stride, width, height;
  bool mono;
  uint32_t background;  // the source context's background colour, 0xFFRRGGBB
};

// The plane every coordinate of a copy is kept within, so that the corners' differences and sums
// fit an int however far outside the device a rectangle reaches.
constexpr int64_t kPlane = int64_t(1) << 27;

int32_t ToPlane(int64_t v) { return int32_t(std::clamp(v, -kPlane, kPlane)); }

// The device corners of a rectangle given by its origin and extent.
void MapCorners(HDC dc, int x, int y, int width, int height, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  // Both corners are mapped, rather than one corner and an extent, so that an axis the mapping
  // flips comes out as a negative extent. The sums are made in 64 bits and clamped before mapping,
  // and the results are clamped again because the mapping can enlarge them.
  GdiMapPoint(dc, ToPlane(x), ToPlane(y), x0, y0);
  GdiMapPoint(dc, ToPlane(int64_t(x) + width), ToPlane(int64_t(y) + height), x1, y1);
  *x0 = ToPlane(*x0), *y0 = ToPlane(*y0), *x1 = ToPlane(*x1), *y1 = ToPlane(*y1);
}

// One buffer kept in the host state and reused, so its pixels last until the next copy within a
// single surface.
std::vector<uint32_t>& CopyBuffer() { return CurrentHostState().run.copyBuffer; }

// Between monochrome and colour, white stands for the background: a white source pixel takes the
// destination's background colour and a black one its text colour; the other way, pixels equal to
// the source's background turn white and the rest black. The top byte is left out of the
// comparisons.
uint32_t Convert(HDC destination, const Source& s, uint32_t pixel, uint32_t fore, uint32_t back) {
  if (s.mono && !destination->mono) return (pixel & 0x00FFFFFF) ? back : fore;
  if (!s.mono && destination->mono) return (pixel & 0x00FFFFFF) == (s.background & 0x00FFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
  return pixel;
}

// Destination rectangle (device, signed extents allow mirroring) from the source rectangle.
void Transfer(HDC dst, int dx, int dy, int dw, int dh, const Source& src, int sx, int sy, int sw, int sh,
              uint32_t rop) {
  // The table is in bits 16 to 23 of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
  uint8_t index = uint8_t(rop >> 16);
  uint32_t fore = GdiDeviceColor(dst, dst->s.textColor), back = GdiDeviceColor(dst, dst->s.bkColor);
  if (!GdiIsRaster(dst)) {
    // Vector devices take the source as an image; the raster operation is not applied.
    if (!dst->cr || dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    int w = std::abs(sw), h = std::abs(sh);
    int x0 = std::min(sx, sx + sw), y0 = std::min(sy, sy + sh);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    int stride = cairo_image_surface_get_stride(image) / 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int px = x0 + x, py = y0 + y;
        // A position outside the source reads as 0 here, whereas the raster path below leaves the
        // destination as it was.
        uint32_t p = px >= 0 && py >= 0 && px < src.width && py < src.height ? src.data[size_t(py) * src.stride + px] : 0;
        data[size_t(y) * stride + x] = Convert(dst, src, p, fore, back);
      }
    cairo_surface_mark_dirty(image);
    GdiApplyClip(dst, dst->cr, &dst->crClipGeneration);
    cairo_save(dst->cr);
    cairo_translate(dst->cr, std::min(dx, dx + dw), std::min(dy, dy + dh));
    // The image is w by h units, so this scale makes it fill the destination: 10 pixels onto 40
    // units gives a factor of 4. The nearest filter keeps the enlarged pixels sharp.
    cairo_scale(dst->cr, double(std::abs(dw)) / w, double(std::abs(dh)) / h);
    cairo_set_source_surface(dst->cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(dst->cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(dst->cr, 0, 0, w, h);
    cairo_fill(dst->cr);
    cairo_restore(dst->cr);
    cairo_surface_destroy(image);
    return;
  }
  GdiPixels px;
  if (!GdiGetPixels(dst, &px) || dw == 0 || dh == 0) return;
  // The sorted edges are for clipping and filling; dx, dy and the signed extents are kept for
  // finding source pixels, as their sign carries the mirroring.
  int left = std::min(dx, dx + dw), right = std::max(dx, dx + dw);
  int top = std::min(dy, dy + dh), bottom = std::max(dy, dy + dh);
  cairo_rectangle_int_t area{left, top, right - left, bottom - top};
  cairo_region_t* clip = cairo_region_create_rectangle(&area);
  // The loops below write with no bounds check of their own, so they depend on this region staying
  // inside the surface.
  cairo_region_intersect(clip, GdiEffectiveClip(dst));
  // The pattern, when the operation uses one, comes from the brush drawn into the scratch layer.
  const uint32_t* pattern = nullptr;
  int patternStride = 0;
  // The brush is painted at the destination's own coordinates, so the scratch layer is later read
  // with the same x and y as the pixel written.
  if (UsesPattern(index)) {
    cairo_t* cr = GdiScratch(dst);
    if (GdiSetBrushSource(dst, cr, dst->s.brush)) {
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      cairo_fill(cr);
    }
    cairo_surface_flush(dst->scratch);
    pattern = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(dst->scratch));
    patternStride = cairo_image_surface_get_stride(dst->scratch) / 4;
  }
  int n = cairo_region_num_rectangles(clip);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip, i, &r);
    for (int y = r.y; y < r.y + r.height; ++y) {
      // Samples at the pixel's centre. Stretching 2 rows to 4 gives 0.25, 0.75, 1.25 and 1.75,
      // hence rows 0, 0, 1, 1. With a negative extent both factors change sign: dy 4, dh -4 and sh
      // 4 take y 3 to source row 0 and y 0 to row 3.
      int syy = sy + int(std::floor((y - dy + 0.5) * sh / double(dh)));
      if (syy < 0 || syy >= src.height) continue;
      const uint32_t* srow = src.data + size_t(syy) * src.stride;
      uint32_t* drow = px.Row(y);
      for (int x = r.x; x < r.x + r.width; ++x) {
        int sxx = sx + int(std::floor((x - dx + 0.5) * sw / double(dw)));
        if (sxx < 0 || sxx >= src.width) continue;
        uint32_t s = Convert(dst, src, srow[sxx], fore, back);
        // A plain copy needs neither the pattern nor the old destination pixel.
        if (index == 0xCC) {
          drow[x] = s;
          continue;
        }
        uint32_t p = pattern ? pattern[size_t(y) * patternStride + x] : 0;
        // The operation also runs over the top byte, where XOR of two opaque pixels would give 0,
        // so opacity is put back.
        drow[x] = 0xFF000000u | GdiRop3(index, p, s, drow[x]);
      }
    }
  }
  // The scratch layer is shared by later operations on this context, so the painted area is
  // cleared again.
  if (pattern) {
    cairo_t* cr = dst->scratchCr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_region_destroy(clip);
}

// The source rectangle's pixels, copied when source and destination share a surface.
bool SourceOf(HDC source, HDC destination, Source* out) {
  GdiPixels px;
  if (!GdiGetPixels(source, &px)) return false;
  GdiBeginPixels(source);
  *out = Source{px.data, px.stride, px.width, px.height, source->mono, GdiDeviceColor(source, source->s.bkColor)};
  // Within one surface the copy loop could read rows it has already overwritten, for example when
  // scrolling down by one row. The whole surface is copied, not just the rectangle, so source
  // coordinates keep their meaning.
  if (source->surface == destination->surface) {
    std::vector<uint32_t>& copy = CopyBuffer();
    copy.resize(size_t(px.width) * px.height);
    for (int y = 0; y < px.height; ++y) std::memcpy(&copy[size_t(y) * px.width], px.Row(y), size_t(px.width) * 4);
    out->data = copy.data();
    out->stride = px.width;
  }
  return true;
}

// The part of the source rectangle inside the source image is recorded, onto the part of the
// destination it covers: a source rectangle larger than its image costs only the image's pixels.
bool Record(HDC dst, int x, int y, int w, int h, const Source& src, int sx, int sy, int sw, int sh, uint32_t rop) {
  int64_t pw = std::llabs(int64_t(sw)), ph = std::llabs(int64_t(sh));
  int64_t x0 = std::min<int64_t>(sx, int64_t(sx) + sw), y0 = std::min<int64_t>(sy, int64_t(sy) + sh);
  // A negative source extent is turned into a flipped destination, so that one sign holds all the
  // mirroring: x 10, w 20 with sw -5 becomes x 30, w -20.
  if (sw < 0) x += w, w = -w;
  if (sh < 0) y += h, h = -h;
  int64_t ix0 = std::max<int64_t>(x0, 0), iy0 = std::max<int64_t>(y0, 0);
  int64_t ix1 = std::min<int64_t>(x0 + pw, src.width), iy1 = std::min<int64_t>(y0 + ph, src.height);
  // A source rectangle wholly outside its image leaves nothing to record, which counts as success.
  if (ix1 <= ix0 || iy1 <= iy0) return true;
  // Finds where a part of the source falls in the destination. For sx -5, sw 10, a 5-pixel image
  // and w 100 from x 0, the image covers parts 5 to 10 of 10, hence 50 to 100. Rounding edges
  // rather than extents lets neighbouring parts meet.
  auto along = [](int32_t start, int32_t extent, int64_t part, int64_t whole) {
    return int32_t(std::lround(start + double(extent) * double(part) / double(whole)));
  };
  int32_t dx0 = along(x, w, ix0 - x0, pw), dx1 = along(x, w, ix1 - x0, pw);
  int32_t dy0 = along(y, h, iy0 - y0, ph), dy1 = along(y, h, iy1 - y0, ph);
  int cw = int(ix1 - ix0), ch = int(iy1 - iy0);
  uint32_t fore = GdiDeviceColor(dst, dst->s.textColor), back = GdiDeviceColor(dst, dst->s.bkColor);
  std::vector<uint32_t> pixels(size_t(cw) * size_t(ch));
  for (int yy = 0; yy < ch; ++yy)
    for (int xx = 0; xx < cw; ++xx)
      pixels[size_t(yy) * cw + xx] =
          Convert(dst, src, src.data[size_t(iy0 + yy) * src.stride + size_t(ix0 + xx)], fore, back);
  // The pixels already carry the destination's colours, so the record does not refer to the source
  // context.
  return GdiRecord(dst, kRecStretchPixels, {dx0, dy0, dx1 - dx0, dy1 - dy0, cw, ch, int32_t(rop)}, pixels.data(),
                   pixels.size() * 4);
}

}  // namespace

bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t rop) {
  if (!GdiIsLiveDC(dst)) return false;
  uint8_t index = uint8_t(rop >> 16);
  // Checked before src is looked at, so an operation without a source, such as PATCOPY, may come
  // with a null src.
  if (!UsesSource(index)) return PatBlt(dst, x, y, width, height, rop);
  if (!GdiIsLiveDC(src)) return false;
  int32_t sx0, sy0, sx1, sy1;
  MapCorners(src, sourceX, sourceY, sourceWidth, sourceHeight, &sx0, &sy0, &sx1, &sy1);
  Source source;
  // Has to come before any drawing, since the copy made for a shared surface must hold the old
  // pixels.
  if (!SourceOf(src, dst, &source)) return false;
  // The source is in device pixels by now, but x, y and the extents are recorded unmapped.
  if (dst->recorder) return Record(dst, x, y, width, height, source, sx0, sy0, sx1 - sx0, sy1 - sy0, rop);
  int32_t dx0, dy0, dx1, dy1;
  MapCorners(dst, x, y, width, height, &dx0, &dy0, &dx1, &dy1);
  GdiBeginPixels(dst);
  Transfer(dst, dx0, dy0, dx1 - dx0, dy1 - dy0, source, sx0, sy0, sx1 - sx0, sy1 - sy0, rop);
  GdiEndPixels(dst);
  return true;
}

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sourceX, int sourceY, uint32_t rop) {
  // With scale 2 on the destination and 4 on the source, width 10 becomes a source width of 5:
  // both cover 20 device pixels.
  if (GdiIsLiveDC(src) && !GdiMappingIsIdentityScale(src) && GdiIsLiveDC(dst)) {
    // The source extent is the destination's in the source's own units.
    return StretchBlt(dst, x, y, width, height, src, sourceX, sourceY,
                      int(std::lround(width * GdiScaleX(dst) / GdiScaleX(src))),
                      int(std::lround(height * GdiScaleY(dst) / GdiScaleY(src))), rop);
  }
  return StretchBlt(dst, x, y, width, height, src, sourceX, sourceY, width, height, rop);
}

// DIB transfers.

namespace {

// Rows run from the top without padding, whatever order the caller's image had, so width is also
// the stride.
struct Decoded {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

// The length of bits is not known here: the caller has to supply a full stride for each of the
// rows the header names.
bool Decode(const void* bits, const BITMAPINFO* info, Decoded* out) {
  HostPixelFormat format;
  if (!bits || !HostPixelFormatFromInfo(info, &format)) return false;
  int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight;
  bool topDown = h < 0;
  h = std::abs(h);
  if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26)) return false;
  int stride = HostDibStride(w, format.bitsPixel);
  out->width = w;
  out->height = h;
  out->pixels.resize(size_t(w) * h);
  const auto* in = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < h; ++y) {
    int row = topDown ? y : h - 1 - y;
    HostDecodeRow(format, in + size_t(row) * stride, w, &out->pixels[size_t(y) * w]);
  }
  return true;
}

}  // namespace

// Answers the height of the whole image, not of the part drawn. In a bottom-up image of 100 rows,
// sourceY 10 with sourceHeight 20 means decoded rows 70 to 89, so top is 70.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, uint32_t, uint32_t rop) {
  if (!GdiIsLiveDC(dc)) return 0;
  Decoded image;
  if (!Decode(bits, info, &image)) return 0;
  // Source rows count from the bottom of a bottom-up image.
  int top = info->bmiHeader.biHeight > 0 ? image.height - sourceY - sourceHeight : sourceY;
  // White as the background means that on a monochrome destination white pixels stay white and
  // others turn black.
  Source source{image.pixels.data(), image.width, image.width, image.height, false, 0xFFFFFFFFu};
  if (dc->recorder) {
    Record(dc, x, y, width, height, source, sourceX, top, sourceWidth, sourceHeight, rop);
    return image.height;
  }
  int32_t dx0, dy0, dx1, dy1;
  MapCorners(dc, x, y, width, height, &dx0, &dy0, &dx1, &dy1);
  GdiBeginPixels(dc);
  Transfer(dc, dx0, dy0, dx1 - dx0, dy1 - dy0, source, sourceX, top, sourceWidth, sourceHeight, rop);
  GdiEndPixels(dc);
  return image.height;
}

// The bits hold scanLines rows from startScan on (scan 0 is the bottom row of a bottom-up image,
// the top row of a top-down one); of the source rectangle, the rows in that band are drawn, each
// where the whole image would put it.
int SetDIBitsToDevice(HDC dc, int x, int y, uint32_t width, uint32_t height, int sourceX, int sourceY,
                      uint32_t startScan, uint32_t scanLines, const void* bits, const BITMAPINFO* info,
                      uint32_t usage) {
  if (!GdiIsLiveDC(dc) || !info || !bits || scanLines == 0) return 0;
  int32_t fullHeight = info->bmiHeader.biHeight;
  bool bottomUp = fullHeight > 0;
  // Widened before abs, as the lowest 32-bit height has no positive counterpart in 32 bits.
  int64_t rows = std::abs(int64_t(fullHeight));
  if (int64_t(startScan) >= rows) return 0;
  int64_t lines = std::min<int64_t>(scanLines, rows - startScan);
  // The band as an image of its own, in the same row order.
  std::vector<uint8_t> bandInfo(info->bmiHeader.biSize + 256 * sizeof(RGBQUAD));
  // The colour table follows the header and must be copied with it; a zero biClrUsed means a full
  // table, so 8 bits per pixel adds 256 entries.
  size_t infoSize = info->bmiHeader.biSize +
                    (info->bmiHeader.biBitCount <= 8 ? (info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed
                                                                                   : 1u << info->bmiHeader.biBitCount)
                                                     : 0) * sizeof(RGBQUAD);
  if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || infoSize > bandInfo.size()) return 0;
  std::memcpy(bandInfo.data(), info, infoSize);
  auto* band = reinterpret_cast<BITMAPINFO*>(bandInfo.data());
  // Changed in the copy, so the caller's header stays as it was; the sign keeps the row order.
  band->bmiHeader.biHeight = int32_t(bottomUp ? lines : -lines);
  // Rows of the source rectangle, in scan numbers, that the band holds.
  int64_t first = std::max<int64_t>(sourceY, startScan);
  int64_t last = std::min<int64_t>(int64_t(sourceY) + height, int64_t(startScan) + lines);
  // A band that misses the source rectangle is not a failure: its lines still count as handled.
  if (last <= first) return int(lines);
  // For a bottom-up image of 100 rows drawn whole at y 0, the band of scans 0 to 24 has last 25
  // and lands at 0 + 0 + 100 - 25 = 75, the lowest quarter. In a top-down image the distance is
  // taken from the top.
  int64_t destTop = bottomUp ? int64_t(y) + sourceY + height - last : int64_t(y) + (first - sourceY);
  int64_t bandRow = first - startScan;  // from the band's bottom (bottom-up) or top (top-down)
  int drawn = StretchDIBits(dc, x, int(destTop), int(width), int(last - first), sourceX, int(bandRow), int(width),
                            int(last - first), bits, band, usage, SRCCOPY);
  return drawn ? int(lines) : 0;
}

int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t start, uint32_t lines, void* bits, BITMAPINFO* info, uint32_t) {
  if (!GdiIsLiveDC(dc) || !bitmap || !GdiIsLiveObject(bitmap) || bitmap->kind != GdiKind::kBitmap || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A size query: a depth already set in the header is kept and used for biSizeImage, and 0
  // becomes 32.
  if (!bits) {
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    if (!h.biBitCount) h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = uint32_t(HostDibStride(bitmap->width, h.biBitCount) * bitmap->height);
    return bitmap->height;
  }
  HostPixelFormat format;
  format.bitsPixel = h.biBitCount;
  if (format.bitsPixel != 24 && format.bitsPixel != 32 && format.bitsPixel != 16) return 0;
  // If the bits of a DIB section were handed out, the caller may have written to them since, so
  // the surface is refreshed first; otherwise null makes the call do nothing.
  GdiSyncBitmapFromBits(bitmap->bitsExported ? bitmap : nullptr);
  cairo_surface_flush(bitmap->surface);
  const uint8_t* data = cairo_image_surface_get_data(bitmap->surface);
  int sstride = cairo_image_surface_get_stride(bitmap->surface);
  int stride = HostDibStride(bitmap->width, format.bitsPixel);
  bool topDown = h.biHeight < 0;
  uint32_t count = 0;
  // Stops at the bitmap's last row: start 90 with 20 lines of a 100-row bitmap gives 10.
  for (uint32_t i = 0; i < lines && start + i < uint32_t(bitmap->height); ++i, ++count) {
    // Scan lines count from the bottom of a bottom-up image.
    uint32_t line = start + i;
    int row = topDown ? int(line) : bitmap->height - 1 - int(line);
    // Output starts at the buffer's beginning whatever start is, since the offset uses i and not
    // line.
    HostEncodeRow(format, reinterpret_cast<const uint32_t*>(data + size_t(row) * sstride), bitmap->width,
                  static_cast<uint8_t*>(bits) + size_t(i) * stride);
  }
  return int(count);
}

// After true, the caller writes straight into the surface's pixels and has to finish with
// HostEndDirectPixels; after false nothing was begun.
bool HostBeginDirectPixels(HDC dc, HostDirectPixels* pixels) {
  GdiPixels px;
  if (!GdiIsLiveDC(dc) || !pixels || !GdiGetPixels(dc, &px)) return false;
  GdiBeginPixels(dc);
  *pixels = HostDirectPixels{px.data, px.stride, px.width, px.height};
  return true;
}

void HostEndDirectPixels(HDC dc) {
  if (GdiIsLiveDC(dc)) GdiEndPixels(dc);
}

// Answers the full number of rectangles even when capacity is smaller or rects is null, so a first
// call can find the size needed. Right and bottom edges are exclusive.
int HostGetDrawableRects(HDC dc, RECT* rects, int capacity) {
  if (!GdiIsLiveDC(dc)) return 0;
  const cairo_region_t* clip = GdiEffectiveClip(dc);
  int n = cairo_region_num_rectangles(clip);
  for (int i = 0; i < n && i < capacity && rects; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip, i, &r);
    rects[i] = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  }
  return n;
}
