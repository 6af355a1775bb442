/*
 * Converts rows of uncompressed bitmaps to and from 32-bit 0xAARRGGBB pixels.
 * HostPixelFormatFromInfo reads depth and colour table from a bitmap header, and the row functions
 * then work from that format alone. Decoding yields opaque pixels; encoding to 8 bits or fewer
 * picks the nearest table colour. Rows are handled singly, so the caller steps between them, with
 * HostDibStride giving the distance.
 */
#include "platform/host/HostPixelFormats.h"

#include <cstring>

namespace {

uint32_t FromQuad(const RGBQUAD& q) {
  return 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

int Distance(const RGBQUAD& q, uint32_t argb) {
  int dr = int(q.rgbRed) - int((argb >> 16) & 0xFF);
  int dg = int(q.rgbGreen) - int((argb >> 8) & 0xFF);
  int db = int(q.rgbBlue) - int(argb & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// Remembers the last colour and its index, which makes runs of one colour cheap; the caller must
// start with a matching pair. Ties go to the lower index. With black and white, 0x808080 is 49152
// from black and 48387 from white, so white is chosen.
uint8_t NearestIndex(const std::vector<RGBQUAD>& colors, uint32_t argb, uint32_t* lastColor, uint8_t* lastIndex) {
  if (argb == *lastColor) return *lastIndex;
  int best = 0, bestDistance = 1 << 30;
  for (size_t i = 0; i < colors.size(); ++i) {
    int d = Distance(colors[i], argb);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  *lastColor = argb;
  *lastIndex = uint8_t(best);
  return *lastIndex;
}

}  // namespace

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
int HostDibStride(int width, int bitsPixel) { return ((width * bitsPixel + 31) / 32) * 4; }

bool HostPixelFormatFromInfo(const BITMAPINFO* info, HostPixelFormat* format) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Everything is checked before the format is written, so a refused header leaves it unchanged.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  format->bitsPixel = bpp;
  format->colors.clear();
  if (bpp <= 8) {
    // A count of zero means the full table for the depth; larger counts are cut to what an index
    // can address.
    uint32_t count = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (count > (1u << bpp)) count = 1u << bpp;
    // The table is found by the header's own size, so longer headers work too.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
    format->colors.assign(table, table + count);
  }
  return true;
}

void HostDecodeRow(const HostPixelFormat& format, const uint8_t* row, int width, uint32_t* out) {
  switch (format.bitsPixel) {
    case 32:
      for (int x = 0; x < width; ++x) {
        uint32_t v;
        // memcpy because the row need not be aligned for 32-bit reads.
        std::memcpy(&v, row + x * 4, 4);
        out[x] = v | 0xFF000000u;
      }
      return;
    case 24:
      for (int x = 0; x < width; ++x)
        out[x] = 0xFF000000u | (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
      return;
    case 16:
      for (int x = 0; x < width; ++x) {
        uint32_t v = uint32_t(row[x * 2]) | (uint32_t(row[x * 2 + 1]) << 8);
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // The top bits are repeated at the bottom so that the full range is reached: 31 becomes
        // 255 and 16 becomes 132, where a plain shift would stop at 248.
        out[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
      }
      return;
    default: {
      int bpp = format.bitsPixel, perByte = 8 / bpp, mask = (1 << bpp) - 1;
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4 and
        // pixel 1 by 0.
        int shift = 8 - bpp * (x % perByte + 1);
        size_t index = size_t((row[x / perByte] >> shift) & mask);
        // An index beyond a short table decodes as black.
        out[x] = index < format.colors.size() ? FromQuad(format.colors[index]) : 0xFF000000u;
      }
      return;
    }
  }
}

void HostEncodeRow(const HostPixelFormat& format, const uint32_t* pixels, int width, uint8_t* row) {
  switch (format.bitsPixel) {
    case 32:
      std::memcpy(row, pixels, size_t(width) * 4);
      return;
    case 24:
      for (int x = 0; x < width; ++x) {
        row[x * 3] = uint8_t(pixels[x]);
        row[x * 3 + 1] = uint8_t(pixels[x] >> 8);
        row[x * 3 + 2] = uint8_t(pixels[x] >> 16);
      }
      return;
    case 16:
      for (int x = 0; x < width; ++x) {
        uint32_t p = pixels[x];
        // Keeps the top five bits of each channel, so a decoded 16-bit value encodes back to the
        // same colour bits.
        uint32_t v = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
        row[x * 2] = uint8_t(v);
        row[x * 2 + 1] = uint8_t(v >> 8);
      }
      return;
    default: {
      int bpp = format.bitsPixel, perByte = 8 / bpp;
      // Pixels are OR-ed in below, so the bytes must start at zero. Padding up to the stride is
      // not touched.
      std::memset(row, 0, size_t((width * bpp + 7) / 8));
      uint32_t lastColor = 0;
      uint8_t lastIndex = 0;
      // Seeds the remembered pair with entry 0, so that it is valid from the first pixel.
      if (!format.colors.empty()) lastColor = FromQuad(format.colors[0]), lastIndex = 0;
      for (int x = 0; x < width; ++x) {
        // Alpha is forced on to compare equal with the seed, which FromQuad made opaque.
        uint8_t index = format.colors.empty() ? 0 : NearestIndex(format.colors, pixels[x] | 0xFF000000u, &lastColor, &lastIndex);
        int shift = 8 - bpp * (x % perByte + 1);
        row[x / perByte] = uint8_t(row[x / perByte] | (index << shift));
      }
      return;
    }
  }
}
