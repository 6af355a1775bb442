// The splash. Its pixels are kept in the display's record on both screens, so that what the headless
// screen composes and what the desktop shows come from the same place. On the SDL2 screen the window
// is shaped by the outline (an alpha mask of the window's size) and repainted from the kept pixels
// whenever the desktop exposes it; it takes no input.
#include "platform/display/DisplaySplash.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <cstring>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"

namespace {

constexpr uint32_t kOutside = 0xFFFFFFFF;
constexpr uint32_t kUnpainted = 0x00FFFFFF;  // where the picture is smaller than the window

DisplaySplashState& Splash() { return CurrentDisplayState().splash; }

SDL_Window* Native() { return static_cast<SDL_Window*>(Splash().native); }

// The window's pixels: the picture at the top-left corner, white beyond it.
std::vector<uint32_t> WindowPixels(const DisplaySplashImage& image) {
  std::vector<uint32_t> pixels(size_t(kDisplaySplashSize) * kDisplaySplashSize, kUnpainted);
  for (int y = 0; y < image.height && y < kDisplaySplashSize; ++y)
    for (int x = 0; x < image.width && x < kDisplaySplashSize; ++x)
      pixels[size_t(y) * kDisplaySplashSize + x] = image.pixels[size_t(y) * image.width + x] & 0x00FFFFFF;
  return pixels;
}

bool Inside(int x, int y) {
  if (x < 0 || y < 0 || x >= kDisplaySplashSize || y >= kDisplaySplashSize) return false;
  return Splash().inside.empty() || Splash().inside[size_t(y) * kDisplaySplashSize + x] != 0;
}

// Centred on the screen the desktop gives, or on the virtual screen's main screen.
DisplayRect CentredBounds() {
  int width = 0, height = 0;
  SDL_Rect desktop;
  if (Native() || DisplayScreenKind() == DisplayKind::kSdl) {
    if (SDL_GetDisplayBounds(0, &desktop) == 0) width = desktop.w, height = desktop.h;
  }
  if (width <= 0 || height <= 0) {
    const DisplayRect screen = DisplayGetScreenBounds();
    width = screen.right - screen.left;
    height = screen.bottom - screen.top;
  }
  const int left = width / 2 - kDisplaySplashSize / 2, top = height / 2 - kDisplaySplashSize / 2;
  return DisplayRect{int16_t(top), int16_t(left), int16_t(top + kDisplaySplashSize), int16_t(left + kDisplaySplashSize)};
}

void PaintNative() {
  SDL_Surface* surface = Native() ? SDL_GetWindowSurface(Native()) : nullptr;
  if (!surface) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(Splash().pixels.data(), kDisplaySplashSize,
                                                            kDisplaySplashSize, 32, kDisplaySplashSize * 4,
                                                            SDL_PIXELFORMAT_RGB888);
  if (picture) {
    SDL_BlitSurface(picture, nullptr, surface, nullptr);
    SDL_FreeSurface(picture);
  }
  SDL_UpdateWindowSurface(Native());
}

// The outline as the alpha of a surface of the window's size: opaque inside.
bool ShapeNative() {
  SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormat(0, kDisplaySplashSize, kDisplaySplashSize, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!shape) return false;
  SDL_LockSurface(shape);
  for (int y = 0; y < kDisplaySplashSize; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shape->pixels) + size_t(y) * shape->pitch);
    for (int x = 0; x < kDisplaySplashSize; ++x) row[x] = Inside(x, y) ? 0xFF000000u : 0u;
  }
  SDL_UnlockSurface(shape);
  SDL_WindowShapeMode mode;
  mode.mode = ShapeModeBinarizeAlpha;
  mode.parameters.binarizationCutoff = 128;
  const bool shaped = SDL_SetWindowShape(Native(), shape, &mode) == 0;
  SDL_FreeSurface(shape);
  return shaped;
}

bool OpenNative(const DisplayRect& bounds) {
  SDL_Window* window = SDL_CreateShapedWindow("", unsigned(bounds.left), unsigned(bounds.top), kDisplaySplashSize,
                                              kDisplaySplashSize,
                                              SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                                  SDL_WINDOW_SKIP_TASKBAR);
  if (!window) return false;
  Splash().native = window;
  // A shape that cannot be set leaves the whole square, which still shows the picture.
  ShapeNative();
  SDL_SetWindowPosition(window, bounds.left, bounds.top);
  SDL_ShowWindow(window);
  PaintNative();
  return true;
}

void CloseNative() {
  if (!Native()) return;
  SDL_DestroyWindow(Native());
  Splash().native = nullptr;
}

}  // namespace

bool DisplayShowSplash(const DisplaySplashImage& image) {
  if (image.width < 0 || image.height < 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
    return false;
  if (!image.inside.empty() && image.inside.size() != size_t(kDisplaySplashSize) * kDisplaySplashSize) return false;
  DisplayCloseSplash();
  Splash().pixels = WindowPixels(image);
  Splash().inside = image.inside;
  Splash().bounds = CentredBounds();
  if (DisplayScreenKind() == DisplayKind::kSdl && !OpenNative(Splash().bounds)) {
    Splash() = DisplaySplashState{};
    return false;
  }
  Splash().shown = true;
  DisplayNoteScreenChange();
  return true;
}

void DisplayCloseSplash() {
  if (!Splash().shown) return;
  CloseNative();
  Splash() = DisplaySplashState{};
  DisplayNoteScreenChange();
}

bool DisplaySplashShown() { return Splash().shown; }

DisplayRect DisplaySplashBounds() { return Splash().shown ? Splash().bounds : DisplayRect{0, 0, 0, 0}; }

uint32_t DisplayGetSplashPixel(int x, int y) {
  if (!Splash().shown || !Inside(x, y)) return kOutside;
  return Splash().pixels[size_t(y) * kDisplaySplashSize + x];
}

bool DisplaySplashTakeEvent(const SDL_Event& event) {
  if (!Native()) return false;
  uint32_t windowId = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT: windowId = event.window.windowID; break;
    case SDL_MOUSEMOTION: windowId = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: windowId = event.button.windowID; break;
    case SDL_MOUSEWHEEL: windowId = event.wheel.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: windowId = event.key.windowID; break;
    case SDL_TEXTINPUT: windowId = event.text.windowID; break;
    default: return false;
  }
  if (windowId == 0 || windowId != SDL_GetWindowID(Native())) return false;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) PaintNative();
  return true;
}
