// XwdImage: an X window dump (xwd) of 32 bits per pixel read back, for the tests that look at what
// a native window under Xvfb shows.
#pragma once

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

