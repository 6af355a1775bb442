/*
 * Draws shapes through GDI calls on small canvases and checks the pixels by count, by bounding box
 * or as a text picture. The expected numbers follow from GDI's half-open boxes: right and bottom
 * coordinates lie just outside, and a null pen gives up one more column and row. The bounds read
 * back are half-open too, so a right edge of 11 means that column 10 is the last one drawn. Pens
 * and brushes are selected before the drawing call and stay in effect until replaced, so a test
 * that changes them halfway depends on the order of its lines.
 */
#include <gtest/gtest.h>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// The box 2..12 by 3..13 holds columns 2 to 11 and rows 3 to 12. Without a pen the fill stops one
// short, at column 10 and row 11, which leaves 9 by 9 pixels.
TEST(HostShapesTest, RectangleWithANullPenLeavesOutTheRightAndBottomEdges) {
  TestCanvas c(20, 20);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 2, 3, 12, 13);
  SelectObject(c.dc(), oldPen);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 2);
  EXPECT_EQ(drawn.top, 3);
  EXPECT_EQ(drawn.right, 11) << "the last column belongs to the pen";
  EXPECT_EQ(drawn.bottom, 12);
  EXPECT_EQ(c.Count(kRed), 9 * 9);
}

TEST(HostShapesTest, RectangleWithAPenFramesTheWholeBoxAndFillsInside) {
  TestCanvas c(12, 12);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  Selected pen(c.dc(), CreatePen(PS_SOLID, 1, kBlue));
  Rectangle(c.dc(), 1, 1, 6, 5);
  // The picture marks pixels of the given colour with # and others with a dot. The frame takes
  // columns 1 to 5 and rows 1 to 4, which leaves columns 2 to 4 and rows 2 to 3 for the brush.
  EXPECT_EQ(c.Picture(kBlue, 0, 0, 7, 6),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(c.Count(kRed), 3 * 2);
  EXPECT_EQ(c.At(2, 2), kRed);
}

// The one-pixel outline would run along columns 10 and 19. Three pixels centred on it cover 9 to
// 11 and 18 to 20, so the half-open bounds are 9 and 21.
TEST(HostShapesTest, WidePensGrowOutwardFromTheOutlineTheSameOnEverySide) {
  TestCanvas c(30, 30);
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Selected pen(c.dc(), CreatePen(PS_SOLID, 3, kBlack));
  Rectangle(c.dc(), 10, 10, 20, 20);
  SelectObject(c.dc(), oldBrush);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 9);
  EXPECT_EQ(drawn.top, 9);
  EXPECT_EQ(drawn.right, 21);
  EXPECT_EQ(drawn.bottom, 21);
  EXPECT_EQ(c.At(11, 15), kBlack);
  EXPECT_EQ(c.At(12, 15), kWhite) << "three pixels wide: 9, 10 and 11";
}

TEST(HostShapesTest, EllipsesAreSymmetricAndInscribed) {
  TestCanvas c(40, 30);
  Selected brush(c.dc(), CreateSolidBrush(kBlack));
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Ellipse(c.dc(), 5, 4, 28, 21);  // fills the box 5..26 x 4..19
  SelectObject(c.dc(), oldPen);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 5);
  EXPECT_EQ(drawn.right, 27);
  EXPECT_EQ(drawn.top, 4);
  EXPECT_EQ(drawn.bottom, 20);
  for (int y = 4; y < 20; ++y)
    for (int x = 5; x < 27; ++x) {
      // Columns 5 to 26 mirror about their middle, so x pairs with 31 - x: 5 with 26, 15 with 16.
      // Rows pair the same way, as y with 23 - y.
      EXPECT_EQ(c.At(x, y), c.At(5 + 26 - x, y)) << "mirror left-right at " << x << "," << y;
      EXPECT_EQ(c.At(x, y), c.At(x, 4 + 19 - y)) << "mirror top-bottom at " << x << "," << y;
    }
  // The corner of the box lies outside the curve; without this check a plain filled rectangle
  // would pass the symmetry tests too.
  EXPECT_EQ(c.At(5, 4), kWhite);
  EXPECT_EQ(c.At(16, 12), kBlack);
}

