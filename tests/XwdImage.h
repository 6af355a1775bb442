// XwdImage: an X window dump (xwd) of 32 bits per pixel read back, for the tests that look at what
// a native window under Xvfb shows.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

struct XwdImage {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t At(uint32_t x, uint32_t y) const { return x < width && y < height ? pixels[y * width + x] : 0xFFFFFFFF; }
};

// An X window dump of 32 bits per pixel: the header's fields are big-endian, the pixels in the
// byte order the header gives.
inline bool ReadXwd(const std::filesystem::path& path, XwdImage* image) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100) return false;
  auto field = [&](int i) {
    return uint32_t(d[4 * i]) << 24 | uint32_t(d[4 * i + 1]) << 16 | uint32_t(d[4 * i + 2]) << 8 | d[4 * i + 3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0;
  const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const uint64_t start = headerSize + uint64_t(colours) * 12;
  if (bitsPerPixel != 32 || bytesPerLine < uint64_t(width) * 4 || start + uint64_t(bytesPerLine) * height > d.size())
    return false;
  image->width = width;
  image->height = height;
  image->pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &d[start + uint64_t(y) * bytesPerLine + uint64_t(x) * 4];
      uint32_t v = lsbFirst ? uint32_t(p[0]) | p[1] << 8 | p[2] << 16 : uint32_t(p[3]) | p[2] << 8 | p[1] << 16;
      image->pixels[size_t(y) * width + x] = v;
    }
  return true;
}

// The dump saved as an RGB PNG file (the screenshots the tests leave beside their programs).
inline bool WritePng(const XwdImage& image, const std::filesystem::path& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (uint32_t pixel : image.pixels) {
    rgb.push_back(uint8_t(pixel >> 16));
    rgb.push_back(uint8_t(pixel >> 8));
    rgb.push_back(uint8_t(pixel));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The pixels of a rectangle (right and bottom outside it) that differ between two dumps.
inline int32_t ChangedPixels(const XwdImage& a, const XwdImage& b, uint32_t left, uint32_t top, uint32_t right,
                             uint32_t bottom) {
  int32_t changed = 0;
  for (uint32_t y = top; y < bottom; ++y)
    for (uint32_t x = left; x < right; ++x) changed += a.At(x, y) != b.At(x, y);
  return changed;
}

// The pixels of a rectangle (right and bottom outside it) darker than middle grey: drawn text and lines.
inline int32_t DarkPixels(const XwdImage& image, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
  int32_t dark = 0;
  for (uint32_t y = top; y < bottom; ++y)
    for (uint32_t x = left; x < right; ++x) {
      const uint32_t p = image.At(x, y);
      dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    }
  return dark;
}
