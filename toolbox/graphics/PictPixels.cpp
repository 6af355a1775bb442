// The pixel maps of the PICT player: bit maps and indexed pixel maps (kPictOpBitsRect,
// kPictOpBitsRegion, kPictOpPackBitsRect, kPictOpPackBitsRegion) and direct pixel maps
// (kPictOpDirectBitsRect, kPictOpDirectBitsRegion). The record's header is read first; then one
// decoder per depth turns the rows into 32-bit pixels, drawn stretched from their source
// rectangle onto the mapped destination rectangle.
#include <algorithm>
#include <cstring>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostGdiObjects.h"
#include "toolbox/graphics/PictPlayer.h"
#include "platform/porting/TbPackBits.h"

namespace {

// A picture of more pixels than this is not drawn: its data cannot be trusted.
constexpr int64_t kLargestImage = 16 * 1024 * 1024;

// The pack types of a pixel map that change how its rows are stored.
enum : int32_t {
  kPackDropPadByte = 2,  // 32-bit pixels stored as their three colour bytes, unpacked
  kPackWords = 3,        // 16-bit pixels, each row packed by runs of words
  kPackPlanes = 4,       // 32-bit pixels, each row packed as its colour planes one after the other
};

// Rows narrower than this are never packed; a packed row wider than 250 bytes has a 16-bit count.
constexpr int32_t kSmallestPackedRow = 8;
constexpr int32_t kLargestShortCountRow = 250;

// The row bytes without the top bit, which marks a pixel map.
constexpr int32_t kRowBytesMask = 0x7FFF;

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

uint32_t RopOfMode(int32_t mode) {
  switch (mode & 0x3F) {
    case kPictModeSrcOr:
      return SRCAND;
    case kPictModeSrcXor:
      return SRCINVERT;
    case kPictModeSrcBic:
      return MERGEPAINT;
    case kPictModeNotSrcCopy:
      return NOTSRCCOPY;
    default:
      return SRCCOPY;
  }
}

// A five-bit component widened to eight bits.
uint8_t Five(uint32_t c) { return uint8_t((c << 3) | (c >> 2)); }

}  // namespace

// What a pixel record's header says: the layout of its rows, the colours of an indexed map, the
// rectangles and the transfer mode.
struct PictPlayer::PixelRecord {
  bool direct = false;
  bool packed = false;
  int32_t rowBytes = 0;
  RECT bounds{0, 0, 0, 0};
  int32_t packType = 0;
  int32_t pixelSize = 1;
  int32_t componentCount = 1;
  std::vector<uint32_t> colors{Argb(255, 255, 255), Argb(0, 0, 0)};
  RECT source{0, 0, 0, 0};
  RECT destination{0, 0, 0, 0};
  int32_t mode = 0;
  int32_t width = 0;
  int32_t height = 0;
};

bool PictPlayer::Pixels(uint16_t opcode) {
  PixelRecord record;
  if (!ReadPixelRecord(opcode, &record)) return false;
  // Every row takes at least some bytes of the picture: rows it cannot hold are not made.
  if (int64_t(record.height) * SmallestRow(record) > int64_t(fSize) - fPos) return false;
  std::vector<uint32_t> argb(size_t(record.width) * size_t(record.height), Argb(255, 255, 255));
  bool decoded = false;
  if (!record.direct)
    decoded = DecodeIndexed(record, &argb);
  else if (record.pixelSize == 16)
    decoded = DecodeDirect16(record, &argb);
  else if (record.pixelSize == 32)
    decoded = DecodeDirect32(record, &argb);
  if (!decoded) return false;
  DrawPixels(argb, record.width, record.height, record.bounds, record.source, record.destination, record.mode);
  return true;
}