TEST(HostShapesTest, AnEllipticRegionCoversWhatTheEllipseFills) {
  TestCanvas drawn(40, 40), filled(40, 40);
  {
    Selected brush(drawn.dc(), CreateSolidBrush(kBlack));
    Selected pen(drawn.dc(), CreatePen(PS_NULL, 0, 0));
    // The box is one larger each way than the region's below, because the null pen drops the last
    // column and row. Both then cover columns 3 to 29 and rows 6 to 36.
    Ellipse(drawn.dc(), 3, 6, 31, 38);
  }
  HRGN rgn = CreateEllipticRgn(3, 6, 30, 37);
  HBRUSH black = CreateSolidBrush(kBlack);
  FillRgn(filled.dc(), rgn, black);
  DeleteObject(black);
  DeleteObject(rgn);
  EXPECT_TRUE(drawn.SameAs(filled));
}

// Leaving out the end point lets joined segments share a corner without drawing it twice, which
// matters in XOR mode. From 2 to 10 the line covers columns 2 to 9, eight pixels, yet the current
// position still moves to 10.
TEST(HostShapesTest, LinesLeaveOutTheirLastPoint) {
  TestCanvas c(20, 20);
  MoveToEx(c.dc(), 2, 5, nullptr);
  LineTo(c.dc(), 10, 5);
  EXPECT_EQ(c.Count(kBlack), 8);
  EXPECT_EQ(c.At(2, 5), kBlack);
  EXPECT_EQ(c.At(9, 5), kBlack);
  EXPECT_EQ(c.At(10, 5), kWhite);
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 10);
  c.Clear(kWhite);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 10, 4);
  // The line is wider than it is high, so it steps along x: ten columns, 0 to 9, with one pixel in
  // each.
  EXPECT_EQ(c.Count(kBlack), 10) << "one pixel per column";
  for (int x = 0; x < 10; ++x) EXPECT_EQ(c.Count(kBlack, x, 0, x + 1, 20), 1) << "column " << x;
}

TEST(HostShapesTest, WideFlatLinesCoverTheirWidthAcross) {
  TestCanvas c(20, 20);
  LOGBRUSH lb{BS_SOLID, kBlack, 0};
  // Flat caps add nothing beyond the end points, so the line is 13 - 3 = 10 long and 4 wide, 40
  // pixels. Square or round caps would lengthen it.
  Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 4, &lb, 0, nullptr));
  MoveToEx(c.dc(), 3, 10, nullptr);
  LineTo(c.dc(), 13, 10);
  RECT drawn = c.BoundsNot(kWhite);
  EXPECT_EQ(drawn.left, 3);
  EXPECT_EQ(drawn.right, 13);
  EXPECT_EQ(drawn.bottom - drawn.top, 4);
  EXPECT_EQ(c.Count(kBlack), 40);
}

TEST(HostShapesTest, LineDdaVisitsThePointsALineDraws) {
  TestCanvas c(30, 30);
  MoveToEx(c.dc(), 3, 20, nullptr);
  LineTo(c.dc(), 25, 2);
  std::vector<POINT> points;
  // The lambda captures nothing, so it converts to the plain callback pointer; the vector reaches
  // it through the data argument.
  LineDDA(3, 20, 25, 2, [](int x, int y, void* data) { static_cast<std::vector<POINT>*>(data)->push_back({x, y}); },
          &points);
  // With equal counts, finding each visited point black below shows that the two agree, not just
  // that one contains the other.
  ASSERT_EQ(int(points.size()), c.Count(kBlack));
  for (const POINT& p : points) EXPECT_EQ(c.At(p.x, p.y), kBlack) << p.x << "," << p.y;
}

// The outline goes twice round the star's centre and once round each tip. Even-odd counting
// therefore leaves the centre empty and winding fills it, while the tip at (20, 8) is filled in
// both modes.
TEST(HostShapesTest, PolygonsFillBetweenTheirEdgesByTheFillMode) {
  // A star drawn in one stroke: its centre is outside by even-odd, inside by winding.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  TestCanvas alternate(40, 40), winding(40, 40);
  for (TestCanvas* c : {&alternate, &winding}) {
    Selected brush(c->dc(), CreateSolidBrush(kBlack));
    Selected pen(c->dc(), CreatePen(PS_NULL, 0, 0));
    SetPolyFillMode(c->dc(), c == &winding ? WINDING : ALTERNATE);
    Polygon(c->dc(), star, 5);
  }
  EXPECT_EQ(alternate.At(20, 20), kWhite);
  EXPECT_EQ(winding.At(20, 20), kBlack);
  EXPECT_EQ(alternate.At(20, 8), kBlack);
  EXPECT_EQ(winding.At(20, 8), kBlack);
}

