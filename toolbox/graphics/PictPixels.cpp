// The pixel maps of the PICT player: bit maps and indexed pixel maps (0x0090, 0x0091, 0x0098,
// 0x0099) and direct pixel maps (0x009A, 0x009B), unpacked into 32-bit pixels and drawn stretched
// from their source rectangle onto the mapped destination rectangle.
#include <algorithm>
#include <cstring>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostGdiObjects.h"
#include "toolbox/graphics/PictPlayer.h"
#include "platform/porting/TbPackBits.h"

namespace {

// A picture of more pixels than this is not drawn: its data cannot be trusted.
constexpr int64_t kLargestImage = 16 * 1024 * 1024;

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

uint32_t RopOfMode(int32_t mode) {
  switch (mode & 0x3F) {
    case 1:
      return SRCAND;
    case 2:
      return SRCINVERT;
    case 3:
      return MERGEPAINT;
    case 4:
      return NOTSRCCOPY;
    default:
      return SRCCOPY;
  }
}

}  // namespace

bool PictPlayer::ReadColorTable(std::vector<uint32_t>* colors) {
  Skip(4 + 2);
  int32_t last = U16();
  if (last > 255 || !Has((last + 1) * 8)) return false;
  colors->assign(256, Argb(0, 0, 0));
  for (int32_t i = 0; i <= last; ++i) {
    int32_t value = U16();
    int32_t r = U16() >> 8;
    int32_t g = U16() >> 8;
    int32_t b = U16() >> 8;
    (*colors)[size_t(value <= 255 ? value : i)] = Argb(uint8_t(r), uint8_t(g), uint8_t(b));
  }
  return true;
}

// Rows of rowBytes bytes, each packed behind its byte count (a 16-bit count above 250 bytes).
bool PictPlayer::UnpackRows(int32_t rowBytes, int32_t rows, bool packed, std::vector<uint8_t>* out) {
  out->assign(size_t(rowBytes) * size_t(rows), 0);
  for (int32_t row = 0; row < rows; ++row) {
    uint8_t* line = out->data() + size_t(row) * size_t(rowBytes);
    if (!packed) {
      if (!Has(rowBytes)) return false;
      std::memcpy(line, fBytes + fPos, size_t(rowBytes));
      fPos += rowBytes;
      continue;
    }
    int32_t count = rowBytes > 250 ? U16() : U8();
    if (!Has(count)) return false;
    TbPtr source = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(fBytes + fPos));
    TbPtr destination = reinterpret_cast<TbPtr>(line);
    TbUnpackBits(&source, &destination, int16_t(rowBytes), reinterpret_cast<const char*>(fBytes + fPos + count));
    fPos += count;
  }
  return true;
}