// The header up to the pixels: for a direct map its base address, the row bytes (the top bit
// marks a pixel map), the bounds, a pixel map's fields, an indexed pixel map's colour table, the
// source and destination rectangles, the mode and, for the region kinds, the mask region.
bool PictPlayer::ReadPixelRecord(uint16_t opcode, PixelRecord* record) {
  record->direct = opcode == kPictOpDirectBitsRect || opcode == kPictOpDirectBitsRegion;
  bool withRegion = opcode == kPictOpBitsRegion || opcode == kPictOpPackBitsRegion || opcode == kPictOpDirectBitsRegion;
  record->packed = opcode != kPictOpBitsRect && opcode != kPictOpBitsRegion;
  if (record->direct) Skip(4);
  int32_t rawRowBytes = U16();
  bool pixMap = record->direct || (rawRowBytes & 0x8000) != 0;
  record->rowBytes = rawRowBytes & kRowBytesMask;
  if (!ReadRect(&record->bounds)) return false;
  if (pixMap) {
    Skip(2);  // version
    record->packType = U16();
    Skip(4 + 4 + 4 + 2);  // packed size, resolutions, pixel type
    record->pixelSize = U16();
    record->componentCount = U16();
    Skip(2 + 4 + 4 + 4);  // component size, plane bytes, colour table, reserved
  }
  if (!record->direct && pixMap && !ReadColorTable(&record->colors)) return false;
  ReadRect(&record->source);
  ReadRect(&record->destination);
  record->mode = U16();
  if (withRegion) {
    HRGN mask = nullptr;
    if (!ReadRegion(&mask)) return false;
    if (mask) DeleteObject(mask);
  }
  record->width = record->bounds.right - record->bounds.left;
  record->height = record->bounds.bottom - record->bounds.top;
  return fPos <= fSize && record->width > 0 && record->height > 0 &&
         int64_t(record->width) * record->height <= kLargestImage;
}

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

// The fewest bytes of the picture a row of the record takes: its count when rows are packed, its
// bytes when they are not.
int32_t PictPlayer::SmallestRow(const PixelRecord& record) const {
  int32_t count = record.rowBytes > kLargestShortCountRow ? 2 : 1;
  bool packable = record.rowBytes >= kSmallestPackedRow;
  if (!record.direct) return record.packed && packable ? count : record.rowBytes;
  if (record.pixelSize == 16) return record.packType == kPackWords && packable ? count : record.rowBytes;
  if (record.packType == kPackPlanes && packable) return count;
  return record.packType == kPackDropPadByte ? record.width * 3 : record.rowBytes;
}

// 1, 2, 4 or 8 bits a pixel, the leftmost pixel in the high bits, through the colour table.
bool PictPlayer::DecodeIndexed(const PixelRecord& record, std::vector<uint32_t>* argb) {
  const int32_t pixelSize = record.pixelSize;
  const int32_t width = record.width;
  if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8) return false;
  if (int64_t(record.rowBytes) * 8 < int64_t(width) * pixelSize) return false;
  bool packed = record.packed && record.rowBytes >= kSmallestPackedRow;
  int32_t perByte = 8 / pixelSize;
  uint32_t maskBits = (1u << pixelSize) - 1;
  std::vector<uint8_t> line(size_t(record.rowBytes));
  for (int32_t y = 0; y < record.height; ++y) {
    if (!ReadRow(record.rowBytes, packed, record.rowBytes > kLargestShortCountRow, &line)) return false;
    for (int32_t x = 0; x < width; ++x) {
      int32_t shift = (perByte - 1 - x % perByte) * pixelSize;
      uint32_t index = (line[size_t(x / perByte)] >> shift) & maskBits;
      (*argb)[size_t(y) * size_t(width) + size_t(x)] =
          index < record.colors.size() ? record.colors[index] : Argb(0, 0, 0);
    }
  }
  return true;
}

// 16 bits a pixel, big-endian, five bits each of red, green and blue.
bool PictPlayer::DecodeDirect16(const PixelRecord& record, std::vector<uint32_t>* argb) {
  const int32_t width = record.width;
  if (int64_t(record.rowBytes) < int64_t(width) * 2) return false;
  bool words = record.packType == kPackWords && record.rowBytes >= kSmallestPackedRow;
  std::vector<uint8_t> line(size_t(record.rowBytes));
  for (int32_t y = 0; y < record.height; ++y) {
    if (!(words ? ReadWordRow(record.rowBytes, &line) : ReadRow(record.rowBytes, false, false, &line))) return false;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = line.data() + size_t(x) * 2;
      uint32_t v = (uint32_t(p[0]) << 8) | p[1];
      (*argb)[size_t(y) * size_t(width) + size_t(x)] = Argb(Five((v >> 10) & 31), Five((v >> 5) & 31), Five(v & 31));
    }
  }
  return true;
}

