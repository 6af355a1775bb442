/*
 * Draws with the Tb calls into a window's port and checks the result by reading single pixels back
 * from the screen. SetUp gives each test a white window and a normal pen, so a test states only
 * the pen, mode and colours it depends on. The tests draw in the window's local coordinates, and
 * At and Row turn those into screen positions. Within a test the order matters, since pen place,
 * patterns and colours stay in the port from one call to the next.
 */
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

class TbShapes : public PortingScreen {
 protected:
  void SetUp() override {
    PortingScreen::SetUp();
    TbWindowPtr w = Window(100, 80, 80, 60);
    TbSetPort(&w->port);
    // TbRect lists top, left, bottom, right, so this covers the window's 80 by 60 pixels.
    TbRect all{0, 0, 60, 80};
    TbEraseRect(&all);
    TbPenNormal();
  }
  // The 100 and 80 repeat the window's place in SetUp; if one changes, the other must too.
  static uint32_t At(int h, int v) { return DisplayGetScreenPixel(100 + h, 80 + v); }
  // The row v from h to h + count - 1 as '#' (fore), '.' (white) and '?' (anything else).
  static std::string Row(int h, int v, int count, uint32_t ink = kBlack) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // The ink is compared first. With red as the ink, a black pixel comes out as '?', not '#'.
      uint32_t p = At(h + i, v);
      out += p == ink ? '#' : p == kWhite ? '.' : '?';
    }
    return out;
  }
};

TEST_F(TbShapes, AFrameLiesInsideTheRectangleAsThickAsThePen) {
  TbPenSize(2, 1);
  // Right and bottom are exclusive: columns 10 to 17 and rows 10 to 15. With a pen 2 wide and 1
  // high the sides take columns 10, 11, 16 and 17, and the top and bottom edges one row each.
  TbRect r{10, 10, 16, 18};
  TbFrameRect(&r);
  EXPECT_EQ(Row(9, 10, 10), ".########.") << "the top edge, one pixel high";
  EXPECT_EQ(Row(9, 11, 10), ".##....##.") << "the sides, two pixels wide";
  EXPECT_EQ(Row(9, 15, 10), ".########.") << "the bottom edge is the last row inside";
  EXPECT_EQ(Row(9, 16, 10), "..........");
}

TEST_F(TbShapes, APenPatternInOrModeLeavesItsClearBitsAlone) {
  TbRGBColor red{0xFFFF, 0, 0};
  TbRGBForeColor(&red);
  TbRect r{0, 0, 4, 8};
  TbPaintRect(&r);
  TbForeColor(kTbBlackColor);
  TbPenPat(TbStandardPatterns()[kTbGrayPattern].pat);
  TbPenMode(kTbPatOr);
  TbRect over{0, 0, 2, 8};
  TbPaintRect(&over);
  // Red is the ink here, so '?' marks the black pixels from the pattern's set bits and '#' the red
  // ones its clear bits left.
  EXPECT_EQ(Row(0, 0, 8, kRed), "?#?#?#?#") << "the pattern's set bits in black over the red";
  EXPECT_EQ(Row(0, 1, 8, kRed), "#?#?#?#?") << "the next row shifted, as gray is";
  EXPECT_EQ(Row(0, 2, 8, kRed), "########") << "outside the painting";
  TbPenMode(kTbPatXor);
  TbPenPat(TbStandardPatterns()[kTbBlackPattern].pat);
  TbPaintRect(&over);
  // Column 1 of row 0 was still red from the clear bit, so inverting FF0000 gives 00FFFF; column 0
  // had been painted black and turns white.
  EXPECT_EQ(At(1, 0), 0x00FFFFu) << "xor inverts red to cyan";
  EXPECT_EQ(At(0, 0), kWhite) << "and black to white";
}

