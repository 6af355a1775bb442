// The splash's window belongs to the display layer (a shaped desktop window on the SDL2 screen); the
// shell gives it the program's picture and outline and closes it when the first process starts.
#include "app/shell/SplashWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/display/DisplaySplash.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/ImageDecoders.h"

namespace {

// Fetches a bitmap and a region from the resources, turns the region's rectangles into a byte mask
// and gives picture and mask together to the display layer. ShowSplash returns false at the first
// step that yields nothing, so the display is called only once both are ready. Nothing is kept
// here between calls; closing goes straight to the display layer.
constexpr int32_t kRegionHeaderSize = 32;
constexpr int32_t kRegionRectangleSize = 16;
constexpr uint32_t kRegionRectangles = 1;  // RDH_RECTANGLES

// Built byte by byte, lowest first, so neither alignment nor the host's byte order matters: 20 00
// 00 00 gives 32.
int32_t Read32(const uint8_t* at) {
  return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// The resource's bytes, released again.
std::vector<uint8_t> ResourceBytes(TbTypeCode type, int16_t id) {
  TbHandle resource = TbGetResource(type, id);
  // The empty result makes ShowSplash return false, for the bitmap and the region alike.
  if (!resource || !*resource) return {};
  const int32_t size = TbGetHandleSize(resource);
  std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
  if (!bytes.empty()) std::memcpy(bytes.data(), *resource, bytes.size());
  TbReleaseResource(resource);
  return bytes;
}

}  // namespace

bool SplashOutlineMask(const uint8_t* bytes, int32_t size, int16_t offsetX, int16_t offsetY, std::vector<uint8_t>* mask) {
  mask->clear();
  // The size is tested first, so the header fields are read only when all 32 bytes exist.
  if (!bytes || size < kRegionHeaderSize || Read32(bytes) != kRegionHeaderSize ||
      uint32_t(Read32(bytes + 4)) != kRegionRectangles)
    return false;
  const int64_t count = Read32(bytes + 8);
  // Dividing avoids an overflowing product: 72 bytes leave 40 after the header, so a count of 3 is
  // refused.
  if (count < 0 || count > (int64_t(size) - kRegionHeaderSize) / kRegionRectangleSize) return false;
  mask->assign(size_t(kDisplaySplashSize) * kDisplaySplashSize, 0);
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes + kRegionHeaderSize + i * kRegionRectangleSize;
    // The sums are 64-bit so a shifted edge cannot overflow, and clamping keeps every write inside
    // the mask; an inverted rectangle marks nothing.
    const int64_t left = std::max<int64_t>(0, int64_t(Read32(r)) + offsetX);
    const int64_t top = std::max<int64_t>(0, int64_t(Read32(r + 4)) + offsetY);
    const int64_t right = std::min<int64_t>(kDisplaySplashSize, int64_t(Read32(r + 8)) + offsetX);
    const int64_t bottom = std::min<int64_t>(kDisplaySplashSize, int64_t(Read32(r + 12)) + offsetY);
    for (int64_t y = top; y < bottom; ++y)
      for (int64_t x = left; x < right; ++x) (*mask)[size_t(y) * kDisplaySplashSize + size_t(x)] = 1;
  }
  return true;
}

bool ShowSplash(void*) {
  const std::vector<uint8_t> bitmap = ResourceBytes(kSplashBitmapType, kSplashBitmapId);
  DecodedImage decoded;
  if (bitmap.empty() || DecodeBmp(bitmap.data(), int32_t(bitmap.size()), &decoded) != DecodeResult::kDone) return false;
  const std::vector<uint8_t> region = ResourceBytes(kSplashRegionType, kSplashRegionId);
  DisplaySplashImage image;
  // The splash window has no frame: its client area starts at its corner.
  if (!SplashOutlineMask(region.data(), int32_t(region.size()), 0, 0, &image.inside)) return false;
  image.width = decoded.width;
  image.height = decoded.height;
  image.pixels = std::move(decoded.pixels);
  return DisplayShowSplash(image);
}

void CloseSplash() { DisplayCloseSplash(); }

void DestroySplashWindow() { CloseSplash(); }
