// PictureScenes: the small scenes in colours that the picture tests draw, record, convert and
// compare, the pixels of a device context to compare them by, and metafile bits as hexadecimal
// text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/VHandleStream.h"

inline std::vector<COLORREF> PixelsOf(HDC dc, int32_t width, int32_t height) {
  std::vector<COLORREF> all;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) all.push_back(GetPixel(dc, x, y));
  return all;
}

inline void Clear(HDC dc, int32_t width, int32_t height) {
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Some drawing in colours on a device context of that size: a red block and a blue ellipse on white.
inline void DrawScene(HDC dc, int32_t width, int32_t height) {
  Clear(dc, width, height);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT block{2, 3, 12, 9};
  FillRect(dc, &block, red);
  DeleteObject(red);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, blue);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, 10, 8, 30, 20);
  SelectObject(dc, old);
  SelectObject(dc, oldPen);
  DeleteObject(blue);
}

// A red block and a blue ellipse, drawn by a painter on white.
inline void DrawScene(VPainter& p) {
  p.SetFillRGB(RGB(255, 0, 0));
  p.FillRectCoords(2, 3, 10, 6);
  p.SetFillRGB(RGB(0, 0, 255));
  p.FillOvalCoords(10, 8, 18, 11);
}

// The same drawing with a green line, done on any painter whose local 0, 0 is the picture's corner.
inline void DrawScene(VPainter& p, int32_t x, int32_t y) {
  p.SetFillRGB(RGB(255, 0, 0));
  p.FillRectCoords(x + 2, y + 2, 10, 6);
  p.SetFillRGB(RGB(0, 0, 255));
  p.FillOvalCoords(x + 8, y + 5, 14, 10);
  p.SetLineRGB(RGB(0, 128, 0));
  p.DrawLineCoords(x + 0, y + 18, x + 24, y + 1);
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

inline std::vector<uint8_t> FromHex(const std::string& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// What a writer puts into a handle stream, as text.
template <typename Write>
std::string HexText(Write write) {
  TbHandle h = nullptr;
  VHandleStream out(&h);
  EXPECT_EQ(out.OpenWriting(), 0);
  EXPECT_EQ(write(out), 0);
  out.CloseWriting(true);
  std::string text(*h, size_t(TbGetHandleSize(h)));
  TbDisposeHandle(h);
  return text;
}

// A value written with its kinds (the 'VVAL' form), big-endian, into a new handle the caller
// disposes of.
template <typename Value>
TbHandle WrittenAsValue(const Value& value) {
  TbHandle h = nullptr;
  VHandleStream out(&h);
  EXPECT_EQ(out.OpenWriting(), 0);
  out.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  EXPECT_EQ(out.WriteObject(value, true), 0);
  out.CloseWriting(true);
  return h;
}
