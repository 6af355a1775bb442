// The Windows bitmap file: a 14-byte file header ('BM', the offset of the pixels), an information
// header of at least 40 bytes, a colour table for the indexed depths, then rows padded to four
// bytes, from the bottom unless the height is negative. Uncompressed, with bit fields, or 8-bit
// indexes compressed by runs.
#include <cstring>

#include "toolbox/graphics/ImageDecoders.h"

namespace {

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

// A channel of a bit-field pixel scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t max = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / max;
}

enum : uint32_t { kBmpPlain = 0, kBmpRle8 = 1, kBmpBitFields = 3 };

// Runs of 8-bit indexes, row after row from the bottom: a count and the index it repeats, or after
// a zero count 0 (end of the row), 1 (end of the bitmap), 2 and a move right and up, or 3 to 255
// indexes as they are, padded to an even length. Pixels the runs skip stay white, as the bitmap
// drawn over white shows them. A run that leaves the bitmap or its data is damage.
bool ReadRle8(const uint8_t* data, const uint8_t* end, const uint32_t palette[256], bool topDown,
              DecodedImage* image) {
  const int64_t width = image->width, rows = image->height;
  int64_t x = 0, row = 0;  // rows counted in the file's order
  auto put = [&](uint8_t index) {
    image->pixels[size_t((topDown ? row : rows - 1 - row) * width + x)] = palette[index];
    ++x;
  };
  while (end - data >= 2) {
    uint8_t count = data[0], value = data[1];
    data += 2;
    if (count > 0) {
      if (row >= rows || x + count > width) return false;
      for (int i = 0; i < count; ++i) put(value);
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++row;
        break;
      case 1:
        return true;
      case 2:
        if (end - data < 2) return false;
        x += data[0];
        row += data[1];
        data += 2;
        if (x > width || row > rows || (row == rows && x > 0)) return false;
        break;
      default: {
        int64_t stored = value + (value & 1);
        if (end - data < stored || row >= rows || x + value > width) return false;
        for (int i = 0; i < value; ++i) put(data[i]);
        data += stored;
        break;
      }
    }
  }
  return data == end;
}

}  // namespace

DecodeResult DecodeBmp(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return DecodeResult::kUnreadable;
  uint32_t pixelsAt = U32(bytes + 10);
  uint32_t headerSize = U32(bytes + 14);
  if (headerSize < 40 || 14 + int64_t(headerSize) > size) return DecodeResult::kUnreadable;
  auto width = int32_t(U32(bytes + 18));
  auto height = int32_t(U32(bytes + 22));
  uint32_t bits = U16(bytes + 28);
  uint32_t compression = U32(bytes + 30);
  uint32_t used = U32(bytes + 46);
  bool topDown = height < 0;
  int64_t rows = topDown ? -int64_t(height) : height;
  if (!AcceptableImageSize(width, rows)) return DecodeResult::kUnreadable;
  bool bitFields = compression == kBmpBitFields && (bits == 16 || bits == 32);
  bool runs = compression == kBmpRle8 && bits == 8;
  if (compression != kBmpPlain && !bitFields && !runs) return DecodeResult::kUnreadable;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return DecodeResult::kUnreadable;

  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  const uint8_t* afterHeader = bytes + 14 + headerSize;
  if (bitFields) {
    const uint8_t* m = headerSize >= 52 ? bytes + 14 + 40 : afterHeader;
    if (m + 12 > bytes + size) return DecodeResult::kUnreadable;
    for (int i = 0; i < 3; ++i) masks[i] = U32(m + 4 * i);
    if (headerSize < 52) afterHeader += 12;
  }
  uint32_t palette[256] = {};
  if (bits <= 8) {
    uint32_t entries = used ? used : (1u << bits);
    if (entries > 256 || afterHeader + 4 * entries > bytes + size) return DecodeResult::kUnreadable;
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t* q = afterHeader + 4 * i;
      palette[i] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
    }
  }
  int64_t stride = ((int64_t(width) * bits + 31) / 32) * 4;
  if (pixelsAt > uint32_t(size)) return DecodeResult::kUnreadable;
  if (runs) {
    if (!MakeImage(image, width, int32_t(rows))) return DecodeResult::kNoMemory;
    return ReadRle8(bytes + pixelsAt, bytes + size, palette, topDown, image) ? DecodeResult::kDone
                                                                            : DecodeResult::kUnreadable;
  }
  if (int64_t(pixelsAt) + stride * rows > size) return DecodeResult::kUnreadable;
  if (!MakeImage(image, width, int32_t(rows))) return DecodeResult::kNoMemory;
  for (int64_t y = 0; y < rows; ++y) {
    const uint8_t* line = bytes + pixelsAt + (topDown ? y : rows - 1 - y) * stride;
    uint32_t* out = image->pixels.data() + y * width;
    for (int32_t x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
          out[x] = palette[(line[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          out[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 15];
          break;
        case 8:
          out[x] = palette[line[x]];
          break;
        case 24:
          out[x] = uint32_t(line[3 * x + 2]) << 16 | uint32_t(line[3 * x + 1]) << 8 | line[3 * x];
          break;
        default: {
          uint32_t pixel = bits == 16 ? U16(line + 2 * x) : U32(line + 4 * x);
          out[x] = Channel(pixel, masks[0]) << 16 | Channel(pixel, masks[1]) << 8 | Channel(pixel, masks[2]);
          break;
        }
      }
    }
  }
  return DecodeResult::kDone;
}
