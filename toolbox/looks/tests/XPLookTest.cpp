// The XP look beside the 2000 look: the themed check box's states, the size of a bevel's pop-up
// arrow, the tab row always on top, and scroll bars too short for their thumb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "tests/SystemLibraries.h"
#include "toolbox/looks/ThemeLibrary.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/looks/tests/LookSheets.h"

namespace {

class XPLook : public LookScreen {
 protected:
  explicit XPLook(int16_t width = 320, int16_t height = 160) : LookScreen(width, height) {}
  void SetUp() override {
    LookScreen::SetUp();
    xp = dynamic_cast<VI_Handler_XP*>(Look(kLookSystem));
    ASSERT_NE(xp, nullptr);
    ASSERT_TRUE(xp->IsThemed());
  }
  VI_Handler_XP* xp = nullptr;
};

TEST_F(XPLook, ACheckBoxsThemeStateFollowsItsValueAndEnabling) {
  // The 13-pixel glyph at the left, centred: its middle shows the mixed mark, green when enabled
  // (state 9) and grey when disabled (state 12); off, the disabled box is white inside.
  const TbRect box{20, 20, 40, 120};
  struct Case {
    const char* what;
    bool enabled;
    int32_t value;
    COLORREF middle;
  };
  const Case cases[] = {{"mixed", true, 2, RGB(0x21, 0xA1, 0x21)},
                        {"disabled mixed", false, 2, RGB(0xCA, 0xC8, 0xBB)},
                        {"disabled off", false, 0, RGB(0xFF, 0xFF, 0xFF)}};
  for (const Case& c : cases) {
    VIObj check;
    MakeObject(check, kLookCheckBox, 4, box, "Check");
    check.data.flags = uint8_t(kIObjThreeState | (c.enabled ? kIObjEnabled : 0));
    check.data.value = c.value;
    Erase();
    DrawWithLookHandler(check, 0, xp);
    EXPECT_EQ(At(box.left + 6, box.top + 10), c.middle) << c.what;
  }
}

TEST_F(XPLook, APopupArrowOnANineteenPixelContentIsFiveWideHereAndThreeIn2000) {
  // The content is the themed button's content rectangle here (3 pixels in), r inset by 2 in the
  // 2000 look: buttons of 25 and 23 pixels both have 19.
  struct Case {
    int16_t look;
    int16_t height;
    int16_t size;
  };
  const Case cases[] = {{kLookSystem, 25, 5}, {kLook2000, 23, 3}};
  for (const Case& c : cases) {
    VIObj bevel;
    MakeObject(bevel, kLookBevelButton, 18, TbRect{20, 20, int16_t(20 + c.height), 120}, "Menu;;;0;1;0;2;10;10;0;1");
    VI_BevelInfoBlock block(bevel);
    ASSERT_EQ(block.menuKind, kBevelMenuWhole);
    TbRect content{};
    Look(c.look)->GetBevelContentRect(content, bevel, block);
    EXPECT_EQ(content.bottom - content.top, 19) << "look " << c.look;
    EXPECT_EQ(block.arrowRect.right - block.arrowRect.left, c.size) << "look " << c.look;
  }
}

TEST_F(XPLook, TabsRunAlongTheTopWhateverTheSideAsked) {
  for (int16_t look : {int16_t(kLookSystem), int16_t(kLook2000)}) {
    VIObj tabs;
    MakeObject(tabs, kLookTabControl, 16, TbRect{20, 20, 120, 300}, nullptr);
    tabs.data.items = MakeTabs({"One", "Two", "Three"}, 0, -1);
    tabs.ownsItems = 1;
    tabs.data.justification = 1;  // the bottom
    Look(look)->LayoutTabs(tabs);
    EXPECT_EQ(tabs.data.justification, 0) << "look " << look;
    auto* block = static_cast<VI_TabInfoBlock*>(tabs.data.items);
    EXPECT_EQ(block->stripRect.top, 20) << "look " << look;
  }
}

TEST_F(XPLook, AScrollBarTooShortForItsThumbShowsItsArrowsOnly) {
  // 40 pixels: two 16-pixel arrows leave no room for the thumb.
  const TbRect bar{20, 20, 36, 60};
  VIObj scroll;
  MakeObject(scroll, kLookScrollBar, 0, bar, nullptr);
  VI_RangeRecord range{0, 100, 0, 0, 0, {0}};
  scroll.data.result = reinterpret_cast<intptr_t>(&range);
  scroll.data.flags |= kIObjActiveValue;
  scroll.data.numValue = 50;
  Erase();
  DrawWithLookHandler(scroll, 0, xp);
  // The stand-in draws the arrows' glyphs in this colour and the thumb's grip lines in others.
  const COLORREF arrow = RGB(0x4D, 0x61, 0x85);
  EXPECT_GT(Count(arrow, TbRect{bar.top, bar.left, bar.bottom, int16_t(bar.left + 16)}), 0) << "the first arrow";
  EXPECT_GT(Count(arrow, TbRect{bar.top, int16_t(bar.right - 16), bar.bottom, bar.right}), 0) << "the second";
  EXPECT_EQ(Count(RGB(255, 255, 255), TbRect{bar.top, bar.left, bar.bottom, bar.right}), 0)
      << "the arrows cover the bar";
}

// A library that lacks DrawThemeBackgroundEx: the automatic border of a field becomes a one-pixel
// frame in the EDIT class's border colour, around the field outset by 1.
TEST_F(XPLook, WithoutTheExtendedDrawingTheAutomaticBorderIsAFrame) {
  auto drawsTheFrame = [this] {
    UnloadThemeLibrary();
    SystemLibraries older(HostSystemLibraryFolder() + "older-theme");
    VI_Handler_XP look;
    const TbRect r{40, 40, 60, 140};
    VIObj field;
    MakeObject(field, kLookPlain, 0, r, nullptr);
    field.data.borderStyle = 6;
    Erase();
    DrawWithLookHandler(field, 0, &look);
    const COLORREF edge = RGB(0x7F, 0x9D, 0xB9);
    return look.IsThemed() && At(r.left - 1, r.top + 5) == edge && At(r.left + 10, r.top - 1) == edge &&
           At(r.right, r.top + 5) == edge && At(r.left + 10, r.top + 5) == RGB(255, 255, 255);
  };
  EXPECT_EXIT(std::exit(drawsTheFrame() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The themed thermometer: the progress bar with its chunks over the filled length only.
TEST_F(XPLook, AThemedThermometerFillsItsChunksToTheValue) {
  const TbRect bar{20, 20, 36, 220};
  const COLORREF chunk = RGB(0x2F, 0xA8, 0x2F);
  auto chunks = [&](double value, int16_t from, int16_t to) {
    VIObj thermometer;
    MakeObject(thermometer, kLookThermometer, 12, bar, nullptr);
    VI_RangeRecord range{0, 100, 0, 0, 0, {0}};
    thermometer.data.result = reinterpret_cast<intptr_t>(&range);
    thermometer.data.flags |= kIObjActiveValue;
    thermometer.data.numValue = value;
    Erase();
    DrawWithLookHandler(thermometer, 0, xp);
    return Count(chunk, TbRect{bar.top, from, bar.bottom, to});
  };
  EXPECT_EQ(chunks(0, bar.left, bar.right), 0) << "empty at the minimum";
  EXPECT_GT(chunks(50, bar.left, 110), 0) << "half filled: the left half";
  EXPECT_EQ(chunks(50, 130, bar.right), 0) << "and not the right";
  EXPECT_GT(chunks(100, 180, bar.right), 0) << "full at the maximum";
}

// The themed objects in the library's colours: the combo box's edit field, the group box's frame
// with its title above it, the tab control's pane.
TEST_F(XPLook, ThemedObjectsTakeTheirClassesColours) {
  const COLORREF editEdge = RGB(0x7F, 0x9D, 0xB9), groupEdge = RGB(0xD0, 0xD0, 0xBF), tabEdge = RGB(0x91, 0x9B, 0x9C),
                 pane = RGB(0xFC, 0xFC, 0xFE);
  {
    const TbRect r{20, 20, 42, 140};
    VIObj combo;
    MakeObject(combo, kLookComboBox, 25, r, "Combo");
    Erase();
    DrawWithLookHandler(combo, 0, xp);
    EXPECT_EQ(At(r.left, r.top + 10), editEdge) << "the combo box's field";
    EXPECT_EQ(At(r.left + 40, r.top), editEdge);
  }
  {
    const TbRect r{20, 20, 80, 160};
    VIObj group;
    MakeObject(group, kLookGroupBox, 20, r, nullptr);
    const char title[] = "Group";
    TbHandle text = TbNewHandle(5);
    std::memcpy(*text, title, 5);
    group.data.items = text;
    group.hasFont = 1;
    group.fontSize = 9;
    Erase();
    DrawWithLookHandler(group, 0, xp);
    TbDisposeHandle(text);
    EXPECT_EQ(At(r.left, r.top + 30), groupEdge) << "the frame's left side";
    EXPECT_EQ(At(r.left + 70, r.bottom - 1), groupEdge) << "its bottom";
    EXPECT_GT(Count(RGB(0x00, 0x46, 0xD5), TbRect{r.top, int16_t(r.left + 4), int16_t(r.top + 14), int16_t(r.left + 60)}), 0)
        << "the title in the group box's text colour";
    EXPECT_EQ(Count(groupEdge, TbRect{int16_t(r.top + 4), int16_t(r.left + 10), int16_t(r.top + 10), int16_t(r.left + 30)}), 0)
        << "no frame line under the title";
  }
  {
    const TbRect r{20, 20, 120, 220};
    VIObj tabs;
    MakeObject(tabs, kLookTabControl, 16, r, nullptr);
    tabs.data.items = MakeTabs({"One", "Two"}, 0, -1);
    tabs.ownsItems = 1;
    Erase();
    DrawWithLookHandler(tabs, 0, xp);
    auto* block = static_cast<VI_TabInfoBlock*>(tabs.data.items);
    const TbRect& body = block->bodyRect;
    EXPECT_EQ(At(body.left, body.top + 20), tabEdge) << "the pane's edge";
    EXPECT_EQ(At(body.left + 50, body.top + 30), pane) << "the pane";
  }
}

}  // namespace

// Pop-up titles on the look of the server's dialogs: one line, centred in the box, cut with an
// ellipsis; neither wrapped onto a second line nor cut at the box's inner edge.
class XPPopupTitles : public XPLook {
 protected:
  XPPopupTitles() : XPLook(640, 160) {}
  // The box of the title's black pixels in a pop-up drawn alone at r.
  TbRect TitleInk(const char* title, const TbRect& r) {
    VIObj popup;
    MakeObject(popup, kLookComboBox, 26, r, title);
    Erase();
    DrawWithLookHandler(popup, 0, xp);
    int32_t l = r.right, t = r.bottom, rr = r.left, b = r.top;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (At(x, y) == RGB(0, 0, 0)) l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x + 1), b = std::max(b, y + 1);
    return rr > l ? TbRect{int16_t(t), int16_t(l), int16_t(b), int16_t(rr)} : TbRect{0, 0, 0, 0};
  }
  static int32_t Height(const TbRect& r) { return r.bottom - r.top; }
};

TEST_F(XPPopupTitles, ATitleShowsWholeInATwentyPixelPopUp) {
  const TbRect tall{20, 20, 80, 600}, low{20, 20, 40, 156};
  const TbRect free = TitleInk("Designer", tall), shown = TitleInk("Designer", low);
  ASSERT_GT(Height(free), 0);
  EXPECT_EQ(Height(shown), Height(free)) << "no row of the title cut off";
  EXPECT_EQ(shown.right - shown.left, free.right - free.left);
  EXPECT_LE(std::abs((shown.top - low.top) - (low.bottom - shown.bottom)), 3) << "centred in the box";
}

TEST_F(XPPopupTitles, ALongTitleStaysOnOneLineCutWithAnEllipsis) {
  const char* title = "ISO-8859-1 (Western European)";
  const TbRect tall{20, 20, 80, 620};
  const TbRect whole = TitleInk(title, tall), firstWords = TitleInk("ISO-8859-1 (Western", tall);
  const int16_t right = int16_t(20 + (firstWords.right - 20 + whole.right - 20) / 2 + 24);
  const TbRect low{20, 20, 40, right};
  const TbRect shown = TitleInk(title, low);
  EXPECT_LE(Height(shown), Height(whole)) << "one line";
  EXPECT_GT(shown.right, firstWords.right + 5) << "not wrapped after \"Western\": the line runs on to the ellipsis";
  EXPECT_LT(shown.right, whole.right) << "cut";
  EXPECT_LE(std::abs((shown.top - low.top) - (low.bottom - shown.bottom)), 3) << "centred in the box";
}

TEST_F(XPPopupTitles, AButtonsTitleShowsWholeInATwentyPixelButton) {
  const auto ink = [this](const TbRect& r) {
    VIObj button;
    MakeObject(button, kLookPushButton, 2, r, "Apply");
    Erase();
    DrawWithLookHandler(button, 0, xp);
    int32_t t = r.bottom, b = r.top;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (At(x, y) == RGB(0, 0, 0)) t = std::min(t, y), b = std::max(b, y + 1);
    return std::pair<int32_t, int32_t>{t - r.top, r.bottom - b};
  };
  const auto [freeAbove, freeBelow] = ink(TbRect{20, 20, 80, 110});
  const auto [above, below] = ink(TbRect{20, 20, 40, 110});
  EXPECT_EQ(80 - 20 - freeAbove - freeBelow, 20 - above - below) << "no row of the title cut off";
  EXPECT_LE(std::abs(above - below), 3) << "centred";
}

// A disabled pop-up of the server's settings pages keeps its frame and shows its title in grey.
TEST_F(XPPopupTitles, ADisabledPopUpDrawsItsFrameAndItsTitle) {
  const TbRect r{20, 20, 40, 156};
  const TbRect inside{int16_t(r.top + 3), int16_t(r.left + 3), int16_t(r.bottom - 3), int16_t(r.left + 60)};
  const COLORREF white = RGB(255, 255, 255);
  for (const bool enabled : {true, false}) {
    VIObj popup;
    MakeObject(popup, kLookPopup, 24, r, "12:00");
    if (!enabled) popup.data.flags = 0;
    Erase();
    DrawWithLookHandler(popup, 0, xp);
    const int32_t middle = (r.top + r.bottom) / 2;
    EXPECT_NE(At(r.left, middle), white) << (enabled ? "enabled" : "disabled") << ": the left edge";
    EXPECT_NE(At((r.left + r.right) / 2, r.top), white) << (enabled ? "enabled" : "disabled") << ": the top edge";
    EXPECT_NE(At((r.left + r.right) / 2, r.bottom - 1), white) << (enabled ? "enabled" : "disabled") << ": the bottom";
    int32_t ink = 0;
    COLORREF face = At(inside.right + 10, middle);
    for (int32_t y = inside.top; y < inside.bottom; ++y)
      for (int32_t x = inside.left; x < inside.right; ++x) ink += At(x, y) != face;
    EXPECT_GT(ink, 10) << (enabled ? "enabled" : "disabled") << ": the title";
  }
}
