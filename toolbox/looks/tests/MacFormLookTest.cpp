// The Mac OS, printer and Windows 3.11 form looks, pixel by pixel where their drawings are fixed: the
// default ring, the pressed button, the boxes, the pop-up's arrow, the shadowed rectangle, and
// what printing leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_311.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/looks/VI_Handler_Printer.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

// Neither black nor white, so a pixel the look left alone can be told from one it cleared to white
// or drew in black.
constexpr COLORREF kGround = RGB(255, 0, 255);

// Each test starts on a screen of plain kGround, draws one object with a look of the manager and
// reads pixels back. Rectangles are given as top, left, bottom, right, while At, Row and Column
// take x before y: r{20, 20, 40, 80} is 60 wide and 20 high, and At(25, 30) lies in it.
class MacFormLook : public LookScreen {
 protected:
  MacFormLook() : LookScreen(240, 160) {}
  void SetUp() override {
    LookScreen::SetUp();
    Erase(kGround);
  }
  static VI_Handler* Mac() { return Look(kLookMacOS); }
  static VI_Handler* Printer() { return Look(kLookPrinter); }
};

TEST_F(MacFormLook, TheLookManagerKeepsTheMacOSAndPrinterLooks) {
  EXPECT_NE(dynamic_cast<VI_Handler_MacOS*>(Mac()), nullptr);
  EXPECT_EQ(dynamic_cast<VI_Handler_Printer*>(Mac()), nullptr);
  EXPECT_NE(dynamic_cast<VI_Handler_Printer*>(Printer()), nullptr);
  // Both looks answer the same kind, so the kind cannot tell the printer look from the screen one;
  // only the casts above do.
  EXPECT_EQ(Mac()->GetKind(), kHandlerMacOS);
  EXPECT_EQ(Printer()->GetKind(), kHandlerMacOS);
}

TEST_F(MacFormLook, ADefaultButtonsRingLiesOutsideItsRoundedFrame) {
  VIObj button;
  const TbRect r{20, 20, 40, 80};
  MakeObject(button, kLookPushButton, 2, r, nullptr);
  button.data.flags |= kIObjDefaultRing;
  DrawWithLookHandler(button, 0, Mac());
  // The ring: a 3-pixel rounded frame on r grown by 4; the button's own frame on r.
  // Down the middle column: ground, the ring's three rows from y = 16, the ground gap, the frame.
  EXPECT_EQ(Column(50, 14, 7, {{RGB(0, 0, 0), '#'}, {kGround, '.'}}), "..###.#");
  // From y = 38 down: the button's inside (neither black nor ground, hence '?'), the frame's last
  // row at 39, the gap at 40, the ring at 41 to 43 and ground again at 44.
  EXPECT_EQ(Column(50, 38, 7, {{RGB(0, 0, 0), '#'}, {kGround, '.'}}), "?#.###.") << "and at the bottom";
}

TEST_F(MacFormLook, APressedButtonIsBlackAndStateThreeHasNoOutline) {
  VIObj button;
  const TbRect r{20, 20, 40, 80};
  MakeObject(button, kLookPushButton, 2, r, "Push");
  button.hiliteState = kHilitePressed;
  DrawWithLookHandler(button, 0, Mac());
  EXPECT_EQ(At(25, 30), RGB(0, 0, 0)) << "filled black";
  EXPECT_GT(Count(RGB(255, 255, 255), r), 5) << "a white title";
  // The black of the pressed drawing would otherwise still lie in the top row that is counted
  // next.
  Erase(kGround);
  button.hiliteState = kHiliteHighlighted;
  DrawWithLookHandler(button, 0, Mac());
  // The rectangle is one pixel high: only row y = 20, where an outline would run.
  EXPECT_EQ(Count(RGB(0, 0, 0), TbRect{20, 20, 21, 80}), 0) << "no outline along the top";
}

