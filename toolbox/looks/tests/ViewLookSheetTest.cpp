// The sheets of the view looks (Windows, Mac OS, Cop): every look element in the states its users
// pass, drawn by a painter on a window of the headless screen and saved as a PNG beside the form
// looks' sheets; and single elements of each look checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/looks/VWinLookHandler.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/values/VStrInMem.h"

namespace {

struct ElementRow {
  const char* label;
  int32_t element;
  int32_t width, height;
  const char* text;
};

const ElementRow kElements[] = {
    {"face", kElementFace, 60, 16, nullptr},
    {"separator", kElementSeparator, 60, 2, nullptr},
    {"toggle key", kElementToggleKey, 60, 18, "Key"},
    {"list item", kElementListItem, 60, 16, "Item"},
    {"text field", kElementTextField, 60, 20, "Field"},
    {"menu item", kElementMenuItem, 60, 16, "Menu"},
    {"menu item 6", kElementMenuItemSmall, 60, 16, "Menu"},
    {"menu separator", kElementMenuSeparator, 60, 2, nullptr},
    {"menu button", kElementMenuButtonItem, 60, 16, "Button"},
    {"push button", kElementPushButton, 60, 20, "Push"},
    {"toolbar button", kElementToolbarButton, 60, 20, "Tool"},
    {"caption", kElementCaption, 60, 16, "Caption"},
    {"radio button", kElementRadioButton, 70, 16, "Radio"},
    {"check box", kElementCheckBox, 70, 16, "Check"},
    {"grip", kElementGrip, 6, 20, nullptr},
    {"groove", kElementGroove, 60, 8, nullptr},
    {"raised edge", kElementRaisedEdge, 60, 14, nullptr},
    {"sunken edge", kElementSunkenEdge, 60, 14, nullptr},
    {"etched frame", kElementEtchedFrame, 60, 14, nullptr},
    {"track", kElementHorizontalTrack, 60, 16, nullptr},
    {"vertical track", kElementVerticalTrack, 16, 40, nullptr},
    {"thumb", kElementHorizontalThumb, 40, 16, nullptr},
    {"vertical thumb", kElementVerticalThumb, 16, 40, nullptr},
    {"bar outline", kElementScrollBarBack, 60, 16, nullptr},
    {"splitter", kElementSplitterAcross, 60, 6, nullptr},
    {"splitter along", kElementSplitterAlong, 60, 6, nullptr},
    {"left arrow", kElementLeftArrow, 16, 16, nullptr},
    {"right arrow", kElementRightArrow, 16, 16, nullptr},
    {"up arrow", kElementUpArrow, 16, 16, nullptr},
    {"down arrow", kElementDownArrow, 16, 16, nullptr},
    {"drop-down arrow", kElementDropDownArrow, 16, 16, nullptr},
    {"progress fill", kElementProgressFill, 60, 12, nullptr},
    {"combo button", kElementComboButton, 80, 20, "Combo"},
    {"pop-up title", kElementPopupTitle, 80, 18, "Pop-up"},
    {"combo field", kElementComboField, 90, 20, "Field"},
    {"pop-up field", kElementPopupField, 90, 18, "Pop-up"},
    {"raised face", kElementRaisedFace, 60, 16, nullptr},
    {"header item", kElementHeaderItem, 80, 18, nullptr},
    {"header cell", kElementHeaderCell, 80, 18, "Header"},
    {"no drawing", kElementWholeScrollBar, 60, 14, nullptr},
};

const struct {
  const char* name;
  int32_t state;
} kStates[] = {{"normal", kElementNormal}, {"on", kElementOn},          {"mixed", kElementMixed},
               {"hot", kElementHot},       {"disabled", kElementDisabled}, {"disabled on", kElementDisabledChecked},
               {"pushed", kElementPushed}, {"flat", kElementFlat}};

constexpr int16_t kLabelWidth = 100, kColumnWidth = 96, kRowGap = 6;
constexpr COLORREF kGround = RGB(176, 196, 222);

int16_t SheetHeight() {
  int32_t h = 36;
  for (const ElementRow& row : kElements) h += row.height + kRowGap;
  return int16_t(h);
}

class ViewLookSheet : public LookScreen {
 protected:
  ViewLookSheet() : LookScreen(int16_t(kLabelWidth + std::size(kStates) * kColumnWidth), SheetHeight()) {}

