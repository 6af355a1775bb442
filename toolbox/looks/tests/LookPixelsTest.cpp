// The pixels the looks fix: the edges of push buttons and fields in the 2000 look, the themed
// push button and check box of the XP look in the visual-styles library's colours, and the
// placement of titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/host/HostSystemParameters.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

COLORREF Sys(int index) { return GetSysColor(index); }

// One expected pixel. Right and bottom edges are exclusive, so in kButton a dx of -1 is column 110
// - 1 = 109, the last one inside, and a dy of -1 is row 41.
struct PixelCase {
  const char* what;
  int16_t dx, dy;  // from the object's left and top; negative from its right and bottom
  COLORREF color;
};

class LookPixels : public LookScreen {
 protected:
  LookPixels() : LookScreen(320, 200) {}

  // Draws the object in r through the look and compares each listed pixel.
  std::string Check(VIObj& object, VI_Handler* look, const TbRect& r, std::initializer_list<PixelCase> pixels) {
    // Erasing first keeps the previous object's pixels from being taken for this one's.
    Erase();
    DrawWithLookHandler(object, 0, look);
    // The differences are gathered in one string instead of failing at the first, so a single
    // comparison with "" reports each wrong pixel of the object.
    std::string faults;
    for (const PixelCase& p : pixels) {
      const int32_t x = p.dx >= 0 ? r.left + p.dx : r.right + p.dx;
      const int32_t y = p.dy >= 0 ? r.top + p.dy : r.bottom + p.dy;
      const COLORREF got = At(x, y);
      if (got != p.color) {
        char line[160];
        // A COLORREF has red in its lowest byte, so the hexadecimal reads blue, green, red:
        // RGB(0x00, 0x3C, 0x74) prints as 743C00. A long description is cut to fit the line.
        std::snprintf(line, sizeof line, "%s at (%d, %d): %06X, expected %06X\n", p.what, x, y, unsigned(got),
                      unsigned(p.color));
        faults += line;
      }
    }
    return faults;
  }
};

// The order is top, left, bottom, right: 90 pixels wide and 22 high.
constexpr TbRect kButton{20, 20, 42, 110};

TEST_F(LookPixels, Windows2000PushButtonEdgesByState) {
  VI_Handler* look = Look(kLook2000);
  const COLORREF face = Sys(COLOR_BTNFACE), light = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW),
                 dark = Sys(COLOR_3DDKSHADOW), frame = Sys(COLOR_WINDOWFRAME);
  {
    VIObj button;
    MakeObject(button, kLookPushButton, 2, kButton, nullptr);
    EXPECT_EQ(Check(button, look, kButton,
                    {{"highlight at the top left", 0, 0, light},
                     {"dark shadow at the top right", -1, 0, dark},
                     {"highlight along the top", 40, 0, light},
                     {"shadow inside the right edge", -2, 5, shadow},
                     {"shadow inside the bottom edge", 40, -2, shadow},
                     {"dark shadow at the bottom", 40, -1, dark},
                     {"face inside", 5, 5, face}}),
              "");
  }
  {
    VIObj pressed;
    MakeObject(pressed, kLookPushButton, 2, kButton, nullptr);
    // Set after MakeObject, which leaves the highlight state alone.
    pressed.hiliteState = kHilitePressed;
    EXPECT_EQ(Check(pressed, look, kButton,
                    {{"window frame outside", 0, 0, frame},
                     {"window frame at the bottom", 40, -1, frame},
                     {"shadow within", 1, 1, shadow},
                     {"shadow within at the bottom", 40, -2, shadow},
                     {"face inside", 5, 5, face}}),
              "");
  }
  {
    VIObj byDefault;
    MakeObject(byDefault, kLookPushButton, 2, kButton, nullptr);
    // Added to the flags with |=, since an assignment would drop kIObjEnabled, which MakeObject
    // has set.
    byDefault.data.flags |= kIObjDefaultRing;
    // The ring takes the outermost pixel, so the button's own edges move in by one: the highlight
    // is at (1, 1) and the dark shadow two pixels from the bottom edge.
    EXPECT_EQ(Check(byDefault, look, kButton,
                    {{"window frame ring", 0, 0, frame},
                     {"highlight within the ring", 1, 1, light},
                     {"dark shadow within the ring", 40, -2, dark}}),
              "");
  }
}