// 32 bits a pixel: packed by planes, or unpacked as four bytes (pad, red, green, blue) or, with
// the pad byte dropped, three.
bool PictPlayer::DecodeDirect32(const PixelRecord& record, std::vector<uint32_t>* argb) {
  if (record.packType == kPackPlanes && record.rowBytes >= kSmallestPackedRow) return DecodePlanes32(record, argb);
  const int32_t width = record.width;
  int32_t bytesPerPixel = record.packType == kPackDropPadByte ? 3 : 4;
  int64_t lineBytes = record.packType == kPackDropPadByte ? int64_t(width) * 3 : record.rowBytes;
  if (lineBytes < int64_t(width) * bytesPerPixel || lineBytes > INT32_MAX) return false;
  std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
  for (int32_t y = 0; y < record.height; ++y) {
    if (!ReadRow(int32_t(lineBytes), false, false, &line)) return false;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = line.data() + size_t(x) * size_t(bytesPerPixel);
      if (bytesPerPixel == 4) ++p;
      (*argb)[size_t(y) * size_t(width) + size_t(x)] = Argb(p[0], p[1], p[2]);
    }
  }
  return true;
}

// Each row behind its byte count, unpacked into its planes: alpha first when there are four
// components, then red, green and blue, each a plane of width bytes.
bool PictPlayer::DecodePlanes32(const PixelRecord& record, std::vector<uint32_t>* argb) {
  const int32_t width = record.width;
  int32_t planes = record.componentCount == 4 ? 4 : 3;
  if (int64_t(width) * planes > INT16_MAX) return false;  // more than a packed row holds
  std::vector<uint8_t> line(size_t(width) * size_t(planes));
  for (int32_t y = 0; y < record.height; ++y) {
    if (!ReadRow(int32_t(line.size()), true, record.rowBytes > kLargestShortCountRow, &line)) return false;
    int32_t first = planes == 4 ? width : 0;
    for (int32_t x = 0; x < width; ++x)
      (*argb)[size_t(y) * size_t(width) + size_t(x)] =
          Argb(line[size_t(first + x)], line[size_t(first + width + x)], line[size_t(first + 2 * width + x)]);
  }
  return true;
}

// One row of count bytes into the line, as stored or packed behind its byte count (16-bit for the
// rows of maps wider than 250 bytes); what a packed row leaves unwritten is zero.
bool PictPlayer::ReadRow(int32_t count, bool packed, bool wideCount, std::vector<uint8_t>* line) {
  if (!packed) {
    if (!Has(count)) return false;
    std::memcpy(line->data(), fBytes + fPos, size_t(count));
    fPos += count;
    return true;
  }
  int32_t stored = wideCount ? U16() : U8();
  if (fPos > fSize || !Has(stored)) return false;
  std::fill(line->begin(), line->end(), 0);
  TbPtr source = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(fBytes + fPos));
  TbPtr destination = reinterpret_cast<TbPtr>(line->data());
  TbUnpackBits(&source, &destination, int16_t(count), reinterpret_cast<const char*>(fBytes + fPos + stored));
  fPos += stored;
  return true;
}

// A row packed by runs of 16-bit words behind its byte count: a flag n of 0 to 127 is followed by
// n + 1 words, a flag of -1 to -127 by one word repeated 1 - n times; -128 is nothing.
bool PictPlayer::ReadWordRow(int32_t rowBytes, std::vector<uint8_t>* line) {
  int32_t count = rowBytes > kLargestShortCountRow ? U16() : U8();
  if (fPos > fSize || !Has(count)) return false;
  int32_t end = fPos + count;
  std::fill(line->begin(), line->end(), 0);
  int32_t at = 0;
  while (fPos < end && at + 2 <= rowBytes) {
    auto flag = int8_t(U8());
    int32_t n = flag >= 0 ? flag + 1 : 1 - flag;
    if (flag == -128) continue;
    for (int32_t i = 0; i < n && at + 2 <= rowBytes; ++i) {
      if (flag >= 0 || i == 0) {
        if (fPos + 2 > end) break;
        (*line)[size_t(at)] = uint8_t(U8());
        (*line)[size_t(at + 1)] = uint8_t(U8());
      } else {
        (*line)[size_t(at)] = (*line)[size_t(at - 2)];
        (*line)[size_t(at + 1)] = (*line)[size_t(at - 1)];
      }
      at += 2;
    }
  }
  fPos = end;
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
