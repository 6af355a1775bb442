// The PICT player's lines: the pen's rectangle, hanging below and right of each point, swept from
// one end to the other, both ends drawn; and a line's cost, which is that of one shape whatever
// its length.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/host/HostGdi.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"

namespace {

// Side of both the target bitmap and the picture's frame, so at scale 1 a picture unit is a pixel.
constexpr int16_t kSide = 40;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// Both ends as horizontal, vertical pairs; the picture data wants each point the other way round.
struct Line {
  int16_t h0, v0, h1, v1;
};

PictBuilder& AddLine(PictBuilder& pict, const Line& line) {
  // Each point is written vertical first. The casts keep the bits of negative coordinates: -32768
  // goes out as 0x8000.
  return pict.Word(0x0020).Word(uint16_t(line.v0)).Word(uint16_t(line.h0)).Word(uint16_t(line.v1)).Word(
      uint16_t(line.h1));
}

// The black pixels of the picture played on white, its frame enlarged by the scale.
Pixels Played(const PictBuilder& pict, int32_t scale = 1) {
  VOffscreenPainter target(kSide, kSide, 32);
  HDC dc = target.GetDC();
  // The background must be white, because every black pixel found later counts as part of a line.
  Clear(dc, kSide, kSide);
  // At scale 50 the frame covers 2,000 x 2,000 pixels while the bitmap stays 40 x 40, so only the
  // top left corner shows.
  PictPlayer player(dc, RECT{0, 0, kSide * scale, kSide * scale});
  EXPECT_TRUE(player.Play(pict.Data(), pict.Size()));
  Pixels black;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) black.insert({x, y});
  return black;
}

Pixels LineWithPen(const Line& line, int16_t width, int16_t height) {
  PictBuilder pict(kSide, kSide);
  // The pen size, too, is written with the height before the width.
  pict.Word(0x0007).Word(uint16_t(height)).Word(uint16_t(width));
  AddLine(pict, line).End();
  return Played(pict);
}

// Flat, upright, diagonal, shallow and steep lines, drawn in both directions, and one whose ends
// coincide. All coordinates lie within 0 to 39, so a pen of one pixel is never cut off at the
// frame.
const Line kLines[] = {
    {3, 5, 30, 5},   {30, 6, 3, 6},   {7, 2, 7, 33},   {8, 33, 8, 2},  {2, 2, 30, 30}, {30, 2, 2, 30},
    {1, 4, 37, 15},  {37, 16, 1, 5},  {4, 1, 14, 38},  {15, 37, 5, 1}, {2, 30, 33, 21}, {20, 20, 20, 20},
    {5, 9, 6, 10},   {10, 3, 31, 4},  {0, 39, 39, 0},
};

TEST(PictLines, AOnePixelLineHoldsOnePixelAStepAndBothEnds) {
  for (const Line& line : kLines) {
    Pixels drawn = LineWithPen(line, 1, 1);
    int32_t dx = std::abs(line.h1 - line.h0), dy = std::abs(line.v1 - line.v0);
    bool alongX = dx >= dy;
    std::string name = std::to_string(line.h0) + "," + std::to_string(line.v0) + " to " + std::to_string(line.h1) +
                       "," + std::to_string(line.v1);
    // The longer axis sets the number of steps. From 4, 1 to 14, 38 the distances are 10 and 37,
    // so 38 pixels are due, one in each row.
    EXPECT_EQ(drawn.size(), size_t(std::max(dx, dy) + 1)) << name;
    EXPECT_TRUE(drawn.count({line.h0, line.v0})) << name << ": the first end";
    EXPECT_TRUE(drawn.count({line.h1, line.v1})) << name << ": the last end";
    std::set<int32_t> steps;
    for (const auto& [x, y] : drawn) steps.insert(alongX ? x : y);
    // If two pixels shared a step, the set would hold fewer entries than there are pixels.
    EXPECT_EQ(steps.size(), drawn.size()) << name << ": one pixel a step";
    for (const auto& [x, y] : drawn) {
      // A line of a single pixel has no neighbour to touch.
      bool joined = drawn.size() == 1;
      for (const auto& [ox, oy] : drawn)
        joined = joined || ((ox != x || oy != y) && std::abs(ox - x) <= 1 && std::abs(oy - y) <= 1);
      EXPECT_TRUE(joined) << name << ": " << x << "," << y << " stands alone";
    }
  }
}