TEST_F(LookPixels, Windows2000FieldFramesByLook) {
  VI_Handler* look = Look(kLook2000);
  // Outset by 1, R is {39, 39, 61, 141}. An offset of -1 is therefore column 39, R's first, and
  // 101 is column 141, the first one past R.
  const TbRect r{40, 40, 60, 140};
  const COLORREF text = Sys(COLOR_BTNTEXT), light = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW),
                 grey = RGB(0xAA, 0xAA, 0xAA);
  // Unlike in PixelCase, a negative offset here means above or left of the field, not a distance
  // from its far edge. That is why this test compares the pixels itself and does not go through
  // Check.
  struct Pixel {
    const char* what;
    int16_t x, y;  // from the field's top left; the frames lie outside it
    COLORREF color;
  };
  struct Case {
    int16_t borderStyle;
    uint8_t type;
    std::vector<Pixel> pixels;
  };
  // The frames lie around R, the field outset by 1.
  const Case cases[] = {
      {1, 0, {{"plain frame", -1, 5, RGB(0, 0, 0)}, {"inside", 5, 5, RGB(255, 255, 255)}}},
      {2, 0, {{"dotted: the back colour", 10, -1, Sys(COLOR_BTNFACE)}, {"then the fore colour", 11, -1, RGB(0, 0, 0)}}},
      {4, 0,
       {{"button text along R's top", 10, -1, text},
        {"shadow above it", 10, -2, shadow},
        {"light grey inside R's right", 100, 5, grey},
        {"highlight at R's right", 101, 5, light}}},
      {6, 0, {{"automatic reads as sunken", 10, -1, text}, {"shadow above it", 10, -2, shadow}}},
      {3, 1, {{"raised: highlight two above R", 10, -3, light}, {"raised: shadow at R's right", 101, 5, shadow}}},
  };
  for (const Case& c : cases) {
    VIObj field;
    MakeObject(field, kLookPlain, c.type, r, nullptr);
    field.data.borderStyle = c.borderStyle;
    Erase();
    DrawWithLookHandler(field, 0, look);
    std::string faults;
    for (const Pixel& p : c.pixels)
      if (At(r.left + p.x, r.top + p.y) != p.color) {
        char got[16];
        std::snprintf(got, sizeof got, " %06X", unsigned(At(r.left + p.x, r.top + p.y)));
        faults += std::string(p.what) + got + "; ";
      }
    EXPECT_EQ(faults, "") << "border style " << c.borderStyle << " type " << int(c.type);
  }
}

TEST_F(LookPixels, Windows2000TitlesAreCentredInTheButton) {
  VI_Handler* look = Look(kLook2000);
  VIObj button;
  MakeObject(button, kLookPushButton, 2, kButton, "Centre");
  button.hasFont = 1;
  button.fontSize = 9;
  Erase();
  DrawWithLookHandler(button, 0, look);
  // The title's ink: what is not the face inside the edges.
  int32_t l = kButton.right, r = kButton.left, t = kButton.bottom, b = kButton.top;
  // The two outer pixels on each side are left out, because highlight and shadow are not the face
  // colour either and would count as ink. The box starts inside out (l at the right, r at the
  // left), so with no ink l stays greater than r and the assertion after the loop stops the test.
  for (int32_t y = kButton.top + 2; y < kButton.bottom - 2; ++y)
    for (int32_t x = kButton.left + 2; x < kButton.right - 2; ++x)
      if (At(x, y) != Sys(COLOR_BTNFACE)) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  ASSERT_LT(l, r) << "the title is drawn";
  const int32_t centreX = (kButton.left + kButton.right) / 2, centreY = (kButton.top + kButton.bottom) / 2;
  // The centre is (65, 31). The tolerances allow for halves lost in integer division and for
  // letters that do not fill their line evenly.
  EXPECT_NEAR((l + r) / 2, centreX, 2);
  EXPECT_NEAR((t + b) / 2, centreY, 3);
}

