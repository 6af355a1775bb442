// The Platinum form look where its pixels are fixed: cut-corner outlines, the default ring,
// raised lines, the pop-up's triangles, the combo box's parts, button grid cells, the thermometer's
// track and fill, the automatic border and the look's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

constexpr COLORREF kGround = RGB(255, 0, 255);
constexpr COLORREF kBlackPixel = RGB(0, 0, 0);

class PlatinumLook : public LookScreen {
 protected:
  PlatinumLook() : LookScreen(260, 160) {}
  void SetUp() override {
    LookScreen::SetUp();
    Erase(kGround);
  }
  static VI_Handler_Platinum* Platinum() { return dynamic_cast<VI_Handler_Platinum*>(Look(kLookPlatinum)); }
  // The listed pixels that are not black, as "(x, y)" texts.
  std::string NotBlack(std::initializer_list<std::pair<int, int>> points) const {
    std::string missing;
    for (const auto& [x, y] : points)
      if (At(x, y) != kBlackPixel) missing += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
    return missing;
  }
};

TEST_F(PlatinumLook, CutCornerOutlinesPassThroughTheirCorners) {
  struct Case {
    int16_t corner;
    std::initializer_list<std::pair<int, int>> through;
    std::pair<int, int> outside;
  };
  const Case kCases[] = {
      {11, {{13, 10}, {66, 10}, {69, 13}, {69, 26}, {66, 29}, {13, 29}, {10, 26}, {10, 13}}, {10, 10}},
      {4, {{11, 10}, {67, 10}, {68, 11}, {68, 27}, {67, 28}, {11, 28}, {10, 27}, {10, 11}}, {69, 20}},
  };
  for (const Case& c : kCases) {
    Erase(kGround);
    TbForeColor(kTbBlackColor);
    TbPenNormal();
    const TbRect r{10, 10, 30, 70};
    VI_Handler_Platinum::FrameCutCornerRect(&r, c.corner, 0);
    EXPECT_EQ(NotBlack(c.through), "") << "corner " << c.corner;
    EXPECT_EQ(At(c.outside.first, c.outside.second), kGround) << "corner " << c.corner;
  }
}

TEST_F(PlatinumLook, ADefaultButtonsRingIsCutThreePixelsOutside) {
  ASSERT_NE(Platinum(), nullptr);
  VIObj button;
  const TbRect r{20, 20, 40, 80};
  MakeObject(button, kLookPushButton, 2, r, nullptr);
  button.data.flags |= kIObjDefaultRing;
  DrawWithLookHandler(button, 0, Platinum());
  // On (0, 0, 20, 60) the ring passes (0, -3), (59, -3), (62, 0), (62, 19), (59, 22), (0, 22), (-3, 19), (-3, 0).
  EXPECT_EQ(NotBlack({{20, 17}, {79, 17}, {82, 20}, {82, 39}, {79, 42}, {20, 42}, {17, 39}, {17, 20}}), "");
  EXPECT_EQ(At(17, 17), kGround) << "the ring's corner is cut";
}

TEST_F(PlatinumLook, ARaisedHorizontalLineIsWhiteOverGrey) {
  VIObj line;
  MakeObject(line, kLookLine, 6, TbRect{5, 0, 5, 60}, nullptr);
  line.data.borderStyle = 3;
  DrawWithLookHandler(line, 0, Platinum());
  const std::string white = Row(0, 5, 61, {{RGB(255, 255, 255), 'w'}, {kGround, '.'}});
  const std::string grey = Row(0, 6, 62, {{RGB(0x99, 0x99, 0x99), 'g'}, {kGround, '.'}});
  EXPECT_EQ(white, std::string(60, 'w') + ".");
  EXPECT_EQ(grey, "." + std::string(60, 'g') + ".");
}

TEST_F(PlatinumLook, APopupsTrianglesSitRightOfItsSeparator) {
  VIObj popup;
  MakeObject(popup, kLookPopup, 24, TbRect{0, 0, 20, 100}, nullptr);
  DrawWithLookHandler(popup, 0, Platinum());
  EXPECT_EQ(Row(84, 8, 9, {{kBlackPixel, '#'}}), "?#######?") << "the upward base row";
  EXPECT_EQ(Row(84, 11, 9, {{kBlackPixel, '#'}}), "?#######?") << "the downward base row";
  EXPECT_EQ(Row(84, 5, 9, {{kBlackPixel, '#'}}), "????#????") << "the upward apex";
}