TEST_F(TbShapes, LinesCoverThePenAlongTheirPath) {
  TbPenSize(1, 2);
  TbMoveTo(2, 2);
  TbLineTo(6, 2);
  // Both end points are drawn: from 2 to 6 is five pixels, not four.
  EXPECT_EQ(Row(0, 2, 8), "..#####.");
  EXPECT_EQ(Row(0, 3, 8), "..#####.") << "the pen hangs below the line";
  EXPECT_EQ(Row(0, 4, 8), "........");
  // Relative to the pen at 6, 2, so the line runs down column 6 to row 5.
  TbLine(0, 3);
  EXPECT_EQ(Row(5, 5, 3), ".#.") << "TbLine goes on from the pen";
  TbHidePen();
  TbLineTo(20, 20);
  EXPECT_EQ(At(20, 20), kWhite) << "a hidden pen draws nothing";
  TbShowPen();
}

TEST_F(TbShapes, OvalsAreSymmetricAndTheirFramesFollowTheirEdge) {
  // Twelve pixels each way, so row 10 is the top, row 21 the last inside, and row 16 crosses the
  // middle.
  TbRect r{10, 10, 22, 22};
  TbPaintOval(&r);
  EXPECT_EQ(Row(10, 10, 12), "....####....") << "the top row";
  EXPECT_EQ(Row(10, 16, 12), "############") << "the widest row";
  EXPECT_EQ(Row(10, 21, 12), Row(10, 10, 12)) << "the bottom row mirrors the top";
  TbRect e{10, 30, 22, 42};
  TbFrameOval(&e);
  EXPECT_EQ(Row(30, 16, 12), "#..........#") << "a one-pixel ring at the sides";
  // Column 36 is six in from the frame's left edge, within the four middle pixels of the top row.
  EXPECT_EQ(At(36, 10), kBlack);
  EXPECT_EQ(At(36, 16), kWhite) << "the inside stays";
}

TEST_F(TbShapes, AnArcPaintsTheWedgeBetweenItsAngles) {
  TbRect r{0, 0, 40, 40};
  // Angles are in degrees, clockwise from 12 o'clock, and the second one is the extent, not the
  // end: 0 and 90 cover the quarter up to 3 o'clock.
  TbPaintArc(&r, 0, 90);
  EXPECT_EQ(At(30, 10), kBlack) << "the top-right quarter";
  EXPECT_EQ(At(10, 10), kWhite) << "not the top-left";
  EXPECT_EQ(At(30, 30), kWhite) << "nor the bottom-right";
  TbRect s{0, 40, 40, 80};
  // Starting at -90 and going on for 180 degrees ends at 3 o'clock. The oval's centre is at 60,
  // 20, so the two black points lie above it on either side.
  TbFillArc(&s, -90, 180, TbStandardPatterns()[kTbBlackPattern].pat);
  EXPECT_EQ(At(50, 10), kBlack) << "from 9 o'clock over the top";
  EXPECT_EQ(At(70, 10), kBlack);
  EXPECT_EQ(At(60, 30), kWhite) << "the lower half is left";
}

TEST_F(TbShapes, ARegionRecordedFromAFramedPolygonHoldsItsInside) {
  TbPolygon* p = TbOpenPoly();
  TbMoveTo(10, 10);
  TbLineTo(30, 10);
  TbLineTo(30, 20);
  TbMoveTo(20, 30);  // a move in a polygon adds its edge as well
  TbLineTo(10, 10);
  TbClosePoly();
  EXPECT_EQ(At(10, 10), kWhite) << "recording draws nothing";
  TbRect bounds;
  TbGetPolyBounds(p, &bounds);
  EXPECT_EQ(bounds.right, 30);
  EXPECT_EQ(bounds.bottom, 30);
  TbRegion* rgn = TbNewRgn();
  // Between TbOpenRgn and TbCloseRgn the framed outline is collected into the region instead of
  // being drawn.
  TbOpenRgn();
  TbFramePoly(p);
  TbCloseRgn(rgn);
  TbKillPoly(p);
  // TbPoint takes v before h, the reverse of TbMoveTo: this is column 25, row 12. At row 25 the
  // slanted edge from 20, 30 to 10, 10 crosses at column 17.5, so column 20 is inside and column
  // 12 outside.
  EXPECT_TRUE(TbPtInRgn(TbPoint{12, 25}, rgn));
  EXPECT_TRUE(TbPtInRgn(TbPoint{25, 20}, rgn));
  EXPECT_FALSE(TbPtInRgn(TbPoint{25, 12}, rgn)) << "below the slanted edge";
  EXPECT_FALSE(TbPtInRgn(TbPoint{9, 20}, rgn));
  TbDisposeRgn(rgn);
}