TEST_F(LookPixels, ThemedXPPushButtonAndCheckBoxByState) {
  auto* xp = dynamic_cast<VI_Handler_XP*>(Look(kLookSystem));
  ASSERT_NE(xp, nullptr);
  // The colours below belong to the themed drawing, so without the visual-styles library the test
  // stops here instead of reporting each of them as wrong.
  ASSERT_TRUE(xp->IsThemed());
  struct Case {
    const char* what;
    uint8_t flags;
    int32_t hilite;
    COLORREF edge;   // the left edge, half way down
    // 0 means that this pixel is not checked, so black, which is also 0, cannot be expected here.
    COLORREF inner;  // one pixel in at the same height
  };
  const Case cases[] = {{"normal", kIObjEnabled, kHiliteNormal, RGB(0x00, 0x3C, 0x74), 0},
                        {"default", kIObjEnabled | kIObjDefaultRing, kHiliteNormal, RGB(0x00, 0x3C, 0x74),
                         RGB(0x69, 0x82, 0xEE)},
                        {"focused", kIObjEnabled | kIObjFocus, kHiliteNormal, RGB(0x00, 0x3C, 0x74),
                         RGB(0x69, 0x82, 0xEE)},
                        {"hot", kIObjEnabled, kHiliteHighlighted, RGB(0x00, 0x3C, 0x74), RGB(0xF8, 0xB3, 0x30)},
                        {"disabled", 0, kHiliteNormal, RGB(0xC9, 0xC7, 0xBA), RGB(0xF5, 0xF4, 0xEA)}};
  for (const Case& c : cases) {
    VIObj button;
    MakeObject(button, kLookPushButton, 2, kButton, nullptr);
    // Assigned, not added: the disabled case needs kIObjEnabled, set by MakeObject, to be gone.
    button.data.flags = c.flags;
    button.hiliteState = c.hilite;
    Erase();
    DrawWithLookHandler(button, 0, xp);
    const int32_t y = (kButton.top + kButton.bottom) / 2;
    EXPECT_EQ(At(kButton.left, y), c.edge) << c.what << ": the edge";
    if (c.inner) EXPECT_EQ(At(kButton.left + 1, y), c.inner) << c.what << ": within the edge";
  }

  // The check box's glyph, 13 pixels at the left, centred vertically; the tick is green.
  const TbRect box{60, 20, 80, 120};
  VIObj check;
  MakeObject(check, kLookCheckBox, 4, box, "Check");
  check.data.value = 1;
  Erase();
  DrawWithLookHandler(check, 0, xp);
  // The box's middle row is 60 + 10 = 70, so the glyph covers rows 64 to 76 and columns 20 to 32,
  // 13 each way. The sums are of type int, and braces do not allow them to narrow to int16_t
  // without the casts.
  const TbRect glyph{int16_t(box.top + 10 - 6), box.left, int16_t(box.top + 10 + 7), int16_t(box.left + 13)};
  EXPECT_GT(Count(RGB(0x21, 0xA1, 0x21), glyph), 8) << "a checked box shows its tick";
  EXPECT_EQ(At(box.left, box.top + 10), RGB(0x1C, 0x51, 0x80)) << "the glyph's edge";
  // The value is still 1, so the zero count further down shows that the tick has lost its green,
  // not that the box was unchecked.
  check.data.flags = 0;
  Erase();
  DrawWithLookHandler(check, 0, xp);
  EXPECT_EQ(At(box.left, box.top + 10), RGB(0xCA, 0xC8, 0xBB)) << "disabled, the glyph's edge greys";
  EXPECT_EQ(Count(RGB(0x21, 0xA1, 0x21), glyph), 0);
}

// The 12 x 12 glyph of a check box drawn in the 2000 look, at its left and centred vertically.
class CheckGlyphs : public LookPixels {
 public:
  // Draws one box or radio button and returns its 144 glyph pixels row by row, so pixel (x, y) is
  // at y * 12 + x. Whole glyphs can then be compared with ==. The extra flags are added to
  // kIObjEnabled.
  std::vector<COLORREF> DrawGlyph(uint8_t extraFlags, int32_t value, int32_t hilite, int32_t kind = kLookCheckBox) {
    VIObj box;
    MakeObject(box, kind, 4, kBox, "Check");
    box.data.flags |= extraFlags;
    box.data.value = value;
    box.hiliteState = hilite;
    Erase();
    DrawWithLookHandler(box, 0, Look(kLook2000));
    std::vector<COLORREF> pixels;
    // The box is 18 high, so (18 - 12) / 2 = 3 rows lie above the glyph, which starts at row 23.
    const int32_t top = kBox.top + (kBox.bottom - kBox.top - 12) / 2;
    for (int32_t y = top; y < top + 12; ++y)
      for (int32_t x = kBox.left; x < kBox.left + 12; ++x) pixels.push_back(At(x, y));
    return pixels;
  }
  static constexpr TbRect kBox{20, 20, 38, 120};
};