bool PictPlayer::Pixels(uint16_t opcode) {
  bool direct = opcode == 0x009A || opcode == 0x009B;
  bool withRegion = opcode == 0x0091 || opcode == 0x0099 || opcode == 0x009B;
  bool packed = opcode != 0x0090 && opcode != 0x0091;
  if (direct) Skip(4);
  int32_t rawRowBytes = U16();
  bool pixMap = direct || (rawRowBytes & 0x8000) != 0;
  int32_t rowBytes = rawRowBytes & 0x3FFF;
  RECT bounds;
  if (!ReadRect(&bounds)) return false;
  int32_t packType = 0;
  int32_t pixelSize = 1;
  int32_t componentCount = 1;
  if (pixMap) {
    Skip(2);
    packType = U16();
    Skip(4 + 4 + 4 + 2);
    pixelSize = U16();
    componentCount = U16();
    Skip(2 + 4 + 4 + 4);
  }
  std::vector<uint32_t> colors{Argb(255, 255, 255), Argb(0, 0, 0)};
  if (!direct && pixMap && !ReadColorTable(&colors)) return false;
  RECT source;
  RECT destination;
  ReadRect(&source);
  ReadRect(&destination);
  int32_t mode = U16();
  if (withRegion) {
    HRGN mask = nullptr;
    if (!ReadRegion(&mask)) return false;
    if (mask) DeleteObject(mask);
  }
  int32_t width = bounds.right - bounds.left;
  int32_t height = bounds.bottom - bounds.top;
  if (fPos > fSize || width <= 0 || height <= 0 || int64_t(width) * height > kLargestImage) return false;
  std::vector<uint32_t> argb(size_t(width) * size_t(height), Argb(255, 255, 255));

  if (!direct) {
    if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8) return false;
    if (rowBytes * 8 < width * pixelSize) return false;
    std::vector<uint8_t> rows;
    if (!UnpackRows(rowBytes, height, packed && rowBytes >= 8, &rows)) return false;
    int32_t perByte = 8 / pixelSize;
    uint32_t maskBits = (1u << pixelSize) - 1;
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* line = rows.data() + size_t(y) * size_t(rowBytes);
      for (int32_t x = 0; x < width; ++x) {
        int32_t shift = (perByte - 1 - x % perByte) * pixelSize;
        uint32_t index = (line[x / perByte] >> shift) & maskBits;
        argb[size_t(y) * size_t(width) + size_t(x)] = index < colors.size() ? colors[index] : Argb(0, 0, 0);
      }
    }
  } else if (pixelSize == 16) {
    if (rowBytes < width * 2) return false;
    std::vector<uint8_t> rows;
    if (packType == 3 && rowBytes >= 8) {
      rows.assign(size_t(rowBytes) * size_t(height), 0);
      for (int32_t y = 0; y < height; ++y) {
        int32_t count = rowBytes > 250 ? U16() : U8();
        if (!Has(count)) return false;
        int32_t end = fPos + count;
        uint8_t* line = rows.data() + size_t(y) * size_t(rowBytes);
        int32_t at = 0;
        while (fPos < end && at + 2 <= rowBytes) {
          auto flag = int8_t(U8());
          int32_t n = flag >= 0 ? flag + 1 : 1 - flag;
          if (flag == -128) continue;
          for (int32_t i = 0; i < n && at + 2 <= rowBytes; ++i) {
            if (flag >= 0 || i == 0) {
              if (fPos + 2 > end) break;
              line[at] = uint8_t(U8());
              line[at + 1] = uint8_t(U8());
            } else {
              line[at] = line[at - 2];
              line[at + 1] = line[at - 1];
            }
            at += 2;
          }
        }
        fPos = end;
      }
    } else if (!UnpackRows(rowBytes, height, false, &rows)) {
      return false;
    }
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = rows.data() + size_t(y) * size_t(rowBytes) + size_t(x) * 2;
        uint32_t v = (uint32_t(p[0]) << 8) | p[1];
        auto five = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
        argb[size_t(y) * size_t(width) + size_t(x)] = Argb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
      }
  } else if (pixelSize == 32) {
    if (packType == 4 && rowBytes >= 8) {
      int32_t planes = componentCount == 4 ? 4 : 3;
      std::vector<uint8_t> line(size_t(width) * size_t(planes));
      for (int32_t y = 0; y < height; ++y) {
        int32_t count = rowBytes > 250 ? U16() : U8();
        if (!Has(count)) return false;
        TbPtr from = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(fBytes + fPos));
        TbPtr to = reinterpret_cast<TbPtr>(line.data());
        std::fill(line.begin(), line.end(), 0);
        TbUnpackBits(&from, &to, int16_t(line.size()), reinterpret_cast<const char*>(fBytes + fPos + count));
        fPos += count;
        int32_t first = planes == 4 ? width : 0;
        for (int32_t x = 0; x < width; ++x)
          argb[size_t(y) * size_t(width) + size_t(x)] =
              Argb(line[size_t(first + x)], line[size_t(first + width + x)], line[size_t(first + 2 * width + x)]);
      }
    } else {
      int32_t bytesPerPixel = packType == 2 ? 3 : 4;
      int32_t lineBytes = packType == 2 ? width * 3 : rowBytes;
      if (lineBytes < width * bytesPerPixel) return false;
      std::vector<uint8_t> rows;
      if (!UnpackRows(lineBytes, height, false, &rows)) return false;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = rows.data() + size_t(y) * size_t(lineBytes) + size_t(x * bytesPerPixel);
          if (bytesPerPixel == 4) ++p;
          argb[size_t(y) * size_t(width) + size_t(x)] = Argb(p[0], p[1], p[2]);
        }
    }
  } else {
    return false;
  }
  DrawPixels(argb, width, height, bounds, source, destination, mode);
  return true;
}

void PictPlayer::DrawPixels(const std::vector<uint32_t>& argb, int32_t width, int32_t height, const RECT& bounds,
                            const RECT& source, const RECT& destination, int32_t mode) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  RECT to = MapRect(destination);
  StretchDIBits(fDC, to.left, to.top, to.right - to.left, to.bottom - to.top, source.left - bounds.left,
                source.top - bounds.top, source.right - source.left, source.bottom - source.top, argb.data(), &info,
                DIB_RGB_COLORS, RopOfMode(mode));
}
