// DisplayPixels: the pixels of the virtual screen. Every top-level window has its own 32-bit
// buffer (0xAARRGGBB rows) that its device contexts draw into and that follows the window's size;
// child windows draw into their top-level window's buffer. Tests read pixels back and save PNG
// files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/display/DisplayWindow.h"

// The buffer of the window's top-level window, made or resized (keeping what it held) on demand;
// null for a window that does not exist or has no area. It is handed out for drawing, so the
// screen counts as changed.
cairo_surface_t* DisplayWindowSurface(HWND window);
HWND DisplayTopLevelWindow(HWND window);

// A pixel of the window as 0x00RRGGBB, in the window's own coordinates; 0xFFFFFFFF outside it.
uint32_t DisplayGetWindowPixel(HWND window, int x, int y);
// The screen as the shown windows cover it, in their stacking (DisplayStackWindows), on the desktop
// colour.
uint32_t DisplayGetScreenPixel(int x, int y);

bool DisplaySaveWindowPng(HWND window, const char* path);
bool DisplaySaveScreenPng(const char* path);

// Called when a window goes away: its buffer is freed.
void DisplayForgetWindowPixels(HWND window);

// Moves whenever what the screen shows may have changed: a buffer handed out for drawing, each
// drawing into a shown window (the host's window contexts note it), a window made, moved, restacked,
// shown, hidden or gone. The SDL2 screen redraws its window when it moves.
uint32_t DisplayScreenChangeCount();
void DisplayNoteScreenChange();

// The whole virtual screen as the SDL2 screen shows it, rows of 0x00RRGGBB from its top-left corner:
// the screen's pixels (DisplayGetScreenPixel) with the menu-bar band across the top of the main
// screen over the windows.
struct DisplayImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
void DisplayComposeScreen(DisplayImage* image);
// The window whose pixels fill the menu-bar band instead of the plain band (a native menu bar's);
// null for none.
void DisplaySetMenuBarWindow(HWND window);
HWND DisplayGetMenuBarWindow();
