// The content of cached bitmaps: made empty, from another bitmap or a context, from pictures drawn
// into offscreen worlds of the porting layer (a mask picture giving per-pixel alpha), or from a
// colour icon; and two whole-bitmap changes, grey and white.
#include "toolbox/graphics/VCachedBitmap.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/StPortSetter.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VResBitmapCache.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kMaskResourceType = TbFourCC("MASK");

// An offscreen world of the rectangle, made the current port for a scope and disposed of with it.
class World {
 public:
  // fWorld starts null, and users of this class test get() before drawing.
  World(int16_t depth, const TbRect& rect) { TbNewGWorld(&fWorld, depth, &rect, nullptr, nullptr, 0); }
  ~World() {
    if (fWorld) TbDisposeGWorld(fWorld);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  TbGWorldPtr get() const { return fWorld; }

 private:
  TbGWorldPtr fWorld = nullptr;
};

// The picture drawn into the world over white.
void DrawInto(TbGWorldPtr world, TbHandle picture, const TbRect& rect) {
  StPortSetter setter(&world->port);
  TbRGBBackColor(&kRGBWhite);
  TbEraseRect(&rect);
  TbDrawPicture(picture, &rect);
}

// The arguments count 16-bit words from the start of the picture: words 1 to 4 are the frame's
// top, left, bottom and right. A top of 10 in word 1 and a bottom of 110 in word 3 give a height
// of 100. A missing or too short picture gives 0.
int16_t FrameExtent(TbHandle picture, int32_t lowWord, int32_t highWord) {
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictHeaderSize) return 0;
  int16_t low, high;
  std::memcpy(&low, *picture + 2 * lowWord, 2);
  std::memcpy(&high, *picture + 2 * highWord, 2);
  return int16_t(high - low);
}

// A top-down 32-bit section: its pixels (blue, green, red, alpha) through bits.
HBITMAP NewSection(int32_t width, int32_t height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The top two bits of rowBytes are flags, not length, so they are masked off: 0x8010 means 16
// bytes a row, and row 3 starts at byte 48.
const uint8_t* PixelRow(const TbPixMap* map, int32_t y) {
  return reinterpret_cast<const uint8_t*>(map->baseAddr) + size_t(y) * (map->rowBytes & 0x3FFF);
}

}  // namespace

// The copy starts with its own reference count and outside the cache: CopyFrom takes over neither
// fInCache nor the resource number.
VCachedBitmap::VCachedBitmap(const VCachedBitmap& other) : VObject(), IRefCountable() { CopyFrom(other); }

// The cache entry goes too, so that the cache does not keep a pointer to a destroyed bitmap.
VCachedBitmap::~VCachedBitmap() {
  Reset();
  if (fInCache && gResBitmapCache) gResBitmapCache->Remove(this);
}

// The answer is a new object even when the picture is missing; test its width or GetBitmap to see
// whether it holds anything.
VCachedBitmap* VCachedBitmap::VCachedBitmapFromResource(int16_t number, int32_t width, int32_t height) {
  auto* bitmap = new VCachedBitmap;
  if (TbHandle picture = TbGetResource(kResourceTypePict, number))
    bitmap->SetFromPictures(picture, TbGetResource(kMaskResourceType, number), width, height);
  return bitmap;
}

VCachedBitmap* VCachedBitmap::VCachedBitmapFromPictures(TbHandle picture, TbHandle mask, int32_t width,
                                                        int32_t height) {
  auto* bitmap = new VCachedBitmap;
  bitmap->SetFromPictures(picture, mask, width, height);
  return bitmap;
}

// The context goes first, because GDI does not delete a bitmap that is still selected into one.
// Cache membership and resource number are kept.
void VCachedBitmap::Reset() {
  ReleaseDC();
  if (fBitmap) DeleteObject(fBitmap);
  fBitmap = nullptr;
  fWidth = fHeight = 0;
  fAlpha = 0;
}

