#include "platform/host/HostRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayPixels.h"

namespace {

// Hatch rows, most significant bit leftmost; a set bit is a hatch line.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

void SetSourceArgb(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
}

cairo_pattern_t* MakePattern(HDC dc, GdiBrush* brush, uint32_t fore, uint32_t back) {
  int w = brush->style == BS_HATCHED ? 8 : brush->patternWidth;
  int h = brush->style == BS_HATCHED ? 8 : brush->patternHeight;
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(tile);
    return nullptr;
  }
  uint8_t* data = cairo_image_surface_get_data(tile);
  int stride = cairo_image_surface_get_stride(tile);
  bool transparentGaps = brush->style == BS_HATCHED && dc->s.bkMode == TRANSPARENT;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      if (brush->style == BS_HATCHED) {
        bool line = kHatches[brush->hatch][y] & (0x80 >> x);
        row[x] = line ? fore : transparentGaps ? 0 : back;
      } else {
        uint32_t p = brush->pattern[size_t(y) * w + x];
        row[x] = brush->patternMono ? ((p & 0xFFFFFF) ? back : fore) : (p | 0xFF000000u);
      }
    }
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

bool SetPatternSource(HDC dc, cairo_t* cr, GdiBrush* brush) {
  uint32_t fore = GdiDeviceColor(dc, brush->style == BS_HATCHED ? brush->color : dc->s.textColor);
  uint32_t back = GdiDeviceColor(dc, dc->s.bkColor);
  int bkMode = brush->style == BS_HATCHED ? dc->s.bkMode : 0;
  if (brush->patternMono || brush->style == BS_HATCHED) {
    // Colour patterns do not depend on the context.
  } else {
    fore = back = 0;
  }
  if (!brush->cachedPattern || brush->cachedFore != fore || brush->cachedBack != back || brush->cachedBkMode != bkMode) {
    if (brush->cachedPattern) cairo_pattern_destroy(brush->cachedPattern);
    brush->cachedPattern = MakePattern(dc, brush, fore, back);
    brush->cachedFore = fore;
    brush->cachedBack = back;
    brush->cachedBkMode = bkMode;
  }
  if (!brush->cachedPattern) return false;
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, -dc->s.brushOrg.x, -dc->s.brushOrg.y);
  cairo_pattern_set_matrix(brush->cachedPattern, &m);
  cairo_set_source(cr, brush->cachedPattern);
  return true;
}

}  // namespace

uint32_t GdiDeviceColor(HDC dc, COLORREF color) {
  uint32_t argb = GdiArgb(color & 0x00FFFFFF);
  if (!dc->mono) return argb;
  int luminance = int((argb >> 16) & 0xFF) * 30 + int((argb >> 8) & 0xFF) * 59 + int(argb & 0xFF) * 11;
  return luminance >= 128 * 100 ? 0xFFFFFFFFu : 0xFF000000u;
}

void GdiSetColorSource(HDC dc, cairo_t* cr, COLORREF color) { SetSourceArgb(cr, GdiDeviceColor(dc, color)); }

bool GdiSetBrushSource(HDC dc, cairo_t* cr, HBRUSH brush) {
  if (!brush || brush->style == BS_NULL) return false;
  if (brush->style == BS_SOLID) {
    GdiSetColorSource(dc, cr, brush->color);
    return true;
  }
  return SetPatternSource(dc, cr, brush);
}

bool GdiSetPenSource(HDC dc, cairo_t* cr, HPEN pen) {
  if (!pen || pen->Invisible()) return false;
  if (pen->fill) return SetPatternSource(dc, cr, pen->fill.get());
  GdiSetColorSource(dc, cr, pen->color);
  return true;
}

uint32_t GdiRop2(int mode, uint32_t p, uint32_t d) {
  uint32_t t = uint32_t(mode - 1);
  uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r & 0x00FFFFFF;
}

