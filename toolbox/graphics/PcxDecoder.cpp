// The PC Paintbrush format: a 128-byte header (bits per pixel, the window, planes, bytes per
// plane line), then run-length lines (a byte of the two top bits set repeats the next byte by its
// low six bits), and for 8-bit pictures of one plane a 256-colour palette after the byte 12 at the
// end. One-bit pictures of one plane, 8-bit pictures of one plane and of three planes are read.
#include "toolbox/graphics/ImageDecoders.h"

namespace {

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

}  // namespace

DecodeResult DecodePcx(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  if (size < 128 || bytes[0] != 10 || bytes[2] != 1) return DecodeResult::kUnreadable;
  uint32_t bits = bytes[3];
  int32_t width = int32_t(U16(bytes + 8)) - int32_t(U16(bytes + 4)) + 1;
  int32_t height = int32_t(U16(bytes + 10)) - int32_t(U16(bytes + 6)) + 1;
  uint32_t planes = bytes[65];
  int32_t lineBytes = int32_t(U16(bytes + 66));
  bool mono = bits == 1 && planes == 1;
  bool indexed = bits == 8 && planes == 1;
  bool rgb = bits == 8 && planes == 3;
  if (!(mono || indexed || rgb) || !AcceptableImageSize(width, height)) return DecodeResult::kUnreadable;
  if (lineBytes * 8 < width * int32_t(bits)) return DecodeResult::kUnreadable;
  uint32_t palette[256] = {};
  if (indexed) {
    if (size < 128 + 769 || bytes[size - 769] != 12) return DecodeResult::kUnreadable;
    for (int i = 0; i < 256; ++i) {
      const uint8_t* c = bytes + size - 768 + 3 * i;
      palette[i] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
  }
  if (!MakeImage(image, width, height)) return DecodeResult::kNoMemory;
  std::vector<uint8_t> line(size_t(lineBytes) * planes);
  int32_t at = 128;
  int32_t end = indexed ? size - 769 : size;
  for (int32_t y = 0; y < height; ++y) {
    size_t filled = 0;
    while (filled < line.size()) {
      if (at >= end) return DecodeResult::kUnreadable;
      uint8_t b = bytes[at++];
      size_t count = 1;
      if ((b & 0xC0) == 0xC0) {
        count = b & 0x3F;
        if (at >= end) return DecodeResult::kUnreadable;
        b = bytes[at++];
      }
      for (size_t i = 0; i < count && filled < line.size(); ++i) line[filled++] = b;
    }
    uint32_t* out = image->pixels.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      if (mono)
        out[x] = ((line[size_t(x / 8)] >> (7 - x % 8)) & 1) ? 0xFFFFFF : 0;
      else if (indexed)
        out[x] = palette[line[size_t(x)]];
      else
        out[x] = uint32_t(line[size_t(x)]) << 16 | uint32_t(line[size_t(lineBytes + x)]) << 8 |
                 line[size_t(2 * lineBytes + x)];
    }
  }
  return DecodeResult::kDone;
}
