/*
 * Checks region arithmetic by bounds and by single points, since bounds alone cannot tell an L
 * shape from a full box. Rgn holds the regions and frees them at the end of each test.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbRegion.h"

namespace {

// Owns its region, so it must not be copied: both copies would dispose of it.
struct Rgn {
  Rgn() : r(TbNewRgn()) {}
  Rgn(int16_t l, int16_t t, int16_t rt, int16_t b) : r(TbNewRgn()) { TbSetRectRgn(r, l, t, rt, b); }
  ~Rgn() { TbDisposeRgn(r); }
  TbRegion* r;
};

void ExpectBounds(const TbRegion* r, TbRect expected) {
  TbRect b;
  TbGetRegionBounds(r, &b);
  EXPECT_EQ(b.left, expected.left);
  EXPECT_EQ(b.top, expected.top);
  EXPECT_EQ(b.right, expected.right);
  EXPECT_EQ(b.bottom, expected.bottom);
}

TEST(TbRegion, SetOperationsWorkOnPixels) {
  Rgn a(0, 0, 10, 10), b(5, 5, 20, 20), out;
  TbUnionRgn(a.r, b.r, out.r);
  ExpectBounds(out.r, TbRect{0, 0, 20, 20});
  // Row 2, column 15: right of a and above b.
  EXPECT_FALSE(TbPtInRgn(TbPoint{2, 15}, out.r)) << "a union is not its bounding box";
  TbSectRgn(a.r, b.r, out.r);
  ExpectBounds(out.r, TbRect{5, 5, 10, 10});
  TbDiffRgn(a.r, b.r, out.r);
  EXPECT_TRUE(TbPtInRgn(TbPoint{4, 9}, out.r));
  EXPECT_FALSE(TbPtInRgn(TbPoint{5, 5}, out.r));
  // The result may also be an operand.
  TbSectRgn(out.r, b.r, out.r);
  EXPECT_TRUE(TbEmptyRgn(out.r));
  ExpectBounds(out.r, TbRect{0, 0, 0, 0});
}

TEST(TbRegion, OffsetCopyAndCompare) {
  Rgn a(0, 0, 10, 10), b;
  TbCopyRgn(a.r, b.r);
  EXPECT_TRUE(TbEqualRgn(a.r, b.r));
  // 3 to the right and 2 up.
  TbOffsetRgn(b.r, 3, -2);
  ExpectBounds(b.r, TbRect{-2, 3, 8, 13});
  EXPECT_FALSE(TbEqualRgn(a.r, b.r));
  // The first shares just pixel (9, 9) with a; the second starts on its excluded edge.
  TbRect inside{9, 9, 30, 30}, outside{10, 10, 30, 30};
  EXPECT_TRUE(TbRectInRgn(&inside, a.r));
  EXPECT_FALSE(TbRectInRgn(&outside, a.r));
}

TEST(TbRegion, AnEmptyRectangleMakesAnEmptyRegion) {
  Rgn a(10, 10, 10, 30);
  EXPECT_TRUE(TbEmptyRgn(a.r));
  // Left lies beyond right.
  Rgn b(20, 0, 10, 10);
  EXPECT_TRUE(TbEmptyRgn(b.r));
}

}  // namespace
