// VOffscreenPainter: a painter over a device-independent bitmap of a given size and depth, which
// it can turn into a picture in the toolbox's PICT format (version 2: packed rows for indexed
// depths, direct pixels in three packed colour planes for the others; a bitmap wider than the
// format's rows is written as bands of columns).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostIcons.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VPainter.h"

class VPictData;

class VOffscreenPainter : public VPainter {
 public:
  // Depth 0: the screen's bits per pixel. An unsupported depth gives a painter without bitmap.
  VOffscreenPainter(int32_t width, int32_t height, int32_t depth);
  ~VOffscreenPainter() override;

  int32_t GetBufferWidth() const override { return fWidth; }
  int32_t GetBufferHeight() const override { return fHeight; }

  // A new picture of the bitmap, or null for an unsupported depth or a stream error.
  VPictData* GetPicture();
  // The icon drawn at 0, 0 in its own size over white, as a new PICT handle; null when it cannot be
  // drawn or pictured.
  TbHandle IconToPictureHandle(HICON icon);

  HBITMAP GetBitmap() const { return fBitmap; }
  void* GetBits() const { return fBits; }

 private:
  bool WritePicture(class VStream& stream);
  void WritePixels(class VStream& stream, const BITMAP& bitmap, int32_t left, int32_t right);

  void* fBits = nullptr;
  HBITMAP fBitmap = nullptr;
  HPALETTE fPalette = nullptr;
  HGDIOBJ fDisplacedBitmap = nullptr;
  HPALETTE fDisplacedPalette = nullptr;
  std::vector<RGBQUAD> fColors;  // the bitmap's colour table, the system's default of its depth
  int32_t fWidth;
  int32_t fHeight;
};