// Unlike Rectangle with a null pen, a polygon loses no extra column or row: 2..12 by 3..8 gives
// the full 10 by 5 pixels.
TEST(HostShapesTest, ARectanglePolygonCoversExactlyItsBox) {
  TestCanvas c(20, 20);
  Selected brush(c.dc(), CreateSolidBrush(kBlack));
  Selected pen(c.dc(), CreatePen(PS_NULL, 0, 0));
  const POINT box[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
  Polygon(c.dc(), box, 4);
  EXPECT_EQ(c.Count(kBlack), 10 * 5);
  EXPECT_EQ(c.BoundsNot(kWhite).right, 12);
}

// The colour already on the canvas, the colour drawn over it, and the result the mode should give.
struct Rop2Case {
  int mode;
  COLORREF under, pen, expected;
};

// Each colour byte is combined separately. For the red bytes 0x12 under 0xF0, masking gives 0x10,
// merging 0xF2 and inverting the canvas 0xED. The casts in the table cut the complement back to a
// byte, since ~ works on an int.
TEST(HostShapesTest, PenModesCombineThePenWithThePixelsBitByBit) {
  const Rop2Case cases[] = {
      {R2_COPYPEN, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0xF0, 0x0F, 0xAA)},
      {R2_XORPEN, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xAA)},
      {R2_NOTXORPEN, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA),
       RGB(uint8_t(~(0x12 ^ 0xF0)), uint8_t(~(0x34 ^ 0x0F)), uint8_t(~(0x56 ^ 0xAA)))},
      {R2_MASKPEN, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0x10, 0x04, 0x02)},
      {R2_MERGEPEN, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0xF2, 0x3F, 0xFE)},
      {R2_NOT, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0xED, 0xCB, 0xA9)},
      {R2_NOP, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0x12, 0x34, 0x56)},
      {R2_BLACK, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), RGB(0, 0, 0)},
  };
  for (const Rop2Case& k : cases) {
    TestCanvas c(10, 10, k.under);
    // The table's pen colour is applied with a brush: the mode governs fills as well as lines, and
    // a filled box is easy to sample.
    Selected brush(c.dc(), CreateSolidBrush(k.pen));
    Selected pen(c.dc(), CreatePen(PS_NULL, 0, 0));
    SetROP2(c.dc(), k.mode);
    Rectangle(c.dc(), 2, 2, 7, 7);
    EXPECT_EQ(c.At(3, 3), k.expected) << "mode " << k.mode;
    EXPECT_EQ(c.At(8, 8), k.under) << "outside, mode " << k.mode;
  }
}

// XOR is its own inverse and does not depend on order, so a second pass cancels the first even
// where the shapes overlap each other.
TEST(HostShapesTest, AShapeDrawnTwiceInXorModeLeavesNoTrace) {
  TestCanvas c(40, 40, RGB(30, 60, 90)), before(40, 40, RGB(30, 60, 90));
  Selected brush(c.dc(), CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10)));
  Selected pen(c.dc(), CreatePen(PS_SOLID, 3, RGB(1, 200, 3)));
  SetROP2(c.dc(), R2_XORPEN);
  const POINT triangle[] = {{5, 5}, {35, 10}, {15, 35}};
  for (int i = 0; i < 2; ++i) {
    Ellipse(c.dc(), 4, 4, 30, 25);
    Polygon(c.dc(), triangle, 3);
    MoveToEx(c.dc(), 0, 39, nullptr);
    LineTo(c.dc(), 39, 0);
    // Checked after the first pass only, so that the test cannot pass by drawing nothing.
    if (i == 0) {
      EXPECT_FALSE(c.SameAs(before));
    }
  }
  EXPECT_TRUE(c.SameAs(before));
}

