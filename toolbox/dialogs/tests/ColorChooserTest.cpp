// The colour dialog on the headless screen, answered with injected clicks and keys: a basic colour
// picked and confirmed or cancelled, the numbers typed and stepped, the field and the brightness bar,
// the custom colours added and picked; the system's call that answers only a different colour; and,
// without a desktop, the colour typed as a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/HostClock.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/ColorChooserDialog.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kUp = 0x1E;
constexpr uint8_t kDown = 0x1F;

class ColorChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    // With manual time the clock does not run on by itself, so the injected clicks and keys do not
    // depend on how fast the test runs.
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
  }
  void TearDown() override {
    // Events that a dialog did not consume would otherwise be waiting for the next test's dialog.
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  static void Type(const std::string& keys) {
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
  // Turns a place inside the dialog into a place on the screen by adding the dialog's corner. The
  // default of 4 each way lands inside the rectangle and not on its edge.
  static DisplayPoint At(const TbRect& local, int16_t dv = 4, int16_t dh = 4) {
    const TbRect bounds = ColorChooserBounds();
    return DisplayPoint{.v = int16_t(bounds.top + local.top + dv), .h = int16_t(bounds.left + local.left + dh)};
  }
  static void Click(DisplayPoint where) {
    DisplayInjectMouseDown(where);
    DisplayInjectMouseUp(where);
  }
  // Cell n (from 0, row by row) of a grid of swatches.
  static void ClickCell(const TbRect& grid, int n) {
    const ColorChooserGeometry& g = GetColorChooserGeometry();
    // Eight cells make a row: cell 47 is row 5, column 7. The 6 added each way moves the click
    // from the cell's corner into its inside.
    Click(At(grid, int16_t((n / 8) * g.cellHeight + 6), int16_t((n % 8) * g.cellWidth + 6)));
  }
  // Returns only after the dialog has been answered, so the clicks and keys must be injected
  // before this is called.
  bool Choose(uint32_t* colour) {
    const bool chosen = BrowseForColor(colour, fCustom);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
    return chosen;
  }
  // Googletest makes a new fixture for every test, so each one starts with 16 zeros; within a test
  // the colours carry over from one Choose to the next.
  uint32_t fCustom[16] = {};
};

// Red is the lowest byte: Rgb(1, 2, 3) is 0x030201.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

TEST_F(ColorChooser, PicksTypesStepsConfirmsAndCancels) {
  const ColorChooserGeometry& g = GetColorChooserGeometry();
  const uint32_t* basic = BasicColors();
  const std::string tab(1, char(kTab));
  // On a cancel the answer equals the start colour. In the key strings a tab goes on to the next
  // number, and "7\b9" types a 7, erases it and leaves 9. Two steps up make 10 into 12, and one
  // step down after the tab makes 20 into 19.
  struct Case {
    const char* what;
    uint32_t start;
    std::function<void()> input;
    bool confirmed;
    uint32_t answer;
  } const kCases[] = {
      {"a basic colour picked and confirmed", Rgb(1, 2, 3), [&] { ClickCell(g.basic, 8); Type("\r"); }, true, basic[8]},
      {"the last basic colour, white", 0, [&] { ClickCell(g.basic, 47); Type("\r"); }, true, Rgb(255, 255, 255)},
      {"a basic colour picked and cancelled", Rgb(1, 2, 3), [&] { ClickCell(g.basic, 8); Type("\x1b"); }, false, Rgb(1, 2, 3)},
      {"the Cancel button", Rgb(1, 2, 3), [&] { ClickCell(g.basic, 9); Click(At(g.cancel)); }, false, Rgb(1, 2, 3)},
      {"the OK button", Rgb(1, 2, 3), [&] { ClickCell(g.basic, 9); Click(At(g.accept)); }, true, basic[9]},
      {"three numbers typed", 0, [&] { Type("200" + tab + "100" + tab + "50\r"); }, true, Rgb(200, 100, 50)},
      {"a number beyond 255 stays at 255", 0, [&] { Type("999\r"); }, true, Rgb(255, 0, 0)},
      {"a number clicked and typed over", Rgb(10, 20, 30), [&] { Click(At(g.numbers[2])); Type("7\b9\r"); }, true, Rgb(10, 20, 9)},
      {"the arrows step a number", Rgb(10, 20, 30),
       [&] { Type(std::string(1, char(kUp)) + char(kUp) + tab + char(kDown) + "\r"); }, true, Rgb(12, 19, 30)},
      {"the field's top left corner from black is full red", 0, [&] { Click(At(g.field, 0, 0)); Type("\r"); }, true,
       Rgb(255, 0, 0)},
      {"the field's bottom is the grey of the brightness", Rgb(0, 0, 255),
       [&] { Click(At(g.field, int16_t(g.field.bottom - g.field.top - 1), 40)); Type("\r"); }, true, Rgb(255, 255, 255)},
      {"the bar's bottom is black", Rgb(0, 0, 255),
       [&] { Click(At(g.valueBar, int16_t(g.valueBar.bottom - g.valueBar.top - 1), 4)); Type("\r"); }, true, Rgb(0, 0, 0)},
      {"the bar's top is the full colour", Rgb(0, 0, 100), [&] { Click(At(g.valueBar, 0, 4)); Type("\r"); }, true,
       Rgb(0, 0, 255)},
  };
  for (const Case& c : kCases) {
    c.input();
    uint32_t colour = c.start;
    EXPECT_EQ(Choose(&colour), c.confirmed) << c.what;
    EXPECT_EQ(colour, c.answer) << c.what;
  }
}

TEST_F(ColorChooser, CustomColoursAreAddedKeptAndPicked) {
  const ColorChooserGeometry& g = GetColorChooserGeometry();
  const uint32_t* basic = BasicColors();
  // Two colours added go to the first two places, and stay although the dialog is cancelled.
  ClickCell(g.basic, 3);
  Click(At(g.addCustom));
  ClickCell(g.basic, 20);
  Click(At(g.addCustom));
  Type("\x1b");
  uint32_t colour = 0;
  EXPECT_FALSE(Choose(&colour));
  // The custom colours were written to the caller's array although Choose answered false; only the
  // chosen colour depends on the confirmation.
  EXPECT_EQ(fCustom[0], basic[3]);
  EXPECT_EQ(fCustom[1], basic[20]);
  // A custom colour picked is the colour; one chosen and then replaced keeps its place.
  ClickCell(g.custom, 1);
  Type("\r");
  EXPECT_TRUE(Choose(&colour));
  EXPECT_EQ(colour, basic[20]);
  // The custom place chosen takes the colour edited from it.
  ClickCell(g.custom, 0);
  Type("1");  // its red typed over
  Click(At(g.addCustom));
  Type("\r");
  EXPECT_TRUE(Choose(&colour));
  // The mask keeps green and blue and clears the red byte, which then becomes the typed 1.
  EXPECT_EQ(colour, (basic[3] & 0xFFFF00) | 1);
  EXPECT_EQ(fCustom[0], (basic[3] & 0xFFFF00) | 1) << "the custom colour chosen is the one replaced";
  // Two of the 16 places are in use, so the third add replaced a colour and took no new place.
  EXPECT_EQ(std::count(std::begin(fCustom), std::end(fCustom), 0u), 14);
}

// On the headless screen the system's call types the colour.
TEST_F(ColorChooser, TheSystemAnswersOnlyAnotherColour) {
  ASSERT_NE(gVSystem, nullptr);
  // Seven backspaces erase the start text, which has the form #RRGGBB and so seven characters.
  const std::string clear(7, '\b');
  uint32_t colour = Rgb(0x12, 0x34, 0x56);
  Type("\r");
  // Confirming is not enough for true: the caller learns from the answer whether the colour has
  // changed.
  EXPECT_FALSE(gVSystem->ChooseColor(colour)) << "the same colour confirmed";
  EXPECT_EQ(colour, Rgb(0x12, 0x34, 0x56));
  Type(clear + "#FFFFFF\x1b");
  EXPECT_FALSE(gVSystem->ChooseColor(colour)) << "cancelled";
  EXPECT_EQ(colour, Rgb(0x12, 0x34, 0x56));
  Type(clear + "#FFFFFF\r");
  EXPECT_TRUE(gVSystem->ChooseColor(colour));
  EXPECT_EQ(colour, Rgb(255, 255, 255));
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(ColorChooser, WithoutADesktopTheColourIsTyped) {
  const std::string clear(7, '\b');
  // In the row with "red" the Return is refused and the dialog stays open with that text. Three
  // backspaces remove it, and "1 2 3" is then accepted in the same dialog.
  struct Case {
    std::string keys;
    bool confirmed;
    uint32_t answer;
  } const kCases[] = {
      {"\r", true, Rgb(0x12, 0x34, 0x56)},
      {clear + "#00ff80\r", true, Rgb(0, 255, 128)},
      {clear + "10, 20 ,30\r", true, Rgb(10, 20, 30)},
      {clear + "red\r" + std::string(3, '\b') + "1 2 3\r", true, Rgb(1, 2, 3)},
      {"\x1b", false, Rgb(0x12, 0x34, 0x56)},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    uint32_t colour = Rgb(0x12, 0x34, 0x56);
    EXPECT_EQ(ChooseColorInDialog(&colour, fCustom), c.confirmed) << c.keys;
    EXPECT_EQ(colour, c.answer) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

TEST(TypedColor, TakesHexAndThreeNumbersOnly) {
  // The hex rows show the byte order: "#FF0000" is red and gives 0x0000FF. A number above 255 is
  // refused here, while the dialog's number field holds 999 at 255, and "0001" is refused although
  // its value would be in range.
  struct Case {
    const char* text;
    bool taken;
    uint32_t colour;
  } const kCases[] = {
      {"#FF0000", true, 0x0000FF}, {"00ff00", true, 0x00FF00}, {" 0 0 255 ", true, 0xFF0000},
      {"1,2,3", true, 0x030201},   {"#FF00", false, 0},        {"256 0 0", false, 0},
      {"1 2", false, 0},           {"1 2 3 4", false, 0},      {"", false, 0},
      {"-1 2 3", false, 0},        {"#GG0000", false, 0},      {"0001 2 3", false, 0},
  };
  for (const Case& c : kCases) {
    uint32_t colour = 0;
    EXPECT_EQ(ParseTypedColor(c.text, &colour), c.taken) << c.text;
    // The colour is compared only when the text was taken; for a refused text the test expects
    // nothing of it.
    if (c.taken) EXPECT_EQ(colour, c.colour) << c.text;
  }
}

}  // namespace
