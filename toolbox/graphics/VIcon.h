// VIcon: the shape of a colour icon: its own copy of a 'cicn' resource (TbColorIcons.h), from
// which the painter builds three device bitmaps (mask, one-bit image, colours) the first time it
// draws the icon. An icon whose resource is missing keeps no data, measures 0 x 0 and draws nothing.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VShape.h"

class VPainter;
class VPicture;
class VResourceFile;
class VString;

class VIcon : public VShape {
 public:
  // The icon from the given file, or from the program's own resources when there is none or it
  // lacks the icon. By number the number is kept whatever happens; by name it is the number found
  // (-1 when none), and the icon comes from the file where it was found.
  static VIcon VIconFromResource(VResourceFile* file, int16_t number);
  static VIcon VIconFromName(VResourceFile* file, const char* name);
  static VIcon VIconFromPString(VResourceFile* file, const unsigned char* name);
  static VIcon VIconFromText(VResourceFile* file, const VString& name);

  VIcon(const VIcon& other);  // at (0, 0), a duplicate of the data, no bitmaps
  VIcon(VIcon&& other) noexcept;
  VIcon& operator=(const VIcon&) = delete;
  ~VIcon() override;

  int16_t GetResourceNumber() const { return fResourceNumber; }
  TbHandle GetData() const { return fData; }
  bool HasBitmaps() const { return fImage && fMask && fColor; }
  HBITMAP GetImageBitmap() const { return fImage; }
  HBITMAP GetMaskBitmap() const { return fMask; }
  HBITMAP GetColorBitmap() const { return fColor; }

  // From the locked data, for the painter's context.
  void BuildBitmaps(VPainter& painter, const uint8_t* data);
  void FreeBitmaps();

  // A new picture of the icon over the background colour, or null when none could be recorded.
  VPicture* ToPicture(COLORREF background);

 private:
  VIcon() = default;
  void TakeData(VResourceFile& file, int16_t number);
  void UpdateSizeFromData();

  TbHandle fData = nullptr;
  HBITMAP fImage = nullptr;
  HBITMAP fMask = nullptr;
  HBITMAP fColor = nullptr;
  int16_t fResourceNumber = -1;
};

// The conversions the icon's bitmaps are made with: a one-bit QuickDraw bit map (its set bits
// become 0 device bits) and an indexed pixel map, into bitmaps for the painter's context.
HBITMAP MakeDeviceBitmapFromBitMap(VPainter& painter, const uint8_t* bits, int16_t rowBytes, const TbRect& bounds);
HBITMAP MakeDIBFromPixMap(VPainter& painter, const uint8_t* data, int32_t size);
