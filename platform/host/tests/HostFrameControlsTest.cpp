/*
 * Draws edges, a scroll arrow button and a focus rectangle on small canvases and compares single
 * pixels, counts and a character picture with the system colours. Rectangles exclude their right
 * and bottom, so {1, 1, 9, 7} ends at column 8 and row 6.
 */
#include <gtest/gtest.h>

#include "platform/host/HostFrameControls.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/tests/GdiTestSupport.h"

namespace {

TEST(HostFrameControlsTest, ARaisedEdgeIsLightOnTopAndLeftAndDarkOnTheOtherSides) {
  TestCanvas c(12, 12);
  RECT r{1, 1, 9, 7};
  ASSERT_TRUE(DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  struct Case { int x, y; int color; const char* what; };
  // The edge is two pixels wide: the outer line ends at (8, 6), the inner one at (7, 5). The dark
  // sides win the top-right and bottom-left corners they share with the light ones.
  const Case kCases[] = {{1, 1, COLOR_3DLIGHT, "outer top-left"},  {8, 1, COLOR_3DDKSHADOW, "outer top-right corner"},
                         {1, 6, COLOR_3DDKSHADOW, "outer bottom-left corner"}, {2, 2, COLOR_BTNHIGHLIGHT, "inner top-left"},
                         {7, 5, COLOR_BTNSHADOW, "inner bottom-right"}};
  for (const Case& k : kCases) EXPECT_EQ(c.At(k.x, k.y), GetSysColor(k.color)) << k.what;
  // BF_ADJUST moves the sides in by two: left 1 + 2 = 3, bottom 7 - 2 = 5.
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.bottom, 5) << "adjusted to what the edge leaves inside";
  EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255)) << "no middle asked";
}

TEST(HostFrameControlsTest, AnEdgeOnSomeSidesLeavesTheOthersOut) {
  TestCanvas c(12, 12);
  RECT r{1, 1, 9, 7};
  DrawEdge(c.dc(), &r, EDGE_RAISED, BF_BOTTOMLEFT | BF_RIGHT);
  EXPECT_EQ(c.At(4, 1), RGB(255, 255, 255)) << "no top";
  EXPECT_EQ(c.At(1, 3), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.At(4, 6), GetSysColor(COLOR_3DDKSHADOW));
}

TEST(HostFrameControlsTest, AScrollArrowButtonIsARaisedFaceWithAnArrowPointingItsWay) {
  TestCanvas c(20, 20);
  RECT r{0, 0, 16, 16};
  ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP));
  EXPECT_EQ(c.At(4, 4), GetSysColor(COLOR_BTNFACE));
  // The window covers columns 4 to 12 and rows 5 to 10, so the tip is at (8, 6) and the base fills
  // seven pixels of row 9.
  EXPECT_EQ(c.Picture(GetSysColor(COLOR_BTNTEXT), 4, 5, 13, 11),
            ".........\n"
            "....#....\n"
            "...###...\n"
            "..#####..\n"
            ".#######.\n"
            ".........\n")
      << "four rows, the tip at the top";
  TestCanvas d(20, 20);
  DrawFrameControl(d.dc(), &r, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE);
  EXPECT_EQ(d.Count(GetSysColor(COLOR_BTNTEXT)), 0) << "an inactive arrow is grey";
  EXPECT_GT(d.Count(GetSysColor(COLOR_BTNSHADOW), 2, 2, 14, 14), 0);
}

TEST(HostFrameControlsTest, AFocusRectangleDrawnTwiceLeavesNoTrace) {
  TestCanvas c(10, 10);
  RECT r{1, 1, 8, 6};
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.At(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.At(2, 1), RGB(255, 255, 255)) << "dotted";
  EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255)) << "only the frame";
  // The frame is drawn by inverting, so the same call again restores all 10 x 10 white pixels.
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Count(RGB(255, 255, 255)), 100);
}

}  // namespace