TEST(HostShapesTest, OutlineAndInteriorAreCombinedOnceEach) {
  // In XOR mode a pixel both filled and framed would cancel itself.
  TestCanvas c(20, 20, kBlack);
  Selected brush(c.dc(), CreateSolidBrush(kWhite));
  Selected pen(c.dc(), CreatePen(PS_SOLID, 1, kWhite));
  SetROP2(c.dc(), R2_XORPEN);
  Rectangle(c.dc(), 2, 2, 12, 12);
  // The box is 10 by 10. If its 36 border pixels were both filled and framed they would turn black
  // again and only 64 would be white.
  EXPECT_EQ(c.Count(kWhite), 100);
}

TEST(HostShapesTest, HatchBrushesDrawLinesAndFillGapsByTheBackgroundMode) {
  TestCanvas c(16, 16, kBlue);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlack);
  SetBkColor(c.dc(), kRed);
  RECT r{0, 0, 16, 8};
  // A null brush makes the call return 0 and leaves the canvas alone, so all 16 * 16 pixels keep
  // their blue.
  EXPECT_EQ(FillRect(c.dc(), &r, nullptr), 0);
  EXPECT_EQ(c.Count(kBlue), 256) << "no brush, nothing drawn";
  FillRect(c.dc(), &r, hatch);
  EXPECT_EQ(c.Count(kBlack, 0, 0, 16, 8), 16) << "one line in eight rows";
  EXPECT_EQ(c.Count(kRed, 0, 0, 16, 8), 16 * 7) << "opaque gaps";
  SetBkMode(c.dc(), TRANSPARENT);
  // The lower half is still untouched blue, so gaps left undrawn can be told from gaps painted in
  // the red background colour.
  RECT lower{0, 8, 16, 16};
  FillRect(c.dc(), &lower, hatch);
  EXPECT_EQ(c.Count(kBlack, 0, 8, 16, 16), 16);
  EXPECT_EQ(c.Count(kBlue, 0, 8, 16, 16), 16 * 7) << "transparent gaps";
  DeleteObject(hatch);
}

TEST(HostShapesTest, MonochromePatternBrushesTakeTheTextAndBackgroundColours) {
  // Rows padded to 16 bits, as the brush code builds them; a set bit is 1.
  const uint8_t rows[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH pattern = CreatePatternBrush(bits);
  // The brush keeps its own copy of the pattern, so the bitmap may be deleted before the brush is
  // used.
  DeleteObject(bits);
  TestCanvas c(16, 8);
  SetTextColor(c.dc(), kRed);
  SetBkColor(c.dc(), kBlue);
  RECT r{0, 0, 16, 8};
  FillRect(c.dc(), &r, pattern);
  DeleteObject(pattern);
  EXPECT_EQ(c.Picture(kBlue, 0, 0, 16, 8),
            "####....####....\n####....####....\n####....####....\n####....####....\n"
            "....####....####\n....####....####\n....####....####\n....####....####\n")
      << "set bits take the background colour";
  // The 8-pixel pattern repeats twice across the 16 columns and half of its bits are clear, so 64
  // of the 128 pixels take the text colour.
  EXPECT_EQ(c.Count(kRed), 64);
}

TEST(HostShapesTest, FrameRegionDrawsInsideTheRegion) {
  TestCanvas c(20, 20);
  HRGN rgn = CreateRectRgn(2, 2, 12, 10);
  HBRUSH black = CreateSolidBrush(kBlack);
  // The frame is 2 wide at the sides and 1 high at top and bottom. The 10 by 8 region keeps a
  // hollow of 6 by 6, which leaves 80 - 36 = 44 black pixels.
  FrameRgn(c.dc(), rgn, black, 2, 1);
  DeleteObject(black);
  DeleteObject(rgn);
  EXPECT_EQ(c.BoundsNot(kWhite).left, 2);
  EXPECT_EQ(c.BoundsNot(kWhite).right, 12);
  EXPECT_EQ(c.Count(kBlack), 10 * 8 - 6 * 6);
}

TEST(HostShapesTest, InvertingTwiceRestoresAndIgnoresThePenMode) {
  TestCanvas c(10, 10, RGB(10, 20, 30));
  // This mode leaves pixels unchanged, so an inversion that obeyed it would do nothing.
  SetROP2(c.dc(), R2_NOP);
  RECT r{1, 1, 5, 5};
  InvertRect(c.dc(), &r);
  // Each byte becomes 255 minus itself: 10, 20, 30 turn into 245, 235, 225. The box ends before 5,
  // so (5, 5) keeps its colour.
  EXPECT_EQ(c.At(2, 2), RGB(245, 235, 225));
  EXPECT_EQ(c.At(5, 5), RGB(10, 20, 30));
  HRGN rgn = CreateRectRgn(1, 1, 5, 5);
  InvertRgn(c.dc(), rgn);
  DeleteObject(rgn);
  EXPECT_EQ(c.At(2, 2), RGB(10, 20, 30));
}

TEST(HostShapesTest, FloodFillFillsTheConnectedSurfaceOnly) {
  TestCanvas c(20, 20);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 1, kBlack));
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 2, 2, 10, 10);
  SelectObject(c.dc(), oldBrush);
  Selected red(c.dc(), CreateSolidBrush(kRed));
  // A surface fill spreads while pixels have the given colour, so the black frame on 2 and 9 stops
  // it and columns and rows 3 to 8 turn red.
  EXPECT_TRUE(ExtFloodFill(c.dc(), 5, 5, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.Count(kRed), 6 * 6);
  EXPECT_EQ(c.At(15, 15), kWhite);
  EXPECT_FALSE(ExtFloodFill(c.dc(), 5, 5, kWhite, FLOODFILLSURFACE)) << "the point no longer has the colour";
}

