/*
 * Draws single elements through two look handlers onto a small canvas and checks the pixels that
 * come out. The fixture floods its canvas with a ground colour, Draw hands the element to the
 * handler, and Row and Column turn pixels into letters so that an expected run reads as a string.
 * Within a test, several drawings share the canvas without erasing, so each needs a place of its
 * own. The scroll bar test at the end uses no fixture: it makes its own canvas and XP handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// Read at run time, since these four follow the system's colour scheme; the expectations therefore
// hold no fixed RGB values for them.
const COLORREF kFace = GetSysColor(COLOR_BTNFACE);
const COLORREF kShadow = GetSysColor(COLOR_BTNSHADOW);
const COLORREF kHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
const COLORREF kDarkShadow = GetSysColor(COLOR_3DDKSHADOW);

constexpr COLORREF kGround = RGB(255, 0, 255);  // under what is drawn, so that white shows

class WinLookDrawing : public ::testing::Test {
 protected:
  // Covers the whole 60 by 40 canvas. GoogleTest builds a new fixture for each test, so no drawing
  // carries over from one test to the next.
  void SetUp() override {
    canvas.painter.SetFillRGB(kGround);
    canvas.painter.FillRectCoords(0, 0, 60, 40);
  }
  // Takes a width and a height, whereas canvas.Count takes a right and a bottom edge that are left
  // out of the count.
  bool Draw(int32_t element, int32_t state, int32_t l, int32_t t, int32_t w, int32_t h, const VString* text = nullptr,
            const void* values = nullptr) {
    return look.DrawElement(canvas.painter, element, state, l, t, w, h, text, values);
  }
  // The pixels from x to x + count - 1 on row y: the letter of each known colour, '?' for others.
  std::string Row(int32_t x, int32_t y, int32_t count) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) {
      COLORREF c = canvas.At(x + i, y);
      // The first match wins, so two system colours that happen to be equal share the earlier
      // letter. The dark shadow has no letter and reads as '?' unless it equals one of those
      // tested.
      s += c == kGround ? '.' : c == kBlack ? 'k' : c == kFace ? 'f' : c == kShadow ? 's' : c == kHighlight ? 'h' : '?';
    }
    return s;
  }
  std::string Column(int32_t x, int32_t y, int32_t count) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) s += Row(x, y + i, 1);
    return s;
  }

  Canvas canvas{60, 40};
  VWinLookHandler look;
};

TEST_F(WinLookDrawing, AVerticalSeparatorIsAShadowAndAHighlightColumn) {
  // A width of 0 still gives two columns, and a height of 10 gives 11 pixels. The columns are read
  // from y = 4 to 16, so the dots at both ends prove that nothing spills over.
  ASSERT_TRUE(Draw(kElementSeparator, kElementNormal, 5, 5, 0, 10));
  EXPECT_EQ(Column(5, 4, 13), ".sssssssssss.") << "x = 5 from y = 5 to 15, both end points";
  EXPECT_EQ(Column(6, 4, 13), ".hhhhhhhhhhh.");
  EXPECT_EQ(canvas.At(7, 10), kGround);
}

TEST_F(WinLookDrawing, AToolbarButtonIsFlatUntilHotAndSunkenWhenOn) {
  Draw(kElementToolbarButton, kElementNormal, 0, 0, 20, 10);
  EXPECT_EQ(Row(0, 0, 20), std::string(20, 'f')) << "state 0: the face alone";
  Draw(kElementToolbarButton, kElementHot, 0, 20, 20, 10);
  EXPECT_EQ(Row(0, 20, 3), "hhh") << "state 3: a raised one-pixel edge";
  // The last column is 0 + 20 - 1 = 19; the row halfway down keeps clear of the corners, where two
  // edges meet.
  EXPECT_EQ(canvas.At(19, 25), kShadow);
  EXPECT_EQ(canvas.At(1, 21), kFace);
  Draw(kElementToolbarButton, kElementOn, 30, 0, 20, 10);
  EXPECT_EQ(canvas.At(30, 5), kShadow) << "state 1: sunken";
  EXPECT_EQ(canvas.At(49, 5), kHighlight);
  EXPECT_NE(canvas.At(32, 2), canvas.At(33, 2)) << "a 50 % face";
}

TEST_F(WinLookDrawing, APushButtonInStateTwoPatternsOnlyItsInsideAndGreysItsCaption) {
  VStr<31> text;
  text.FromAnsiCString("W");
  Draw(kElementPushButton, kElementMixed, 0, 0, 40, 20, &text);
  EXPECT_EQ(canvas.At(0, 0), kHighlight) << "the raised edge";
  EXPECT_EQ(canvas.At(39, 19), kBlack) << "its dark outer corner";
  EXPECT_EQ(canvas.At(38, 18), kShadow);
  EXPECT_NE(canvas.At(2, 2), canvas.At(3, 2)) << "the inside alternates face and white";
  EXPECT_EQ(canvas.Count(GetSysColor(COLOR_GRAYTEXT)) > 0, true) << "the caption in grey text";
  // The outermost pixels are left out because the black outer edge would be counted wherever the
  // window text colour is black too.
  EXPECT_EQ(canvas.Count(GetSysColor(COLOR_WINDOWTEXT), 1, 1, 39, 19), 0);
}

TEST_F(WinLookDrawing, AnArrowButtonPushedAndCheckedIsRaisedWithoutItsArrow) {
  Draw(kElementUpArrow, kElementPushedChecked, 0, 0, 16, 16);
  EXPECT_EQ(Row(0, 15, 16), std::string(16, 'k')) << "the outer bottom edge";
  EXPECT_EQ(canvas.At(1, 1), kHighlight);
  EXPECT_EQ(canvas.At(14, 14), kShadow);
  // The edge takes 2 pixels on each side, leaving 16 - 4 = 12 each way; a single arrow pixel would
  // lower the count.
  EXPECT_EQ(canvas.Count(kFace, 2, 2, 14, 14), 12 * 12) << "no arrow";
  Draw(kElementUpArrow, kElementPushed, 20, 0, 16, 16);
  EXPECT_EQ(canvas.At(20, 0), kShadow) << "pushed: a flat face outlined in the shadow colour";
  EXPECT_EQ(canvas.At(35, 15), kShadow);
}

TEST_F(WinLookDrawing, AHeaderItemWithBothSortFlagsShowsOnlyTheUpwardArrow) {
  const int32_t flags = VWinLookHandler::kSortUp | VWinLookHandler::kSortDown;
  // The flags travel by address, as the element's value block.
  Draw(kElementHeaderItem, kElementNormal, 0, 0, 40, 14, nullptr, &flags);
  EXPECT_EQ(canvas.At(0, 0), kHighlight);
  EXPECT_EQ(canvas.At(39, 13), kDarkShadow);
  // The arrow is 7 pixels wide and 4 high, starting 12 from the right edge and centred in height:
  // x0 = 28, y0 = 5. Its tip is at (31, 5) and its base runs from (28, 8) to (34, 8). The face
  // colour at (30, 5) rules out a downward arrow's wide row there.
  const int32_t x0 = 40 - 12, y0 = (14 - 4) / 2;
  EXPECT_EQ(canvas.At(x0 + 3, y0), kShadow) << "the tip at the top";
  EXPECT_EQ(canvas.At(x0 + 2, y0), kFace);
  EXPECT_EQ(canvas.At(x0, y0 + 3), kShadow) << "the base at the bottom";
  EXPECT_EQ(canvas.At(x0 + 6, y0 + 3), kShadow);
}

TEST_F(WinLookDrawing, AnElementWithoutADrawingOfItsOwnIsFilledAndOutlined) {
  ASSERT_TRUE(Draw(kElementWholeScrollBar, kElementNormal, 2, 2, 10, 8)) << "answered true all the same";
  EXPECT_EQ(canvas.At(2, 2), kBlack);
  EXPECT_EQ(canvas.At(11, 9), kBlack);
  EXPECT_EQ(canvas.At(5, 5), kWhite) << "colour index 0 inside";
  ASSERT_TRUE(Draw(kElementScrollBarBack, kElementNormal, 20, 2, 10, 8));
  // The untouched ground is 10 * 8 = 80 pixels.
  EXPECT_EQ(canvas.Count(kGround, 20, 2, 30, 10), 80) << "element 23 draws nothing";
}

TEST_F(WinLookDrawing, EdgesAndTracksByState) {
  Draw(kElementRaisedEdge, kElementNormal, 0, 0, 10, 10);
  EXPECT_EQ(canvas.At(0, 9), kHighlight) << "the corner at the bottom left belongs to the first line";
  EXPECT_EQ(canvas.At(9, 9), kShadow);
  Draw(kElementRaisedEdge, kElementPushed, 20, 0, 10, 10);
  EXPECT_EQ(canvas.At(20, 0), kWhite) << "pushed: colour index 0";
  EXPECT_EQ(canvas.At(29, 9), kBlack) << "and index 10";
  Draw(kElementVerticalTrack, kElementNormal, 40, 0, 8, 8);
  EXPECT_EQ(canvas.At(40, 0), kWhite) << "the checkerboard's clear bits in colour 0";
  // The neighbours to the right and below both differ from the first pixel, so the pattern
  // alternates in both directions.
  EXPECT_EQ(canvas.At(41, 0), GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(canvas.At(40, 1), GetSysColor(COLOR_SCROLLBAR));
}

}  // namespace

namespace {

// While themed, the XP look draws a whole scroll bar from its value block: the arrows, the tracks
// and a thumb that the page sizes (never below the system's thumb), where the value puts it.
TEST(XPLookScrollBar, AThemedBarDrawsItsArrowsTracksAndAThumbSizedByThePage) {
  constexpr COLORREF kArrow = RGB(0x4D, 0x61, 0x85), kTrack = RGB(0xF3, 0xF1, 0xEC);
  VXPLookHandler xp;
  // An assertion that ends the test, because the fixed colours above apply to themed drawing only.
  ASSERT_EQ(xp.GetMetric(6), 1) << "themed";
  Canvas canvas{220, 40};
  // The sums below use these as minimum 0, maximum 100, value 50 and page 10.
  const int32_t block[5] = {0, 100, 50, 10, 0};
  ASSERT_TRUE(xp.DrawElement(canvas.painter, kElementWholeScrollBar, kElementNormal, 0, 0, 200, 17, nullptr, block));
  EXPECT_GT(canvas.Count(kArrow, 0, 0, 17, 17), 0) << "the left arrow";
  EXPECT_GT(canvas.Count(kArrow, 183, 0, 200, 17), 0) << "the right arrow";
  // The track is 200 - 2 * 17 = 166 long, and the page's share is taken of range plus page, 100 +
  // 10. Multiplying first matters in integers: 166 * 10 / 110 is 15, but 10 / 110 alone would be
  // 0.
  const int32_t k = std::max(166 * 10 / 110, GetSystemMetrics(SM_CXHTHUMB));
  // The thumb can travel only the track less its own length. With a system thumb of 17, k is 17
  // and s is 17 + 149 * 50 / 100 = 91, so the thumb covers x = 91 to 107.
  const int32_t s = 17 + (166 - k) * 50 / 100;
  EXPECT_EQ(canvas.At(18, 8), kTrack) << "the track before the thumb";
  EXPECT_EQ(canvas.At(182, 8), kTrack) << "and after it";
  for (int32_t x : {s + 1, s + k / 2, s + k - 2}) EXPECT_NE(canvas.At(x, 8), kTrack) << "the thumb at " << x;
  // Track colour just outside both ends, here and in the next check, fixes the thumb's exact place
  // and length.
  EXPECT_EQ(canvas.At(s - 1, 8), kTrack) << "the thumb starts at " << s;
  EXPECT_EQ(canvas.At(s + k, 8), kTrack) << "and is " << k << " long";

  // An empty range: both arrows disabled, no thumb.
  const int32_t empty[5] = {0, 0, 0, 0, 0};
  ASSERT_TRUE(xp.DrawElement(canvas.painter, kElementWholeScrollBar, kElementNormal, 0, 20, 200, 17, nullptr, empty));
  EXPECT_EQ(canvas.Count(kArrow, 0, 20, 200, 37), 0) << "no arrow in its normal colour";
  // One row through the bar, from the end of the left arrow to the start of the right: all 166
  // pixels must be track, so even a narrow thumb would show.
  EXPECT_EQ(canvas.Count(kTrack, 17, 28, 183, 29), 166) << "the track alone";
}

}  // namespace
