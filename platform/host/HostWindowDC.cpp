// The contexts of windows and of the screen. A window's context draws into its top-level
// window's buffer on the virtual screen (platform/display), placed and clipped to the window;
// the screen's context answers the screen's capabilities and keeps no pixels of its own.
#include "DisplayPixels.h"
#include "DisplayScreen.h"
#include "HostDeviceContext.h"
#include "HostGdiInternal.h"

HDC GetDC(HWND window) {
  TbRect screen = DisplayGetScreenBounds();
  if (!window) {
    cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    HDC dc = GdiNewDC(DCKind::kScreen, own, 1, 1);
    dc->ownSurface = own;
    return dc;
  }
  cairo_surface_t* surface = DisplayWindowSurface(window);
  if (!surface) return nullptr;
  TbRect own = DisplayGetWindowBounds(window), top = DisplayGetWindowBounds(DisplayTopLevelWindow(window));
  HDC dc = GdiNewDC(DCKind::kWindow, nullptr, 0, 0);
  dc->window = window;
  dc->deviceOffset = POINT{own.left - top.left, own.top - top.top};
  int width = own.right - own.left, height = own.bottom - own.top;
  GdiRetarget(dc, surface, width, height);
  cairo_rectangle_int_t area{0, 0, width, height};
  dc->visible = cairo_region_create_rectangle(&area);
  dc->horzRes = screen.right;
  dc->vertRes = screen.bottom;
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  if (!GdiIsLiveDC(dc) || (dc->kind != DCKind::kWindow && dc->kind != DCKind::kScreen)) return 0;
  GdiDeleteDC(dc);
  return 1;
}
