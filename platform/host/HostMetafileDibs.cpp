/*
 * Turns a bitmap inside a record into a BITMAPINFO with its colour table and a pointer to its
 * rows. Both readers check the header first and then share one routine that checks the table and
 * the rows; they differ in where the bits are found. The rows are not copied, so a HostRecordDib
 * is usable only while the record's bytes exist.
 */
#include "platform/host/HostMetafileDibs.h"

#include <cstdlib>
#include <cstring>

#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostPixelFormats.h"

namespace {

// At 32 bits a pixel the longest row is 131072 bytes, which an int holds easily; the size of the
// rows together is reckoned in 64 bits.
constexpr int32_t kLargestSide = 1 << 15;

struct Header {
  uint32_t size;
  int32_t width, height;
  uint16_t planes, bitsPixel;
  uint32_t compression;
  uint32_t colorsUsed;
};

bool ReadHeader(HostBytesIn& in, uint32_t at, uint32_t room, Header* h) {
  h->size = in.U32(at);
  h->width = in.I32(at + 4);
  h->height = in.I32(at + 8);
  h->planes = in.U16(at + 12);
  h->bitsPixel = in.U16(at + 14);
  h->compression = in.U32(at + 16);
  h->colorsUsed = in.U32(at + 32);
  if (in.Failed() || h->size < sizeof(BITMAPINFOHEADER) || h->size > room) return false;
  int bpp = h->bitsPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  return h->compression == BI_RGB && h->width > 0 && h->width <= kLargestSide && h->height != 0 &&
         std::abs(h->height) <= kLargestSide;
}

// The entries in the colour table: at 4 bits a pixel, 0 used means 16, 10 means 10, and 300 is cut
// to 16. Deeper bitmaps get none.
uint32_t ColorCount(const Header& h) {
  if (h.bitsPixel > 8) return 0;
  uint32_t most = 1u << h.bitsPixel;
  return h.colorsUsed && h.colorsUsed < most ? h.colorsUsed : most;
}

bool Fill(HostBytesIn& in, const Header& h, uint32_t colorsAt, uint32_t colorsRoom, uint32_t bitsAt,
          uint32_t bitsSize, uint32_t rows, HostRecordDib* dib) {
  uint32_t colors = ColorCount(h);
  if (uint64_t(colors) * 4 > colorsRoom) return false;
  // A record may hold a band of the bitmap; then the band's row count, not the header's height,
  // says how many bytes must be there.
  uint32_t wanted = rows ? rows : uint32_t(std::abs(h.height));
  uint64_t needed = uint64_t(HostDibStride(h.width, h.bitsPixel)) * wanted;
  if (needed > bitsSize) return false;
  dib->bits = in.Span(bitsAt, size_t(needed));
  if (!dib->bits) return false;
  // Whole 32-bit words keep the header aligned. Two colours take 40 + 8 bytes, so 12 words.
  dib->storage.assign((sizeof(BITMAPINFOHEADER) + colors * 4 + 3) / 4, 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(dib->storage.data());
  // The header is written anew at its basic size even when the record's is longer, so the table
  // directly follows it. The height keeps its sign, which tells the row order.
  info->bmiHeader = BITMAPINFOHEADER{uint32_t(sizeof(BITMAPINFOHEADER)), h.width, h.height, 1, h.bitsPixel, BI_RGB,
                                     0, 0, 0, colors, 0};
  auto* table = reinterpret_cast<uint8_t*>(dib->storage.data()) + sizeof(BITMAPINFOHEADER);
  for (uint32_t i = 0; i < colors; ++i) {
    uint32_t quad = in.U32(colorsAt + size_t(i) * 4);
    RGBQUAD q{uint8_t(quad), uint8_t(quad >> 8), uint8_t(quad >> 16), 0};
    std::memcpy(table + size_t(i) * 4, &q, 4);
  }
  return !in.Failed();
}

}  // namespace

int HostRecordDib::Height() const { return std::abs(Info()->bmiHeader.biHeight); }

bool HostReadDib(HostBytesIn& record, uint32_t infoAt, uint32_t infoSize, uint32_t bitsAt, uint32_t bitsSize,
                 uint32_t rows, HostRecordDib* dib) {
  Header h;
  if (!record.Has(infoAt, infoSize) || !ReadHeader(record, infoAt, infoSize, &h)) return false;
  return Fill(record, h, infoAt + h.size, infoSize - h.size, bitsAt, bitsSize, rows, dib);
}

bool HostReadPackedDib(HostBytesIn& record, uint32_t at, uint32_t size, uint32_t rows, HostRecordDib* dib) {
  Header h;
  if (!record.Has(at, size) || !ReadHeader(record, at, size, &h)) return false;
  uint32_t colorsBytes = ColorCount(h) * 4;
  if (uint64_t(h.size) + colorsBytes > size) return false;
  // The parts lie one after another: a 40-byte header with two colours puts the bits 48 bytes
  // after the start.
  uint32_t bitsAt = at + h.size + colorsBytes;
  return Fill(record, h, at + h.size, colorsBytes, bitsAt, size - h.size - colorsBytes, rows, dib);
}

// Decodes the full height, so the bitmap must have been read with rows 0; a band would hold too
// few bytes.
HBRUSH HostPatternBrushFromDib(const HostRecordDib& dib, bool mono) {
  HostPixelFormat format;
  if (!HostPixelFormatFromInfo(dib.Info(), &format)) return nullptr;
  if (mono) format.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  int w = dib.Width(), h = dib.Height();
  bool topDown = dib.Info()->bmiHeader.biHeight < 0;
  int stride = HostDibStride(w, format.bitsPixel);
  auto* brush = new GdiBrush;
  brush->style = BS_PATTERN;
  brush->patternWidth = w;
  brush->patternHeight = h;
  brush->patternMono = mono;
  brush->pattern.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    // The pattern is stored from the top. In a bottom-up bitmap of 8 rows, y 0 takes row 7.
    int row = topDown ? y : h - 1 - y;
    HostDecodeRow(format, dib.bits + size_t(row) * stride, w, &brush->pattern[size_t(y) * w]);
  }
  GdiRegisterObject(brush);
  return brush;
}