TEST(PictLines, AWidePenSweepsItsRectangleAlongTheLine) {
  const std::pair<int16_t, int16_t> kPens[] = {{3, 2}, {2, 5}, {4, 4}};
  for (const Line& line : kLines)
    for (const auto& [width, height] : kPens) {
      // The expected shape is built from the thin line, which the test above checks by itself. A 3
      // x 2 pen at x, y covers x to x + 2 and y to y + 1, and what falls outside the bitmap is
      // dropped.
      Pixels thin = LineWithPen(line, 1, 1);
      Pixels swept;
      for (const auto& [x, y] : thin)
        for (int32_t i = 0; i < width; ++i)
          for (int32_t j = 0; j < height; ++j)
            if (x + i < kSide && y + j < kSide) swept.insert({x + i, y + j});
      EXPECT_EQ(LineWithPen(line, width, height), swept)
          << line.h0 << "," << line.v0 << " to " << line.h1 << "," << line.v1 << " with a pen of " << width << " x "
          << height;
    }
  EXPECT_TRUE(LineWithPen(kLines[0], 0, 3).empty()) << "a pen without width draws nothing";
}

// Lines of the whole coordinate space: what shows is their part inside the frame, and their cost
// (time, and the size of the metafile a picture becomes) is that of one shape each.
TEST(PictLines, ALineAcrossTheWholePlaneCostsOneShape) {
  // Spans reach 65,535, more than a 16-bit difference can hold. In the second line h + v is 39 at
  // both ends, so it runs exactly along the frame's other diagonal.
  const Line kLong[] = {{-32768, -32768, 32767, 32767}, {32767, -32728, -32728, 32767}, {-32768, 20, 32767, 20},
                        {20, 32767, 20, -32768},       {-32000, -31999, 32000, 32001}, {-30000, 10, 30000, 11},
                        {-32768, -32767, 32767, 32766}, {32000, 32000, -32000, -32000}};
  PictBuilder pict(kSide, kSide);
  for (const Line& line : kLong) AddLine(pict, line);
  pict.End();
  Pixels drawn = Played(pict);
  // Four of the eight lines have known pixels in the frame; the others add near-diagonal and
  // nearly flat slopes to the cost.
  for (int32_t i = 0; i < kSide; ++i) {
    EXPECT_TRUE(drawn.count({i, i})) << "the diagonal at " << i;
    EXPECT_TRUE(drawn.count({kSide - 1 - i, i})) << "the other diagonal at " << i;
    EXPECT_TRUE(drawn.count({i, 20})) << "the row at " << i;
    EXPECT_TRUE(drawn.count({20, i})) << "the column at " << i;
  }

  TbHandle handle = pict.NewHandle();
  ASSERT_NE(handle, nullptr);
  HENHMETAFILE metafile = EmfFromPict(handle);
  // The metafile stands by itself, so the picture's handle can go before the result is checked.
  TbDisposeHandle(handle);
  ASSERT_NE(metafile, nullptr);
  // With a null buffer the call returns just the size. Eight lines within 8 K leave about 1 K
  // each, far too little for a record per step.
  EXPECT_LT(GetEnhMetaFileBits(metafile, 0, nullptr), 8u * 1024) << "the metafile of " << pict.Size() << " bytes";
  DeleteEnhMetaFile(metafile);

  auto start = std::chrono::steady_clock::now();
  // Enlarged fifty times, a span of 65,535 units becomes over three million pixels, so walking the
  // lines point by point would show in the time.
  Played(pict, 50);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0) << "eight lines across the plane, fifty times enlarged";
}

}  // namespace
