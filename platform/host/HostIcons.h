// HostIcons: Windows icons of the drawing layer: a mask and an image drawn together, the mask's
// white pixels leaving the destination showing through (the image exclusive-ored onto it), its
// black ones taking the image. An icon keeps its own copy of the bitmaps it was made from.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

struct HostIcon;
using HICON = HostIcon*;

struct ICONINFO {
  bool fIcon;
  uint32_t xHotspot;
  uint32_t yHotspot;
  HBITMAP hbmMask;   // without an image bitmap: twice the icon's height, mask above, image below
  HBITMAP hbmColor;  // null for a monochrome icon
};

enum : uint32_t { DI_MASK = 0x0001, DI_IMAGE = 0x0002, DI_NORMAL = 0x0003 };

// Null when the mask is missing, not a bitmap, or of a size that does not fit the image.
HICON CreateIconIndirect(const ICONINFO* info);
bool DestroyIcon(HICON icon);
// Draws the icon at x, y in width x height (0: the icon's own size); with a brush, the rectangle is
// filled with it first, so the icon's transparent pixels show the brush.
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, uint32_t step, HBRUSH background,
                uint32_t flags);
