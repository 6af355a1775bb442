/*
 * Checks the menus that show a grid of colours or patterns, and the font menu, from measuring and
 * hit testing to drawing and choosing. The fixture gives its host three commands, numbered 40 to
 * 42, and a menu built with such a number stores the chosen value in that command. The control's
 * sent list keeps the numbers reported to it, so a test can tell a new choice from a repeated one.
 * Tests that pop a menu up queue the mouse or key input first, because PopUp returns only when the
 * menu has closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VFontMenu.h"
#include "toolbox/views/VPatternMenu.h"
#include "toolbox/views/tests/MenuScreen.h"

namespace {

enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kDown = 0x1F };

// Entry 17 of the toolbox's palette: full red, 0x99 green, 0x33 blue.
constexpr COLORREF kEntry17 = RGB(0xFF, 0x99, 0x33);

class VGridMenusTest : public MenuScreen {
 protected:
  void SetUp() override {
    // The host comes from the base fixture, so the base is set up before commands are added to it.
    MenuScreen::SetUp();
    colour = host->Add(40, "Colour");
    pattern = host->Add(41, "Pattern");
    font = host->Add(42, "Font");
  }
  VCommand* colour = nullptr;
  VCommand* pattern = nullptr;
  VCommand* font = nullptr;
};

TEST_F(VGridMenusTest, GridsMeasureByTheirFontSize) {
  VComputingPainter painter;
  struct Case {
    const char* name;
    bool colourMenu;
    bool small;
    int32_t width, height;
  };
  const std::vector<Case> cases = {
      {"colour", true, false, 162, 194},
      {"small colour", true, true, 113, 131},
      {"pattern", false, false, 158, 110},
      {"small pattern", false, true, 103, 79},
  };
  for (const Case& c : cases) {
    std::unique_ptr<VMenu> menu;
    if (c.colourMenu) menu = std::make_unique<VColorMenu>(static_cast<VFrame*>(control), 40);
    else menu = std::make_unique<VPatternMenu>(static_cast<VFrame*>(control), 41);
    menu->SetSmallFont(c.small);
    // Height goes in as 500 and must come back as the grid's own, so Measure replaces what it is
    // given.
    int32_t width = 0, height = 500;
    menu->Measure(&painter, &width, &height);
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
  }
  // The names are set only after the loop, because they add rows below the grid and would change
  // the heights expected there.
  auto* names = new VArrayString(3);
  colour->SetValueArray(names, false);
  VColorMenu named(static_cast<VFrame*>(control), 40);
  int32_t width = 0, height = 0;
  named.Measure(&painter, &width, &height);
  // The line height depends on the painter's font, so the font of the named rows is selected
  // before the expected height is worked out.
  painter.SetFontByNumber(0);
  EXPECT_EQ(height, 194 + 2 + 3 * (painter.GetLineHeight() + 2)) << "three named rows below the grid";
}

TEST_F(VGridMenusTest, TheCellUnderAPoint) {
  VColorMenu colours(static_cast<VFrame*>(control), 40);
  VPatternMenu patterns(static_cast<VFrame*>(control), 41);
  VComputingPainter painter;
  int32_t w = 0, h = 0;
  colours.Measure(&painter, &w, &h);
  struct Case {
    const char* name;
    VMenu* menu;
    int32_t width, height, x, y, cell;
  };
  // Colour cells start at 2, lie 10 pixels apart and run 16 to a row. The point (158, 159) falls
  // in column 15 and row 15, counted from 0, which gives 15 * 16 + 15 + 1 = 256. Patterns start at
  // 1 and run 6 to a row, 26 pixels wide and 18 high, so row 1 begins with cell 7. A result of 0
  // means no cell.
  const std::vector<Case> cases = {
      {"first colour", &colours, 162, 194, 2, 2, 1},
      {"second colour", &colours, 162, 194, 12, 2, 2},
      {"second row", &colours, 162, 194, 2, 12, 17},
      {"margin", &colours, 162, 194, 1, 1, 0},
      {"swatch area", &colours, 162, 194, 20, 180, 0},
      {"the gap below the grid is no named row", &colours, 162, 194, 20, 161, 0},
      {"last colour", &colours, 162, 194, 158, 159, 256},
      {"first pattern", &patterns, 158, 110, 1, 1, 1},
      {"second pattern row", &patterns, 158, 110, 1, 19, 7},
      {"the right edge is no cell", &patterns, 158, 110, 157, 10, 0},
      {"outside", &patterns, 158, 110, 0, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.menu->TrackMouse(nullptr, c.width, c.height, c.x, c.y, -1, 0), c.cell) << c.name;
}

TEST_F(VGridMenusTest, ChoicesStoreTheirValues) {
  VColorMenu colours(static_cast<VFrame*>(control), 40);
  colours.ChooseItem(17);
  EXPECT_EQ(uint32_t(colour->GetLong()), kEntry17) << "the palette's entry as an RGB value";
  // Items above 256 are named rows; this is the second. It is stored as its row number with 0xFF
  // in the top byte, which RGB leaves at 0, so a named row cannot be mistaken for a colour.
  colours.ChooseItem(256 + 2);
  EXPECT_EQ(uint32_t(colour->GetLong()), 0xFF000002u) << "a named row";
  colours.ChooseItem(256 + 2);
  EXPECT_EQ(control->sent, (std::vector<int32_t>{40, 40})) << "the same value again is not reported";
  VPatternMenu patterns(static_cast<VFrame*>(control), 41);
  patterns.ChooseItem(1);
  EXPECT_EQ(pattern->GetLong(), 1) << "none";
  patterns.ChooseItem(1);
  // Two reports came from the colours and one from the first pattern choice; the repeated choice
  // added none.
  EXPECT_EQ(control->sent.size(), 3u);
}

TEST_F(VGridMenusTest, TheColourGridIsDrawnFromThePalette) {
  VColorMenu colours(static_cast<VFrame*>(control), 40);
  // The current colour is set before drawing, since the left swatch below the grid shows it.
  colour->SetLong(nullptr, int32_t(kEntry17), 0);
  colours.LoadResources();
  ASSERT_TRUE(colours.HasPalette());
  VOffscreenPainter painter(162, 194, 32);
  int32_t w = 0, h = 0;
  colours.Measure(&painter, &w, &h);
  colours.DrawFrame(&painter, w, h);
  colours.DrawAll(&painter, w, h);
  // The three grid points lie inside cells 1, 17 and 256, which fixes both the order of the
  // entries and the length of a row.
  EXPECT_EQ(GetPixel(painter.GetDC(), 5, 5), RGB(0xFF, 0xFF, 0xFF)) << "entry 1";
  EXPECT_EQ(GetPixel(painter.GetDC(), 5, 15), kEntry17);
  EXPECT_EQ(GetPixel(painter.GetDC(), 155, 155), RGB(0, 0, 0)) << "entry 256";
  EXPECT_EQ(GetPixel(painter.GetDC(), 10, 180), kEntry17) << "the current colour's swatch";
  // The mouse over cell 2 hilites it and shows it in the preview swatch.
  EXPECT_EQ(colours.TrackMouse(&painter, w, h, 12, 2, 0, 0), 2);
  EXPECT_EQ(GetPixel(painter.GetDC(), 120, 180), RGB(0xFF, 0xFF, 0xCC)) << "the preview of entry 2";
  colours.ReleaseResources();
  EXPECT_FALSE(colours.HasPalette());
}

TEST_F(VGridMenusTest, ThePatternGridShowsNoneAndThePatterns) {
  VPatternMenu patterns(static_cast<VFrame*>(control), 41);
  patterns.LoadResources();
  ASSERT_TRUE(patterns.HasPatterns());
  VOffscreenPainter painter(158, 110, 32);
  // The background is a colour that neither check looks for, so black and red pixels must come
  // from the menu's drawing.
  painter.SetFillRGB(RGB(250, 0, 250));
  painter.FillRectCoords(0, 0, 158, 110);
  patterns.DrawAll(&painter, 158, 110);
  EXPECT_EQ(GetPixel(painter.GetDC(), 30, 5), RGB(0, 0, 0)) << "the second cell: the solid pattern";
  // Counting red pixels inside the first cell, with a low threshold, keeps the test independent of
  // the exact shape of the stroke.
  int32_t red = 0;
  for (int32_t y = 2; y < 18; ++y)
    for (int32_t x = 2; x < 26; ++x)
      if (GetPixel(painter.GetDC(), x, y) == RGB(0xCC, 0, 0)) ++red;
  EXPECT_GT(red, 10) << "the none icon's stroke in the first cell";
}

TEST_F(VGridMenusTest, APoppedUpColourGridChoosesTheCellUnderTheRelease) {
  // The grid lies at (200, 150); cell 17 at local (2..9, 12..19).
  DisplayMoveMouse({155, 205});
  // Points are written with the vertical coordinate first. The press at (155, 205) is local x 5, y
  // 5, in cell 1; the script then moves down to 165, local y 15, which is in cell 17.
  DisplayInjectMouseDown({155, 205});
  ScriptedMouse mouse({{160, 205}, {165, 205}, {165, 205}});
  VColorMenu colours(static_cast<VFrame*>(control), 40);
  colours.PopUp(200, 150, false);
  EXPECT_EQ(uint32_t(colour->GetLong()), kEntry17);
  EXPECT_EQ(control->sent, (std::vector<int32_t>{40}));
  EXPECT_EQ(colours.GetNativeMenu(), nullptr);
  EXPECT_FALSE(colours.HasPalette()) << "the palette is held only while the menu is shown";
  Keys({kEscape});
  VColorMenu dismissed(static_cast<VFrame*>(control), 40);
  dismissed.PopUp(200, 150, false);
  EXPECT_EQ(control->sent.size(), 1u) << "escape chooses nothing";
}

TEST_F(VGridMenusTest, AFontMenuListsTheFontsAndStoresTheName) {
  ASSERT_NE(gVSystem, nullptr);
  // The font list is shared through gVSystem, so it is filled only when it is still empty.
  if (gVSystem->GetFontList(true).GetCount() == 0) gVSystem->EnumerateFonts();
  const VArrayString& fonts = gVSystem->GetFontList(true);
  ASSERT_GE(fonts.GetCount(), 2);
  VStr<255> first, second;
  fonts.GetString(first, nullptr, 1);
  fonts.GetString(second, nullptr, 2);
  // A number is no font name. Building the menu replaces it with the first font, without a report
  // to the control.
  font->SetLong(nullptr, 5, 0);
  VFontMenu menu(static_cast<VFrame*>(control), nullptr, 42, 1);
  EXPECT_EQ(menu.CountItems(), fonts.GetCount());
  menu.BuildNativeMenu(nullptr, true, false);
  VText value;
  font->GetValueText(value);
  EXPECT_EQ(Utf8Of(value), Utf8Of(first)) << "a number gives way to the first name";
  EXPECT_TRUE(TbGetNativeMenuItem(menu.GetNativeMenu(), 1)->checked);
  font->SetText(nullptr, second, 1);
  EXPECT_FALSE(TbGetNativeMenuItem(menu.GetNativeMenu(), 1)->checked) << "the check follows the command";
  EXPECT_TRUE(TbGetNativeMenuItem(menu.GetNativeMenu(), 2)->checked);
  menu.DisposeNativeMenu(true);
  // The first Down selects item 1, although item 2 is the checked one, so three of them followed
  // by Return choose item 3.
  Keys({kDown, kDown, kDown, kReturn});
  menu.PopUp(100, 100, false);
  VStr<255> third;
  fonts.GetString(third, nullptr, 3);
  font->GetValueText(value);
  EXPECT_EQ(Utf8Of(value), Utf8Of(third));
  // The only report is that of the popped-up choice; setting the command directly sent none.
  EXPECT_EQ(control->sent, (std::vector<int32_t>{42}));
}

}  // namespace