uint32_t GdiRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x00: return 0;
    case 0xFF: return 0x00FFFFFF;
    default: break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(index & (1 << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0x00FFFFFF;
}

bool GdiIsRaster(HDC dc) {
  return dc->surface && cairo_surface_get_type(dc->surface) == CAIRO_SURFACE_TYPE_IMAGE && !dc->recorder;
}

bool GdiGetPixels(HDC dc, GdiPixels* pixels) {
  if (!GdiIsRaster(dc)) return false;
  cairo_surface_flush(dc->surface);
  uint8_t* data = cairo_image_surface_get_data(dc->surface);
  if (!data) return false;
  int stride = cairo_image_surface_get_stride(dc->surface) / 4;
  int sw = cairo_image_surface_get_width(dc->surface), sh = cairo_image_surface_get_height(dc->surface);
  int ox = dc->deviceOffset.x, oy = dc->deviceOffset.y;
  pixels->data = reinterpret_cast<uint32_t*>(data) + size_t(oy) * stride + ox;
  pixels->stride = stride;
  pixels->width = std::max(0, std::min(dc->width, sw - ox));
  pixels->height = std::max(0, std::min(dc->height, sh - oy));
  return true;
}

void GdiBeginPixels(HDC dc) {
  GdiBitmap* b = dc->bitmap;
  if (b && b->dib && b->bitsExported) GdiSyncBitmapFromBits(b);
}

void GdiEndPixels(HDC dc) {
  GdiBitmap* b = dc->bitmap;
  if (b && b->dib) {
    b->dirty = true;
    b->bitsExported = false;
  }
  if (dc->surface) cairo_surface_mark_dirty(dc->surface);
  // A context kept across drawings is placed once: each drawing itself tells the screen that what
  // it shows changed, or a click's new face waited for something else to redraw.
  if (dc->kind == DCKind::kWindow && DisplayIsWindowShown(DisplayTopLevelWindow(dc->window)))
    DisplayNoteScreenChange();
}

cairo_t* GdiScratch(HDC dc) {
  if (!dc->scratch) {
    dc->scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, dc->width), std::max(1, dc->height));
    dc->scratchCr = cairo_create(dc->scratch);
    cairo_set_antialias(dc->scratchCr, CAIRO_ANTIALIAS_NONE);
    dc->scratchClipGeneration = 0;
  }
  GdiApplyClip(dc, dc->scratchCr, &dc->scratchClipGeneration);
  return dc->scratchCr;
}

GdiLayer::GdiLayer(HDC dc, int mode, int rop3) : fDc(dc), fMode(mode), fRop3(rop3) {
  if (!dc->cr || (rop3 < 0 && mode == R2_NOP) || rop3 == 0xAA) return;
  GdiBeginPixels(dc);
  bool copy = rop3 < 0 ? mode == R2_COPYPEN : rop3 == 0xF0;
  fScratch = !copy && GdiIsRaster(dc);
  if (fScratch) {
    fCr = GdiScratch(dc);
  } else {
    fCr = dc->cr;
    GdiApplyClip(dc, fCr, &dc->crClipGeneration);
  }
}

GdiLayer::~GdiLayer() {
  if (!fCr) return;
  if (fScratch && fX1 > fX0 && fY1 > fY0) {
    cairo_surface_flush(fDc->scratch);
    GdiPixels target;
    if (GdiGetPixels(fDc, &target)) {
      int x0 = std::max(0, int(std::floor(fX0))), y0 = std::max(0, int(std::floor(fY0)));
      int x1 = std::min(target.width, int(std::ceil(fX1))), y1 = std::min(target.height, int(std::ceil(fY1)));
      x1 = std::max(x0, x1);  // drawn wholly left of the surface: nothing to combine
      auto* layer = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fDc->scratch));
      int layerStride = cairo_image_surface_get_stride(fDc->scratch) / 4;
      for (int y = y0; y < y1; ++y) {
        uint32_t* src = layer + size_t(y) * layerStride;
        uint32_t* dst = target.Row(y);
        for (int x = x0; x < x1; ++x) {
          uint32_t s = src[x];
          if ((s >> 24) < 128) continue;
          dst[x] = 0xFF000000u | (fRop3 < 0 ? GdiRop2(fMode, s, dst[x]) : GdiRop3(uint8_t(fRop3), s, 0, dst[x]));
        }
        std::fill(src + x0, src + x1, 0u);
      }
      cairo_surface_mark_dirty(fDc->scratch);
    }
  }
  GdiEndPixels(fDc);
}

void GdiLayer::Touch(double x0, double y0, double x1, double y1) {
  fX0 = std::min(fX0, x0);
  fY0 = std::min(fY0, y0);
  fX1 = std::max(fX1, x1);
  fY1 = std::max(fY1, y1);
}