TEST_F(PlatinumLook, ATextComboBoxHasItsButtonFrom77AndItsFieldInside) {
  VIObj combo;
  MakeObject(combo, kLookComboBox, 25, TbRect{0, 0, 20, 100}, nullptr);
  DrawWithLookHandler(combo, 0, Platinum());
  EXPECT_EQ(At(77, 10), kBlackPixel) << "the button's outline at x 77";
  EXPECT_EQ(At(1, 10), kBlackPixel) << "the field's frame around (2, 2, 18, 71)";
  EXPECT_EQ(At(71, 10), kBlackPixel);
  EXPECT_EQ(At(30, 10), RGB(255, 255, 255)) << "the field erased in entry 0";
}

TEST_F(PlatinumLook, GridCellsLieBetweenTheirBoundaries) {
  VI_Handler_Platinum* look = Platinum();
  const TbRect bounds{0, 0, 40, 90};
  TbRect cell{};
  ASSERT_TRUE(look->GetGridCellRect(bounds, 2, 3, 2, cell));
  EXPECT_EQ(std::to_string(cell.top) + "," + std::to_string(cell.left) + "," + std::to_string(cell.bottom) + "," +
                std::to_string(cell.right),
            "0,29,19,59");
  ASSERT_TRUE(look->GetGridCellRect(bounds, 6, 3, 2, cell));
  EXPECT_EQ(cell.right, 89) << "the last boundary is r - 1";
  EXPECT_FALSE(look->GetGridCellRect(bounds, 7, 3, 2, cell));
  EXPECT_FALSE(look->GetGridCellRect(bounds, 0, 3, 2, cell));
  EXPECT_EQ(look->GetGridCellAt(bounds, 3, 2, 42, TbPoint{50, 10}), 42) << "outside: the default";
  EXPECT_EQ(look->GetGridCellAt(bounds, 3, 2, 42, TbPoint{25, 35}), 5);
}

// The button's face and relief by state: raised in states 0 and 2, sunk in state 1, none in state 3
// (whose face is the port's background), none when disabled, whose outline is grey.
TEST_F(PlatinumLook, APushButtonsFaceAndReliefFollowItsState) {
  const TbRect r{20, 20, 40, 80};  // l 20, t 20, r 80, b 40
  constexpr COLORREF kFace = RGB(0xDD, 0xDD, 0xDD), kPressedFace = RGB(0x66, 0x66, 0x66);
  constexpr COLORREF kPortBack = RGB(1, 2, 3);  // stands for whatever background the port had
  struct Case {
    int32_t state;
    bool enabled;
    COLORREF face, lowerShadow, upperLight, outline;
  };
  const Case kCases[] = {
      {kHiliteNormal, true, kFace, RGB(0x77, 0x77, 0x77), RGB(255, 255, 255), kBlackPixel},
      {kHilitePressedOutside, true, kFace, RGB(0x77, 0x77, 0x77), RGB(255, 255, 255), kBlackPixel},
      {kHilitePressed, true, kPressedFace, RGB(0x99, 0x99, 0x99), RGB(0x55, 0x55, 0x55), kBlackPixel},
      {kHiliteHighlighted, true, kPortBack, kGround, kPortBack, kBlackPixel},
      {kHiliteNormal, false, kFace, kGround, kFace, RGB(0x88, 0x88, 0x88)},
  };
  for (const Case& c : kCases) {
    Erase(kGround);
    VIObj button;
    MakeObject(button, kLookPushButton, 2, r, nullptr);
    if (!c.enabled) button.data.flags &= ~kIObjEnabled;
    button.hiliteState = c.state;
    DrawWithLookHandler(button, 0, Platinum());
    const std::string which = "state " + std::to_string(c.state) + (c.enabled ? "" : " disabled");
    const COLORREF face = At(50, 30);
    auto expected = [face](COLORREF e) { return e == kPortBack ? face : e; };
    if (c.face != kPortBack) EXPECT_EQ(face, c.face) << which << ": the face";
    EXPECT_EQ(At(40, 38), expected(c.lowerShadow)) << which << ": the lower relief (b - 2), ground without one";
    EXPECT_EQ(At(40, 22), expected(c.upperLight)) << which << ": the upper relief (t + 2), face without one";
    EXPECT_EQ(At(50, 20), c.outline) << which << ": the outline";
  }
}