TEST_F(TbShapes, ScrollingMovesThePixelsInsideAndErasesWhatIsUncovered) {
  TbRect dot{10, 10, 12, 12};
  TbPaintRect(&dot);
  TbRGBColor blue{0, 0, 0xFFFF};
  // Set only after the dot is painted on white, so that blue can come from nothing but the
  // scroll's erasing.
  TbRGBBackColor(&blue);
  TbRect area{5, 5, 20, 20};
  TbRegion* update = TbNewRgn();
  // One to the right and two down: the dot's pixel at 10, 10 lands on 11, 12. Rows 5 and 6 and
  // column 5 are left uncovered, and these make up the update region.
  TbScrollRect(&area, 1, 2, update);
  EXPECT_EQ(At(11, 12), kBlack);
  EXPECT_EQ(At(12, 13), kBlack);
  EXPECT_EQ(At(10, 10), kWhite) << "where the dot was";
  EXPECT_EQ(At(5, 5), 0x0000FFu) << "the uncovered band is erased in the back colour";
  EXPECT_EQ(At(4, 4), kWhite) << "outside the rectangle";
  EXPECT_TRUE(TbPtInRgn(TbPoint{6, 5}, update));
  EXPECT_FALSE(TbPtInRgn(TbPoint{10, 10}, update));
  TbDisposeRgn(update);
}

TEST_F(TbShapes, ThePenStateComesBackWholeAndNormalResetsIt) {
  TbPenSize(3, 4);
  TbPenMode(kTbPatXor);
  TbPenPat(TbStandardPatterns()[kTbLightGrayPattern].pat);
  TbMoveTo(7, 8);
  TbPenState saved;
  TbGetPenState(&saved);
  TbPenNormal();
  TbPenState normal;
  TbGetPenState(&normal);
  EXPECT_EQ(normal.size.h, 1);
  EXPECT_EQ(normal.mode, kTbPatCopy);
  EXPECT_EQ(normal.pattern[0], 0xFF);
  TbSetPenState(&saved);
  TbPenState again;
  TbGetPenState(&again);
  EXPECT_EQ(again.size.h, 3);
  EXPECT_EQ(again.size.v, 4);
  EXPECT_EQ(again.mode, kTbPatXor);
  EXPECT_EQ(again.location.h, 7);
  EXPECT_EQ(again.pattern[0], TbStandardPatterns()[kTbLightGrayPattern].pat[0]);
}

TEST_F(TbShapes, TextInCopyModeFillsBehindItsCharactersAndFontInfoMeasuresTheFont) {
  TbRGBColor blue{0, 0, 0xFFFF};
  TbRGBBackColor(&blue);
  TbTextMode(0);
  EXPECT_EQ(TbGetPortTextMode(TbGetPort()), 0);
  TbMoveTo(2, 30);
  const char16_t text[] = u"ii";
  TbDrawUnicodeText(text, 2);
  TbFontInfo info;
  TbGetFontInfo(&info);
  EXPECT_GT(info.ascent, 0);
  // One row below the top of the ascent, at the column where the text starts: a place in the
  // character cell that shows the background.
  EXPECT_EQ(At(2, 30 - info.ascent + 1), 0x0000FFu) << "the cell behind the text";
  TbPoint pen;
  TbGetPen(&pen);
  // Drawing moves the pen on by the measured width, from its start at 2.
  EXPECT_EQ(pen.h, 2 + TbUnicodeTextWidth(text, 2));
}

}  // namespace
