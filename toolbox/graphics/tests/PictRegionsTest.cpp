// The PICT player's regions: scan lines of inversion points turned into the pixels they enclose,
// built once whatever their number, and a region whose rectangles could not be held refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/host/HostGdi.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"

namespace {

constexpr int16_t kSide = 20;
constexpr uint16_t kPaintRegion = 0x0081;
constexpr uint16_t kPaintRect = 0x0031;
constexpr uint16_t kEndOfLine = 0x7FFF;

struct ScanLine {
  int16_t y;
  std::vector<int16_t> xs;
};

// A region's words: its size, its bounds, each scan line ended by 0x7FFF, and a last 0x7FFF.
std::vector<uint16_t> RegionWords(int16_t top, int16_t left, int16_t bottom, int16_t right,
                                  const std::vector<ScanLine>& lines) {
  std::vector<uint16_t> words{0, uint16_t(top), uint16_t(left), uint16_t(bottom), uint16_t(right)};
  for (const ScanLine& line : lines) {
    words.push_back(uint16_t(line.y));
    for (int16_t x : line.xs) words.push_back(uint16_t(x));
    words.push_back(kEndOfLine);
  }
  words.push_back(kEndOfLine);
  words[0] = uint16_t(words.size() * 2);
  return words;
}

PictBuilder& AddWords(PictBuilder& pict, const std::vector<uint16_t>& words) {
  for (uint16_t w : words) pict.Word(w);
  return pict;
}

// A square ring: 2 to 18 with a hole from 6 to 14.
const std::vector<uint16_t> kRing = RegionWords(2, 2, 18, 18, {{2, {2, 18}}, {6, {6, 14}}, {14, {14, 6}}, {18, {18, 2}}});

bool InRing(int32_t x, int32_t y) {
  auto in = [](int32_t v, int32_t from, int32_t to) { return v >= from && v < to; };
  return in(x, 2, 18) && in(y, 2, 18) && !(in(x, 6, 14) && in(y, 6, 14));
}

std::vector<COLORREF> Played(const PictBuilder& pict, int32_t scale = 1) {
  VOffscreenPainter target(kSide * scale, kSide * scale, 32);
  HDC dc = target.GetDC();
  Clear(dc, kSide * scale, kSide * scale);
  PictPlayer player(dc, RECT{0, 0, kSide * scale, kSide * scale});
  EXPECT_TRUE(player.Play(pict.Data(), pict.Size()));
  return PixelsOf(dc, kSide * scale, kSide * scale);
}

TEST(PictRegions, ARegionPaintsThePixelsItsScanLinesEnclose) {
  for (int32_t scale : {1, 2}) {
    PictBuilder pict(kSide, kSide);
    pict.Word(kPaintRegion);
    AddWords(pict, kRing).End();
    std::vector<COLORREF> pixels = Played(pict, scale);
    int32_t side = kSide * scale;
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        EXPECT_EQ(pixels[size_t(y * side + x)], InRing(x / scale, y / scale) ? RGB(0, 0, 0) : RGB(255, 255, 255))
            << x << ", " << y << " at scale " << scale;
  }
}

TEST(PictRegions, AClipRegionKeepsDrawingInsideIt) {
  PictBuilder pict(kSide, kSide);
  pict.Word(0x0001);
  AddWords(pict, kRing);
  pict.Word(kPaintRect).Word(0).Word(0).Word(kSide).Word(kSide).End();
  std::vector<COLORREF> pixels = Played(pict);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      EXPECT_EQ(pixels[size_t(y * kSide + x)], InRing(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << ", " << y;
}

// A region of the format's largest size: many inversion points on its first line, then scan lines
// that change nothing. Its cost is that of its rectangles.
TEST(PictRegions, ALargeRegionIsBuiltOnceFromItsScanLines) {
  ScanLine first{0, {}};
  for (int16_t x = 0; x < 4000; ++x) first.xs.push_back(x);
  std::vector<ScanLine> lines{first};
  for (int16_t y = 1; y < 12000; ++y) lines.push_back(ScanLine{y, {}});
  std::vector<uint16_t> words = RegionWords(0, 0, 12000, 4000, lines);
  ASSERT_LE(words.size() * 2, 0xFFFFu);
  PictBuilder pict(kSide, kSide);
  pict.Word(kPaintRegion);
  AddWords(pict, words).End();
  VOffscreenPainter target(kSide, kSide, 32);
  HDC dc = target.GetDC();
  Clear(dc, kSide, kSide);
  PictPlayer player(dc, RECT{0, 0, kSide, kSide});
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(player.Play(pict.Data(), pict.Size()));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0) << "a region of " << words.size() * 2 << " bytes";
  for (int32_t x = 0; x < kSide; ++x) {
    EXPECT_EQ(GetPixel(dc, x, 5), x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << "every other column, at " << x;
  }
}

// Inversion points that change every scan line make a region whose rectangles, band by band, no
// memory holds: it is refused, and the picture ends there with what it drew.
TEST(PictRegions, ARegionTooLargeForItsRectanglesEndsThePicture) {
  ScanLine first{0, {}};
  for (int16_t x = 0; x < 8000; ++x) first.xs.push_back(int16_t(2 * x));
  std::vector<ScanLine> lines{first};
  for (int16_t y = 1; y < 5000; ++y) lines.push_back(ScanLine{y, {int16_t(16000 + 2 * y), int16_t(16001 + 2 * y)}});
  std::vector<uint16_t> words = RegionWords(0, 0, 5000, 32000, lines);
  ASSERT_LE(words.size() * 2, 0xFFFFu);
  PictBuilder pict(kSide, kSide);
  pict.Word(kPaintRect).Word(0).Word(0).Word(2).Word(kSide);  // drawn before the region
  pict.Word(kPaintRegion);
  AddWords(pict, words);
  pict.Word(kPaintRect).Word(10).Word(0).Word(kSide).Word(kSide).End();  // after it: not drawn
  auto start = std::chrono::steady_clock::now();
  std::vector<COLORREF> pixels = Played(pict);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(pixels[size_t(1 * kSide + 5)], RGB(0, 0, 0)) << "what was drawn before stays";
  EXPECT_EQ(pixels[size_t(5 * kSide + 4)], RGB(255, 255, 255)) << "the region is not drawn";
  EXPECT_EQ(pixels[size_t(15 * kSide + 5)], RGB(255, 255, 255)) << "the picture ends at the region";
}

}  // namespace