TEST_F(MacFormLook, AThreeStateCheckBoxAtTwoIsGreyAndARadioButtonAtTwoADot) {
  const TbRect r{20, 20, 38, 120};
  VIObj box;
  MakeObject(box, kLookCheckBox, 4, r, nullptr);
  box.data.flags |= kIObjThreeState;
  box.data.value = 2;
  DrawWithLookHandler(box, 0, Mac());
  // The 12 x 12 box at (24, 23): inside it the 50 % pattern, no cross.
  const TbRect inside{24, 25, 34, 35};
  const int32_t black = Count(RGB(0, 0, 0), inside);
  EXPECT_GT(black, 30);
  EXPECT_LT(black, 70);
  // The radio button goes in the same rectangle, so the check box's black pixels must be gone
  // before the dot's are counted.
  Erase(kGround);
  VIObj radio;
  MakeObject(radio, kLookRadioButton, 3, r, nullptr);
  radio.data.value = 2;
  DrawWithLookHandler(radio, 0, Mac());
  // The dot: the 12 x 12 box at (24, 23) inset 3, an oval filled black.
  EXPECT_EQ(At(29, 29), RGB(0, 0, 0));
  // The inset box is 6 x 6 = 36 pixels, x from 27 to 32 and y from 26 to 31; an oval leaves out
  // the corners, so 24 are enough.
  EXPECT_GE(Count(RGB(0, 0, 0), TbRect{26, 27, 32, 33}), 24);
}

TEST_F(MacFormLook, APopupsSeparatorAndArrowSitAtTheirColumns) {
  const TbRect r{0, 0, 20, 100};
  VIObj popup;
  MakeObject(popup, kLookPopup, 24, r, nullptr);
  DrawWithLookHandler(popup, 0, Mac());
  EXPECT_EQ(At(84, 10), GetSysColor(COLOR_BTNSHADOW)) << "the separator's shadow";
  EXPECT_EQ(At(85, 10), GetSysColor(COLOR_BTNHIGHLIGHT)) << "its highlight";
  std::string rows;
  for (int32_t y = 6; y <= 11; ++y) rows += Row(86, y, 12, {{RGB(0, 0, 0), '#'}}) + "|";
  // The arrow is 8 pixels wide at y = 7, from x = 88 to 95, and loses one pixel at each side per
  // row down to x = 91 and 92 at y = 10. The rows at 6 and 11 show that nothing black lies above
  // or below it.
  EXPECT_EQ(rows, "????????????|??########??|???######???|????####????|?????##?????|????????????|");
}

TEST_F(MacFormLook, AStyleFourRectangleShadowsItsBottomAndRightAndShrinksToItsInside) {
  const TbRect r{0, 0, 20, 60};
  VIObj rectangle;
  MakeObject(rectangle, kLookRectangle, 2, r, nullptr);
  rectangle.data.borderStyle = 4;
  rectangle.designMode = 1;
  // DrawRectangle is called directly, not through DrawWithLookHandler, so the test sets the
  // drawing colour itself.
  TbForeColor(kTbBlackColor);
  rectangle.GetLookHandler(Mac())->DrawRectangle(rectangle);
  EXPECT_EQ(At(59, 1), RGB(0, 0, 0)) << "the shadow from (59, 1)";
  EXPECT_EQ(At(59, 19), RGB(0, 0, 0)) << "to (59, 19)";
  EXPECT_EQ(At(1, 19), RGB(0, 0, 0)) << "to (1, 19)";
  // The shadow starts one pixel in from the corner at both ends, so (0, 19) and (59, 0) stay
  // ground.
  EXPECT_EQ(At(0, 19), kGround);
  EXPECT_EQ(At(58, 0), RGB(0, 0, 0)) << "the frame on (0, 0, 19, 59)";
  EXPECT_EQ(At(59, 0), kGround);
  // The drawing changes the object's own bounds. From 60 x 20 the shadow takes one pixel at the
  // right and bottom, leaving (0, 0) to (59, 19); the frame takes one more on each side, leaving
  // left 1, top 1, right 58, bottom 18.
  const TbRect& inside = rectangle.data.bounds;
  EXPECT_EQ((std::to_string(inside.left) + "," + std::to_string(inside.top) + "," + std::to_string(inside.right) +
             "," + std::to_string(inside.bottom)),
            "1,1,58,18");
}

