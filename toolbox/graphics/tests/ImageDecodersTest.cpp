// The foreign picture readers against files that other programs' libraries write (giflib, libpng,
// libtiff) or that are written by hand by the format's rules, compared pixel by pixel; and the
// sizes a reader checks before it decodes.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/host/HostGdi.h"
#include "tests/MemoryLimit.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/tests/TiffFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

int WriteGif(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

struct GifFrame {
  int left, top, width, height;
  bool interlaced;
};

// A GIF of the screen's size whose frames hold colour index (x + 2 y) % 4 of black, red, green and
// blue, each frame's rows given in the order giflib writes them.
Bytes GifOf(int width, int height, const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  for (const GifFrame& f : frames) {
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
    std::vector<int> order;
    if (f.interlaced) {
      const int kFirst[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kFirst[pass]; y < f.height; y += kStep[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(size_t(f.width));
    for (int y : order) {
      for (int x = 0; x < f.width; ++x) line[size_t(x)] = GifPixelType((x + 2 * y) % 4);
      EGifPutLine(gif, line.data(), f.width);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

uint32_t FrameColour(int x, int y) {
  const uint32_t kColours[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  return kColours[(x + 2 * y) % 4];
}

// The first frame's pixels where it lies, white elsewhere on the screen.
void ExpectFirstFrame(const DecodedImage& image, int width, int height, const GifFrame& f, const char* name) {
  ASSERT_EQ(image.width, width) << name;
  ASSERT_EQ(image.height, height) << name;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool in = x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height;
      ASSERT_EQ(image.pixels[size_t(y * width + x)], in ? FrameColour(x - f.left, y - f.top) : 0xFFFFFFu)
          << name << " at " << x << ", " << y;
    }
}

TEST(GifReader, TheFirstFrameIsPlacedOnTheScreen) {
  struct Case {
    const char* name;
    GifFrame frame;
  };
  const Case kCases[] = {{"whole screen", {0, 0, 13, 11, false}},
                         {"placed", {3, 2, 7, 5, false}},
                         {"interlaced", {1, 1, 11, 10, true}}};
  for (const Case& c : kCases) {
    Bytes gif = GifOf(13, 11, {c.frame, {0, 0, 13, 11, false}});
    DecodedImage image;
    ASSERT_EQ(DecodeGif(gif.data(), int32_t(gif.size()), &image), DecodeResult::kDone) << c.name;
    ExpectFirstFrame(image, 13, 11, c.frame, c.name);
  }
}

// Frames of 8,000 x 8,000 pixels, compressed to almost nothing: the bytes of one copied many times.
Bytes HugeFrames(int screenWidth, int screenHeight, const std::vector<GifFrame>& before, int copies) {
  static const Bytes kOne = GifOf(1, 1, {{0, 0, 8000, 8000, false}});
  // Screen descriptor and colour table (13 + 12 bytes) before the image, the trailer after it.
  const Bytes frame(kOne.begin() + 25, kOne.end() - 1);
  Bytes gif = GifOf(screenWidth, screenHeight, before);
  gif.pop_back();
  for (int i = 0; i < copies; ++i) gif.insert(gif.end(), frame.begin(), frame.end());
  gif.push_back(0x3B);
  return gif;
}

TEST(GifReader, LaterFramesAreNeverDecoded) {
  const GifFrame first{0, 0, 20, 10, false};
  Bytes gif = HugeFrames(20, 10, {first}, 6);
  auto start = std::chrono::steady_clock::now();
  DecodedImage image;
  ASSERT_EQ(DecodeGif(gif.data(), int32_t(gif.size()), &image), DecodeResult::kDone);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 1.0) << "six frames of 64 million pixels behind the first";
  ExpectFirstFrame(image, 20, 10, first, "before huge frames");
  if (!kMemoryLimitsHold) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  int code = RunWithMemoryRoom(48u << 20, [&] {
    DecodedImage limited;
    return DecodeGif(gif.data(), int32_t(gif.size()), &limited) == DecodeResult::kDone ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "the first frame read within 48 MB";
}

TEST(GifReader, ScreensAndFramesTooLargeAreRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    Bytes gif;
  };
  const Case kCases[] = {{"a screen of 64 million pixels", HugeFrames(8000, 8000, {}, 6)},
                         {"a first frame off its screen", HugeFrames(100, 100, {}, 6)}};
  for (const Case& c : kCases) {
    auto start = std::chrono::steady_clock::now();
    DecodedImage image;
    EXPECT_EQ(DecodeGif(c.gif.data(), int32_t(c.gif.size()), &image), DecodeResult::kUnreadable) << c.name;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << c.name;
  }
}

// PNG through libpng's own writer: 16 bits a sample, rows big-endian, with no chunk about the
// colour space unless a gamma is given.
void WritePngBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

Bytes Png16(int width, int height, int colourType, const std::vector<uint16_t>& samples, double gamma = 0) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WritePngBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  int channels = colourType == PNG_COLOR_TYPE_GRAY ? 1 : 3;
  std::vector<uint8_t> row(size_t(width * channels * 2));
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < width * channels; ++i) {
      uint16_t v = samples[size_t(y * width * channels + i)];
      row[size_t(2 * i)] = uint8_t(v >> 8);
      row[size_t(2 * i + 1)] = uint8_t(v);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Without a word on its colour space a 16-bit file holds what an 8-bit one does, in more steps:
// each sample v x 257 reads back as v.
TEST(PngReader, SixteenBitSamplesWithoutAColourSpaceReadAsTheyAre) {
  const uint8_t kValues[] = {0, 7, 49, 100, 128, 200, 254, 255};
  std::vector<uint16_t> rgb, gray;
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) rgb.push_back(uint16_t(kValues[(i + k) % 8] * 257));
    gray.push_back(uint16_t(kValues[i] * 257));
  }
  for (int type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY}) {
    const std::vector<uint16_t>& samples = type == PNG_COLOR_TYPE_RGB ? rgb : gray;
    Bytes png = Png16(4, 2, type, samples);
    DecodedImage image;
    ASSERT_EQ(DecodePng(png.data(), int32_t(png.size()), &image), DecodeResult::kDone) << type;
    for (int i = 0; i < 8; ++i) {
      uint32_t r = samples[size_t(type == PNG_COLOR_TYPE_RGB ? 3 * i : i)] / 257;
      uint32_t g = type == PNG_COLOR_TYPE_RGB ? samples[size_t(3 * i + 1)] / 257u : r;
      uint32_t b = type == PNG_COLOR_TYPE_RGB ? samples[size_t(3 * i + 2)] / 257u : r;
      EXPECT_EQ(image.pixels[size_t(i)], r << 16 | g << 8 | b) << "colour type " << type << ", pixel " << i;
    }
  }
}

// A file that says its samples are linear (gamma 1) is still taken at its word.
TEST(PngReader, AGammaTheFileGivesIsHonoured) {
  Bytes png = Png16(1, 1, PNG_COLOR_TYPE_GRAY, {32768}, 1.0);
  DecodedImage image;
  ASSERT_EQ(DecodePng(png.data(), int32_t(png.size()), &image), DecodeResult::kDone);
  double expected = 255 * (1.055 * std::pow(32768 / 65535.0, 1 / 2.4) - 0.055);  // sRGB of linear 0.5
  EXPECT_NEAR(double(image.pixels[0] & 0xFF), expected, 2.0);
}

// Over white, a colour c of alpha a shows c x a / 255 + 255 - a, whichever way the file stores it.
TEST(TiffReader, AlphaIsComposedOverWhiteOnce) {
  TempFolder folder;
  const uint8_t kPixels[][4] = {{200, 100, 50, 128}, {255, 0, 0, 255}, {0, 0, 255, 64}, {90, 180, 30, 0}};
  std::vector<uint8_t> unassociated, associated;
  for (const auto& p : kPixels)
    for (int k = 0; k < 4; ++k) {
      unassociated.push_back(p[k]);
      associated.push_back(k == 3 ? p[3] : uint8_t(std::lround(p[k] * p[3] / 255.0)));
    }
  struct Case {
    const char* name;
    uint16_t kind;
    const std::vector<uint8_t>& samples;
  };
  const Case kCases[] = {{"unassociated alpha", EXTRASAMPLE_UNASSALPHA, unassociated},
                         {"associated alpha", EXTRASAMPLE_ASSOCALPHA, associated}};
  for (const Case& c : kCases) {
    Bytes tiff = TiffFileOf(folder, 4, 1, c.samples, c.kind);
    DecodedImage image;
    ASSERT_EQ(DecodeTiff(tiff.data(), int32_t(tiff.size()), &image), DecodeResult::kDone) << c.name;
    for (int i = 0; i < 4; ++i) {
      const uint8_t* p = kPixels[i];
      for (int k = 0; k < 3; ++k) {
        double expected = p[k] * p[3] / 255.0 + 255 - p[3];
        int shown = int((image.pixels[size_t(i)] >> (16 - 8 * k)) & 0xFF);
        EXPECT_NEAR(shown, expected, 1.0) << c.name << ", pixel " << i << ", sample " << k;
      }
    }
  }
}

// A bitmap file compressed by runs of 8-bit indexes, written by the format's rules: per pair, a
// count and an index; after a zero count, 0 ends a row, 1 the bitmap, 2 moves by the next two
// bytes, and 3 or more gives that many indexes as they are, padded to an even length.
Bytes Rle8Bmp(int width, int height, const Bytes& runs) {
  Bytes b{'B', 'M'};
  auto put16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const uint32_t kPalette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  uint32_t pixelsAt = 14 + 40 + 4 * 4;
  put32(pixelsAt + uint32_t(runs.size()));
  put32(0);
  put32(pixelsAt);
  put32(40);
  put32(uint32_t(width));
  put32(uint32_t(height));
  put16(1);
  put16(8);
  put32(1);  // BI_RLE8
  put32(uint32_t(runs.size()));
  put32(2835);
  put32(2835);
  put32(4);
  put32(0);
  for (uint32_t c : kPalette) put32(c);
  b.insert(b.end(), runs.begin(), runs.end());
  return b;
}

TEST(BmpReader, RunLengthEightBitFilesReadToTheirPixels) {
  // Rows from the bottom. Row 2 (the bottom): three red, then as they are green, blue, red, then
  // end of row. Row 1: two blue, a move of two right and one up. Row 0: at column 4, one green,
  // end of bitmap. What the runs leave out stays white.
  const Bytes kRuns = {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 2, 3, 0, 2, 2, 1, 1, 2, 0, 1};
  Bytes bmp = Rle8Bmp(7, 3, kRuns);
  DecodedImage image;
  ASSERT_EQ(DecodeBmp(bmp.data(), int32_t(bmp.size()), &image), DecodeResult::kDone);
  const uint32_t W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  const uint32_t kExpected[3][7] = {{W, W, W, W, G, W, W}, {B, B, W, W, W, W, W}, {R, R, R, G, B, R, W}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(image.pixels[size_t(y * 7 + x)], kExpected[y][x]) << "pixel " << x << ", " << y;
}

TEST(BmpReader, RunsOutsideTheBitmapOrItsDataAreRefused) {
  struct Case {
    const char* name;
    Bytes runs;
  };
  const Case kCases[] = {
      {"a run past the row's end", {8, 1, 0, 1}},
      {"literal indexes past the row's end", {0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
      {"a move below the bitmap", {0, 2, 0, 5, 1, 1, 0, 1}},
      {"literal indexes cut short", {0, 6, 1, 2}},
      {"a run cut short", {3}},
  };
  for (const Case& c : kCases) {
    Bytes bmp = Rle8Bmp(7, 3, c.runs);
    DecodedImage image;
    EXPECT_EQ(DecodeBmp(bmp.data(), int32_t(bmp.size()), &image), DecodeResult::kUnreadable) << c.name;
  }
}

// Images as wide as a picture's frame holds come in as pictures, whatever the rows of the format's
// pixel records hold.
TEST(PictureImport, ImagesAsWideAsTheFrameHoldsArePictured) {
  for (int width : {4095, 5000, 20000}) {
    std::vector<uint8_t> rgb(size_t(width) * 2 * 3, 0xFF);
    for (int k = 0; k < 3; ++k) rgb[size_t((2 * width - 1) * 3 + k)] = 0;  // the last pixel black
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = 2;
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr);
    Bytes bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) << width;
    VPictData value;
    value.ImportBytes(bytes.data(), int32_t(size), kImageKindPng);
    ASSERT_TRUE(value.HasData()) << width << " wide";
    EXPECT_EQ(value.GetLastError(), kPictureDone) << width << " wide";
    EXPECT_EQ(value.GetWidth(), width);
    VOffscreenPainter target(width, 2, 32);
    PictPlayer player(target.GetDC(), RECT{0, 0, width, 2});
    ASSERT_TRUE(player.Play(reinterpret_cast<const uint8_t*>(*value.GetHandle()), value.GetDataSize()));
    EXPECT_EQ(GetPixel(target.GetDC(), width - 1, 1), RGB(0, 0, 0)) << width << " wide";
    EXPECT_EQ(GetPixel(target.GetDC(), width - 2, 1), RGB(255, 255, 255)) << width << " wide";
  }
}

}  // namespace
