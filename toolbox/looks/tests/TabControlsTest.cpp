// Tab controls: the layout of the row (arrows when the tabs do not fit), clicks on tabs and
// arrows, and the hit test, in the base layout that the 2000 look keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/looks/tests/LookSheets.h"

namespace {

class TabControls : public LookScreen {
 protected:
  TabControls() : LookScreen(400, 200) {}

  // A tab control in r whose tabs are the labels; the block belongs to the object.
  VI_TabInfoBlock* Make(VIObj& object, const TbRect& r, const std::vector<const char*>& labels, int16_t selected,
                        int16_t disabled) {
    MakeObject(object, kLookTabControl, 16, r, nullptr);
    auto* block = new VI_TabInfoBlock(int16_t(labels.size()));
    for (int16_t i = 0; i < int16_t(labels.size()); ++i) {
      unsigned char p[80];
      p[0] = uint8_t(std::strlen(labels[size_t(i)]));
      std::memcpy(p + 1, labels[size_t(i)], p[0]);
      block->SetTab(i, p, i == selected, i != disabled, 0);
    }
    block->selected = selected;
    object.data.items = block;
    object.ownsItems = 1;
    return block;
  }
  VI_Handler* look = Look(kLook2000);
};

TEST_F(TabControls, ShortTabsInAWideObjectNeedNoArrows) {
  VIObj tabs;
  VI_TabInfoBlock* block = Make(tabs, TbRect{20, 20, 120, 380}, {"One", "Two", "Three"}, 0, -1);
  look->LayoutTabs(tabs);
  EXPECT_EQ(block->hasArrows, 0);
  EXPECT_EQ(block->firstVisible, 0);
  EXPECT_EQ(block->lastVisible, 2);
  EXPECT_EQ(block->stripRect.top, 20);
  EXPECT_EQ(block->bodyRect.top, 20 + block->tabHeight);
  const TbRect& first = block->GetTab(0)->tabRect;
  const TbRect& second = block->GetTab(1)->tabRect;
  EXPECT_EQ(first.top, 20) << "the selected tab rises to the strip's top";
  EXPECT_EQ(second.top, 22) << "the others start 2 pixels lower";
  EXPECT_EQ(first.left, 20) << "the selected tab is 2 pixels wider than its slot, which starts 2 in";
}

TEST_F(TabControls, TwentyTabsInANarrowObjectScrollWithArrows) {
  std::vector<const char*> labels(20, "Tab");
  VIObj tabs;
  VI_TabInfoBlock* block = Make(tabs, TbRect{20, 20, 120, 220}, labels, 0, -1);
  look->LayoutTabs(tabs);
  ASSERT_EQ(block->hasArrows, 1);
  EXPECT_EQ(block->rightArrowRect.right, 220);
  EXPECT_EQ(block->rightArrowRect.top, 20);
  EXPECT_EQ(block->leftArrowRect.right, 220 - 16);
  const int16_t last = block->lastVisible;
  EXPECT_GT(block->GetTab(last)->tabRect.right, 220 - 37) << "the first tab that passes the arrows' room";
  EXPECT_LE(block->GetTab(int16_t(last - 1))->tabRect.right, 220 - 37);

  TbPoint onLeft{int16_t(block->leftArrowRect.top + 8), int16_t(block->leftArrowRect.left + 8)};
  look->ClickTab(tabs, onLeft);
  EXPECT_EQ(tabs.data.result, -1) << "the left arrow at the first tab does nothing";
  EXPECT_EQ(block->firstVisible, 0);
  TbPoint onRight{int16_t(block->rightArrowRect.top + 8), int16_t(block->rightArrowRect.left + 8)};
  look->ClickTab(tabs, onRight);
  EXPECT_EQ(tabs.data.result, -1);
  EXPECT_EQ(block->firstVisible, 1) << "the right arrow moves the row by one tab";
  look->ClickTab(tabs, onLeft);
  EXPECT_EQ(block->firstVisible, 0);
}

// Tabs that do not fit even without their titles overflow into the Platinum look's two scroll
// buttons at the strip's end, each with its relief and a black arrow.
TEST_F(TabControls, PlatinumTabsThatOverflowGetTwoScrollButtons) {
  VI_Handler* platinum = Look(kLookPlatinum);
  ASSERT_NE(platinum, nullptr);
  Erase(RGB(255, 0, 255));
  std::vector<const char*> labels(80, "Tab");
  VIObj overflowing;
  VI_TabInfoBlock* block = Make(overflowing, TbRect{20, 20, 120, 220}, labels, 0, -1);
  DrawWithLookHandler(overflowing, 0, platinum);
  ASSERT_EQ(block->hasArrows, 1);
  for (const TbRect& Q : {block->leftArrowRect, block->rightArrowRect}) {
    const int h = (Q.left + Q.right) / 2, v = (Q.top + Q.bottom) / 2;
    EXPECT_EQ(At(Q.right - 1, Q.bottom - 1), RGB(0x40, 0x40, 0x40)) << "the dark shadow at the corner";
    EXPECT_LT(Count(RGB(0, 0, 0), TbRect{int16_t(v - 5), int16_t(h - 5), int16_t(v + 5), int16_t(h + 5)}), 30);
    EXPECT_GE(Count(RGB(0, 0, 0), TbRect{int16_t(v - 5), int16_t(h - 5), int16_t(v + 5), int16_t(h + 5)}), 10)
        << "the arrow, 16 pixels of four rows";
  }
}

TEST_F(TabControls, ClicksSelectEnabledTabsOnly) {
  VIObj tabs;
  VI_TabInfoBlock* block = Make(tabs, TbRect{20, 20, 120, 380}, {"One", "Two", "Three"}, 0, 1);
  look->LayoutTabs(tabs);
  auto centre = [&](int16_t i) {
    const TbRect& r = block->GetTab(i)->tabRect;
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  };
  struct Case {
    int16_t tab;
    int16_t result;
    int16_t selected;
  };
  const Case cases[] = {{0, -1, 0}, {1, -1, 0}, {2, 2, 2}, {0, 0, 0}};  // selected, disabled, then others
  for (const Case& c : cases) {
    TbPoint p = centre(c.tab);
    look->ClickTab(tabs, p);
    EXPECT_EQ(tabs.data.result, c.result) << "tab " << c.tab;
    EXPECT_EQ(block->selected, c.selected) << "tab " << c.tab;
    EXPECT_EQ(block->GetTab(c.selected)->isSelected, 1);
  }
  TbRect found{};
  EXPECT_EQ(look->FindTabAt(tabs, centre(2), found), 2);
  EXPECT_EQ(found.left, block->GetTab(2)->tabRect.left);
  EXPECT_EQ(look->FindTabAt(tabs, TbPoint{110, 100}, found), -1) << "the body is no tab";
}

// A click that chooses another tab invalidates the old and the new tab laid out in the object's font,
// as they are drawn: the old drawing with the invalidated parts drawn again is the tab control drawn
// whole with the new tab selected, every separator of the strip included.
TEST_F(TabControls, ChoosingAnotherTabRedrawsWhatTheChangeMovesInTheObjectsFont) {
  const TbRect r{20, 20, 120, 380};
  const std::vector<const char*> labels{"One", "Two", "Three", "Four"};
  const auto stripPixels = [&] {
    std::vector<COLORREF> pixels;
    for (int16_t y = r.top; y < r.top + 30; ++y)
      for (int16_t x = r.left; x < r.right; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  struct Case { int16_t from, to; };
  for (const Case& c : {Case{0, 2}, Case{2, 0}, Case{1, 3}, Case{3, 1}}) {
    // The object's font, larger than the port's: its tabs are wider than the port's font makes them.
    const auto withFont = [](VIObj& object) {
      object.hasFont = 1;
      object.fontId = 0;
      object.fontSize = 18;
    };
    Erase();
    VIObj whole;
    Make(whole, r, labels, c.to, -1);
    withFont(whole);
    DrawWithLookHandler(whole, 0, look);
    const std::vector<COLORREF> expected = stripPixels();

    Erase();
    VIObj tabs;
    VI_TabInfoBlock* block = Make(tabs, r, labels, c.from, -1);
    withFont(tabs);
    DrawWithLookHandler(tabs, 0, look);
    const std::vector<COLORREF> before = stripPixels();
    DropWindowUpdateRecord(window);
    const TbRect target = block->GetTab(c.to)->tabRect;
    TbPoint p{int16_t((target.top + target.bottom) / 2), int16_t((target.left + target.right) / 2)};
    look->ClickTab(tabs, p);
    ASSERT_EQ(tabs.data.result, c.to);
    const TbRegion* invalid = GetUpdateRegion(window);
    ASSERT_NE(invalid, nullptr);
    Erase();  // an update draws the object again over the window's background
    DrawWithLookHandler(tabs, 0, look);
    const std::vector<COLORREF> after = stripPixels();
    std::vector<COLORREF> shown;
    size_t i = 0;
    for (int16_t y = r.top; y < r.top + 30; ++y)
      for (int16_t x = r.left; x < r.right; ++x, ++i)
        shown.push_back(TbPtInRgn(TbPoint{y, x}, invalid) ? after[i] : before[i]);
    EXPECT_TRUE(shown == expected) << "from tab " << c.from << " to tab " << c.to;
    DropWindowUpdateRecord(window);
  }
}

TEST_F(TabControls, ABlockWithoutEntriesAnswersNoTab) {
  VIObj tabs;
  MakeObject(tabs, kLookTabControl, 16, TbRect{20, 20, 120, 380}, nullptr);
  TbPoint p{30, 40};
  look->ClickTab(tabs, p);
  EXPECT_EQ(tabs.data.result, -1);
}

// With the later system's flag set at start-up, labels measure 2 pixels more.
TEST_F(TabControls, TheLaterSystemsLabelsAreTwoPixelsWider) {
  auto widths = [&](bool later) {
    const bool kept = gSystemVersion10;
    gSystemVersion10 = later;
    VIObj tabs;
    VI_TabInfoBlock* block = Make(tabs, TbRect{20, 20, 120, 380}, {"One", "Two", "Three"}, 0, -1);
    look->LayoutTabs(tabs);
    gSystemVersion10 = kept;
    std::vector<int32_t> w;
    for (int16_t i = 1; i < 3; ++i) w.push_back(block->GetTab(i)->tabRect.right - block->GetTab(i)->tabRect.left);
    return w;
  };
  const auto before = widths(false), later = widths(true);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(later[i], before[i] + 2) << "tab " << i + 1;
}

}  // namespace
