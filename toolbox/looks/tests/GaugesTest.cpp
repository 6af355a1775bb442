// The 2000 look's gauges: the thermometer's blocks, the scroll bar's thumb over its range, the
// dial's filled part; empty and reversed ranges draw an empty gauge instead of dividing by zero.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

class Gauges : public LookScreen {
 protected:
  Gauges() : LookScreen(400, 160) {}

  void DrawGauge(int16_t lookKind, const TbRect& r, VI_RangeRecord& range, double value) {
    VIObj gauge;
    MakeObject(gauge, lookKind, lookKind == kLookThermometer ? 12 : lookKind == kLookDial ? 14 : 0, r, nullptr);
    gauge.data.result = reinterpret_cast<intptr_t>(&range);
    gauge.data.flags |= kIObjActiveValue;
    gauge.data.numValue = value;
    Erase();
    DrawWithLookHandler(gauge, 0, Look(kLook2000));
  }

  // The runs of pixels of that colour along row y from x to right.
  int32_t Runs(COLORREF color, int32_t y, int32_t x, int32_t right) const {
    int32_t runs = 0;
    bool in = false;
    for (; x < right; ++x) {
      const bool now = At(x, y) == color;
      runs += now && !in;
      in = now;
    }
    return runs;
  }
};

// Without colours of their own, gauges fill in the selection colour (entry 30 of the table).
const COLORREF kFill = GetSysColor(COLOR_HIGHLIGHT);

TEST_F(Gauges, AThermometersBlocksFollowItsValue) {
  // 100 pixels: at the maximum trunc(102 / 9) = 11 blocks, the last cut 2 pixels from the end.
  const TbRect r{20, 20, 36, 120};
  struct Case {
    double minimum, maximum, value;
    int32_t blocks;
  };
  const Case cases[] = {{0, 100, 0, 0}, {0, 100, 100, 11}, {0, 100, 50, 5}, {50, 50, 50, 0}, {100, 0, 20, 0}};
  for (const Case& c : cases) {
    VI_RangeRecord range{c.minimum, c.maximum, 0, 0, 0, {0}};
    DrawGauge(kLookThermometer, r, range, c.value);
    EXPECT_EQ(Runs(kFill, 28, r.left + 3, r.right - 2), c.blocks)
        << c.minimum << " to " << c.maximum << " at " << c.value;
  }
  VI_RangeRecord full{0, 100, 0, 0, 0, {0}};
  DrawGauge(kLookThermometer, r, full, 100);
  EXPECT_EQ(At(r.right - 3, 28), kFill) << "the last block reaches 2 pixels from the end";
  EXPECT_NE(At(r.right - 2, 28), kFill);
}

TEST_F(Gauges, AScrollBarsThumbLiesAlongItsFreeLength) {
  // Arrows and thumb of 16 pixels: a bar of 100 + 48 pixels has 100 free ones.
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  const TbRect r{20, 20, 36, int16_t(20 + 148)};
  struct Case {
    double value;
    int32_t thumbRight;  // the thumb's dark right column
  };
  const Case cases[] = {{60, 20 + 16 + 50 + 15}, {110, 20 + 16 + 100 + 15}, {10, 20 + 16 + 15}};
  for (const Case& c : cases) {
    VI_RangeRecord range{10, 110, 0, 0, 0, {0}};
    DrawGauge(kLookScrollBar, r, range, c.value);
    int32_t found = -1;
    for (int32_t x = r.left + 16; x < r.right - 16; ++x)
      if (At(x, 28) == dark) {
        found = x;
        break;
      }
    EXPECT_EQ(found, c.thumbRight) << "value " << c.value;
  }
  // Shorter than its arrows and thumb: the arrows alone.
  const TbRect shortBar{60, 20, 76, 60};
  VI_RangeRecord range{10, 110, 0, 0, 0, {0}};
  DrawGauge(kLookScrollBar, shortBar, range, 60);
  int32_t darkColumns = 0;
  for (int32_t x = shortBar.left; x < shortBar.right; ++x) darkColumns += At(x, 68) == dark;
  EXPECT_EQ(darkColumns, 2) << "the two arrows' right edges, no thumb";
  // An empty range puts the thumb at the start.
  VI_RangeRecord empty{50, 50, 0, 0, 0, {0}};
  DrawGauge(kLookScrollBar, r, empty, 50);
  EXPECT_EQ(At(20 + 16 + 15, 28), dark);
}

TEST_F(Gauges, ADialAtItsMaximumIsWhollyFilled) {
  const TbRect r{20, 20, 60, 100};
  VI_RangeRecord range{0, 100, 0, 0, 0, {0}};
  DrawGauge(kLookDial, r, range, 100);
  const int32_t filled = Count(kFill, TbRect{int16_t(r.top + 10), int16_t(r.left + 30),
                                                   int16_t(r.bottom - 2), int16_t(r.right - 30)});
  EXPECT_EQ(filled, (r.bottom - 2 - r.top - 10) * (r.right - 30 - r.left - 30)) << "the middle of the half disc";
  DrawGauge(kLookDial, r, range, 0);
  EXPECT_EQ(Count(kFill, TbRect{int16_t(r.top + 10), int16_t(r.left + 45), int16_t(r.bottom - 2),
                                       int16_t(r.right - 30)}),
            0)
      << "at its minimum nothing of the right half is filled";
}

}  // namespace
