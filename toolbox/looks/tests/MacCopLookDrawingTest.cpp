// The Mac OS and Cop view looks' own drawings, pixel by pixel on an offscreen painter: the boxes,
// arrows, tracks, thumbs and pop-up buttons where they differ from the Windows look.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr COLORREF kGround = RGB(255, 0, 255);  // under what is drawn, so that white shows
constexpr COLORREF kGrey88 = RGB(0x88, 0x88, 0x88);
constexpr COLORREF kFaceDD = RGB(0xDD, 0xDD, 0xDD);
constexpr COLORREF kGreyEE = RGB(0xEE, 0xEE, 0xEE);
constexpr COLORREF kGreyAA = RGB(0xAA, 0xAA, 0xAA);
constexpr COLORREF kGrey77 = RGB(0x77, 0x77, 0x77);
constexpr COLORREF kGrey99 = RGB(0x99, 0x99, 0x99);
constexpr COLORREF kLavender66 = RGB(0x66, 0x66, 0xCC);
constexpr COLORREF kLavender33 = RGB(0x33, 0x33, 0x99);
constexpr COLORREF kRamp3 = RGB(179, 179, 179);

using Legend = std::initializer_list<std::pair<COLORREF, char>>;

class MacCopLookDrawing : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void Clear() {
    canvas.painter.SetFillRGB(kGround);
    canvas.painter.FillRectCoords(0, 0, 80, 40);
  }
  std::string Row(int32_t x, int32_t y, int32_t count, Legend legend) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) {
      const COLORREF c = canvas.At(x + i, y);
      char letter = c == kGround ? '.' : '?';
      for (const auto& [color, l] : legend)
        if (c == color) letter = l;
      s += letter;
    }
    return s;
  }
  std::string Column(int32_t x, int32_t y, int32_t count, Legend legend) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) s += Row(x, y + i, 1, legend);
    return s;
  }

  Canvas canvas{80, 40};
  VMacLookHandler mac;
  VCopLookHandler cop;
};

TEST_F(MacCopLookDrawing, AMacCheckBoxIsAWhiteBoxCrossedWhenCheckedAndGreyWhenDisabled) {
  VStr<31> label;
  label.FromAnsiCString("Check");
  struct Case {
    int32_t state;
    const char* topEdge;   // row E from x = L + 3 to L + 17
    const char* diagonal;  // row E + 3 from x = L + 3 to L + 17
    COLORREF labelColor;
  };
  // Box (L + 4, E, 12, 12) with E = T + (16 - 12) / 2 = T + 2; its cross's lines run from x = L + 4
  // to L + 16, both ends drawn, so they end one pixel right of the box.
  const Case kCases[] = {
      {kElementNormal, ".kkkkkkkkkkkk..", ".kwwwwwwwwwwk..", kBlack},
      {kElementOn, ".kkkkkkkkkkkkk.", ".kwwkwwwwwkwk..", kBlack},
      {kElementMixed, ".kkkkkkkkkkkk..", ".k3333333333k..", kBlack},
      {kElementDisabledChecked, ".ggggggggggggg.", ".gwwgwwwwwgwg..", kGrey88},
      {kElementDisabledMixed, ".gggggggggggg..", ".g3333333333g..", kGrey88},
  };
  // Its colour indexes come through the painter's handler, the one of the Mac OS look kind.
  canvas.painter.SetLook(1);
  for (const Case& c : kCases) {
    Clear();
    ASSERT_TRUE(mac.DrawElement(canvas.painter, kElementCheckBox, c.state, 0, 0, 70, 16, &label, nullptr));
    const Legend legend = {{kBlack, 'k'}, {kWhite, 'w'}, {kGrey88, 'g'}, {kRamp3, '3'}};
    EXPECT_EQ(Row(3, 2, 15, legend), c.topEdge) << "state " << c.state;
    EXPECT_EQ(Row(3, 5, 15, legend), c.diagonal) << "state " << c.state;
    EXPECT_GT(canvas.Count(c.labelColor, 20, 0, 70, 16), 5) << "the label, state " << c.state;
  }
}

TEST_F(MacCopLookDrawing, TheMacScrollArrowDoesNotMoveWhenPressed) {
  std::string drawn[2];
  const int32_t states[2] = {kElementNormal, kElementPushed};
  for (int k = 0; k < 2; ++k) {
    Clear();
    mac.DrawElement(canvas.painter, kElementUpArrow, states[k], 10, 10, 16, 16, nullptr, nullptr);
    for (int32_t y = 11; y < 16; ++y) drawn[k] += Row(11, y, 9, {{kBlack, '#'}}) + "|";
  }
  // The 9 x 5 arrow's top-left corner at (L + 1, T + 1) in both states.
  EXPECT_EQ(drawn[0], drawn[1]);
  EXPECT_NE(drawn[0].find('#'), std::string::npos) << drawn[0];
}

TEST_F(MacCopLookDrawing, AMacHeaderCellIsAWhiteBoxOutlinedInBlack) {
  mac.DrawElement(canvas.painter, kElementHeaderCell, kElementNormal, 2, 2, 20, 10, nullptr, nullptr);
  const Legend legend = {{kBlack, 'k'}, {kWhite, 'w'}};
  EXPECT_EQ(Row(1, 2, 22, legend), ".kkkkkkkkkkkkkkkkkkkk.");
  EXPECT_EQ(Row(1, 6, 22, legend), ".kwwwwwwwwwwwwwwwwwwk.");
}

