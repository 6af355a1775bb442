// The Platinum form look where its pixels are fixed: cut-corner outlines, the default ring,
// raised lines, the pop-up's triangles, the combo box's parts, button grid cells, the thermometer's
// track and fill, the automatic border and the look's colours.
#include <gtest/gtest.h>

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
