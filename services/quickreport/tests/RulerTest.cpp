// The ruler read back as pixels: the minor ticks two pixels long, the middle tick of a step four, in
// points, centimetres and inches from the origin it is given, and the label 0 at the origin.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/HostDrawing.h"
#include "services/quickreport/CRulerView.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VOffscreenPainter.h"

namespace {

constexpr int32_t kWidth = 400;

bool Dark(VOffscreenPainter& p, int32_t x, int32_t y) {
  const COLORREF c = GetPixel(p.GetDC(), x, y);
  return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
}

// The dark run of the column between the rows from and to (included).
int32_t DarkRows(VOffscreenPainter& p, int32_t x, int32_t from, int32_t to) {
  int32_t n = 0;
  for (int32_t y = from; y <= to; ++y) n += Dark(p, x, y);
  return n;
}

TEST(Ruler, TicksFallEveryStepFromTheOriginAndOnlyTheMiddleOneIsLonger) {
  const double inch = GetScreenPixelsPerInchX();
  struct Case {
    int16_t unit;
    double major;
    int32_t minors;
    bool middle;
    const char* name;
  };
  const Case kCases[] = {
      {0, 50, 4, true, "points"},
      {1, inch * 0.3937007874, 3, true, "centimetres"},
      {2, inch, 7, false, "inches"},
  };
  for (const Case& c : kCases) {
    VOffscreenPainter painter(kWidth, 40, 32);
    CRulerView ruler;
    const int32_t height = ruler.RulerHeight(painter);
    ASSERT_GT(height, 5) << c.name;
    const int32_t origin = 37;
    ruler.DrawRuler(painter, 0, 0, kWidth, height, origin, c.unit);
    // t: the scale's top (one below the ruler's) and the font's height.
    const int32_t t = 1 + height - 5;
    const double minor = c.major / (c.minors + 1);
    for (int32_t k = 1; k <= c.minors; ++k) {
      const int32_t x = origin + int32_t(k * minor);
      const bool longer = c.middle && k == (c.minors + 1) / 2;
      EXPECT_EQ(DarkRows(painter, x, t - 4, t - 3), 2) << c.name << " tick " << k;
      EXPECT_EQ(DarkRows(painter, x, t - 5, t - 5) + DarkRows(painter, x, t - 2, t - 2), longer ? 2 : 0)
          << c.name << " tick " << k << (longer ? " is the longer one" : " is short");
    }
    // The next step repeats the first.
    const int32_t second = origin + int32_t(c.major + minor);
    EXPECT_EQ(DarkRows(painter, second, t - 4, t - 3), 2) << c.name << " in the second step";
    // The label 0 is centred on the origin, above the ticks' ends.
    int32_t inked = 0;
    for (int32_t x = origin - 6; x <= origin + 6; ++x) inked += DarkRows(painter, x, 1, t + 3);
    EXPECT_GT(inked, 4) << c.name << ": the 0 at the origin";
    // Nothing left of the label, between the ruler's edge and the origin.
    int32_t before = 0;
    for (int32_t x = 3; x < origin - 8; ++x) before += DarkRows(painter, x, 2, t - 2);
    EXPECT_EQ(before, 0) << c.name;
  }
}

}  // namespace
