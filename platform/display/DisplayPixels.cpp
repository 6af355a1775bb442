/*
 * Keeps one cairo image per top-level window and builds the screen's picture from them. Each
 * access by window climbs to the top-level window and goes through SurfaceOf, which makes the
 * buffer or fits it to the window's current bounds, so no separate resize call is needed. Single
 * pixels are found by searching the windows from the front, while DisplayComposeScreen paints them
 * from the back and lays the menu-bar band over them. The buffers, the menu-bar window and the
 * change counter live in the shared display state. Only access meant for drawing moves the
 * counter; reading leaves it alone.
 */
#include "platform/display/DisplayPixels.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySplash.h"
#include "platform/display/DisplayState.h"

namespace {

constexpr uint32_t kDesktop = 0x008080C0;
constexpr uint32_t kMenuBarBand = 0x00FFFFFF;
constexpr uint32_t kMenuBarLine = 0x00000000;

using Buffer = DisplayBuffer;

HWND& MenuBarWindow() { return CurrentDisplayState().windows.menuBarWindow; }
uint32_t& ScreenChanges() { return CurrentDisplayState().windows.screenChanges; }

std::vector<Buffer>& Buffers() { return CurrentDisplayState().windows.buffers; }

// The pointer goes into the vector, so it holds only until a buffer is added or erased.
Buffer* Find(HWND window) {
  for (Buffer& b : Buffers())
    if (b.window == window) return &b;
  return nullptr;
}

cairo_surface_t* NewSurface(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through the surface's status and not by a null pointer, so the failed
  // surface is released here and null stands for it from now on.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // A new window is white until something paints it.
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

// The flush finishes pending drawing before memory is read directly. The stride is in bytes, hence
// the step on a byte pointer before the cast. Masking off the alpha turns opaque white 0xFFFFFFFF
// into 0x00FFFFFF, so a real pixel can never equal the 0xFFFFFFFF that means "outside".
uint32_t PixelOf(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0x00FFFFFF;
}

// The buffer without counting a change: for reading.
cairo_surface_t* SurfaceOf(HWND window) {
  HWND top = DisplayTopLevelWindow(window);
  DisplayRect bounds = DisplayGetWindowBounds(top);
  int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (!top || width <= 0 || height <= 0) return nullptr;
  Buffer* buffer = Find(top);
  // An unchanged size gives back the same surface; any other size leads to a new one below.
  if (buffer && cairo_image_surface_get_width(buffer->surface) == width &&
      cairo_image_surface_get_height(buffer->surface) == height)
    return buffer->surface;
  cairo_surface_t* surface = NewSurface(width, height);
  if (!surface) return nullptr;
  // The old picture is copied to the top-left corner: a window grown from 100 to 150 wide keeps
  // its 100 columns and has 50 white ones, and a shrunk one loses what lies beyond the edge. The
  // old surface is released here, so a pointer obtained before a resize must be asked for again
  // unless its holder took a reference.
  if (buffer) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, buffer->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(buffer->surface);
    buffer->surface = surface;
  } else {
    Buffers().push_back(Buffer{top, surface});
  }
  return surface;
}

// Writes an 8-bit RGB file, asking the callback for each pixel; data is passed through to it
// untouched.
bool WritePng(const char* path, int width, int height, uint32_t (*pixel)(int, int, const void*), const void* data) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(size_t(width) * 3);
  // An error in libpng jumps back to this setjmp with a nonzero value, which skips the block and
  // leaves ok false for the cleanup below. The row vector is made before it, so a jump does not
  // pass over its construction or destruction.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t p = pixel(x, y, data);
        // Red, green and blue are taken from the high end down: 0x008080C0 gives the bytes 80, 80,
        // C0.
        row[size_t(x) * 3] = uint8_t(p >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // The close comes first in the condition so that it runs even after a failed write, and its own
  // failure, such as buffered data that could not be written, also makes the answer false.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

HWND DisplayTopLevelWindow(HWND window) {
  HWND top = window;
  for (HWND parent = DisplayGetParent(top); parent; parent = DisplayGetParent(top)) top = parent;
  return top;
}

cairo_surface_t* DisplayWindowSurface(HWND window) {
  // Counted before the caller draws, since the drawing itself happens outside this function.
  DisplayNoteScreenChange();
  return SurfaceOf(window);
}

uint32_t DisplayGetWindowPixel(HWND window, int x, int y) {
  HWND top = DisplayTopLevelWindow(window);
  DisplayRect own = DisplayGetWindowBounds(window), outer = DisplayGetWindowBounds(top);
  if (x < 0 || y < 0 || x >= own.right - own.left || y >= own.bottom - own.top) return 0xFFFFFFFF;
  cairo_surface_t* s = SurfaceOf(top);
  if (!s) return 0xFFFFFFFF;
  // The child's offset within its top-level window is added: with the child at left 130 and the
  // outer window at 100, x = 5 reads column 35 of the buffer.
  return PixelOf(s, x + own.left - outer.left, y + own.top - outer.top);
}

uint32_t DisplayGetScreenPixel(int x, int y) {
  DisplayRect screen = DisplayGetScreenBounds();
  if (x < 0 || y < 0 || x >= screen.right || y >= screen.bottom) return 0xFFFFFFFF;
  // The splash lies over every window; on the SDL2 screen it is a desktop window of its own.
  const DisplayRect splash = DisplaySplashBounds();
  if (DisplayScreenKind() == DisplayKind::kHeadless && DisplaySplashShown()) {
    const uint32_t pixel = DisplayGetSplashPixel(x - splash.left, y - splash.top);
    // The splash answers 0xFFFFFFFF where it has no pixel, and the windows below are then asked.
    if (pixel != 0xFFFFFFFF) return pixel;
  }
  // The front-most shown window over the point answers; a window not drawn yet is white.
  std::vector<HWND> windows = DisplayScreenWindows();
  // The list runs from back to front, so walking it in reverse meets the front-most window first.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    DisplayRect r = DisplayGetWindowBounds(*it);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    cairo_surface_t* s = SurfaceOf(*it);
    if (s && x - r.left < cairo_image_surface_get_width(s) && y - r.top < cairo_image_surface_get_height(s))
      return PixelOf(s, x - r.left, y - r.top);
  }
  return kDesktop;
}

bool DisplaySaveWindowPng(HWND window, const char* path) {
  DisplayRect r = DisplayGetWindowBounds(window);
  // Tested before the file is opened, so a window without pixels does not leave an empty file or
  // overwrite an old one.
  if (!SurfaceOf(window) || !path) return false;
  // The lambda captures nothing, since WritePng takes a plain function pointer; the window travels
  // through data instead.
  return WritePng(path, r.right - r.left, r.bottom - r.top,
                  [](int x, int y, const void* w) { return DisplayGetWindowPixel(static_cast<HWND>(const_cast<void*>(w)), x, y); },
                  window);
}

bool DisplaySaveScreenPng(const char* path) {
  DisplayRect screen = DisplayGetScreenBounds();
  if (!path) return false;
  // Read through DisplayGetScreenPixel, so the plain menu-bar band that DisplayComposeScreen adds
  // is not in this picture.
  return WritePng(path, screen.right, screen.bottom, [](int x, int y, const void*) { return DisplayGetScreenPixel(x, y); },
                  nullptr);
}

void DisplayForgetWindowPixels(HWND window) {
  // Cleared even when the window never had a buffer, or the band would go on asking a window that
  // is gone.
  if (window == MenuBarWindow()) MenuBarWindow() = nullptr;
  std::vector<Buffer>& buffers = Buffers();
  for (auto it = buffers.begin(); it != buffers.end(); ++it) {
    if (it->window != window) continue;
    cairo_surface_destroy(it->surface);
    buffers.erase(it);
    return;
  }
}

uint32_t DisplayScreenChangeCount() { return ScreenChanges(); }

void DisplayNoteScreenChange() { ++ScreenChanges(); }

void DisplayComposeScreen(DisplayImage* image) {
  DisplayRect screen = DisplayGetScreenBounds();
  image->width = screen.right - screen.left;
  image->height = screen.bottom - screen.top;
  image->pixels.assign(size_t(image->width) * size_t(image->height), kDesktop);
  // Painted from back to front, so a later window covers an earlier one.
  for (HWND window : DisplayScreenWindows()) {
    cairo_surface_t* s = SurfaceOf(window);
    if (!s) continue;
    cairo_surface_flush(s);
    DisplayRect r = DisplayGetWindowBounds(window);
    // Clipped to the screen. With the window's left at -10 and the screen's at 0, copying starts
    // at column 0 of the screen and column 10 of the buffer. A window wholly outside leaves the
    // loops empty.
    int left = std::max(int(r.left), int(screen.left)), right = std::min(int(r.right), int(screen.right));
    int top = std::max(int(r.top), int(screen.top)), bottom = std::min(int(r.bottom), int(screen.bottom));
    const uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = top; y < bottom; ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(data + size_t(y - r.top) * stride) + (left - r.left);
      uint32_t* to = &image->pixels[size_t(y - screen.top) * image->width + (left - screen.left)];
      for (int x = left; x < right; ++x) *to++ = *from++ & 0x00FFFFFF;
    }
  }
  // The band belongs to the menu bar, in front of every window, as the porting layer's hit-testing has it.
  DisplayRect main = DisplayGetScreen(0);
  int bandBottom = std::min(int(main.top) + DisplayMenuBarHeight(), int(main.bottom));
  for (int y = main.top; y < bandBottom; ++y) {
    // With the main screen's top at 0 and a bar height of 20, rows 0 to 18 are white and row 19 is
    // the black line.
    uint32_t colour = y == bandBottom - 1 ? kMenuBarLine : kMenuBarBand;
    uint32_t* row = &image->pixels[size_t(y - screen.top) * image->width];
    std::fill(row + (main.left - screen.left), row + (main.right - screen.left), colour);
    // The plain row is already filled, so a hidden or missing menu-bar window, or one narrower
    // than the screen, leaves the plain band showing where it does not reach.
    if (!MenuBarWindow() || !DisplayIsWindowShown(MenuBarWindow())) continue;
    const DisplayRect bar = DisplayGetWindowBounds(MenuBarWindow());
    if (y < bar.top || y >= bar.bottom) continue;
    for (int x = std::max(int(main.left), int(bar.left)); x < std::min(int(main.right), int(bar.right)); ++x)
      row[x - screen.left] = DisplayGetWindowPixel(MenuBarWindow(), x - bar.left, y - bar.top);
  }
}

void DisplaySetMenuBarWindow(HWND window) {
  MenuBarWindow() = window;
  DisplayNoteScreenChange();
}

HWND DisplayGetMenuBarWindow() { return MenuBarWindow(); }
