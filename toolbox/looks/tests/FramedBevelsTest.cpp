// Bevel buttons, toggles and choices that a user presses are framed in every look, a disabled
// Mac OS push button is grey, a form's default button has the look's default frame, and the Mac OS and 3.11 check boxes and radio buttons leave the form
// under their titles: read pixel by pixel on the headless screen over a coloured ground.
#include <gtest/gtest.h>

#include <string>

#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

constexpr COLORREF kGround = RGB(255, 0, 255);
constexpr TbRect kPlace{20, 20, 44, 110};

class FramedBevels : public LookScreen {
 protected:
  FramedBevels() : LookScreen(160, 80) {}
  void SetUp() override {
    LookScreen::SetUp();
    Erase(kGround);
  }
  // The pixels that differ from the ground along the object's edges, and in a corner of its face
  // clear of the title.
  int32_t EdgeInk() const {
    int32_t n = 0;
    for (int32_t x = kPlace.left; x < kPlace.right; ++x) n += (At(x, kPlace.top) != kGround) + (At(x, kPlace.bottom - 1) != kGround);
    for (int32_t y = kPlace.top; y < kPlace.bottom; ++y) n += (At(kPlace.left, y) != kGround) + (At(kPlace.right - 1, y) != kGround);
    return n;
  }
  bool FaceFilled() const { return At(kPlace.left + 4, kPlace.top + 4) != kGround; }
};

struct BevelCase {
  int16_t look;
  const char* lookName;
  const char* parameters;
  const char* kind;
  int16_t value;
};

TEST_F(FramedBevels, BevelsTogglesChoicesAndMenuBevelsHaveAFrameAndAFace) {
  const char* kBevel = "Bevel;;;0;1;0;2;10;10;0;0";
  const char* kToggle = "Toggle;;;0;1;0;8;10;10;0;0";
  const char* kChoice = "Box;;;0;1;0;9;10;10;0;0";
  const char* kMenu = "Menu;;;0;1;0;2;10;10;0;1";
  const BevelCase kCases[] = {
      {kLookMacOS, "Mac OS", kBevel, "bevel", 0},      {kLookMacOS, "Mac OS", kToggle, "toggle", 0},
      {kLookMacOS, "Mac OS", kChoice, "choice", 0},    {kLookMacOS, "Mac OS", kMenu, "menu bevel", 0},
      {kLookMacOS, "Mac OS", kToggle, "toggle on", 1}, {kLook311, "3.11", kBevel, "bevel", 0},
      {kLook311, "3.11", kToggle, "toggle", 0},        {kLook311, "3.11", kChoice, "choice", 0},
      {kLook311, "3.11", kMenu, "menu bevel", 0},      {kLookPlatinum, "Platinum", kBevel, "bevel", 0},
      {kLookPlatinum, "Platinum", kToggle, "toggle", 0}, {kLookPlatinum, "Platinum", kChoice, "choice", 0},
      {kLookPlatinum, "Platinum", kMenu, "menu bevel", 0}, {kLookPrinter, "printer", kBevel, "bevel", 0},
      {kLookPrinter, "printer", kToggle, "toggle", 0}, {kLookPrinter, "printer", kChoice, "choice", 0},
      {kLookPrinter, "printer", kMenu, "menu bevel", 0}, {kLookSystem, "XP", kToggle, "toggle", 0},
      {kLookSystem, "XP", kChoice, "choice", 0},       {kLookSystem, "XP", kBevel, "bevel", 0},
  };
  for (const BevelCase& c : kCases) {
    Erase(kGround);
    VIObj bevel;
    MakeObject(bevel, kLookBevelButton, 18, kPlace, c.parameters);
    bevel.data.value = c.value;
    DrawWithLookHandler(bevel, 0, Look(c.look));
    const int32_t perimeter = 2 * ((kPlace.right - kPlace.left) + (kPlace.bottom - kPlace.top));
    EXPECT_GT(EdgeInk(), perimeter * 9 / 10) << c.lookName << " " << c.kind << ": no frame";
    EXPECT_TRUE(FaceFilled()) << c.lookName << " " << c.kind << ": bare text on the ground";
  }
}