// A disabled pop-up keeps only its separator at r - 20 and grey triangles.
TEST_F(PlatinumLook, ADisabledPopupsArrowsAreGreyWithoutTheirRelief) {
  VIObj popup;
  MakeObject(popup, kLookPopup, 24, TbRect{0, 0, 20, 100}, nullptr);
  popup.data.flags &= ~kIObjEnabled;
  DrawWithLookHandler(popup, 0, Platinum());
  constexpr COLORREF kGrey = RGB(0x99, 0x99, 0x99);
  EXPECT_EQ(Row(84, 8, 9, {{kGrey, 'g'}}), "?ggggggg?") << "the upward base row";
  EXPECT_EQ(Row(84, 11, 9, {{kGrey, 'g'}}), "?ggggggg?") << "the downward base row";
  EXPECT_EQ(At(80, 10), RGB(0xAA, 0xAA, 0xAA)) << "the separator";
  EXPECT_EQ(At(78, 10), RGB(0xDD, 0xDD, 0xDD)) << "no enabled separator at r - 22";
  EXPECT_EQ(At(50, 0), RGB(0x88, 0x88, 0x88)) << "the grey outline";
}

// Only a disabled check box or radio button in state 0 greys its title; in state 1 it keeps the
// object's foreground.
TEST_F(PlatinumLook, ADisabledRadioButtonGreysItsTitleOnlyInStateZero) {
  constexpr COLORREF kGrey = RGB(0x99, 0x99, 0x99);
  const TbRect title{0, 16, 20, 120};
  // The darkest channel of the title's pixels: about 0x99 when greyed, near 0 in the foreground.
  auto darkest = [this, &title] {
    int32_t least = 255;
    for (int32_t y = title.top; y < title.bottom; ++y)
      for (int32_t x = title.left; x < title.right; ++x) {
        const COLORREF p = At(x, y);
        least = std::min<int32_t>(least, std::min({GetRValue(p), GetGValue(p), GetBValue(p)}));
      }
    return least;
  };
  for (int32_t state : {kHiliteNormal, kHilitePressed}) {
    Erase(RGB(255, 255, 255));
    VIObj radio;
    MakeObject(radio, kLookRadioButton, 3, TbRect{0, 0, 20, 120}, "Choice");
    radio.data.flags &= ~kIObjEnabled;
    radio.hiliteState = state;
    DrawWithLookHandler(radio, 0, Platinum());
    if (state == kHiliteNormal) {
      EXPECT_GE(darkest(), 0x90) << "a grey title";
      EXPECT_LE(darkest(), 0x99) << "a title drawn";
    } else {
      EXPECT_LT(darkest(), 0x40) << "the foreground kept";
    }
  }
}

// A grid's boundaries are lit white right of them and shaded grey left of them; the chosen cell is
// sunk (grey then light grey inside its top left), and a cell frame drawn released is raised.
TEST_F(PlatinumLook, AButtonGridsBoundariesAreEtchedAndItsValueSunk) {
  VIObj grid;
  MakeObject(grid, kLookButtonGrid, 16, TbRect{0, 0, 40, 90}, "3;2");
  grid.data.value = 2;  // (0, 29, 19, 59)
  DrawWithLookHandler(grid, 0, Platinum());
  constexpr COLORREF kWhite = RGB(255, 255, 255), kGrey = RGB(0x99, 0x99, 0x99), kLight = RGB(0xDD, 0xDD, 0xDD);
  EXPECT_EQ(At(1, 30), kWhite) << "white right of the first boundary";
  EXPECT_EQ(At(58, 30), kGrey) << "grey left of the third";
  EXPECT_EQ(At(60, 30), kWhite) << "white right of the third";
  EXPECT_EQ(At(88, 30), kGrey) << "grey left of the last";
  EXPECT_EQ(At(40, 1), kGrey) << "the chosen cell's top inside line";
  EXPECT_EQ(At(40, 2), kLight) << "its light line under it";
  EXPECT_EQ(At(30, 10), kGrey) << "its left inside line";
  Platinum()->DrawGridCellFrame(TbRect{0, 0, 40, 90}, 4, 3, 2, false);  // (19, 0, 39, 29)
  EXPECT_EQ(At(10, 20), kWhite) << "the released cell's top";
  EXPECT_EQ(At(10, 38), kGrey) << "its bottom";
  EXPECT_EQ(At(28, 30), kGrey) << "its right";
}

