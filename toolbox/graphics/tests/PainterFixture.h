// PainterFixture: an offscreen painter of 32 bits per pixel for the drawing tests, cleared to
// white, and helpers that read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/HostGdi.h"
#include "toolbox/graphics/VOffscreenPainter.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class Canvas {
 public:
  Canvas(int32_t width, int32_t height) : painter(width, height, 32), fWidth(width), fHeight(height) {
    painter.EraseRectCoords(0, 0, width, height);
  }

  // Read from the bitmap itself, so that the context's clip does not hide pixels.
  COLORREF At(int32_t x, int32_t y) const {
    GdiFlush();
    const auto* row = static_cast<const uint8_t*>(painter.GetBits()) + size_t(y) * size_t(Stride());
    const uint8_t* pixel = row + size_t(x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
  }

  int32_t Count(COLORREF c, int32_t left = 0, int32_t top = 0, int32_t right = -1, int32_t bottom = -1) const {
    if (right < 0) right = fWidth;
    if (bottom < 0) bottom = fHeight;
    int32_t n = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) n += At(x, y) == c;
    return n;
  }

  // The smallest box holding every pixel that is not white: left, top, right, bottom.
  RECT Inked() const {
    RECT r{fWidth, fHeight, 0, 0};
    for (int32_t y = 0; y < fHeight; ++y)
      for (int32_t x = 0; x < fWidth; ++x)
        if (At(x, y) != kWhite) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> all;
    for (int32_t y = 0; y < fHeight; ++y)
      for (int32_t x = 0; x < fWidth; ++x) all.push_back(At(x, y));
    return all;
  }

  // The rows as text, '#' for a non-white pixel, for failure messages.
  std::string Picture() const {
    std::string s;
    for (int32_t y = 0; y < fHeight; ++y) {
      for (int32_t x = 0; x < fWidth; ++x) s += At(x, y) == kWhite ? '.' : '#';
      s += '\n';
    }
    return s;
  }

  VOffscreenPainter painter;

 private:
  int32_t Stride() const { return (fWidth < 8 ? 8 : fWidth) * 4; }

  int32_t fWidth;
  int32_t fHeight;
};

inline std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}