TEST_F(MacFormLook, ACheckBoxLeavesWhatIsUnderItsTitleAndOnScreenClearsItsBox) {
  const TbRect r{20, 20, 38, 120};
  const int32_t boxX = 30, boxY = 29;  // inside the 12-pixel box at 4 from the left, centred
  VIObj screen, printed;
  MakeObject(screen, kLookCheckBox, 4, r, nullptr);
  MakeObject(printed, kLookCheckBox, 4, r, nullptr);
  // The printed box has to come first: both share r, and the screen look whitens the box, after
  // which the printed one could no longer be seen to leave the ground alone.
  DrawWithLookHandler(printed, 0, Printer());
  EXPECT_EQ(At(21, 21), kGround) << "printed: not erased";
  EXPECT_EQ(At(boxX, boxY), kGround) << "printed: the box is not cleared";
  DrawWithLookHandler(screen, 0, Mac());
  EXPECT_EQ(At(21, 21), kGround) << "on the screen: no block of the port's back colour";
  EXPECT_EQ(At(110, 22), kGround) << "on the screen: no block of the port's back colour";
  EXPECT_EQ(At(boxX, boxY), RGB(255, 255, 255)) << "on the screen: the box is cleared";
}

TEST_F(MacFormLook, APrintedFieldIsBlackOnWhite) {
  VIObj field;
  MakeObject(field, kLookPlain, 0, TbRect{10, 10, 30, 90}, nullptr);
  TbRGBColor fore{}, back{};
  Printer()->GetObjectColors(field, fore, back);
  // The OR is 0 only when all three components are 0, and the AND is 0xFFFF only when all three
  // are full.
  EXPECT_EQ(fore.red | fore.green | fore.blue, 0);
  EXPECT_EQ(back.red & back.green & back.blue, 0xFFFF);
}

TEST_F(MacFormLook, APrintedGroupBoxHasOneFrameLine) {
  const TbRect r{20, 20, 80, 140};
  const char* title = "Group";
  for (VI_Handler* look : {Mac(), Printer()}) {
    Erase(kGround);
    VIObj group;
    MakeObject(group, kLookGroupBox, 20, r, nullptr);
    // The handle holds just the five letters, without a terminating zero.
    TbHandle text = TbNewHandle(5);
    std::memcpy(*text, title, 5);
    group.data.items = text;
    DrawWithLookHandler(group, 0, look);
    // The test owns the handle, so the object lets go of it before it is disposed of and holds no
    // stale pointer when it is destroyed.
    group.data.items = nullptr;
    TbDisposeHandle(text);
    // Across the left edge at mid height: one line or the etched two.
    std::string across = Row(19, 50, 4, {{kGround, '.'}});
    // Whatever is not ground counts as a line, so the etched frame's two colours need not be
    // known. The row starts at x = 19, one pixel outside the box.
    const size_t lines = std::count_if(across.begin(), across.end(), [](char c) { return c != '.'; });
    EXPECT_EQ(lines, look == Printer() ? 1u : 2u) << across;
  }
}

}  // namespace

namespace {

class Look311 : public LookScreen {
 protected:
  Look311() : LookScreen(240, 160) {}
  void SetUp() override {
    LookScreen::SetUp();
    Erase(kGround);
  }
  static VI_Handler* Win311() { return Look(kLook311); }
};

TEST_F(Look311, TheLookManagerKeepsTheWindows311Look) {
  // This must stop the test on failure, since the next line calls through the pointer.
  ASSERT_NE(dynamic_cast<VI_Handler_311*>(Win311()), nullptr);
  EXPECT_EQ(Win311()->GetKind(), kHandler311);
}

TEST_F(Look311, APressedDefaultButtonIsShadowedAlongItsTopAndLeftOnly) {
  const TbRect r{20, 20, 44, 100};
  VIObj button;
  MakeObject(button, kLookPushButton, 2, r, nullptr);
  button.data.flags |= kIObjDefaultRing;
  button.hiliteState = kHilitePressed;
  DrawWithLookHandler(button, 0, Win311());
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), shadow = GetSysColor(COLOR_BTNSHADOW),
                 face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(At(60, 19), frame) << "the default ring one pixel outside";
  // The rectangle inset by 1 spans x = 21 to 98 and y = 21 to 42, so the shadow begins at 22 in
  // both directions, and x = 97 is the last column within the right frame.
  EXPECT_EQ(At(60, 21), frame) << "the pressed frame on r inset 1";
  EXPECT_EQ(At(60, 22), shadow) << "the shadow along the top";
  EXPECT_EQ(At(22, 30), shadow) << "and the left";
  EXPECT_EQ(At(60, 40), face) << "no shadow along the bottom";
  EXPECT_EQ(At(97, 30), face) << "nor the right";
}