TEST_F(PlatinumLook, AHorizontalThermometerSplitsItsTrackAtTheValue) {
  static VI_RangeRecord range{0, 100, 25, 0, kGaugeShowGraduation | kGaugeShowLabels, {0}};
  VIObj bar;
  MakeObject(bar, kLookThermometer, 12, TbRect{0, 0, 30, 120}, nullptr);
  bar.data.result = reinterpret_cast<intptr_t>(&range);
  bar.data.flags |= kIObjActiveValue;
  bar.data.numValue = 40;
  DrawWithLookHandler(bar, 0, Platinum());
  // T is (3, 0, 17, 120): the fill from x 2 to 47 ends in a black column; the rest starts with a
  // #555555 line at 48 and is #BBBBBB inside.
  EXPECT_EQ(At(47, 10), kBlackPixel);
  EXPECT_EQ(At(48, 10), RGB(0x55, 0x55, 0x55));
  EXPECT_EQ(At(80, 10), RGB(0xBB, 0xBB, 0xBB));
  EXPECT_EQ(At(0, 3), RGB(0xAA, 0xAA, 0xAA)) << "the track's sunken edge";
}

// Disabled, the thermometer's track inset 2 is framed white, one pixel further in #555555, and the
// inside is #CCCCCC; without the active-value flag a track of 20 pixels or less has no fill; the
// hidden display form draws nothing at all.
TEST_F(PlatinumLook, AThermometerDisabledShortOrHidden) {
  static VI_RangeRecord scaled{0, 100, 25, 0, kGaugeShowGraduation | kGaugeShowLabels, {0}};
  static VI_RangeRecord plain{0, 100, 25, 0, 0, {0}};
  static VI_RangeRecord hidden{0, 100, 25, 0, kGaugeHiddenForm, {0}};
  VIObj bar;
  MakeObject(bar, kLookThermometer, 12, TbRect{0, 0, 30, 120}, nullptr);
  bar.data.result = reinterpret_cast<intptr_t>(&scaled);
  bar.data.flags = kIObjActiveValue;  // disabled
  bar.data.numValue = 40;
  DrawWithLookHandler(bar, 0, Platinum());
  EXPECT_EQ(At(2, 5), RGB(255, 255, 255)) << "the white frame at (5, 2, 15, 118)";
  EXPECT_EQ(At(117, 14), RGB(255, 255, 255));
  EXPECT_EQ(At(3, 6), RGB(0x55, 0x55, 0x55)) << "the dark frame one pixel in";
  EXPECT_EQ(At(90, 10), RGB(0xCC, 0xCC, 0xCC)) << "the inside of the rest";

  Erase(kGround);
  VIObj shortBar;
  MakeObject(shortBar, kLookThermometer, 12, TbRect{0, 0, 16, 24}, nullptr);
  shortBar.data.result = reinterpret_cast<intptr_t>(&plain);
  DrawWithLookHandler(shortBar, 0, Platinum());
  EXPECT_EQ(At(10, 8), RGB(0xBB, 0xBB, 0xBB)) << "no fill: the rest's paint";

  Erase(kGround);
  VIObj none;
  MakeObject(none, kLookThermometer, 12, TbRect{0, 0, 30, 120}, nullptr);
  none.data.result = reinterpret_cast<intptr_t>(&hidden);
  none.data.flags |= kIObjActiveValue;
  none.data.numValue = 40;
  DrawWithLookHandler(none, 0, Platinum());
  EXPECT_EQ(Count(kGround, TbRect{0, 0, 30, 120}), 30 * 120) << "the hidden form draws nothing";
}

