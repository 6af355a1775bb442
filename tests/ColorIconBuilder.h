// ColorIconBuilder: colour icon resources ('cicn') for the tests, written as a resource file keeps
// them (big-endian) or as the porting layer holds them once loaded (host order): a pixel map of
// indexed pixels with its colour table, a mask and a one-bit image, all of one size.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

class ColorIconBuilder {
 public:
  struct Rgb {
    uint16_t red, green, blue;
  };

  ColorIconBuilder(int width, int height, int depth = 8)
      : fWidth(width), fHeight(height), fDepth(depth), fPixels(size_t(width * height), 0),
        fMask(size_t(width * height), true), fImage(size_t(width * height), true) {}

  // Table entries in order, entry n standing for pixel value n.
  ColorIconBuilder& Color(uint16_t red, uint16_t green, uint16_t blue) {
    fColors.push_back(Rgb{red, green, blue});
    return *this;
  }
  ColorIconBuilder& Pixel(int x, int y, uint8_t index) {
    fPixels[size_t(y * fWidth + x)] = index;
    return *this;
  }
  ColorIconBuilder& Fill(uint8_t index) {
    for (auto& p : fPixels) p = index;
    return *this;
  }
  ColorIconBuilder& Mask(int x, int y, bool opaque) {
    fMask[size_t(y * fWidth + x)] = opaque;
    return *this;
  }
  ColorIconBuilder& Image(int x, int y, bool ink) {
    fImage[size_t(y * fWidth + x)] = ink;
    return *this;
  }
  // The table's size field claims this many entries, whatever was given.
  ColorIconBuilder& ClaimEntries(int entries) {
    fClaimedEntries = entries;
    return *this;
  }

  int BitRowBytes() const { return ((fWidth + 15) / 16) * 2; }
  int PixelRowBytes() const { return ((fWidth * fDepth + 15) / 16) * 2; }

  std::vector<uint8_t> FileBytes() const {
    std::vector<uint8_t> b;
    // The pixel map record.
    Long(b, 0);
    Word(b, uint16_t(0x8000 | PixelRowBytes()));
    Bounds(b);
    Word(b, 0);             // version
    Word(b, 0);             // pack type
    Long(b, 0);             // pack size
    Long(b, 0x00480000);    // 72 dpi
    Long(b, 0x00480000);
    Word(b, 0);             // indexed
    Word(b, uint16_t(fDepth));
    Word(b, 1);
    Word(b, uint16_t(fDepth));
    Long(b, 0);             // plane bytes
    Long(b, 0);             // table handle
    Long(b, 0);
    // The mask and image bit maps, the data handle.
    for (int i = 0; i < 2; ++i) {
      Long(b, 0);
      Word(b, uint16_t(BitRowBytes()));
      Bounds(b);
    }
    Long(b, 0);
    Bits(b, fMask);
    Bits(b, fImage);
    // The colour table.
    Long(b, 0);
    Word(b, 0);
    int entries = fClaimedEntries ? fClaimedEntries : int(fColors.size());
    Word(b, uint16_t(entries - 1));
    for (size_t i = 0; i < fColors.size(); ++i) {
      Word(b, uint16_t(i));
      Word(b, fColors[i].red);
      Word(b, fColors[i].green);
      Word(b, fColors[i].blue);
    }
    // The pixels.
    for (int y = 0; y < fHeight; ++y) {
      std::vector<uint8_t> row(size_t(PixelRowBytes()), 0);
      for (int x = 0; x < fWidth; ++x) {
        int bit = x * fDepth;
        row[size_t(bit / 8)] |= uint8_t(fPixels[size_t(y * fWidth + x)] << (8 - fDepth - bit % 8));
      }
      b.insert(b.end(), row.begin(), row.end());
    }
    return b;
  }

  std::vector<uint8_t> HostBytes() const {
    std::vector<uint8_t> b = FileBytes();
    TbConvertColorIcon(kTbToHost, b.data(), int32_t(b.size()));
    return b;
  }

  TbHandle NewHandle() const {
    std::vector<uint8_t> b = HostBytes();
    TbHandle h = TbNewHandle(int32_t(b.size()));
    std::memcpy(*h, b.data(), b.size());
    return h;
  }

 private:
  static void Word(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
  }
  static void Long(std::vector<uint8_t>& b, uint32_t v) {
    Word(b, uint16_t(v >> 16));
    Word(b, uint16_t(v));
  }
  void Bounds(std::vector<uint8_t>& b) const {
    Word(b, 0);
    Word(b, 0);
    Word(b, uint16_t(fHeight));
    Word(b, uint16_t(fWidth));
  }
  void Bits(std::vector<uint8_t>& b, const std::vector<bool>& bits) const {
    for (int y = 0; y < fHeight; ++y) {
      std::vector<uint8_t> row(size_t(BitRowBytes()), 0);
      for (int x = 0; x < fWidth; ++x)
        if (bits[size_t(y * fWidth + x)]) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
  }

  int fWidth;
  int fHeight;
  int fDepth;
  int fClaimedEntries = 0;
  std::vector<Rgb> fColors;
  std::vector<uint8_t> fPixels;
  std::vector<bool> fMask;
  std::vector<bool> fImage;
};