TEST_F(CheckGlyphs, TheIconFollowsTheValueLimitedToTheMixedState) {
  // Icons 130 to 133: off, on, pressed off (also the mixed state), pressed on.
  const auto off = DrawGlyph(0, 0, kHiliteNormal);
  const auto on = DrawGlyph(0, 1, kHiliteNormal);
  const auto pressedOff = DrawGlyph(0, 0, kHilitePressed);
  // These two come first because the equalities after them would prove nothing if the pictures
  // were alike.
  EXPECT_NE(off, on);
  EXPECT_NE(off, pressedOff);
  EXPECT_EQ(DrawGlyph(0, 7, kHiliteNormal), on) << "any value but 0 is on";
  // The three-state value is limited to 0 to 2, so 5 becomes 2, the mixed state. It shares its
  // icon with the pressed, unchecked box, which is why that picture is the expected one.
  EXPECT_EQ(DrawGlyph(kIObjThreeState, 5, kHiliteNormal), pressedOff) << "a three-state value 5 reads as 2";
  EXPECT_EQ(DrawGlyph(kIObjThreeState, -1, kHiliteNormal), off) << "and -1 as 0";
  EXPECT_EQ(DrawGlyph(kIObjThreeState, 1, kHiliteNormal), on);
}

// The 2000 look's boxes are sunken as the view look's are: shadow then dark shadow at the top and
// left, white then the light face at the bottom and right; white inside, the face while pressed.
TEST_F(CheckGlyphs, BoxesAndRadioButtonsAreSunkenInTheEdgeColours) {
  // Written out as numbers, where the other tests of this look ask GetSysColor, so these
  // expectations do not follow a change of the system colours.
  constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80), kDark = RGB(0x40, 0x40, 0x40), kLight = RGB(0xD4, 0xD0, 0xC8),
                     kWhite = RGB(0xFF, 0xFF, 0xFF);
  struct Case {
    const char* what;
    int32_t kind, hilite;
    int x, y;
    COLORREF colour;
  };
  // Positions count from the glyph's top left: 0 and 1 are the outer and inner edge at the left or
  // top, 10 and 11 the inner and outer edge at the right or bottom.
  const Case cases[] = {
      {"box: outer left edge", kLookCheckBox, kHiliteNormal, 0, 5, kShadow},
      {"box: inner left edge", kLookCheckBox, kHiliteNormal, 1, 5, kDark},
      {"box: outer top edge", kLookCheckBox, kHiliteNormal, 5, 0, kShadow},
      {"box: outer bottom edge", kLookCheckBox, kHiliteNormal, 5, 11, kWhite},
      {"box: inner right edge", kLookCheckBox, kHiliteNormal, 10, 5, kLight},
      {"box: inside", kLookCheckBox, kHiliteNormal, 5, 5, kWhite},
      {"box: inside, pressed", kLookCheckBox, kHilitePressed, 5, 5, kLight},
      {"radio: outer left edge", kLookRadioButton, kHiliteNormal, 0, 5, kShadow},
      {"radio: inner left edge", kLookRadioButton, kHiliteNormal, 1, 5, kDark},
      {"radio: inner right edge", kLookRadioButton, kHiliteNormal, 10, 6, kLight},
      {"radio: inside", kLookRadioButton, kHiliteNormal, 3, 5, kWhite},
      {"radio: inside, pressed", kLookRadioButton, kHilitePressed, 3, 5, kLight},
  };
  for (const Case& c : cases) {
    const std::vector<COLORREF> glyph = DrawGlyph(0, 0, c.hilite, c.kind);
    // For example the inner right edge of the box, x 10 and y 5, is element 5 * 12 + 10 = 70.
    EXPECT_EQ(glyph[size_t(c.y) * 12 + size_t(c.x)], c.colour) << c.what;
  }
  const std::vector<COLORREF> on = DrawGlyph(0, 1, kHiliteNormal, kLookRadioButton);
  EXPECT_EQ(on[5 * 12 + 5], RGB(0, 0, 0)) << "radio: the dot";
}

