// A hierarchical list as a pop-up menu: a choice in the menu of top-level items selects that item's
// line, a choice in an item's sub-menu the line of that child; a menu left without a choice keeps the
// selection. The menu is shown on the headless screen, where the item under the mouse is chosen; an
// item with children opens their sub-menu beside it.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/grids/HierListPopup.h"

namespace {

struct PString {
  unsigned char bytes[256];
  explicit PString(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), bytes + 1);
  }
};

std::string Selected(HierList* list) {
  HierItem item = GetHierListSelectedItem(list);
  if (!item) return "";
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

class HierListPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHierList(&list, false, 80);
    // one; two (a, b, c); three (d); four.
    AppendHierListTopItem(&list, PString("one").bytes, 1);
    HierItem two = AppendHierListTopItem(&list, PString("two").bytes, 1);
    for (const char* child : {"a", "b", "c"}) AppendHierListChild(&list, two, PString(child).bytes, 1);
    HierItem three = AppendHierListTopItem(&list, PString("three").bytes, 1);
    AppendHierListChild(&list, three, PString("d").bytes, 1);
    AppendHierListTopItem(&list, PString("four").bytes, 1);
    list.boundsRect = TbRect{100, 50, 120, 250};
    LayoutHierListPopup(&list);
    DisplayClearInput();
  }
  void TearDown() override {
    DisplayClearInput();
    DisposeHierList(&list);
  }
  HierList list;
};

TEST_F(HierListPopupTest, EveryItemShowsAndChoicesMapToTheirLines) {
  EXPECT_EQ(list.displayMode, 0);
  EXPECT_EQ(list.lineCount, 8) << "a pop-up shows every item";
  struct Case {
    int32_t menu, item;
    const char* line;
  } cases[] = {{kHierPopupRootMenu, 1, "one"}, {kHierPopupRootMenu, 2, "two"}, {kHierPopupRootMenu, 3, "three"},
               {kHierPopupRootMenu, 4, "four"}, {kHierPopupRootMenu, 9, ""},   {0, 0, ""}};
  for (const Case& c : cases) {
    const int32_t line = HierListPopupChoiceLine(&list, (c.menu << 16) | c.item);
    list.selectedLine = int16_t(line);
    EXPECT_EQ(Selected(&list), c.line) << c.menu << "/" << c.item;
  }
  // The sub-menus are numbered as they are made: two's is 1, three's is 2.
  ASSERT_FALSE(PopupHierList(&list, 100, 50)) << "no choice without the mouse";
  list.selectedLine = int16_t(HierListPopupChoiceLine(&list, (1 << 16) | 2));
  EXPECT_EQ(Selected(&list), "b") << "the second entry of two's sub-menu";
  list.selectedLine = int16_t(HierListPopupChoiceLine(&list, (2 << 16) | 1));
  EXPECT_EQ(Selected(&list), "d");
  EXPECT_EQ(HierListPopupChoiceLine(&list, (2 << 16) | 2), 0) << "three has one child";
  EXPECT_EQ(HierListPopupChoiceLine(&list, (7 << 16) | 1), 0) << "no item carries that sub-menu";
}

TEST_F(HierListPopupTest, APressOnAnItemOfTheMenuSelectsItAndNoChoiceKeepsTheSelection) {
  // With "one" selected, the menu opens with its first item at the box's corner plus one; the fourth item is "four", and
  // two's sub-menu lies to the right of the menu from two's row.
  struct Case {
    DisplayPoint mouse;
    bool chosen;
    const char* selected;
  };
  const Case cases[] = {
      {{.v = int16_t(101 + 3 * kTbPopUpItemHeight + 4), .h = 80}, true, "four"},
      {{.v = int16_t(101 + 2 * kTbPopUpItemHeight + 4), .h = 80}, false, "one"},  // three opens its sub-menu
      {{.v = int16_t(101 + 2 * kTbPopUpItemHeight + 4), .h = 51 + kTbPopUpWidth + 10}, true, "b"},
      {{.v = 20, .h = 10}, false, "one"},  // away from the menu
  };
  for (const Case& c : cases) {
    DisplayClearInput();
    DisplayInjectMouseUp(c.mouse);
    list.selectedLine = 1;
    list.selectionEvent = 0;
    EXPECT_EQ(PopupHierList(&list, 100, 50), c.chosen) << c.selected;
    EXPECT_EQ(Selected(&list), c.selected);
    EXPECT_EQ(list.selectionEvent, c.chosen ? 1 : 0) << c.selected;
  }
}

}  // namespace
