// GdiTestSupport: a memory context over a 32-bit bitmap for the drawing tests, and helpers that
// read what it shows.
#pragma once

#include <algorithm>
#include <string>

#include "platform/host/HostGdi.h"

class TestCanvas {
 public:
  TestCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : fWidth(width), fHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    fDc = CreateCompatibleDC(nullptr);
    fBitmap = CreateDIBSection(fDc, &info, DIB_RGB_COLORS, &fBits, nullptr, 0);
    fOld = SelectObject(fDc, fBitmap);
    Clear(fill);
  }
  ~TestCanvas() {
    SelectObject(fDc, fOld);
    DeleteObject(fBitmap);
    DeleteDC(fDc);
  }
  TestCanvas(const TestCanvas&) = delete;
  TestCanvas& operator=(const TestCanvas&) = delete;

  void Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, fWidth, fHeight};
    FillRect(fDc, &all, brush);
    DeleteObject(brush);
  }

  HDC dc() const { return fDc; }
  int width() const { return fWidth; }
  int height() const { return fHeight; }
  // The pixel as shown, whatever the context's mapping and clip.
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return CLR_INVALID;
    GdiFlush();
    uint32_t p = static_cast<const uint32_t*>(fBits)[y * fWidth + x];
    return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
  }

  // The pixels of colour c in the rectangle.
  int Count(COLORREF c, int left = 0, int top = 0, int right = -1, int bottom = -1) const {
    if (right < 0) right = fWidth;
    if (bottom < 0) bottom = fHeight;
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += At(x, y) == c;
    return n;
  }

  // The smallest box holding every pixel that differs from c.
  RECT BoundsNot(COLORREF c) const {
    RECT r{fWidth, fHeight, 0, 0};
    for (int y = 0; y < fHeight; ++y)
      for (int x = 0; x < fWidth; ++x)
        if (At(x, y) != c) {
          r.left = std::min<int32_t>(r.left, x);
          r.top = std::min<int32_t>(r.top, y);
          r.right = std::max<int32_t>(r.right, x + 1);
          r.bottom = std::max<int32_t>(r.bottom, y + 1);
        }
    return r;
  }

  // One character per pixel: '#' for c, '.' otherwise; rows separated by newlines.
  std::string Picture(COLORREF c, int left, int top, int right, int bottom) const {
    std::string s;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) s += At(x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }

  bool SameAs(const TestCanvas& other) const {
    for (int y = 0; y < fHeight; ++y)
      for (int x = 0; x < fWidth; ++x)
        if (At(x, y) != other.At(x, y)) return false;
    return true;
  }

 private:
  int fWidth, fHeight;
  HDC fDc;
  HBITMAP fBitmap;
  HGDIOBJ fOld;
  void* fBits = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Selects an object for the life of the guard and deletes it afterwards.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : fDc(dc), fObject(object), fOld(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(fDc, fOld);
    DeleteObject(fObject);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC fDc;
  HGDIOBJ fObject;
  HGDIOBJ fOld;
};
