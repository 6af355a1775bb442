// The foreign picture readers against files that other programs' libraries write (giflib, libpng,
// libtiff) or that are written by hand by the format's rules, compared pixel by pixel; and the
// sizes a reader checks before it decodes.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/MemoryLimit.h"
#include "toolbox/graphics/ImageDecoders.h"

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

}  // namespace
