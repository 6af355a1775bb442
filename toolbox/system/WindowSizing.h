// WindowSizing: a window's size box or sizable border followed: its content grows or shrinks with the
// mouse from the press until the release, within the bounds its owner gives.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

constexpr int16_t kLargestWindowSide = 32000;

// The new width and height are clamped to the bounds (a side is never below 1) before the window is
// sized; true when its size changed.
bool GrowWindowBetween(TbWindowPtr window, TbPoint start, int16_t minWidth, int16_t maxWidth, int16_t minHeight,
                       int16_t maxHeight);
