/*
 * Draws with a VPainter on small white canvases and compares the pixels, or the state the painter
 * reports, with values worked out by hand. A test makes its own Canvas, so colours, scale, origin
 * and clip do not carry over from one test to the next. It sets the state, draws, then reads the
 * result through Inked for the bounding box, Count for the number of pixels and At for single
 * points. A box alone would accept holes and a count alone would accept a wrong place, so some
 * tests check both. SystemKind is shared beyond a single canvas, which is why OldSystem puts it
 * back.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/VPolygon.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"

namespace {

TEST(PainterShapes, FillCoversTheRectangleAndNothingMore) {
  Canvas canvas(20, 20);
  canvas.painter.FillRectCoords(2, 3, 10, 5);
  // The last two arguments are a width and a height: 2 + 10 gives the right edge 12 and 3 + 5 the
  // bottom edge 8, both one past the last inked pixel. The count of 50 rules out holes in that
  // box.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{2, 3, 12, 8})) << canvas.Picture();
  EXPECT_EQ(canvas.Count(kBlack), 50);
}

TEST(PainterShapes, FrameDrawsTheOutlineInsideTheRectangle) {
  Canvas canvas(20, 20);
  canvas.painter.FrameRectCoords(0, 0, 10, 10);
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{0, 0, 10, 10})) << canvas.Picture();
  // A one-pixel outline of a 10 x 10 square has 4 * 10 - 4 = 36 pixels, since each corner belongs
  // to two sides.
  EXPECT_EQ(canvas.Count(kBlack), 36) << canvas.Picture();
  EXPECT_EQ(canvas.At(5, 5), kWhite);
}

TEST(PainterShapes, EraseTakesTheBackColour) {
  Canvas canvas(10, 10);
  canvas.painter.FillRectCoords(0, 0, 10, 10);
  canvas.painter.SetBackRGB(RGB(0, 0, 255));
  canvas.painter.EraseRectCoords(2, 2, 3, 3);
  EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 9);
}

TEST(PainterShapes, OriginMovesNestAndPopExactly) {
  Canvas canvas(40, 40);
  VPainter& p = canvas.painter;
  p.PushOrigin(10, 20);
  p.PushOrigin(5, 5);
  p.PopOrigin();
  // A pop takes back only the latest push, so the origin returns to 10, 20 and not to zero. The
  // fill at 0, 0 then has to land at device 10, 20.
  EXPECT_EQ(p.GetOriginX(), 10);
  EXPECT_EQ(p.GetOriginY(), 20);
  p.FillRectCoords(0, 0, 2, 2);
  p.PopOrigin();
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{10, 20, 12, 22}));

  p.SetScale(2.0, 2.0);
  p.PushOrigin(3, 3);
  // The origin is reported in device pixels: 3 units at scale 2 read as 6.
  EXPECT_EQ(p.GetOriginX(), 6);
  p.PopOrigin();
  EXPECT_EQ(p.GetOriginX(), 0);
}

TEST(PainterShapes, ADeviceScaleEnlargesRectangles) {
  Canvas canvas(40, 40);
  canvas.painter.SetScale(2.0, 2.0);
  canvas.painter.FillRectCoords(1, 1, 5, 5);
  // Position and size are both scaled: 1 becomes 2, and the width 5 becomes 10, so the far edge is
  // at 12.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{2, 2, 12, 12})) << canvas.Picture();
}

TEST(PainterShapes, ExclusiveOrDrawingIsUndoneByASecond) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.FillRectCoords(0, 0, 10, 20);
  std::vector<COLORREF> before = canvas.Pixels();
  p.FrameRectXor(5, 5, 10, 10);
  EXPECT_NE(canvas.Pixels(), before);
  // The frame covers x 5 to 14 while the black area ends at x 9, so its left side crosses black
  // and its right side white. Row 10 meets only the two vertical sides, away from the corners.
  EXPECT_EQ(canvas.At(5, 10), kWhite) << "black inverted";
  EXPECT_EQ(canvas.At(14, 10), kBlack) << "white inverted";
  p.FrameRectXor(5, 5, 10, 10);
  EXPECT_EQ(canvas.Pixels(), before) << canvas.Picture();
}

TEST(PainterShapes, InvertionIgnoresTheDrawingObjects) {
  Canvas canvas(10, 10);
  canvas.painter.InvertRectCoords(0, 0, 5, 10);
  EXPECT_EQ(canvas.Count(kBlack), 50);
}

TEST(PainterShapes, PatternsSetBitsInTheFillColourAndClearBitsInTheBackColour) {
  Canvas canvas(8, 8);
  VPainter& p = canvas.painter;
  p.SetFillRGB(RGB(255, 0, 0));
  p.SetBackRGB(RGB(0, 0, 255));
  p.SetFillPattern(3);  // 55 AA: a checkerboard
  p.FillRectCoords(0, 0, 8, 8);
  // The highest bit of a pattern byte is the leftmost pixel. Row 0 is 0x55, binary 01010101, so x
  // 0 takes the back colour and x 1 the fill colour; row 1 is 0xAA and has them the other way
  // round.
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));  // bit 7 of 0x55 is clear
  EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 32);
}

TEST(PainterShapes, PatternZeroFillsWhiteWhateverTheColour) {
  Canvas canvas(8, 8);
  // The canvas is blackened first, because white drawn on the cleared canvas could not be told
  // from nothing drawn.
  canvas.painter.FillRectCoords(0, 0, 8, 8);
  canvas.painter.SetFillRGB(RGB(255, 0, 0));
  canvas.painter.SetFillPattern(0);
  canvas.painter.FillRectCoords(0, 0, 4, 4);
  EXPECT_EQ(canvas.Count(kWhite), 16);
}

TEST(PainterShapes, PolygonsOfFewerThanThreePointsDrawNothing) {
  Canvas canvas(20, 20);
  VPolygon line;
  line.AddPoint(1, 1);
  line.AddPoint(10, 10);
  canvas.painter.PaintPolygon(line);
  EXPECT_EQ(canvas.Count(kWhite), 400);
  VPolygon triangle;
  triangle.AddPoint(0, 0);
  triangle.AddPoint(10, 0);
  triangle.AddPoint(0, 10);
  triangle.Close();
  canvas.painter.FillPolygon(triangle);
  // The triangle's area is 10 * 10 / 2 = 50. How many pixels along the slanted side are inked
  // depends on rasterising, so the check is only a lower bound.
  EXPECT_GT(canvas.Count(kBlack), 30);
  EXPECT_EQ(canvas.At(15, 15), kWhite);
}

TEST(PainterShapes, RegionsAreFilledAndFramedWhereTheyLie) {
  Canvas canvas(30, 30);
  VRegion region(2, 2, 6, 6);
  region.Union(10, 10, 6, 6);
  canvas.painter.FillRegion(region);
  // Two separate 6 x 6 squares give 2 * 36 = 72. The point 8, 8 lies in the gap between them, so
  // filling the region's bounding box would fail here.
  EXPECT_EQ(canvas.Count(kBlack), 72);
  EXPECT_EQ(canvas.At(8, 8), kWhite);
}

// A region's frame lies inside it, as wide as the line size, moved by the origin; in exclusive-or
// mode a second frame undoes the first; under a device scale nothing is framed.
TEST(PainterShapes, RegionsAreFramedInsideThemselves) {
  Canvas canvas(30, 30);
  VPainter& p = canvas.painter;
  VRegion region(2, 2, 6, 6);
  region.Union(10, 10, 6, 6);
  p.PushOrigin(1, 1);
  p.FrameRegion(region);
  // A one-pixel frame inside a 6 x 6 square leaves a 4 x 4 hole: 36 - 16 = 20 pixels for each of
  // the two squares. With the origin at 1, 1 the first square starts at device 3, 3.
  EXPECT_EQ(canvas.Count(kBlack), 2 * 20) << canvas.Picture();
  EXPECT_EQ(canvas.At(3, 3), kBlack);
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  EXPECT_EQ(region.GetLeft(), 2) << "the region is moved back";

  // The origin is still 1, 1, so -1, -1 is the canvas corner and the erase clears all of it before
  // the next count.
  p.EraseRectCoords(-1, -1, 30, 30);
  p.SetLineSize(2.0);
  p.FrameRegion(region);
  // At line size 2 the hole shrinks to 2 x 2, leaving 36 - 4 = 32 pixels for each square.
  EXPECT_EQ(canvas.Count(kBlack), 2 * 32) << canvas.Picture();

  p.FillRectCoords(-1, -1, 10, 30);
  std::vector<COLORREF> before = canvas.Pixels();
  p.FrameRegionXor(region);
  EXPECT_NE(canvas.Pixels(), before);
  p.FrameRegionXor(region);
  EXPECT_EQ(canvas.Pixels(), before) << canvas.Picture();
  EXPECT_EQ(p.GetDrawMode(), 0) << "the draw mode is put back";

  p.SetScale(2.0, 2.0);
  p.FrameRegion(region);
  p.SetScale(1.0, 1.0);
  EXPECT_EQ(canvas.Pixels(), before) << "nothing is framed under a device scale";
  p.PopOrigin();
}

TEST(PainterLines, AOnePixelLineLeavesItsLastPointOut) {
  Canvas canvas(20, 10);
  canvas.painter.DrawLineCoords(0, 5, 10, 5);
  // The ten inked pixels are x 0 to 9; the end point x 10 stays white.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{0, 5, 10, 6})) << canvas.Picture();
}

TEST(PainterLines, AWiderLineReachesOnePixelFurther) {
  Canvas canvas(20, 20);
  canvas.painter.SetLineSize(2.0);
  canvas.painter.DrawLineCoords(2, 10, 12, 10);
  RECT inked = canvas.Inked();
  EXPECT_EQ(inked.left, 2) << canvas.Picture();
  // The right edge 13 means that x 12, the end point itself, is inked, where a one-pixel line
  // would stop at x 11.
  EXPECT_EQ(inked.right, 13) << canvas.Picture();
}

// The pen's width is the line size times the mean scale, truncated; its ends are flat from a line
// size of 2.0 and round below. A horizontal line at device y 20 from x 20 shows both.
TEST(PainterLines, ThePensWidthAndEndsFollowTheLineSizeAndTheScale) {
  struct Case { double size, scaleX, scaleY; int32_t left, top, bottom; const char* what; };
  const Case kCases[] = {
      {4.0, 2.0, 2.0, 20, 16, 24, "size 4 at scale 2: 8 wide, flat ends"},
      {1.5, 2.0, 2.0, 19, 19, 22, "size 1.5 at scale 2: 3 wide, round ends reach past the start"},
      {1.0, 2.0, 1.0, 20, 20, 21, "size 1 at scale 2 by 1: 1.5 truncated to 1 pixel"},
  };
  for (const Case& c : kCases) {
    Canvas canvas(60, 40);
    canvas.painter.SetScale(c.scaleX, c.scaleY);
    canvas.painter.SetLineSize(c.size);
    // The end points are device positions, so the scale changes the pen's width but does not move
    // the line: it still starts at x 20 and not at 40.
    canvas.painter.DrawLineDevice(20, 20, 40, 20);
    RECT inked = canvas.Inked();
    EXPECT_EQ(inked.left, c.left) << c.what << "\n" << canvas.Picture();
    EXPECT_EQ(inked.top, c.top) << c.what << "\n" << canvas.Picture();
    EXPECT_EQ(inked.bottom, c.bottom) << c.what << "\n" << canvas.Picture();
  }
}

// A painter keeps its pen while the line's colour and size stay the same; a change of scale or
// zoom still gives the next line the width it calls for. One painter draws the lines one below the
// other, each set to the same size and colour again first; a line's width is counted down column 30.
TEST(PainterLines, AKeptPenStillFollowsAChangeOfScaleOrZoom) {
  Canvas canvas(60, 70);
  VPainter& p = canvas.painter;
  auto line = [&](int32_t y) {
    p.SetLineRGB(kBlack);
    p.SetLineSize(1.0);
    p.DrawLineDevice(10, y, 50, y);
    // The lines are at least 12 rows apart and the count reaches from 6 rows above to 5 below, so
    // no line is counted twice. Column 30 is midway along the line, clear of its ends.
    return canvas.Count(kBlack, 30, y - 6, 31, y + 6);
  };
  EXPECT_EQ(line(8), 1) << canvas.Picture();
  p.SetScale(4.0, 4.0);
  EXPECT_EQ(line(20), 4) << "scaled by 4\n" << canvas.Picture();
  p.SetScale(1.0, 1.0);
  EXPECT_EQ(line(32), 1) << "the scale back at 1\n" << canvas.Picture();
  p.PushZoom(3.0, 3.0);
  EXPECT_EQ(line(44), 3) << "zoomed by 3\n" << canvas.Picture();
  p.PopZoom();
  EXPECT_EQ(line(58), 1) << "the zoom popped\n" << canvas.Picture();
}

TEST(PainterLines, AnEmptyLinePatternDrawsNothing) {
  Canvas canvas(20, 10);
  canvas.painter.SetLinePattern(0);
  canvas.painter.DrawLineCoords(0, 5, 10, 5);
  EXPECT_EQ(canvas.Count(kWhite), 200);
}

TEST(PainterShapes, UnderADeviceScaleGreyPatternsBecomeTheStockGreys) {
  Canvas canvas(16, 16);
  canvas.painter.SetScale(2.0, 2.0);
  canvas.painter.SetFillPattern(3);
  canvas.painter.FillRectCoords(0, 0, 8, 8);
  // The 8 x 8 rectangle covers the whole 16 x 16 canvas at scale 2. All 256 pixels must be the
  // same grey, so a checkerboard of black and white would fail.
  EXPECT_EQ(canvas.Count(RGB(128, 128, 128)), 256) << canvas.Picture();
}

// Systems that cannot stroke patterned pens: the pattern is walked point by point.
class OldSystem {
 public:
  // The initialiser saves the old kind before the body overwrites it. The destructor puts it back
  // even when a test returns early, so the setting does not reach later tests.
  OldSystem() : fKept(SystemKind) { SystemKind = kOSWindows95; }
  ~OldSystem() { SystemKind = fKept; }

 private:
  int32_t fKept;
};

TEST(PainterLines, OnOldSystemsPatternedLinesAreWalkedPointByPoint) {
  OldSystem old;
  Canvas copy(16, 4);
  // Starting from black makes both outcomes visible: a set bit turns red, a clear bit turns blue,
  // and a pixel the line never reached stays black.
  copy.painter.FillRectCoords(0, 0, 16, 4);
  copy.painter.SetLineRGB(RGB(255, 0, 0));
  copy.painter.SetBackRGB(RGB(0, 0, 255));
  copy.painter.SetLinePattern(3);  // row 1 is AA: bits set at even x
  copy.painter.DrawLineCoords(0, 1, 8, 1);
  EXPECT_EQ(copy.At(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(copy.At(1, 1), RGB(0, 0, 255)) << "clear bits take the back colour in copy mode";
  EXPECT_EQ(copy.At(8, 1), RGB(255, 0, 0)) << "old systems reach one pixel further";
  EXPECT_EQ(copy.At(9, 1), kBlack);

  Canvas xorred(16, 4);
  xorred.painter.FillRectCoords(0, 0, 16, 4);
  xorred.painter.SetLinePattern(3);
  xorred.painter.SetDrawMode(2);
  xorred.painter.DrawLineCoords(0, 1, 8, 1);
  // In mode 0 this pixel would have taken the back colour, as x 1 did on the first canvas.
  EXPECT_EQ(xorred.At(1, 1), kBlack) << "clear bits leave the pixels untouched";
}

TEST(PainterClipping, AnExcludingPushBlocksTheSavedClipsBoxUntilThePop) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.PushClip(false);
  p.ClipRect(VRect(0, 0, 10, 20), false);
  p.PushClip(true);
  // The saved clip allows x 0 to 9 and the push then excludes that same box, so nothing is left to
  // draw on, not even in the right half. The pop brings back the saved clip, 10 x 20 = 200 pixels.
  p.FillRectCoords(0, 0, 20, 20);
  EXPECT_EQ(canvas.Count(kBlack), 0) << "the box of the saved clip is excluded";
  p.PopClip();
  p.FillRectCoords(0, 0, 20, 20);
  EXPECT_EQ(canvas.Count(kBlack), 200);
  p.PopClip();
}

TEST(PainterClipping, AClipRectangleLimitsDrawingUntilItIsPopped) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.PushClip(false);
  VRect clip(2, 2, 4, 4);
  p.ClipRect(clip, false);
  p.FillRectCoords(0, 0, 20, 20);
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{2, 2, 6, 6})) << canvas.Picture();
  p.PopClip();
  p.FillRectCoords(10, 10, 2, 2);
  EXPECT_EQ(canvas.At(11, 11), kBlack) << "the pop removed clipping";
}

TEST(PainterClipping, IntersectingNarrowsTheClip) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.PushClip(false);
  VRect a(0, 0, 10, 10);
  VRect b(5, 5, 10, 10);
  p.ClipRect(a, false);
  p.ClipRect(b, true);
  p.FillRectCoords(0, 0, 20, 20);
  // With true the new rectangle is intersected with the clip already set: 0 to 10 and 5 to 15
  // leave 5 to 10. The second visibility check lies inside b but outside that intersection.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{5, 5, 10, 10}));
  EXPECT_TRUE(p.IsRectVisible(VRect(6, 6, 1, 1)));
  EXPECT_FALSE(p.IsRectVisible(VRect(12, 12, 2, 2)));
  p.PopClip();
}

// Under a device scale a clip rectangle's left edge is truncated toward zero (-2.5 becomes -2) and
// its right edge is that left plus the scaled width.
TEST(PainterClipping, AScaledClipRectangleTruncatesTowardZero) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.PushClip(false);
  p.SetScale(2.5, 2.5);
  p.ClipRect(VRect(-1, 0, 4, 4), false);
  // The clip keeps the device size it was given at scale 2.5, so the scale can go back to 1 before
  // the fill.
  p.SetScale(1.0, 1.0);
  p.FillRectCoords(0, 0, 20, 20);
  p.PopClip();
  // The left edge -2.5 becomes -2 and the width is 4 * 2.5 = 10, so the right edge is 8. Rounding
  // down to -3 would give 7. The inked box starts at 0 because the canvas does.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{0, 0, 8, 10})) << canvas.Picture();
}

TEST(PainterClipping, WithoutAClipTheRegionIsTheWholePlane) {
  Canvas canvas(4, 4);
  VRegion region;
  canvas.painter.GetClipRegion(region);
  // The region reported for no clip runs from -32768 to -32768 + 65535 = 32767.
  EXPECT_EQ(region.GetLeft(), -32768);
  EXPECT_EQ(region.GetWidth(), 65535);
  canvas.painter.PushClip(true);  // nothing to exclude
  canvas.painter.FillRectCoords(0, 0, 4, 4);
  EXPECT_EQ(canvas.Count(kBlack), 16);
  canvas.painter.PopClip();
}

TEST(PainterPixels, FloodFillFillsTheConnectedAreaAndKeepsTheFillColour) {
  Canvas canvas(20, 20);
  VPainter& p = canvas.painter;
  p.FrameRectCoords(0, 0, 10, 10);
  p.FloodFill(5, 5, RGB(0, 255, 0));
  // The black frame stops the fill, leaving the 8 x 8 inside: 64 pixels. The colour is passed as
  // an argument, and the painter's own fill colour must still be black afterwards.
  EXPECT_EQ(canvas.Count(RGB(0, 255, 0)), 64);
  EXPECT_EQ(canvas.At(15, 15), kWhite);
  EXPECT_EQ(p.GetFillRGB(), kBlack);
  EXPECT_EQ(p.GetPixel(5, 5), RGB(0, 255, 0));
}

}  // namespace
