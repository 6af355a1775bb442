// The drawing of cached bitmaps: onto a context (copied, stretched, blended with its alpha, or
// with one colour keyed out) and into the current port of the porting layer. Blending and keying
// use the image-blending library on raster displays only; elsewhere, and without the library for
// keying, the composites are made here.
#include <memory>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/graphics/ToolboxColors.h"

namespace {

bool IsRasterDisplay(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY; }

// A cached bitmap owned for one drawing.
struct BitmapRef {
  void operator()(VCachedBitmap* bitmap) const { bitmap->Release(); }
};
using OwnedBitmap = std::unique_ptr<VCachedBitmap, BitmapRef>;

}  // namespace

int32_t VCachedBitmap::DrawToDC(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
  if (!fBitmap || !dc) return 0;
  if (fAlpha) return DrawAlpha(dc, x, y, width, height);
  AcquireDC(dc);
  if (!fDC) return 0;
  if (width == fWidth && height == fHeight) return BitBlt(dc, x, y, width, height, fDC, 0, 0, rop) ? 1 : 0;
  int previous = SetStretchBltMode(dc, COLORONCOLOR);
  bool drawn = StretchBlt(dc, x, y, width, height, fDC, 0, 0, fWidth, fHeight, rop);
  SetStretchBltMode(dc, previous);
  return drawn ? 1 : 0;
}

int32_t VCachedBitmap::DrawAlpha(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!AlphaBlendEntry || !fBitmap || !dc) return 0;
  if (IsRasterDisplay(dc)) {
    AcquireDC(dc);
    bool drawn = fDC && AlphaBlendEntry(dc, x, y, width, height, fDC, 0, 0, fWidth, fHeight, kPerPixelAlphaBlend);
    ReleaseDC();
    return drawn ? 1 : 0;
  }
  // A printer or a metafile: the bitmap blended onto white, then drawn with white keyed out.
  OwnedBitmap composite(new VCachedBitmap(*this));
  composite->fAlpha = 0;
  composite->FillWhite();
  HDC target = composite->GetDC();
  AcquireDC(target);
  bool blended = target && fDC &&
                 AlphaBlendEntry(target, 0, 0, fWidth, fHeight, fDC, 0, 0, fWidth, fHeight, kPerPixelAlphaBlend);
  ReleaseDC();
  composite->ReleaseDC();
  if (!blended) return 0;
  TbRect rect{int16_t(y), int16_t(x), int16_t(y + height), int16_t(x + width)};
  return composite->DrawTransparentByMask(dc, rect, kRGBWhite);
}

int32_t VCachedBitmap::DrawTransparent(HDC dc, const TbRect& rect, const TbRGBColor& transparent) {
  if (!fBitmap || !dc) return 0;
  if (TransparentBltEntry && IsRasterDisplay(dc)) {
    AcquireDC(dc);
    bool drawn = fDC && TransparentBltEntry(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                            fDC, 0, 0, fWidth, fHeight, ColorRefOfRGB(transparent));
    ReleaseDC();
    return drawn ? 1 : 0;
  }
  return DrawTransparentByMask(dc, rect, transparent);
}

// A destination whose pixels cannot be read back (a printer, a metafile): the bitmap drawn through
// a clip of the mask's black (opaque) pixels, mapped onto the rectangle in device pixels.
int32_t VCachedBitmap::DrawThroughMaskClip(HDC dc, const TbRect& rect, HDC maskDC) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  LPtoDP(dc, corners, 2);
  int32_t dw = corners[1].x - corners[0].x, dh = corners[1].y - corners[0].y;
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  HRGN run = CreateRectRgn(0, 0, 0, 0);
  for (int32_t y = 0; y < fHeight; ++y) {
    for (int32_t x = 0; x < fWidth;) {
      if (GetPixel(maskDC, x, y) != RGB(0, 0, 0)) {
        ++x;
        continue;
      }
      int32_t start = x;
      while (x < fWidth && GetPixel(maskDC, x, y) == RGB(0, 0, 0)) ++x;
      SetRectRgn(run, corners[0].x + start * dw / fWidth, corners[0].y + y * dh / fHeight,
                 corners[0].x + x * dw / fWidth, corners[0].y + (y + 1) * dh / fHeight);
      CombineRgn(clip, clip, run, RGN_OR);
    }
  }
  int saved = SaveDC(dc);
  ExtSelectClipRgn(dc, clip, RGN_AND);
  int32_t drawn = DrawToDC(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SRCCOPY);
  ReleaseDC();
  RestoreDC(dc, saved);
  DeleteObject(run);
  DeleteObject(clip);
  return drawn;
}

