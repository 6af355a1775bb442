// VCachedBitmap: an interface picture held as a ready bitmap instead of being replayed from its
// picture each time: a bitmap with its size, a 32-bit section with premultiplied per-pixel alpha
// when the picture came with a mask, and drawing that copies, stretches, tiles, keys out one
// colour or blends with the alpha. Without the image-blending library alpha bitmaps are not drawn
// and transparent drawing goes through a mask; printers and metafiles get composites on white.
// Shared by reference count; the program's cache (VResBitmapCache) lists those made from resources.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VCachedBitmap : public VObject, public IRefCountable {
 public:
  VCachedBitmap() = default;
  VCachedBitmap(const VCachedBitmap& other);
  VCachedBitmap& operator=(const VCachedBitmap&) = delete;
  ~VCachedBitmap() override;

  // The 'PICT' resource of that number with its 'MASK' of the same number; empty without the picture.
  static VCachedBitmap* VCachedBitmapFromResource(int16_t number, int32_t width, int32_t height);
  static VCachedBitmap* VCachedBitmapFromPictures(TbHandle picture, TbHandle mask, int32_t width, int32_t height);

  // Each setter but SetFromWorlds empties the bitmap first.
  void Reset();
  bool MakeBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel, const void* bits);
  void CopyFrom(const VCachedBitmap& other);
  void CopyFromDC(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);
  // A width or height of 0 takes the picture frame's.
  void SetFromPictures(TbHandle picture, TbHandle mask, int32_t width, int32_t height);
  void SetFromColorIcon(TbHandle icon);
  void SetFromWorlds(TbGWorldPtr color, TbGWorldPtr mask);
  // Every pixel whose grey value is not 0 becomes that grey; alpha bitmaps stay as they are.
  void ConvertToGrey();
  void FillWhite();

  int32_t GetWidth() const { return fWidth; }
  int32_t GetHeight() const { return fHeight; }
  bool HasAlpha() const { return fAlpha != 0; }
  HBITMAP GetBitmap() const { return fBitmap; }
  bool IsInCache() const { return fInCache != 0; }
  int16_t GetResourceNumber() const { return fResourceNumber; }

  // The memory context holding the bitmap: made compatible with the screen or with a context.
  HDC GetDC();
  void AcquireDC(HDC dc);
  void ReleaseDC();

  // Onto a context, in device pixels; the context made for DrawToDC stays until the next release.
  int32_t DrawToDC(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);
  int32_t DrawAlpha(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t DrawTransparent(HDC dc, const TbRect& rect, const TbRGBColor& transparent);

  // Into the current port, in its coordinates; the answer is that of the last drawing call.
  int32_t DrawStretched(const TbRect& rect, bool transparent, const TbRGBColor& color);
  int32_t DrawAlphaInPort(const TbRect& rect);
  int32_t DrawTransparentInPort(const TbRect& rect, const TbRGBColor& color);
  // Tiles of the natural size from the area's top-left corner; the last ones reach beyond the area.
  void DrawTiled(const TbRect& area, bool transparent, const TbRGBColor& color);

 private:
  friend class VResBitmapCache;
  int32_t DrawTransparentByMask(HDC dc, const TbRect& rect, const TbRGBColor& transparent);
  int32_t DrawThroughMaskClip(HDC dc, const TbRect& rect, HDC maskDC);

  HDC fDC = nullptr;
  HGDIOBJ fDisplaced = nullptr;
  HBITMAP fBitmap = nullptr;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  uint8_t fAlpha = 0;
  uint8_t fInCache = 0;
  int16_t fResourceNumber = 0;
};

// A Windows colour of the high bytes of the components.
COLORREF ColorRefOfRGB(const TbRGBColor& color);