bool VCachedBitmap::MakeBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel,
                               const void* bits) {
  Reset();
  fBitmap = CreateBitmap(width, height, planes, bitsPerPixel, bits);
  if (!fBitmap) return false;
  fWidth = width;
  fHeight = height;
  return true;
}

// The other bitmap must be a different object, as this one is emptied before the other is looked
// at.
void VCachedBitmap::CopyFrom(const VCachedBitmap& other) {
  Reset();
  if (!other.fBitmap) return;
  BITMAP b{};
  GetObjectA(other.fBitmap, sizeof b, &b);
  // GetObject gives a pixel address for a section and null for a device bitmap.
  if (b.bmBits) {
    void* bits = nullptr;
    fBitmap = NewSection(other.fWidth, other.fHeight, &bits);
    if (fBitmap && bits) {
      // GDI may batch its drawing, so pending calls must finish before the section's memory is
      // read directly. Sections made here have 32-bit pixels and unpadded rows: 10 x 5 pixels copy
      // as 40 * 5 = 200 bytes.
      GdiFlush();
      std::memcpy(bits, b.bmBits, size_t(b.bmWidthBytes) * size_t(b.bmHeight));
    }
  } else {
    fBitmap = CreateBitmap(other.fWidth, other.fHeight, b.bmPlanes, b.bmBitsPixel, nullptr);
  }
  if (!fBitmap) return;
  fAlpha = other.fAlpha;
  fWidth = other.fWidth;
  fHeight = other.fHeight;
}

void VCachedBitmap::CopyFromDC(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
  Reset();
  if (!dc) return;
  fBitmap = CreateCompatibleBitmap(dc, width, height);
  if (!fBitmap) return;
  fWidth = width;
  fHeight = height;
  // The Reset above left fDC null, so this call really makes a new context, compatible with the
  // source. It is released after the copy, leaving the bitmap free to be selected elsewhere.
  AcquireDC(dc);
  BitBlt(fDC, 0, 0, width, height, dc, x, y, rop);
  ReleaseDC();
}

// Draws the picture, and the mask if it can be used, into worlds of the same rectangle, then lets
// SetFromWorlds make the bitmap. If the mask's world cannot be made, the result is an opaque
// bitmap rather than none.
void VCachedBitmap::SetFromPictures(TbHandle picture, TbHandle mask, int32_t width, int32_t height) {
  Reset();
  if (!picture || !*picture) return;
  // TbRect runs top, left, bottom, right. Each size falls back on its own, so a width of 40 with a
  // height of 0 takes just the height from the frame.
  TbRect rect{0, 0, int16_t(height ? height : FrameExtent(picture, 1, 3)),
              int16_t(width ? width : FrameExtent(picture, 2, 4))};
  std::unique_ptr<World> maskWorld;
  // Alpha bitmaps cannot be drawn without AlphaBlendEntry, so in that case the mask is ignored and
  // the picture stays visible as an opaque bitmap.
  if (mask && *mask && AlphaBlendEntry) {
    maskWorld = std::make_unique<World>(32, rect);
    if (maskWorld->get())
      DrawInto(maskWorld->get(), mask, rect);
    else
      maskWorld.reset();
  }
  // With a mask the colour world must have 32 bits, since SetFromWorlds reads both worlds as four
  // bytes per pixel.
  World color(maskWorld ? 32 : 0, rect);
  if (!color.get()) return;
  DrawInto(color.get(), picture, rect);
  SetFromWorlds(color.get(), maskWorld ? maskWorld->get() : nullptr);
}

