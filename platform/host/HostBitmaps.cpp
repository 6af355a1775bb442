/*
 * Holds each bitmap as a 32-bit cairo surface that drawing goes to, and gives a DIB section pixels
 * in the caller's layout as well. A 32-bit top-down DIB has the surface's own layout, so both use
 * one buffer; other DIBs keep two copies and are listed in the host state. GdiSyncBitmapFromBits
 * carries the caller's writes to the surface, GdiSyncBitsFromBitmap carries drawing back, and the
 * dirty and bitsExported flags tell which side may be newer.
 */
#include "platform/host/HostBitmaps.h"

#include <cstring>
#include <unordered_set>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostPixelFormats.h"
#include "platform/host/HostState.h"

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 26;  // 256 MB of pixels

// Raw pointers to the DIB sections whose bits and surface are two copies; GdiFlush walks them, so
// the destructor has to take each one out.
std::unordered_set<GdiBitmap*>& SeparateDibs() { return CurrentHostState().objects.separateDibs; }

// Multiplies in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. 8192 x 8192 is exactly
// the limit and is allowed.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels;
}

GdiBitmap* NewBitmap(int width, int height, int bitsPixel) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports failure through the status of a surface that is not null, so that one is
  // destroyed too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  auto* bitmap = new GdiBitmap;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPixel = bitsPixel;
  bitmap->surface = surface;
  return bitmap;
}

uint32_t* Row(GdiBitmap* b, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b->surface) +
                                     size_t(y) * cairo_image_surface_get_stride(b->surface));
}

// y counts from the top of the picture; in a bottom-up DIB of height 4, y 0 is the buffer's row 3.
uint8_t* DibRow(GdiBitmap* b, int y) {
  int row = b->topDown ? y : b->height - 1 - y;
  return b->bits + size_t(row) * b->dibStride;
}

HostPixelFormat FormatOf(const GdiBitmap* b) {
  HostPixelFormat f;
  f.bitsPixel = b->bitsPixel;
  f.colors = b->colors;
  return f;
}

}  // namespace

GdiBitmap::~GdiBitmap() {
  SeparateDibs().erase(this);
  // Runs before the members go, so a surface laid over ownBits is gone before its memory is.
  cairo_surface_destroy(surface);
}

HBITMAP CreateBitmap(int width, int height, uint32_t, uint32_t bitsPixel, const void* bits) {
  if (!SizeAllowed(width, height)) return nullptr;
  GdiBitmap* b = NewBitmap(width, height, bitsPixel == 1 ? 1 : 32);
  if (!b) return nullptr;
  const auto* in = static_cast<const uint8_t*>(bits);
  if (b->Mono()) {
    // Rows are padded to 16 bits: width 17 gives 32 / 16 * 2 = 4 bytes.
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      uint32_t* row = Row(b, y);
      for (int x = 0; x < width; ++x) {
        // Pixel 10 is in byte 1 under mask 0x20; with no bits given, each pixel is black.
        bool set = in && (in[size_t(y) * stride + x / 8] & (0x80 >> (x % 8)));
        row[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  } else {
    for (int y = 0; y < height; ++y) {
      uint32_t* row = Row(b, y);
      for (int x = 0; x < width; ++x) {
        uint32_t v = 0;
        if (in && bitsPixel == 32) std::memcpy(&v, in + (size_t(y) * width + x) * 4, 4);
        row[x] = v | 0xFF000000u;
      }
    }
  }
  cairo_surface_mark_dirty(b->surface);
  GdiRegisterObject(b);
  return b;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!GdiIsLiveDC(dc)) return nullptr;
  return CreateBitmap(width, height, 1, dc->mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, uint32_t init, const void* bits,
                       const BITMAPINFO* info, uint32_t usage) {
  if (!header) return nullptr;
  int32_t width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (!bitmap || !(init & CBM_INIT) || !bits || !info) return bitmap;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ displaced = SelectObject(memory, bitmap);
  SetDIBitsToDevice(memory, 0, 0, uint32_t(width), uint32_t(height), 0, 0, 0, uint32_t(height), bits, info, usage);
  SelectObject(memory, displaced);
  DeleteDC(memory);
  return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t, void** bits, void*, uint32_t) {
  if (bits) *bits = nullptr;
  HostPixelFormat format;
  if (!HostPixelFormatFromInfo(info, &format)) return nullptr;
  int width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeAllowed(width, height)) return nullptr;
  int stride = HostDibStride(width, format.bitsPixel);
  auto buffer = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(stride) * height]());
  if (!buffer) return nullptr;
  GdiBitmap* b = nullptr;
  if (format.bitsPixel == 32 && topDown) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(buffer.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return nullptr;
    }
    b = new GdiBitmap;
    b->width = width;
    b->height = height;
    b->surface = surface;
    b->sharesBits = true;
  } else {
    b = NewBitmap(width, height, format.bitsPixel);
    if (!b) return nullptr;
    SeparateDibs().insert(b);
  }
  b->bitsPixel = format.bitsPixel;
  b->dib = true;
  b->topDown = topDown;
  b->dibStride = stride;
  b->colors = format.colors;
  b->bits = buffer.get();
  // The move passes on ownership and leaves the memory where it is, so bits and a sharing surface
  // stay valid.
  b->ownBits = std::move(buffer);
  if (!b->sharesBits) GdiSyncBitmapFromBits(b);
  GdiRegisterObject(b);
  if (bits) *bits = b->bits;
  return b;
}

// Takes the caller's bits as the truth: drawing not yet copied to them is overwritten. Null and
// plain bitmaps are ignored, which GetDIBits relies on.
void GdiSyncBitmapFromBits(GdiBitmap* b) {
  if (!b || !b->dib) return;
  if (b->sharesBits) {
    cairo_surface_mark_dirty(b->surface);
    b->bitsExported = false;
    return;
  }
  cairo_surface_flush(b->surface);
  HostPixelFormat format = FormatOf(b);
  for (int y = 0; y < b->height; ++y) HostDecodeRow(format, DibRow(b, y), b->width, Row(b, y));
  cairo_surface_mark_dirty(b->surface);
  b->bitsExported = false;
  b->dirty = false;
}

void GdiSyncBitsFromBitmap(GdiBitmap* b) {
  if (!b || !b->dib) return;
  cairo_surface_flush(b->surface);
  // Without new drawing the bits are left alone, so the caller's own writes are not replaced by an
  // older surface.
  if (!b->sharesBits && b->dirty) {
    HostPixelFormat format = FormatOf(b);
    for (int y = 0; y < b->height; ++y) HostEncodeRow(format, Row(b, y), b->width, DibRow(b, y));
  }
  b->dirty = false;
  b->bitsExported = true;
}

bool GdiFlush() {
  for (GdiBitmap* b : SeparateDibs()) GdiSyncBitsFromBitmap(b);
  return true;
}