TEST_F(FramedBevels, ALatchedToggleSinksWhereAnOffOneIsRaised) {
  for (const int16_t look : {kLookMacOS, kLook311, kLookPlatinum, kLookPrinter}) {
    COLORREF topLeft[2] = {};
    for (const int16_t value : {0, 1}) {
      Erase(kGround);
      VIObj toggle;
      MakeObject(toggle, kLookBevelButton, 19, kPlace, "Toggle;;;0;1;0;8;10;10;0;0");
      toggle.data.value = value;
      DrawWithLookHandler(toggle, 0, Look(look));
      topLeft[value] = At(kPlace.left + 1, kPlace.top + 5);
    }
    EXPECT_NE(topLeft[0], topLeft[1]) << "look " << look << ": the inner edge is the same latched and off";
  }
}

TEST_F(FramedBevels, AMacOSPushButtonIsGreyWhenDisabled) {
  for (const bool enabled : {true, false}) {
    Erase(RGB(255, 255, 255));
    VIObj button;
    MakeObject(button, kLookPushButton, 2, kPlace, "MMMM");
    if (!enabled) button.data.flags &= uint8_t(~kIObjEnabled);
    DrawWithLookHandler(button, 0, Look(kLookMacOS));
    const int32_t black = Count(RGB(0, 0, 0), kPlace);
    if (enabled)
      EXPECT_GT(black, 40) << "an enabled button's frame and title are black";
    else
      EXPECT_EQ(black, 0) << "a disabled button's frame and title are grey";
  }
}

TEST_F(FramedBevels, MacOSAnd311BoxesLeaveTheFormUnderTheirTitles) {
  struct Case { int16_t look; int16_t kind; const char* name; bool enabled; };
  const Case kCases[] = {
      {kLookMacOS, kLookCheckBox, "Mac OS check box", true},     {kLookMacOS, kLookRadioButton, "Mac OS radio", true},
      {kLook311, kLookCheckBox, "3.11 check box", true},         {kLook311, kLookRadioButton, "3.11 radio", true},
      {kLookMacOS, kLookCheckBox, "disabled Mac OS check box", false},
      {kLook311, kLookRadioButton, "disabled 3.11 radio", false},
  };
  const TbRect r{20, 20, 38, 120};
  for (const Case& c : kCases) {
    Erase(kGround);
    VIObj box;
    MakeObject(box, c.kind, c.kind == kLookCheckBox ? 4 : 3, r, "Label");
    if (!c.enabled) box.data.flags &= uint8_t(~kIObjEnabled);
    DrawWithLookHandler(box, 0, Look(c.look));
    // Past the end of the title and above it: the ground, not a block of the port's back colour.
    EXPECT_EQ(At(r.right - 3, r.top + 1), kGround) << c.name;
    EXPECT_EQ(At(r.left + 1, r.bottom - 2), kGround) << c.name;
    EXPECT_EQ(At(r.right - 3, r.bottom - 2), kGround) << c.name;
  }
}

TEST_F(FramedBevels, AFormsDefaultButtonHasThe2000LooksDefaultFrame) {
  constexpr uint8_t kButtonType = 2, kDefaultButtonType = 28;
  const unsigned char title[] = "\x02OK";
  COLORREF corner[2] = {};
  for (const bool isDefault : {false, true}) {
    Erase(kGround);
    FormObjectLayout layout;
    layout.layoutKind = kLayoutActiveObject;
    layout.windowRect = kPlace;
    layout.objectType = isDefault ? kDefaultButtonType : kButtonType;
    layout.isDefault = isDefault;
    layout.title = title;
    layout.handler = Look(kLook2000);
    VIObj button;
    button.SetFromLayout(layout, nullptr);
    DrawWithLookHandler(button, 0, Look(kLook2000));
    // One pixel in from the bottom right corner: the plain button's dark shadow, the default
    // button's frame then its shadow one further in.
    corner[isDefault] = At(kPlace.right - 2, kPlace.bottom - 2);
    if (isDefault) EXPECT_EQ(At(kPlace.right - 1, kPlace.top + 5), RGB(0, 0, 0)) << "the default frame's right side";
  }
  EXPECT_NE(corner[0], corner[1]) << "the default button is drawn as the plain one";
}

}  // namespace