TEST(HostShapesTest, SetPixelAndGetPixelFollowTheClip) {
  TestCanvas c(10, 10);
  EXPECT_EQ(SetPixel(c.dc(), 3, 4, kRed), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 3, 4), kRed);
  EXPECT_EQ(GetPixel(c.dc(), 10, 4), CLR_INVALID);
  // The clip now starts at 5, so even the pixel set and read above at (3, 4) can no longer be
  // read.
  IntersectClipRect(c.dc(), 5, 5, 10, 10);
  EXPECT_EQ(SetPixel(c.dc(), 1, 1, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), 3, 4), CLR_INVALID);
}

TEST(HostShapesTest, PathsStrokeWithThePen) {
  TestCanvas c(20, 20);
  BeginPath(c.dc());
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 11, 1);
  EndPath(c.dc());
  EXPECT_EQ(c.Count(kBlack), 0) << "nothing drawn while the path is built";
  // The path holds the line from 1 to 11; stroking it leaves out the end point as a direct line
  // does, giving ten pixels.
  StrokePath(c.dc());
  EXPECT_EQ(c.Count(kBlack), 10);
}

TEST(HostShapesTest, MappingModesScaleLogicalUnits) {
  struct Case {
    int mode;
    int right, bottom;  // of a 100 x 100 logical square's interior, without a pen
  };
  // Window 100 x 100 onto a viewport 50 x 20: the text mode keeps pixels, the anisotropic mode
  // takes each ratio, the isotropic one the smaller on both axes.
  const Case kCases[] = {{MM_TEXT, 99, 99}, {MM_ISOTROPIC, 19, 19}, {MM_ANISOTROPIC, 49, 19}};
  for (const Case& k : kCases) {
    TestCanvas c(120, 120);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // The mode comes before the extents, because the fixed modes ignore extent calls. The
    // isotropic mode also needs the window extent before the viewport extent, which it shrinks to
    // keep both axes equal.
    SetMapMode(c.dc(), k.mode);
    SetWindowExtEx(c.dc(), 100, 100, nullptr);
    SetViewportExtEx(c.dc(), 50, 20, nullptr);
    Rectangle(c.dc(), 0, 0, 100, 100);
    SelectObject(c.dc(), oldPen);
    RECT drawn = c.BoundsNot(kWhite);
    // The ratios are 50/100 and 20/100, so 100 units become 50 or 20 pixels, less the one the null
    // pen leaves out: 49 and 19. The isotropic mode uses 20/100 for both.
    EXPECT_EQ(drawn.right, k.right) << k.mode;
    EXPECT_EQ(drawn.bottom, k.bottom) << k.mode;
  }
}

}  // namespace
