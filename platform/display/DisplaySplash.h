// DisplaySplash: the picture a program shows about itself while it starts, before its other
// windows: a window of its own, 400 x 400 pixels centred on the screen, in front of every other
// window and cut to an outline. On the SDL2 screen it is a shaped window of the desktop beside the
// screen's window; on the headless screen it lies over the virtual screen's pixels, where tests
// read it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DisplayGeometry.h"

constexpr int kDisplaySplashSize = 400;

struct DisplaySplashImage {
  int width = 0;                 // the picture, drawn at the window's top-left corner
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB rows from the top
  // kDisplaySplashSize x kDisplaySplashSize bytes, non-zero inside the outline; empty: the whole square.
  std::vector<uint8_t> inside;
};

// Shows the splash, replacing one already shown; false when the picture's sizes do not hold together
// or the desktop refuses the window.
bool DisplayShowSplash(const DisplaySplashImage& image);
void DisplayCloseSplash();
bool DisplaySplashShown();
// The splash's place on the screen; all zero when none is shown.
DisplayRect DisplaySplashBounds();
// A pixel of the splash as 0x00RRGGBB in its own coordinates; 0xFFFFFFFF outside its outline or when
// none is shown.
uint32_t DisplayGetSplashPixel(int x, int y);
