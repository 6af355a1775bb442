/*
 * Builds icons from a mask bitmap and an optional colour bitmap, and draws them scaled onto a
 * device context. Creation copies the pixels into the icon, so the source bitmaps remain the
 * caller's. Each icon is entered in a set in the host state, and destroying or drawing one looks
 * its pointer up there before reading it. Drawing rebuilds temporary bitmaps from the stored rows
 * and blits them through a memory context.
 */
#include "platform/host/HostIcons.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostBlit.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostState.h"

struct HostIcon {
  int width = 0, height = 0;
  std::vector<uint8_t> mask;    // rows of bits, most significant first, padded to 16 bits; 1 = white
  std::vector<uint32_t> image;  // rows of blue, green, red, unused bytes
};

namespace {

std::unordered_set<const HostIcon*>& LiveIcons() { return CurrentHostState().objects.icons; }

bool IsBitmap(HBITMAP bitmap) { return bitmap && GdiIsLiveObject(bitmap) && bitmap->kind == GdiKind::kBitmap; }

// The bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap) {
  std::vector<uint32_t> pixels(size_t(bitmap->width) * size_t(bitmap->height));
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bitmap->width;
  // A negative height asks for the top row first.
  info.bmiHeader.biHeight = -bitmap->height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  int rows = GetDIBits(dc, bitmap, 0, uint32_t(bitmap->height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial read counts as failure, and the empty result tells the caller so.
  if (rows != bitmap->height) return {};
  // With the unused byte cleared, a black pixel is exactly 0, which lets the mask be tested for
  // nonzero.
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

int MaskStride(int width) { return ((width + 15) / 16) * 2; }

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !IsBitmap(info->hbmMask) || (info->hbmColor && !IsBitmap(info->hbmColor))) return nullptr;
  HBITMAP maskBitmap = info->hbmMask;
  int width = maskBitmap->width;
  // Without a colour bitmap, the mask holds two images stacked: a 32 by 64 bitmap makes a 32 by 32
  // icon.
  int height = info->hbmColor ? maskBitmap->height : maskBitmap->height / 2;
  if (width <= 0 || height <= 0) return nullptr;
  if (info->hbmColor && (info->hbmColor->width != width || info->hbmColor->height != height)) return nullptr;
  std::vector<uint32_t> mask = PixelsOf(maskBitmap);
  std::vector<uint32_t> image = info->hbmColor ? PixelsOf(info->hbmColor) : std::vector<uint32_t>();
  if (mask.empty() || (info->hbmColor && image.empty())) return nullptr;
  auto* icon = new HostIcon;
  icon->width = width;
  icon->height = height;
  int stride = MaskStride(width);
  icon->mask.assign(size_t(stride) * size_t(height), 0);
  icon->image.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t at = size_t(y) * size_t(width) + size_t(x);
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
      if (mask[at]) icon->mask[size_t(y) * size_t(stride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      // A monochrome icon's image is the lower half of its mask bitmap.
      icon->image[at] = info->hbmColor ? image[at] : (mask[at + size_t(height) * size_t(width)] ? 0x00FFFFFF : 0);
    }
  LiveIcons().insert(icon);
  return icon;
}

bool DestroyIcon(HICON icon) {
  // The erase also serves as the check, so an unknown or already destroyed handle answers false
  // without being read.
  if (!icon || !LiveIcons().erase(icon)) return false;
  delete icon;
  return true;
}

// As on Windows: the mask is combined with AND, then the image with exclusive or, so that a white
// mask pixel leaves the destination (under a black image pixel) as it was.
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, uint32_t, HBRUSH background,
                uint32_t flags) {
  if (!GdiIsLiveDC(dc) || !icon || !LiveIcons().count(icon) || !(flags & DI_NORMAL)) return false;
  // A zero width or height means the icon's own size, not an empty drawing.
  if (width == 0) width = icon->width;
  if (height == 0) height = icon->height;
  if (background) {
    RECT area{x, y, x + width, y + height};
    FillRect(dc, &area, background);
  }
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP mask = CreateBitmap(icon->width, icon->height, 1, 1, icon->mask.data());
  HBITMAP image = CreateBitmap(icon->width, icon->height, 1, 32, icon->image.data());
  bool drawn = memory && mask && image;
  if (drawn) {
    // A one-bit source takes the destination's text and background colours, so black and white are
    // set for the AND to clear or keep whole pixels. The caller's colours are put back below.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ displaced = SelectObject(memory, mask);
    if (flags & DI_MASK)
      drawn = StretchBlt(dc, x, y, width, height, memory, 0, 0, icon->width, icon->height, SRCAND);
    SelectObject(memory, image);
    // Where the mask is black, the AND has left 0, and the exclusive or then yields the image
    // pixel itself. Without the mask step nothing was cleared, so the image is copied outright.
    if (drawn && (flags & DI_IMAGE))
      drawn = StretchBlt(dc, x, y, width, height, memory, 0, 0, icon->width, icon->height,
                         flags & DI_MASK ? SRCINVERT : SRCCOPY);
    // The image must leave the memory context before it is deleted; while selected, it would only
    // be marked for later deletion.
    SelectObject(memory, displaced);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  }
  // These run on failure too, so whichever of the three was made is released.
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  if (memory) DeleteDC(memory);
  return drawn;
}