TEST_F(LookPixels, APressedDefaultButtonsTitleMovesByOnePixel) {
  // Returns the leftmost column holding title ink. The outer loop runs over columns, so the first
  // hit is the answer. Three pixels are skipped on each side, one more than in the centring test,
  // because the default ring adds one to the frame. Without ink it returns -1, which no real
  // column can equal.
  auto inkLeft = [&](int32_t hilite) {
    VIObj button;
    MakeObject(button, kLookPushButton, 2, kButton, "Move");
    button.data.flags |= kIObjDefaultRing;
    button.hiliteState = hilite;
    button.hasFont = 1;
    button.fontSize = 9;
    Erase();
    DrawWithLookHandler(button, 0, Look(kLook2000));
    for (int32_t x = kButton.left + 3; x < kButton.right - 3; ++x)
      for (int32_t y = kButton.top + 3; y < kButton.bottom - 3; ++y)
        if (At(x, y) != Sys(COLOR_BTNFACE)) return x;
    return -1;
  };
  const int32_t released = inkLeft(kHiliteNormal), pressed = inkLeft(kHilitePressed);
  // Rules out a title that was never drawn, for which the comparison below would mean nothing.
  ASSERT_GT(released, 0);
  EXPECT_EQ(pressed, released + 1);
}

// A drop-down list titled "!" is not drawn while the form runs; in design mode its rectangle is
// patterned so that it can be found.
TEST_F(LookPixels, AnExclamationDropDownListIsHiddenUnlessDesigned) {
  const TbRect r{20, 20, 40, 120};
  for (int16_t look : {int16_t(kLook2000), int16_t(kLookSystem)})
    for (int16_t kind : {int16_t(kLookComboBox), int16_t(kLookPopup)}) {
      VIObj list;
      MakeObject(list, kind, 26, r, "!");
      Erase();
      DrawWithLookHandler(list, 0, Look(look));
      // The rectangle was erased to white, so a hidden list leaves all 20 * 100 = 2000 pixels as
      // they were.
      EXPECT_EQ(Count(RGB(255, 255, 255), r), 20 * 100) << "look " << look << ", kind " << kind << ": hidden";
      // The same object is drawn again, so design mode is the only difference between the two
      // drawings.
      list.designMode = 1;
      Erase();
      DrawWithLookHandler(list, 0, Look(look));
      const int32_t white = Count(RGB(255, 255, 255), r);
      // A pattern has to leave some pixels white and colour others; a solid fill would fail here
      // and an undrawn list at the next check.
      EXPECT_GT(white, 0) << "look " << look << ", kind " << kind;
      EXPECT_LT(white, 20 * 100) << "look " << look << ", kind " << kind << ": patterned in design mode";
    }
}

// Object texts by justification: 0 at the left, 11 centred, 9 at the right of the rectangle.
TEST_F(LookPixels, ObjectTextsFollowTheirJustification) {
  VI_Handler* look = Look(kLook2000);
  const TbRect r{20, 20, 40, 220};
  // A plain C string without a length byte, so its length, 4, is passed to DrawObjectText
  // separately.
  const unsigned char text[] = "Text";
  struct Case {
    int16_t justification;
    // -1 and -2 are markers, for ink expected at the left and at the right edge. A positive value
    // is the column the ink should be centred on, here (20 + 220) / 2 = 120.
    int32_t expectedCentre;
  };
  const Case cases[] = {{0, -1}, {11, (r.left + r.right) / 2}, {9, -2}};
  for (const Case& c : cases) {
    VIObj object;
    MakeObject(object, kLookPlain, 0, r, nullptr);
    Erase();
    // DrawObjectText is called directly and not by way of DrawWithLookHandler, so the test sets
    // the port's text size and colour itself.
    TbTextSize(9);
    TbForeColor(kTbBlackColor);
    look->DrawObjectText(object, text, 4, r, c.justification, 0, false, nullptr);
    const TbRect ink = Inked(r);
    // Inked answers all zeros when it finds nothing, which fails here before the positions are
    // judged.
    ASSERT_LT(ink.left, ink.right) << "justification " << c.justification;
    if (c.expectedCentre == -1) EXPECT_LE(ink.left, r.left + 3) << "left";
    if (c.expectedCentre == -2) EXPECT_GE(ink.right, r.right - 3) << "right";
    if (c.expectedCentre > 0) EXPECT_NEAR((ink.left + ink.right) / 2, c.expectedCentre, 2) << "centred";
  }
}