// A ruler without ticks has its groove through (2, 6) ... (1, 7); with ticks and labels on the near
// side its thumb at 40 % is the pentagon (43, 0), (55, 0), (56, 1), (56, 9), (50, 15), (48, 15),
// (42, 9), (42, 1), outlined black.
TEST_F(PlatinumLook, ARulersGrooveAndPentagonThumbPassThroughTheirCorners) {
  static VI_RangeRecord plain{0, 100, 25, 0, 0, {0}};
  static VI_RangeRecord scaled{0, 100, 25, 0, kGaugeShowGraduation | kGaugeShowLabels, {0}};
  VIObj groove;
  MakeObject(groove, kLookRuler, 12, TbRect{0, 0, 30, 120}, nullptr);
  groove.data.result = reinterpret_cast<intptr_t>(&plain);
  groove.data.flags |= kIObjActiveValue;
  groove.data.numValue = 100;  // the thumb out of the way at the right end
  DrawWithLookHandler(groove, 0, Platinum());
  for (const auto& [x, y] : {std::pair{2, 6}, {60, 6}, {1, 7}, {1, 9}, {2, 10}, {60, 10}})
    EXPECT_NE(At(x, y), kGround) << "the groove's outline at (" << x << ", " << y << ")";
  EXPECT_EQ(At(60, 12), kGround) << "below the groove";

  Erase(kGround);
  VIObj ruler;
  MakeObject(ruler, kLookRuler, 12, TbRect{0, 0, 30, 120}, nullptr);
  ruler.data.result = reinterpret_cast<intptr_t>(&scaled);
  ruler.data.flags |= kIObjActiveValue;
  ruler.data.numValue = 40;
  DrawWithLookHandler(ruler, 0, Platinum());
  EXPECT_EQ(NotBlack({{43, 0}, {55, 0}, {56, 1}, {56, 9}, {50, 15}, {48, 15}, {42, 9}, {42, 1}}), "");
  EXPECT_EQ(At(49, 16), kGround) << "nothing below the point";
}

TEST_F(PlatinumLook, TheAutomaticBorderAndTheLooksColours) {
  VI_Handler_Platinum* look = Platinum();
  struct Case {
    uint8_t type;
    int16_t look;
  };
  const Case kCases[] = {{0, 4}, {1, 4}, {6, 4}, {18, 4}, {22, 4}, {23, 4}, {255, 4}, {2, -1}, {24, -1}};
  for (const Case& c : kCases) {
    VIObj object;
    object.data.objectType = c.type;
    object.data.borderStyle = 6;
    EXPECT_EQ(look->GetObjectLook(object), c.look) << "form type " << int(c.type);
  }
  TbRGBColor color{};
  EXPECT_FALSE(look->GetLookColor(-7, color));
  ASSERT_TRUE(look->GetLookColor(-2, color));
  EXPECT_EQ(color.red, 0xDDDD);
}

TEST_F(PlatinumLook, ColourModelsGoThereAndBack) {
  const TbRGBColor kColours[] = {{0xFFFF, 0, 0}, {0x3131, 0x3131, 0x9C9C}, {0x8888, 0x8888, 0x8888}};
  for (const TbRGBColor& c : kColours) {
    TbRGBColor hsl{}, back{};
    RGBToHSL(c, &hsl);
    HSLToRGB(hsl, &back);
    EXPECT_NEAR(back.red, c.red, 2);
    EXPECT_NEAR(back.green, c.green, 2);
    EXPECT_NEAR(back.blue, c.blue, 2);
    double h = 0, s = 0, v = 0;
    RGBToHSV(c, &h, &s, &v);
    HSVToRGB(h, s, v, &back);
    EXPECT_NEAR(back.red, c.red, 2);
    EXPECT_NEAR(back.blue, c.blue, 2);
  }
}

}  // namespace