// Pixels of the transparent colour keep the destination: the destination is xored with the
// bitmap, cleared where the mask is black, and xored with the bitmap again.
int32_t VCachedBitmap::DrawTransparentByMask(HDC dc, const TbRect& rect, const TbRGBColor& transparent) {
  int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  OwnedBitmap mask(new VCachedBitmap);
  if (!mask->MakeBitmap(fWidth, fHeight, 1, 1, nullptr)) return 0;
  HDC maskDC = mask->GetDC();
  if (fAlpha) {
    OwnedBitmap flat(new VCachedBitmap);
    flat->CopyFromDC(maskDC, 0, 0, fWidth, fHeight, WHITENESS);
    DrawAlpha(flat->GetDC(), 0, 0, fWidth, fHeight);
    HDC flatDC = flat->GetDC();
    COLORREF previous = SetBkColor(flatDC, ColorRefOfRGB(transparent));
    BitBlt(maskDC, 0, 0, fWidth, fHeight, flatDC, 0, 0, SRCCOPY);
    SetBkColor(flatDC, previous);
  } else {
    HDC own = GetDC();
    COLORREF previous = SetBkColor(own, ColorRefOfRGB(transparent));
    BitBlt(maskDC, 0, 0, fWidth, fHeight, own, 0, 0, SRCCOPY);
    SetBkColor(own, previous);
    ReleaseDC();
  }
  if (!IsRasterDisplay(dc)) return DrawThroughMaskClip(dc, rect, maskDC);
  mask->ReleaseDC();
  OwnedBitmap work(new VCachedBitmap);
  work->CopyFromDC(dc, rect.left, rect.top, width, height, SRCCOPY);
  HDC workDC = work->GetDC();
  if (!workDC) return 0;
  SetTextColor(workDC, RGB(0, 0, 0));
  SetBkColor(workDC, RGB(255, 255, 255));
  DrawToDC(workDC, 0, 0, width, height, SRCINVERT);
  mask->DrawToDC(workDC, 0, 0, width, height, SRCAND);
  DrawToDC(workDC, 0, 0, width, height, SRCINVERT);
  ReleaseDC();
  mask->ReleaseDC();
  bool drawn = BitBlt(dc, rect.left, rect.top, width, height, workDC, 0, 0, SRCCOPY);
  work->ReleaseDC();
  return drawn ? 1 : 0;
}

int32_t VCachedBitmap::DrawStretched(const TbRect& rect, bool transparent, const TbRGBColor& color) {
  if (!fBitmap) return 0;
  if (fAlpha) return DrawAlphaInPort(rect);
  if (transparent) return DrawTransparentInPort(rect, color);
  HDC dc = TbGetPortHDC();
  int32_t result = DrawToDC(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SRCCOPY);
  ReleaseDC();
  return result;
}

int32_t VCachedBitmap::DrawAlphaInPort(const TbRect& rect) {
  return DrawAlpha(TbGetPortHDC(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int32_t VCachedBitmap::DrawTransparentInPort(const TbRect& rect, const TbRGBColor& color) {
  if (fAlpha) return DrawAlphaInPort(rect);
  return DrawTransparent(TbGetPortHDC(), rect, color);
}

void VCachedBitmap::DrawTiled(const TbRect& area, bool transparent, const TbRGBColor& color) {
  if (fWidth <= 0 || fHeight <= 0 || area.right <= area.left || area.bottom <= area.top) return;
  for (int32_t top = area.top; top < area.bottom; top += fHeight)
    for (int32_t left = area.left; left < area.right; left += fWidth)
      DrawStretched(TbRect{int16_t(top), int16_t(left), int16_t(top + fHeight), int16_t(left + fWidth)}, transparent,
                    color);
}
