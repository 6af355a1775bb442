// The contexts of windows and of the screen. A window's context draws into its top-level
// window's buffer on the virtual screen (platform/display), placed and clipped to the window;
// the screen's context answers the screen's capabilities and keeps no pixels of its own.
#include <algorithm>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiInternal.h"

namespace {

// Places the context on its window's buffer; false when the window has no buffer.
bool Place(HDC dc) {
  cairo_surface_t* surface = DisplayWindowSurface(dc->window);
  if (!surface) return false;
  DisplayRect own = DisplayGetWindowBounds(dc->window), top = DisplayGetWindowBounds(DisplayTopLevelWindow(dc->window));
  POINT offset{own.left - top.left, own.top - top.top};
  int width = own.right - own.left, height = own.bottom - own.top;
  const RECT& a = dc->windowArea;
  if (a.right >= a.left && a.bottom >= a.top) {
    // An area of the window, cut to the window.
    int left = std::max(0, a.left), topEdge = std::max(0, a.top);
    int right = std::min(width, a.right), bottom = std::min(height, a.bottom);
    offset.x += left;
    offset.y += topEdge;
    width = std::max(0, right - left);
    height = std::max(0, bottom - topEdge);
  }
  if (surface == dc->surface && offset.x == dc->deviceOffset.x && offset.y == dc->deviceOffset.y &&
      width == dc->width && height == dc->height)
    return true;
  dc->deviceOffset = offset;
  GdiRetarget(dc, surface, width, height);
  return true;
}

}  // namespace

HDC GetDC(HWND window) { return HostGetAreaDC(window, nullptr); }

HDC HostGetAreaDC(HWND window, const RECT* area) {
  DisplayRect screen = DisplayGetScreenBounds();
  if (!window) {
    cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    HDC dc = GdiNewDC(DCKind::kScreen, own, 1, 1);
    dc->ownSurface = own;
    return dc;
  }
  if (!DisplayWindowSurface(window)) return nullptr;
  HDC dc = GdiNewDC(DCKind::kWindow, nullptr, 0, 0);
  dc->window = window;
  if (area) dc->windowArea = *area;
  Place(dc);
  dc->horzRes = screen.right;
  dc->vertRes = screen.bottom;
  return dc;
}

bool HostRefreshWindowDC(HDC dc, const RECT* area) {
  if (!GdiIsLiveDC(dc) || dc->kind != DCKind::kWindow) return false;
  dc->windowArea = area ? *area : RECT{0, 0, -1, -1};
  return Place(dc);
}

bool HostSetVisibleRegion(HDC dc, HRGN region) {
  if (!GdiIsLiveDC(dc) || (region && !GdiIsLiveObject(region))) return false;
  if (dc->visible) cairo_region_destroy(dc->visible);
  dc->visible = region ? cairo_region_copy(region->region) : nullptr;
  GdiClipChanged(dc);
  return true;
}

int ReleaseDC(HWND, HDC dc) {
  if (!GdiIsLiveDC(dc) || (dc->kind != DCKind::kWindow && dc->kind != DCKind::kScreen)) return 0;
  GdiDeleteDC(dc);
  return 1;
}