TEST_F(MacCopLookDrawing, TheCopTrackIsFlatWhenDisabledOrFlatAndSunkenOtherwise) {
  const Legend legend = {{kGreyEE, 'e'}, {kGreyAA, 'a'}, {kGrey77, '7'}, {kGrey88, '8'},
                         {RGB(0xCC, 0xCC, 0xCC), 'c'}, {RGB(0xBB, 0xBB, 0xBB), 'b'}};
  for (int32_t state : {kElementDisabled, kElementFlat}) {
    Clear();
    cop.DrawElement(canvas.painter, kElementHorizontalTrack, state, 0, 0, 20, 16, nullptr, nullptr);
    EXPECT_EQ(Column(5, 0, 16, legend), std::string(16, 'e')) << "state " << state;
  }
  Clear();
  cop.DrawElement(canvas.painter, kElementHorizontalTrack, kElementNormal, 0, 0, 20, 16, nullptr, nullptr);
  EXPECT_EQ(Column(5, 0, 16, legend), "a78aaaaaaaaaabca") << "the sunken well's lines";
}

TEST_F(MacCopLookDrawing, CopThumbsHaveRidgesOnlyWhenTenPixelsWide) {
  struct Case {
    int32_t element, width, height;
    bool ridged;
  };
  const Case kCases[] = {{kElementHorizontalThumb, 9, 16, false},
                         {kElementHorizontalThumb, 10, 16, true},
                         {kElementVerticalThumb, 16, 8, true},
                         {kElementVerticalThumb, 8, 30, false}};
  for (const Case& c : kCases) {
    Clear();
    cop.DrawElement(canvas.painter, c.element, kElementNormal, 0, 0, c.width, c.height, nullptr, nullptr);
    // The ridges' dark lines are lavender 53; the thumb's own bevel has none.
    EXPECT_EQ(canvas.Count(kLavender33, 0, 0, c.width, c.height) > 0, c.ridged)
        << "element " << c.element << " " << c.width << " x " << c.height;
  }
  Clear();
  cop.DrawElement(canvas.painter, kElementHorizontalThumb, kElementPushed, 0, 0, 20, 16, nullptr, nullptr);
  EXPECT_EQ(canvas.At(5, 5), kLavender66) << "pushed: the face one step darker";
}

TEST_F(MacCopLookDrawing, TheCopPopupButtonDrawsItsHighlightAndDividerFrom26PixelsWide) {
  struct Case {
    int32_t state, width;
    bool highlight, divider;
  };
  const Case kCases[] = {{kElementNormal, 25, false, false},
                         {kElementNormal, 26, true, true},
                         {kElementDisabled, 25, false, true},
                         {kElementDisabled, 40, false, true}};
  for (const Case& c : kCases) {
    Clear();
    cop.DrawElement(canvas.painter, kElementComboButton, c.state, 0, 0, c.width, 20, nullptr, nullptr);
    const int32_t R = c.width - 1;
    // The left highlight runs down x = L + 2; the divider down x = R - 21, below its top pixel.
    EXPECT_EQ(canvas.At(2, 10) == kWhite, c.highlight) << "state " << c.state << ", " << c.width << " wide";
    EXPECT_EQ(canvas.At(R - 21, 10) == kGreyAA, c.divider) << "state " << c.state << ", " << c.width << " wide";
  }
}

TEST_F(MacCopLookDrawing, CopArrowsAreChevronsAndVanishInTheFlatState) {
  for (int32_t element : {kElementLeftArrow, kElementRightArrow, kElementUpArrow, kElementDownArrow}) {
    Clear();
    cop.DrawElement(canvas.painter, element, kElementFlat, 0, 0, 16, 16, nullptr, nullptr);
    EXPECT_EQ(canvas.Count(kGround, 0, 0, 16, 16), 256) << "element " << element;
  }
  Clear();
  cop.DrawElement(canvas.painter, kElementDownArrow, kElementNormal, 0, 0, 16, 16, nullptr, nullptr);
  // CX = CY = 8: rows y = 6 to 9 from 4 + i to 11 - i.
  const Legend legend = {{kBlack, '#'}, {kFaceDD, '.'}, {kWhite, 'w'}, {kGreyAA, 'a'}};
  std::string rows;
  for (int32_t y = 5; y <= 10; ++y) rows += Row(1, y, 13, legend) + "|";
  EXPECT_EQ(rows, "w............|w..########..|w...######...|w....####....|w.....##.....|w............|");
  Clear();
  cop.DrawElement(canvas.painter, kElementLeftArrow, kElementDisabled, 0, 0, 16, 16, nullptr, nullptr);
  EXPECT_EQ(canvas.Count(kBlack, 0, 0, 16, 16), 0) << "disabled: the chevron in grey";
  EXPECT_GT(canvas.Count(kGrey77, 0, 0, 16, 16), 20);
  EXPECT_EQ(canvas.Count(kGrey99, 0, 0, 16, 16), 0) << "and without the bevel";
}

}  // namespace