// Without a mask the colour world is copied as it is, through CopyFromDC. With one, both are
// merged into a premultiplied section; fBitmap is then overwritten without being released, so the
// bitmap must be empty on entry, as both setters that call this ensure.
void VCachedBitmap::SetFromWorlds(TbGWorldPtr color, TbGWorldPtr mask) {
  if (!color) return;
  if (!mask) {
    StPortSetter setter(&color->port);
    // The right and bottom edges serve as width and height, so the world's rectangle must start at
    // 0, 0.
    CopyFromDC(TbGetPortHDC(), 0, 0, color->port.portRect.right, color->port.portRect.bottom, SRCCOPY);
    return;
  }
  TbHandle colorMap = TbGetGWorldPixMap(color), maskMap = TbGetGWorldPixMap(mask);
  if (!TbLockPixels(colorMap) || !TbLockPixels(maskMap)) return;
  GdiFlush();
  // Source and destination are the same map, so the worlds' own pixels are changed.
  if (TbConvertPixMap(colorMap, colorMap, nullptr, nullptr, kTbConvertToWindowsPixels) != 0 ||
      TbConvertPixMap(maskMap, maskMap, nullptr, nullptr, kTbConvertToWindowsPixels) != 0)
    return;
  const TbRect& r = color->port.portRect;
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  void* bits = nullptr;
  HBITMAP section = NewSection(width, height, &bits);
  if (section && bits) {
    const auto* c = reinterpret_cast<const TbPixMap*>(*colorMap);
    const auto* m = reinterpret_cast<const TbPixMap*>(*maskMap);
    auto* out = static_cast<uint8_t*>(bits);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* from = PixelRow(c, y);
      const uint8_t* under = PixelRow(m, y);
      for (int32_t x = 0; x < width; ++x) {
        // The mask is inverted: black (0) gives alpha 255, opaque, and white gives 0. Its first
        // byte alone is read, so the mask is taken to be grey. A mask byte of 55 gives alpha 200,
        // and a colour byte of 100 is stored as 100 * 200 / 255 = 78, premultiplied as AlphaBlend
        // requires.
        uint32_t alpha = 255 - under[x * 4];
        uint8_t* pixel = out + (size_t(y) * width + x) * 4;
        for (int32_t k = 0; k < 3; ++k) pixel[k] = uint8_t(from[x * 4 + k] * alpha / 255);
        pixel[3] = uint8_t(alpha);
      }
    }
    fBitmap = section;
    fWidth = width;
    fHeight = height;
    fAlpha = 1;
  }
  TbUnlockPixels(colorMap);
  TbUnlockPixels(maskMap);
}

// Draws the icon's colour pixels and its one-bit mask into two worlds of the icon's size, then
// merges them with SetFromWorlds.
void VCachedBitmap::SetFromColorIcon(TbHandle icon) {
  Reset();
  if (!icon || !*icon) return;
  // Kept to the end of the method, because data and the base address of the mask map point
  // straight into the icon's block.
  HandleStateSaver locked(icon);
  TbColorIconLayout layout;
  if (!TbReadColorIconLayout(*icon, TbGetHandleSize(icon), &layout)) return;
  TbRect rect{0, 0, int16_t(layout.height()), int16_t(layout.width())};
  World color(32, rect);
  if (!color.get()) return;
  World mask(32, rect);
  if (!mask.get()) return;
  const auto* data = reinterpret_cast<const uint8_t*>(*icon);
  TbHandle table = TbNewColorIconTable(data, layout);
  if (!table) return;
  TbPixMap pixels;
  TbColorIconPixMap(data, layout, table, &pixels);
  // The mask bits as a one-bit pixel map: 0 white, 1 black.
  TbPixMap maskBits = pixels;
  maskBits.baseAddr = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(data + layout.maskOffset));
  // The high bit marks the structure as a pixel map rather than a one-bit bitmap; 4 bytes a row
  // become 0x8004.
  maskBits.rowBytes = int16_t(layout.maskRowBytes | 0x8000);
  maskBits.bounds = layout.maskBounds;
  maskBits.pixelSize = maskBits.cmpSize = 1;
  // An 8-byte header and two 8-byte entries. The word at offset 6 is the last index, so 1 stands
  // for two colours; each entry is an index followed by red, green and blue.
  maskBits.pmTable = TbNewHandleClear(8 + 2 * 8);
  if (maskBits.pmTable) {
    const int16_t last = 1;
    const uint16_t white[4] = {0, 0xFFFF, 0xFFFF, 0xFFFF}, black[4] = {1, 0, 0, 0};
    std::memcpy(*maskBits.pmTable + 6, &last, 2);
    std::memcpy(*maskBits.pmTable + 8, white, 8);
    std::memcpy(*maskBits.pmTable + 16, black, 8);
    for (auto [world, map] : {std::pair{color.get(), &pixels}, std::pair{mask.get(), &maskBits}}) {
      StPortSetter setter(&world->port);
      // Copying tints the pixels with the port's colours unless these are black and white. Mask
      // bits of 1 thus arrive black, which SetFromWorlds turns into opaque pixels.
      TbRGBForeColor(&kRGBBlack);
      TbRGBBackColor(&kRGBWhite);
      TbCopyBits(reinterpret_cast<const TbBitMap*>(map), TbGetPortBitMapForCopyBits(&world->port), &map->bounds,
                 &rect, kTbSrcCopy, nullptr);
    }
    SetFromWorlds(color.get(), mask.get());
    TbDisposeHandle(maskBits.pmTable);
  }
  TbDisposeHandle(table);
}