// Bevel frames of the 2000 look by style and state.
TEST_F(LookPixels, Windows2000BevelFramesByStyle) {
  VI_Handler* look = Look(kLook2000);
  const TbRect r{20, 20, 44, 110};
  const COLORREF text = Sys(COLOR_BTNTEXT), light = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW),
                 face = Sys(COLOR_BTNFACE), window = Sys(COLOR_WINDOW);
  struct Case {
    const char* what;
    // The bevel's parameter string. Its first field is empty, so no title covers the pixels
    // compared, and the seventh picks the frame: 2 a button, 1971 a group frame, 2000 a bar
    // background.
    const char* title;
    int32_t hilite;
    // Refers to an array that lives as long as the table only because the table is braced in
    // place; a Case copied out of this function would be left with a dangling list.
    std::initializer_list<PixelCase> pixels;
  };
  const Case cases[] = {
      {"button, released", ";;;0;0;0;2;10;10;0;0", kHiliteNormal,
       {{"highlight on the left", 0, 5, light},
        {"button text on the right", -1, 5, text},
        {"button text at the bottom", 30, -1, text},
        {"shadow inside the bottom", 30, -2, shadow},
        {"face inside", 30, 5, face}}},
      {"button, pressed", ";;;0;0;0;2;10;10;0;0", kHilitePressed,
       {{"button text on the left", 0, 5, text},
        {"shadow inside the left", 1, 5, shadow},
        {"highlight on the right", -1, 5, light}}},
      {"group frame", ";;;0;0;0;1971;10;10;0;0", kHiliteNormal,
       {{"shadow on the left", 0, 5, shadow},
        {"highlight inside it", 1, 5, light},
        {"shadow inside the right", -2, 5, shadow},
        {"highlight on the right", -1, 5, light}}},
      {"bar background", ";;;0;0;0;2000;10;10;0;0", kHiliteNormal,
       {{"framed in face", 0, 5, face}, {"the window colour inside", 30, 5, window}}},
  };
  for (const Case& c : cases) {
    VIObj bevel;
    MakeObject(bevel, kLookBevelButton, 18, r, c.title);
    bevel.hiliteState = c.hilite;
    EXPECT_EQ(Check(bevel, look, r, c.pixels), "") << c.what;
  }
}

// The round glyph leaves what lies under it outside its circle.
TEST_F(CheckGlyphs, ARadioButtonsCornersShowTheGround) {
  const COLORREF ground = RGB(176, 196, 222);
  VIObj radio;
  MakeObject(radio, kLookRadioButton, 3, kBox, "Radio");
  // The same colour as the ground, written with red in the highest byte: 0xB0, 0xC4, 0xDE are 176,
  // 196, 222. A glyph painted as a full square in white or the face colour would show at the
  // corners.
  radio.data.backColor = 0xB0C4DE;
  Erase(ground);
  DrawWithLookHandler(radio, 0, Look(kLook2000));
  const int32_t top = kBox.top + (kBox.bottom - kBox.top - 12) / 2;
  // The glyph starts at row 23, so the two corners are (20, 23) and (31, 34). The check of the
  // middle makes sure that something was drawn at all, since an empty window would pass both
  // corner checks.
  EXPECT_EQ(At(kBox.left, top), ground) << "the top left corner";
  EXPECT_EQ(At(kBox.left + 11, top + 11), ground) << "the bottom right corner";
  EXPECT_NE(At(kBox.left + 6, top + 6), ground) << "the middle";
}

}  // namespace
