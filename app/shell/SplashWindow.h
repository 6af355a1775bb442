// SplashWindow: the splash the client shows while it starts, until its first process starts: the
// program's bitmap 9999 in a window of its own, 400 x 400 pixels centred on the screen, cut to the
// outline of its region resource 1 (RGNDATA rectangles, as the Windows build kept it). Without the
// bitmap or the region there is no splash, and nothing is reported.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kSplashBitmapType = TbFourCC("BMP ");  // a BMP file's bytes
constexpr int16_t kSplashBitmapId = 9999;
constexpr TbTypeCode kSplashRegionType = TbFourCC("RGN ");
constexpr int16_t kSplashRegionId = 1;

// Called by the program's start before its frame window exists; false when no splash is shown.
bool ShowSplash(void* programInstance);
// Destroys the splash when there is one.
void CloseSplash();
void DestroySplashWindow();

// The outline of RGNDATA bytes as a mask of the splash window (non-zero inside), the rectangles
// shifted by the offset of the window's client area; false when the bytes hold no region. Counts
// are bounded by the bytes there are.
bool SplashOutlineMask(const uint8_t* bytes, int32_t size, int16_t offsetX, int16_t offsetY, std::vector<uint8_t>* mask);