void VCachedBitmap::ConvertToGrey() {
  if (fAlpha || !fBitmap) return;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, fWidth, -fHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> pixels(size_t(fWidth) * fHeight * 4);
  HDC dc = GetDC();
  if (!dc || GetDIBits(dc, fBitmap, 0, uint32_t(fHeight), pixels.data(), &info, DIB_RGB_COLORS) == 0) return;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    uint8_t b = pixels[i], g = pixels[i + 1], r = pixels[i + 2];
    // Red 200, green 100, blue 50 give 59.8 + 58.7 + 5.7, cut to 124. Blue 8 alone gives 0.9, cut
    // to 0, and so keeps its colour.
    auto grey = uint8_t(0.299 * r + 0.587 * g + 0.114 * b);
    if (grey != 0) pixels[i] = pixels[i + 1] = pixels[i + 2] = grey;
  }
  SetDIBitsToDevice(dc, 0, 0, uint32_t(fWidth), uint32_t(fHeight), 0, 0, 0, uint32_t(fHeight), pixels.data(), &info,
                    DIB_RGB_COLORS);
  ReleaseDC();
}

// Leaves fAlpha alone; DrawAlpha clears it itself before whitening its copy. The context is
// released at the end, so an HDC taken earlier from GetDC is no longer valid.
void VCachedBitmap::FillWhite() {
  HDC dc = GetDC();
  if (!dc) return;
  RECT all{0, 0, fWidth, fHeight};
  ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC();
}

// The context is made on first use and then reused. It belongs to the bitmap: give it back with
// ReleaseDC, not by deleting it.
HDC VCachedBitmap::GetDC() {
  if (!fBitmap) return nullptr;
  if (!fDC) AcquireDC(nullptr);
  return fDC;
}

// An existing context is kept whatever dc is passed, so call ReleaseDC first when compatibility
// with a particular context matters.
void VCachedBitmap::AcquireDC(HDC dc) {
  if (!fBitmap || fDC) return;
  fDC = CreateCompatibleDC(dc);
  if (fDC) fDisplaced = SelectObject(fDC, fBitmap);
}

void VCachedBitmap::ReleaseDC() {
  if (!fDC) return;
  // Putting the displaced object back frees the bitmap, which can be selected into just one
  // context at a time.
  SelectObject(fDC, fDisplaced);
  DeleteDC(fDC);
  fDC = nullptr;
  fDisplaced = nullptr;
}

COLORREF ColorRefOfRGB(const TbRGBColor& color) {
  return RGB(color.red >> 8, color.green >> 8, color.blue >> 8);
}
