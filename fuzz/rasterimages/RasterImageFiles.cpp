// RasterImageFiles: the pictures are 12 by 8 pixels of a colour ramp, small enough that a mutation
// reaches every part of the file, with the variants that take other paths of the readers (alpha,
// palettes, progressive coding, several frames, compression).
#include "fuzz/rasterimages/RasterImageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "fuzz/FuzzScratch.h"

// After <cstdio>: libjpeg's header names FILE without declaring it.
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// Builds each picture in memory and returns its encoded bytes. BMP fields are appended in file
// order through Put16 and Put32, PCX fields are set at fixed header offsets, and the other formats
// are left to their libraries. True-colour pixels come from Colour, directly or through Samples;
// palette pictures derive their indices from the coordinates. The writers share only the
// dimensions, but the TIFF one also needs a fixed path in the scratch folder, so two runs must not
// use the same folder at once.
constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 8;

using Bytes = std::vector<uint8_t>;

// Red, green and blue from the top down. The last pixel, x 11 and y 7, gives 220, 210 and 77; a
// width of 14 would take red to 260, past its byte.
uint32_t Colour(int32_t x, int32_t y) { return uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | uint32_t(x * y); }

// Low byte first. Bits above 16 are dropped, which lets Put32 pass its whole value for the lower
// half.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// Rows from the top, three or four samples a pixel.
Bytes Samples(bool withAlpha) {
  Bytes rgb;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t c = Colour(x, y);
      rgb.push_back(uint8_t(c >> 16));
      rgb.push_back(uint8_t(c >> 8));
      rgb.push_back(uint8_t(c));
      // Alpha runs from 0 in the first column to 231 in the last, so no pixel is fully opaque.
      if (withAlpha) rgb.push_back(uint8_t(x * 21));
    }
  }
  return rgb;
}

// giflib's write callback: UserData is the vector given to EGifOpen. The full count must be
// returned, as giflib takes a different one for a failed write.
int AppendGif(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

}  // namespace

// 8 bits a pixel with a palette of 16 grey levels, or 24 bits; rows from the bottom.
Bytes WriteBmpFile(int32_t bitsPerPixel) {
  const int32_t paletteSize = bitsPerPixel == 8 ? 16 : 0;
  // Rows are rounded up to four bytes. Both depths already fit (12 and 36 bytes), so the padding
  // loop only writes if the width changes: 10 pixels at 24 bits would go from 30 to 32.
  const int32_t stride = ((kWidth * bitsPerPixel / 8) + 3) & ~3;
  // 14 bytes of file header and 40 of info header, then four for each palette entry: 118 at 8
  // bits, 54 at 24.
  const uint32_t dataStart = 54 + uint32_t(paletteSize) * 4;
  Bytes b{'B', 'M'};
  Put32(b, dataStart + uint32_t(stride * kHeight));
  Put32(b, 0);
  Put32(b, dataStart);
  Put32(b, 40);
  Put32(b, kWidth);
  Put32(b, kHeight);
  Put16(b, 1);
  Put16(b, uint32_t(bitsPerPixel));
  Put32(b, 0);
  Put32(b, uint32_t(stride * kHeight));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, uint32_t(paletteSize));
  Put32(b, 0);
  // The product repeats the grey in three bytes and leaves the fourth zero: entry 15 is 255,
  // stored as 0x00FFFFFF.
  for (int32_t i = 0; i < paletteSize; ++i) Put32(b, uint32_t(i * 17) * 0x010101);
  for (int32_t y = kHeight - 1; y >= 0; --y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t c = Colour(x, y);
      if (bitsPerPixel == 8) {
        b.push_back(uint8_t((x + y) % 16));
      } else {
        // BMP stores blue first.
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
      }
    }
    for (int32_t p = kWidth * bitsPerPixel / 8; p < stride; ++p) b.push_back(0);
  }
  return b;
}