TEST_F(Look311, AMixedCheckBoxIsGreyWithoutACross) {
  const TbRect r{20, 20, 38, 120};
  VIObj box;
  MakeObject(box, kLookCheckBox, 4, r, nullptr);
  box.data.flags |= kIObjThreeState;
  box.data.value = 2;
  DrawWithLookHandler(box, 0, Win311());
  // Row 2 of the 12 x 12 box at (24, 23): the 50 % pattern alternates, a cross would not.
  std::string row = Row(25, 25, 10, {{RGB(0, 0, 0), '#'}});
  // Either phase of the pattern will do; what matters is that black changes at every pixel.
  EXPECT_TRUE(row == "#?#?#?#?#?" || row == "?#?#?#?#?#") << row;
}

TEST_F(Look311, AGroupBoxWithoutATitleKeepsFivePixelStubsOfItsTopLine) {
  const TbRect r{20, 20, 80, 120};
  VIObj group;
  MakeObject(group, kLookGroupBox, 20, r, nullptr);
  DrawWithLookHandler(group, 0, Win311());
  TbFontInfo font;
  TbGetFontInfo(&font);
  // The top line lies half a text line below the top of r, so its place is worked out from the
  // port's font and not fixed.
  const int32_t y = r.top + (font.ascent + font.descent + font.leading) / 2;
  // The gap runs from l + 7 - 2 to r - 7 + 2: stubs from l to l + 5 and from r - 5 to r - 2.
  const std::string top = Row(20, y, 100, {{kGround, '.'}});
  // Character i stands for x = 20 + i. Both ends of a stub are drawn, so the left one has six
  // pixels, x = 20 to 25, and the right one four, x = 115 to 118.
  EXPECT_EQ(top.substr(0, 7), "??????.") << top;
  EXPECT_EQ(top.substr(93, 7), "..????.") << top;
}

TEST_F(Look311, AThermometerAtItsMaximumShowsElevenBlocksTheLastCut) {
  // The object keeps only the record's address, as an integer in its result, so the record must
  // outlive the drawing.
  static VI_RangeRecord range{0, 100, 25, 0, 0, {0}};
  const TbRect r{20, 20, 36, 120};
  VIObj bar;
  MakeObject(bar, kLookThermometer, 12, r, nullptr);
  bar.data.result = reinterpret_cast<intptr_t>(&range);
  bar.data.flags |= kIObjActiveValue;
  bar.data.numValue = 100;
  DrawWithLookHandler(bar, 0, Win311());
  // The fill colour is taken from a pixel inside the first block, so the test does not depend on
  // the system colours.
  const COLORREF fill = At(24, 28);
  std::string marks;
  for (int32_t x = 20; x < 120; ++x) marks += At(x, 28) == fill ? '#' : '.';
  int32_t runs = 0;
  // A block is counted where its first pixel has no filled one to its left: "##.#" gives 2. The
  // test for i == 0 comes first, so that marks[i - 1] is not read before the start.
  for (size_t i = 0; i < marks.size(); ++i) runs += marks[i] == '#' && (i == 0 || marks[i - 1] != '#');
  EXPECT_EQ(runs, 11) << marks;
  EXPECT_EQ(marks.substr(93, 7), "#####..") << "the last block ends 2 pixels before the end: " << marks;
}

}  // namespace