  // Draws every element in every state with the look, its colour indexes through the painter's
  // handler of the look kind, saves the sheet and answers the cells that stayed the ground colour.
  std::string DrawSheet(VLookHandler& look, int16_t lookKind, const char* title, const std::string& name) {
    Erase(kGround);
    TbTextSize(9);
    Label(4, 14, title);
    for (size_t s = 0; s < std::size(kStates); ++s)
      Label(int16_t(kLabelWidth + s * kColumnWidth), 28, kStates[s].name);
    VScreenPainter painter(TbGetPortHDCOf(&window->port));
    painter.SetLook(lookKind);
    std::string blank;
    int32_t y = 36;
    const uint8_t sortUp = VWinLookHandler::kSortUp;
    for (const ElementRow& row : kElements) {
      Label(4, int16_t(y + 11), row.label);
      for (size_t s = 0; s < std::size(kStates); ++s) {
        const int32_t x = kLabelWidth + int32_t(s) * kColumnWidth;
        VStr<31> text;
        if (row.text) text.FromAnsiCString(row.text);
        const int32_t values[5] = {sortUp, 0, 0, 0, 0};
        EXPECT_TRUE(look.DrawElement(painter, row.element, kStates[s].state, x, y, row.width, row.height,
                                     row.text ? &text : nullptr, values));
        const TbRect cell{int16_t(y), int16_t(x), int16_t(y + row.height), int16_t(x + row.width)};
        if (Count(kGround, cell) == row.width * row.height)
          blank += std::string(row.label) + " " + kStates[s].name + "; ";
      }
      y += row.height + kRowGap;
    }
    EXPECT_TRUE(Save(name));
    return blank;
  }
};

// The flat toolbar button is only its face and caption; an arrow pressed while checked and a
// disabled separator draw themselves fully: no cell may stay empty but the bar outline, which this
// look leaves to the track.
TEST_F(ViewLookSheet, TheWindowsLookDrawsEveryElementInEveryState) {
  VWinLookHandler look;
  std::string expected;
  for (const auto& state : kStates) expected += std::string("bar outline ") + state.name + "; ";
  EXPECT_EQ(DrawSheet(look, 2, "Windows view look", "view-look-windows"), expected);
}

TEST_F(ViewLookSheet, TheMacOSLookDrawsEveryElementInEveryState) {
  VMacLookHandler look;
  std::string expected;
  for (const auto& state : kStates) expected += std::string("bar outline ") + state.name + "; ";
  EXPECT_EQ(DrawSheet(look, 1, "Mac OS view look", "view-look-macos"), expected);
}

// The Cop look's scroll arrows vanish in the flat state, and its drop-down arrow, a push button
// without a face or an icon in the states it has none for; everything else is drawn.
TEST_F(ViewLookSheet, TheCopLookDrawsEveryElementInEveryState) {
  VCopLookHandler look;
  EXPECT_EQ(DrawSheet(look, 4, "Cop view look", "view-look-cop"),
            "left arrow flat; right arrow flat; up arrow flat; down arrow flat; drop-down arrow disabled on; "
            "drop-down arrow flat; ");
}

TEST_F(ViewLookSheet, ADisabledCheckedBoxShowsItsBitmapAndAGreyLabelOverAHighlight) {
  Erase(kGround);
  VWinLookHandler look;
  VScreenPainter painter(TbGetPortHDCOf(&window->port));
  VStr<31> text;
  text.FromAnsiCString("Check");
  look.DrawElement(painter, kElementCheckBox, kElementDisabledChecked, 10, 10, 90, 16, &text, nullptr);
  EXPECT_GT(look.LoadCheckBitmap(painter, kElementDisabledChecked).GetWidth(), 0)
      << "the disabled checked bitmap is loaded";
  EXPECT_NE(At(10 + 4 + 6, 10 + 8), kGround) << "the bitmap lies 4 pixels in, centred";
  const TbRect label{10, 30, 26, 100};
  EXPECT_GT(Count(GetSysColor(COLOR_GRAYTEXT), label), 0) << "the label is grey";
  EXPECT_GT(Count(GetSysColor(COLOR_BTNHIGHLIGHT), label), 0) << "over its highlight shadow";
  EXPECT_EQ(Count(GetSysColor(COLOR_WINDOWTEXT), label), 0);
}

TEST_F(ViewLookSheet, ScrollArrowsAreTheirBitmapsShapeCentredOnTheButton) {
  Erase(kGround);
  VWinLookHandler look;
  VScreenPainter painter(TbGetPortHDCOf(&window->port));
  // A 16-pixel button at (10, 10): the arrow area is (11, 11, 13, 13); the left arrow's 4 x 7
  // bitmap goes to (11 + 6 - 2, 11 + 6 - 3).
  look.DrawElement(painter, kElementLeftArrow, kElementNormal, 10, 10, 16, 16, nullptr, nullptr);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  std::string rows;
  for (int32_t y = 13; y <= 21; ++y) rows += Row(14, y, 6, {{RGB(0, 0, 0), '#'}, {face, '.'}}) + "|";
  EXPECT_EQ(rows, "......|....#.|...##.|..###.|.####.|..###.|...##.|....#.|......|");
}

// States without a bitmap of their own share the normal one, loaded once into its slot; the
// others have theirs; the down and drop-down arrows share one.
TEST_F(ViewLookSheet, BitmapsAreLoadedByStateIntoTheirSlots) {
  VWinLookHandler look;
  VScreenPainter painter(TbGetPortHDCOf(&window->port));
  VIcon& hot = look.LoadCheckBitmap(painter, kElementHot);
  EXPECT_GT(hot.GetWidth(), 0) << "the normal check box";
  EXPECT_EQ(&look.LoadCheckBitmap(painter, kElementNormal), &hot);
  EXPECT_EQ(&look.LoadCheckBitmap(painter, kElementHotOn), &hot);
  const int32_t own[] = {kElementOn, kElementMixed, kElementPushed, kElementPushedChecked, kElementPushedMixed,
                         kElementDisabled, kElementDisabledChecked, kElementDisabledMixed};
  for (int32_t state : own) {
    EXPECT_NE(&look.LoadCheckBitmap(painter, state), &hot) << "state " << state;
    EXPECT_GT(look.LoadRadioBitmap(painter, state).GetWidth(), 0) << "state " << state;
    EXPECT_NE(&look.LoadRadioBitmap(painter, state), &look.LoadCheckBitmap(painter, state));
  }
  EXPECT_EQ(&look.LoadArrowBitmap(painter, kElementDownArrow), &look.LoadArrowBitmap(painter, kElementDropDownArrow));
  EXPECT_NE(&look.LoadArrowBitmap(painter, kElementUpArrow), &look.LoadArrowBitmap(painter, kElementDownArrow));
  EXPECT_GT(look.LoadArrowBitmap(painter, kElementLeftArrow).GetWidth(), 0);
}

// The round and the square bitmaps leave the ground outside their masks.
TEST_F(ViewLookSheet, BitmapsLeaveTheGroundOutsideTheirMask) {
  Erase(kGround);
  VWinLookHandler look;
  VScreenPainter painter(TbGetPortHDCOf(&window->port));
  // A 16-pixel-high radio button at (10, 10): its 12 x 12 circle at (14, 12).
  look.DrawElement(painter, kElementRadioButton, kElementNormal, 10, 10, 80, 16, nullptr, nullptr);
  EXPECT_EQ(At(14, 12), kGround) << "the circle's corner";
  EXPECT_EQ(At(25, 23), kGround);
  EXPECT_NE(At(20, 18), kGround) << "its middle";
  look.DrawElement(painter, kElementCheckBox, kElementOn, 10, 40, 80, 16, nullptr, nullptr);
  EXPECT_EQ(At(14 + 13, 41 + 6), kGround) << "right of the 13-pixel box";
}

// The Mac OS look's arrows and the Cop look's boxes, radios and drop arrow come by name the same
// way: each state's own icon, the normal one for the others, one icon per direction.
TEST_F(ViewLookSheet, TheMacAndCopLooksLoadTheirOwnBitmaps) {
  VScreenPainter painter(TbGetPortHDCOf(&window->port));
  VMacLookHandler mac;
  VWinLookHandler windows;
  struct ArrowCase {
    int32_t element;
    int32_t width, height;
  };
  const ArrowCase arrows[] = {{kElementLeftArrow, 5, 9}, {kElementRightArrow, 5, 9}, {kElementUpArrow, 9, 5},
                              {kElementDownArrow, 9, 5}};
  for (const ArrowCase& c : arrows) {
    VIcon& arrow = mac.LoadArrowBitmap(painter, c.element);
    EXPECT_EQ(arrow.GetWidth(), c.width) << "element " << c.element;
    EXPECT_EQ(arrow.GetHeight(), c.height) << "element " << c.element;
    EXPECT_NE(arrow.GetWidth(), windows.LoadArrowBitmap(painter, c.element).GetWidth()) << "the Mac OS look's own";
  }
  EXPECT_EQ(&mac.LoadArrowBitmap(painter, kElementDropDownArrow), &mac.LoadArrowBitmap(painter, kElementDownArrow));

  VCopLookHandler cop;
  VIcon& normal = cop.LoadCheckBitmap(painter, kElementNormal);
  EXPECT_EQ(normal.GetWidth(), 13);
  EXPECT_EQ(&cop.LoadCheckBitmap(painter, kElementHot), &normal);
  EXPECT_EQ(cop.LoadRadioBitmap(painter, kElementDisabledMixed).GetWidth(), 12);
  EXPECT_NE(&cop.LoadCheckBitmap(painter, kElementPushedChecked), &normal);
  EXPECT_EQ(cop.LoadDropArrowBitmap(painter).GetWidth(), windows.LoadArrowBitmap(painter, kElementDownArrow).GetWidth())
      << "the Windows look's down arrow";

  // Drawn, a checked Cop box shows its lavender mark and keeps the ground around the round radio.
  Erase(kGround);
  VIcon& checked = cop.LoadCheckBitmap(painter, kElementOn);
  checked.SetPosition(10, 10);
  painter.DrawIcon(checked, 0);
  EXPECT_GT(Count(RGB(0x33, 0x33, 0x99), TbRect{10, 10, 23, 23}), 5);
  VIcon& radio = cop.LoadRadioBitmap(painter, kElementOn);
  radio.SetPosition(40, 10);
  painter.DrawIcon(radio, 0);
  EXPECT_EQ(At(40, 10), kGround);
  EXPECT_EQ(At(45, 15), RGB(0x33, 0x33, 0x99));
}

}  // namespace