// 8 bits, one plane, run-length lines, the 256-colour palette at the end.
Bytes WritePcxFile() {
  Bytes b(128, 0);
  b[0] = 10;  // maker
  b[1] = 5;   // version
  b[2] = 1;   // run-length coding
  b[3] = 8;   // bits a pixel
  // The header holds the last column and row, 11 and 7, not the size; the first ones stay zero.
  b[8] = kWidth - 1;
  b[10] = kHeight - 1;
  b[65] = 1;  // planes
  b[66] = kWidth;  // bytes a line
  for (int32_t y = 0; y < kHeight; ++y) {
    // The top two bits mark a count, the low six hold it: 0xC6 followed by y is six pixels of
    // index y.
    b.push_back(uint8_t(0xC0 | kWidth / 2));
    b.push_back(uint8_t(y));
    for (int32_t x = kWidth / 2; x < kWidth; ++x) {
      b.push_back(0xC1);  // a run of one: the index would read as a count otherwise
      b.push_back(uint8_t(0xC0 + x));
    }
  }
  // Marks the palette, which readers look for 769 bytes before the end, so nothing may follow the
  // 768 colour bytes.
  b.push_back(12);
  for (int32_t i = 0; i < 256; ++i) {
    b.push_back(uint8_t(i));
    b.push_back(uint8_t(255 - i));
    b.push_back(uint8_t(i * 3));
  }
  return b;
}

Bytes WritePngFile(bool withAlpha) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = kWidth;
  png.height = kHeight;
  png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const Bytes samples = Samples(withAlpha);
  png_alloc_size_t size = 0;
  // A null buffer only asks for the size. The row stride of 0 means tightly packed rows, as
  // Samples makes them.
  png_image_write_to_memory(&png, nullptr, &size, 0, samples.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&png, out.data(), &size, 0, samples.data(), 0, nullptr);
  out.resize(size);
  return out;
}

Bytes WriteJpegFile(bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // The standard handler exits the process on a fatal error, so the calls below have no failure
  // path.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the input colour space set before it, and would undo the quality and progression if
  // called after them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes samples = Samples(false);
  for (int32_t y = 0; y < kHeight; ++y) {
    JSAMPROW row = samples.data() + y * kWidth * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The buffer and size are final only once compression is finished.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  // The memory destination allocated this with malloc, and destroying the compressor does not free
  // it.
  std::free(buffer);
  return out;
}

Bytes WriteGifFile(int32_t frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGif, &error);
  if (!gif) return out;
  // The map size must be a power of two, so three entries stay black; the pixels use indices 0 to
  // 4 only.
  GifColorType colours[8] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(8, colours);
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  for (int32_t frame = 0; frame < frames; ++frame) {
    // Odd frames are flagged as interlaced: none in a single-frame file, the middle one of three.
    EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, frame % 2 == 1, nullptr);
    for (int32_t y = 0; y < kHeight; ++y) {
      GifPixelType line[kWidth];
      for (int32_t x = 0; x < kWidth; ++x) line[x] = GifPixelType((x + y + frame) % 5);
      EGifPutLine(gif, line, kWidth);
    }
  }
  // Closing still writes the trailer through AppendGif, so the bytes are complete only after it.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// libtiff writes to files only: the file goes through the scratch folder.
Bytes WriteTiffFile(uint16_t compression, bool withAlpha) {
  const std::string path = FuzzScratchFolder() + "/seed.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return {};
  const uint16_t samplesPerPixel = withAlpha ? 4 : 3;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Two rows a strip make four separately compressed strips.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
  if (withAlpha) {
    // RGB accounts for three samples; the fourth must be declared, here as alpha not multiplied
    // into the colours.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  Bytes samples = Samples(withAlpha);
  for (int32_t y = 0; y < kHeight; ++y) {
    TIFFWriteScanline(tiff, samples.data() + y * kWidth * samplesPerPixel, uint32_t(y), 0);
  }
  // Writes out the last strip and the directory, so it must come before the file is read.
  TIFFClose(tiff);
  Bytes out = ReadFuzzScratchFile(path);
  std::remove(path.c_str());
  return out;
}