// On a page every rectangle is filled on its own: rasterisers that read the page again fill a path
// of many rectangles by rules that take a pixel more at its right and bottom edges, and a lone
// rectangle as the screen does.
void GdiLayer::FillRectanglesOneByOne(const cairo_region_t* region) {
  for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    cairo_rectangle(fCr, r.x, r.y, r.width, r.height);
    Touch(r.x, r.y, r.x + r.width, r.y + r.height);
    cairo_fill(fCr);
  }
}

// Boxes are cut to a reach far beyond any device and well inside the fixed-point range Cairo keeps
// coordinates in, so that a box from one end of the 32-bit range to the other fills what it should.
bool GdiLayer::AddBox(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  constexpr int64_t kReach = int64_t(1) << 22;
  left = std::clamp(left, -kReach, kReach), right = std::clamp(right, -kReach, kReach);
  top = std::clamp(top, -kReach, kReach), bottom = std::clamp(bottom, -kReach, kReach);
  if (right <= left || bottom <= top) return false;
  cairo_rectangle(fCr, double(left), double(top), double(right - left), double(bottom - top));
  Touch(double(left), double(top), double(right), double(bottom));
  return true;
}

void GdiLayer::FillSpans(const HostSpans& spans) {
  if (!fCr || spans.empty()) return;
  if (fDc->kind == DCKind::kPrinter) {
    cairo_region_t* region = cairo_region_create();
    for (const HostSpan& s : spans) {
      cairo_rectangle_int_t r{s.x0, s.y, s.x1 - s.x0, 1};
      cairo_region_union_rectangle(region, &r);
    }
    FillRectanglesOneByOne(region);
    cairo_region_destroy(region);
    return;
  }
  for (const HostSpan& s : spans) AddBox(s.x0, s.y, s.x1, int64_t(s.y) + 1);
  cairo_fill(fCr);
}

void GdiLayer::FillRegion(const cairo_region_t* region) {
  if (!fCr) return;
  if (fDc->kind == DCKind::kPrinter) {
    FillRectanglesOneByOne(region);
    return;
  }
  int n = cairo_region_num_rectangles(region);
  if (!n) return;
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    AddBox(r.x, r.y, int64_t(r.x) + r.width, int64_t(r.y) + r.height);
  }
  cairo_fill(fCr);
}

void GdiLayer::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!fCr || !AddBox(left, top, right, bottom)) return;
  cairo_fill(fCr);
}

// The band between an outer box and the inner one inside it, as its four sides; on a page a band of
// one thickness all round is one stroke along its middle instead, which covers the same area: a
// page's cost grows with the operations on it.
void GdiLayer::FillFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t innerLeft,
                         int32_t innerTop, int32_t innerRight, int32_t innerBottom) {
  if (!fCr) return;
  constexpr int64_t kReach = int64_t(1) << 22;
  const int64_t thickness = int64_t(innerTop) - top;
  const bool even = int64_t(bottom) - innerBottom == thickness && int64_t(innerLeft) - left == thickness &&
                    int64_t(right) - innerRight == thickness;
  const bool reachable = left > -kReach && top > -kReach && right < kReach && bottom < kReach;
  if (fDc->kind != DCKind::kPrinter || !even || !reachable) {
    FillRect(left, top, right, innerTop);
    FillRect(left, innerBottom, right, bottom);
    FillRect(left, innerTop, innerLeft, innerBottom);
    FillRect(innerRight, innerTop, right, innerBottom);
    return;
  }
  // No save and restore around it: every stroke on a context sets its own width and join, and none
  // dashes the context (styled lines are drawn as their pieces).
  const double half = double(thickness) / 2.0;
  cairo_set_line_width(fCr, double(thickness));
  cairo_set_line_join(fCr, CAIRO_LINE_JOIN_MITER);
  cairo_new_path(fCr);
  cairo_rectangle(fCr, left + half, top + half, double(right - left) - double(thickness),
                  double(bottom - top) - double(thickness));
  Touch(left, top, right, bottom);
  cairo_stroke(fCr);
}

void GdiLayer::FillPath() {
  if (!fCr) return;
  double x0, y0, x1, y1;
  cairo_fill_extents(fCr, &x0, &y0, &x1, &y1);
  Touch(x0, y0, x1, y1);
  cairo_fill(fCr);
}

void GdiLayer::StrokePath() {
  if (!fCr) return;
  double x0, y0, x1, y1;
  cairo_stroke_extents(fCr, &x0, &y0, &x1, &y1);
  Touch(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  cairo_stroke(fCr);
}
