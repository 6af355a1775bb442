// The menu toolbar on the headless screen: built from its 'XMBA' resource through the dock's
// resource, across the top with its overflow button at the right end; its menus tracked as a menu
// bar's (the mouse sliding from one open menu's button to the next opens that one, a press on
// another button or the arrows switch, a press on the open menu's button closes it); docked left;
// floating one column wide; a native menu bar standing in for its buttons and giving them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VMenuToolBar.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/tests/MenuScreen.h"

namespace {

enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F };
constexpr uint8_t kShown = 0x80;
constexpr uint8_t kOverflow = 0x10;

struct Item {
  const char* code;
  uint16_t number;
};

TemplateBytes MenuBarResource(uint8_t side, uint8_t flags, const std::vector<Item>& items) {
  TemplateBytes bytes;
  bytes.Byte(side).Byte(flags).Long(0).Long(0).Text("Menus", 32).Text("alpha", 32).Text("beta", 32);
  bytes.Short(int16_t(items.size()));
  for (const Item& item : items) bytes.Code(item.code).Short(int16_t(item.number));
  return bytes;
}

// A menu button of the command, the title and the text menu of that number.
TemplateBytes ButtonResource(int32_t command, const std::string& title, int16_t menu) {
  return TemplateBytes().Long(command).Long(0).Long(0).Long(0).Long(0).Text(title, 32).Short(0).Short(0)
      .Long(int32_t(TbFourCC("TEXT"))).Short(menu);
}

class VMenuToolBarTest : public MenuScreen {
 protected:
  void SetUp() override {
    MenuScreen::SetUp();
    for (int32_t c : {11, 12, 13, 71, 72, 81, 82, 91, 20}) host->Add(c, "Item");
    AddTemplate(TbFourCC("XMNU"), 7001, MenuResource("First", 0, {{"A", TbFourCC("TEXT"), 71}, {"B", TbFourCC("TEXT"), 72}}));
    AddTemplate(TbFourCC("XMNU"), 7002, MenuResource("Second", 0, {{"C", TbFourCC("TEXT"), 81}, {"D", TbFourCC("TEXT"), 82}}));
    AddTemplate(TbFourCC("XMNU"), 7003, MenuResource("Third", 0, {{"E", TbFourCC("TEXT"), 91}}));
    AddTemplate(TbFourCC("XMBU"), 7101, ButtonResource(11, "One", 7001));
    AddTemplate(TbFourCC("XMBU"), 7102, ButtonResource(12, "Two", 7002));
    AddTemplate(TbFourCC("XMBU"), 7103, ButtonResource(13, "Three", 7003));
    AddTemplate(TbFourCC("XBUT"), 7104,
                TemplateBytes().Long(91).Long(0).Long(0).Long(20).Long(0).Text("", 32).Short(0).Short(0).Byte(0));
    const VRect place(0, 0, 400, 300);
    dock = new VDockView(host, &place);
  }
  // The dock built from an 'XDOK' naming the menu toolbar of that resource.
  VMenuToolBar* Load(uint8_t side, uint8_t flags, const std::vector<Item>& items, int16_t number = 7200) {
    AddTemplate(kMenuToolBarResourceType, number, MenuBarResource(side, flags, items));
    AddTemplate(kDockResourceType, number, TemplateBytes().Short(number).Short(0).Short(0));
    VPainter* painter = window->GetPainter();
    dock->LoadDockResource(painter, Templates(), number);
    window->ReleasePainter();
    return dock->GetMenuToolBar();
  }
  VMenuToolBar* Standard() {
    return Load(kDockTop, kShown | kOverflow, {{"XMBU", 7101}, {"XMBU", 7102}, {"XMBU", 7103}});
  }
  static std::vector<VMenuButton*> Buttons(const VMenuToolBar* bar) {
    std::vector<VMenuButton*> out;
    for (int32_t i = 1; i <= bar->CountChildren(); ++i)
      if (auto* b = dynamic_cast<VMenuButton*>(bar->GetChild(i))) out.push_back(b);
    return out;
  }
  // The middle of a button, and a point inside the first item of the menu it opens below it.
  static DisplayPoint On(const VFrame& button) { return At(button, button.GetWidth() / 2, button.GetHeight() / 2); }
  static DisplayPoint FirstItemBelow(const VFrame& button) { return At(button, 12, button.GetHeight() + 8); }

  VDockView* dock = nullptr;
};

TEST_F(VMenuToolBarTest, TheDocksMenuToolbarSpansTheTopWithItsOverflowButtonAtTheRightEnd) {
  VMenuToolBar* bar = Standard();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetFrameKind(), kMenuToolBarResourceType);
  EXPECT_TRUE(bar->IsMenuToolBar());
  EXPECT_EQ(bar->GetDockSide(), kDockTop);
  EXPECT_EQ(dock->FindToolBar(7200), bar);
  VStr<80> first, second;
  bar->GetNames(first, second);
  EXPECT_EQ(Utf8Of(first), "alpha");
  EXPECT_EQ(Utf8Of(second), "beta");
  ASSERT_EQ(Buttons(bar).size(), 3u);
  EXPECT_EQ(Utf8Of(*Buttons(bar)[1]->GetText()), "Two");
  VPushButton* overflow = bar->GetOverflowButton();
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(bar->GetChild(bar->CountChildren()), overflow) << "the overflow button is the last child";
  EXPECT_EQ(overflow->GetCommandNumber(), kOverflowCommand);
  EXPECT_TRUE(overflow->IsVisible());
  EXPECT_EQ(bar->GetWidth(), dock->GetWidth()) << "a menu toolbar spans the top";
  EXPECT_EQ(bar->GetX(), 0);
  EXPECT_EQ(overflow->GetX(), bar->GetWidth() - overflow->GetWidth() - 4);
  EXPECT_EQ(overflow->GetY(), 3);
  EXPECT_GT(Buttons(bar)[1]->GetX(), Buttons(bar)[0]->GetX());
  EXPECT_EQ(dock->GetTopHeight(), bar->GetHeight());
  // Without the flag there is no overflow button; asking for one makes it, and taking it away again.
  bar->SetOverflowButton(false);
  EXPECT_EQ(bar->GetOverflowButton(), nullptr);
  EXPECT_EQ(Buttons(bar).size(), 3u);
  bar->SetOverflowButton(true);
  ASSERT_NE(bar->GetOverflowButton(), nullptr);
  EXPECT_EQ(bar->GetChild(bar->CountChildren()), bar->GetOverflowButton());
}

TEST_F(VMenuToolBarTest, SlidingFromAnOpenMenusButtonToTheNextOpensThatMenuWithoutAClick) {
  VMenuToolBar* bar = Standard();
  ASSERT_NE(bar, nullptr);
  dock->Layout();
  const auto buttons = Buttons(bar);
  // Pressed on One, the mouse slides right over Two and down into Two's first item, and lets go.
  DisplayMoveMouse(On(*buttons[0]));
  DisplayInjectMouseDown(On(*buttons[0]));
  const DisplayPoint one = On(*buttons[0]);
  const DisplayPoint two = On(*buttons[1]);
  std::vector<DisplayPoint> path;
  for (int16_t step = 0; step <= 4; ++step)
    path.push_back({.v = one.v, .h = int16_t(one.h + (two.h - one.h) * step / 4)});
  path.push_back(two);
  path.push_back(FirstItemBelow(*buttons[1]));
  path.push_back(FirstItemBelow(*buttons[1]));
  ScriptedMouse mouse(path);
  Deliver();
  EXPECT_EQ(mouse.Steps(), path.size());
  EXPECT_EQ(Commands(), (std::vector<int32_t>{81})) << "Two's first item, not One's";
  EXPECT_EQ(TbTrackedMenuWindow(), nullptr) << "no menu stays open";
  EXPECT_EQ(host->GetCommand(11)->GetLong(), 0) << "the buttons lose their pressed look";
  EXPECT_EQ(host->GetCommand(12)->GetLong(), 0);
}

TEST_F(VMenuToolBarTest, PressesAndArrowsSwitchMenusAndAPressOnTheOpenMenusButtonClosesIt) {
  VMenuToolBar* bar = Standard();
  ASSERT_NE(bar, nullptr);
  dock->Layout();
  const auto buttons = Buttons(bar);
  struct Case {
    const char* name;
    std::vector<int> presses;  // buttons pressed and released in turn
    std::vector<uint8_t> keys;
    std::vector<int32_t> sent;
  };
  const std::vector<Case> cases = {
      {"a press on another button opens its menu", {0, 1}, {kDown, kReturn}, {81}},
      {"the right arrow goes to the next menu", {0}, {kRight, kDown, kReturn}, {81}},
      {"the right arrow from the last wraps to the first", {2}, {kRight, kDown, kReturn}, {71}},
      {"a second press on the open menu's button closes it", {0, 0}, {kDown, kReturn}, {}},
      {"escape", {1}, {kEscape, kDown, kReturn}, {}},
  };
  for (const Case& c : cases) {
    task.codes.clear();
    DisplayClearInput();
    for (int n : c.presses) {
      DisplayMoveMouse(On(*buttons[size_t(n)]));
      DisplayInjectMouseDown(On(*buttons[size_t(n)]));
      DisplayInjectMouseUp(On(*buttons[size_t(n)]));
    }
    Keys(c.keys);
    Deliver();
    EXPECT_EQ(Commands(), c.sent) << c.name;
    EXPECT_EQ(TbTrackedMenuWindow(), nullptr) << c.name;
  }
}

TEST_F(VMenuToolBarTest, DockedLeftTheButtonsTakeTheBarsWidthAndFloatingItIsOneColumnWide) {
  VMenuToolBar* bar = Load(kDockLeft, kShown | kOverflow, {{"XMBU", 7101}, {"XMBU", 7102}, {"XMBU", 7103}});
  ASSERT_NE(bar, nullptr);
  dock->Layout();
  EXPECT_EQ(bar->GetDockSide(), kDockLeft);
  ASSERT_NE(bar->GetOverflowButton(), nullptr);
  EXPECT_FALSE(bar->GetOverflowButton()->GetVisibleFlag()) << "no overflow button on a side";
  for (VMenuButton* button : Buttons(bar)) {
    EXPECT_EQ(button->GetWidth(), std::max<int32_t>(bar->GetWidth() - 8, button->GetMinimumWidth()));
    EXPECT_EQ(button->GetX(), 2);
  }
  EXPECT_GT(Buttons(bar)[1]->GetY(), Buttons(bar)[0]->GetY()) << "one under the other";
  int32_t width = 0, height = 0;
  bar->GetFloatingSize(&width, &height);
  EXPECT_EQ(width, bar->GetColumnWidth()) << "floating, one column wide";
  // Its menu opens to the right of the button: the first item lies right of One, not below it.
  const auto buttons = Buttons(bar);
  DisplayMoveMouse(On(*buttons[0]));
  DisplayInjectMouseDown(On(*buttons[0]));
  DisplayInjectMouseUp(On(*buttons[0]));
  const DisplayPoint right = At(*buttons[0], buttons[0]->GetWidth() + 12, 8);
  DisplayInjectMouseDown(right);
  DisplayInjectMouseUp(right);
  Deliver();
  EXPECT_EQ(Commands(), (std::vector<int32_t>{71}));
  // The copy a floating window shows is a menu toolbar with its overflow button last.
  VFrame* copy = bar->Clone(host, 0);
  ASSERT_NE(dynamic_cast<VMenuToolBar*>(copy), nullptr);
  auto* menus = static_cast<VMenuToolBar*>(copy);
  ASSERT_NE(menus->GetOverflowButton(), nullptr);
  EXPECT_EQ(menus->GetChild(menus->CountChildren()), menus->GetOverflowButton());
  EXPECT_EQ(Buttons(menus).size(), 3u);
  VStr<80> first, second;
  menus->GetNames(first, second);
  EXPECT_EQ(Utf8Of(second), "beta");
  delete copy;
}

TEST_F(VMenuToolBarTest, ANativeMenuBarStandsInForTheButtonsAndGivesTheirMenusBack) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    bool barHides;
  };
  const std::vector<Case> cases = {
      {"menu buttons only: the whole bar hides", {{"XMBU", 7102}, {"XMBU", 7101}}, true},
      {"beside another control: only the buttons hide", {{"XMBU", 7102}, {"XBUT", 7104}, {"XMBU", 7101}}, false},
  };
  int16_t number = 7210;
  for (const Case& c : cases) {
    VMenuToolBar* bar = Load(kDockTop, kShown | kOverflow, c.items, number++);
    ASSERT_NE(bar, nullptr) << c.name;
    dock->Layout();
    const auto buttons = Buttons(bar);
    ASSERT_EQ(buttons.size(), 2u);
    VMenu* twoMenu = buttons[0]->GetMenu();
    VMenu* oneMenu = buttons[1]->GetMenu();
    VMenuBar* native = bar->MakeMenuBar();
    ASSERT_NE(native, nullptr) << c.name;
    EXPECT_EQ(bar->MakeMenuBar(), native) << "made once";
    EXPECT_TRUE(native->IsShown()) << c.name;
    ASSERT_EQ(native->CountMenus(), 2) << c.name;
    EXPECT_EQ(native->GetMenu(1), twoMenu) << "the buttons in the order of their places: " << c.name;
    EXPECT_EQ(native->GetMenu(2), oneMenu) << c.name;
    EXPECT_EQ(buttons[0]->GetMenu(), nullptr) << c.name;
    EXPECT_EQ(bar->GetVisibleFlag(), !c.barHides) << c.name;
    if (!c.barHides) {
      EXPECT_FALSE(buttons[0]->GetVisibleFlag()) << c.name;
      EXPECT_FALSE(bar->GetOverflowButton()->GetVisibleFlag()) << c.name;
    }
    bar->DropMenuBar();
    EXPECT_EQ(bar->GetMenuBar(), nullptr) << c.name;
    EXPECT_TRUE(bar->GetVisibleFlag()) << c.name;
    EXPECT_TRUE(buttons[0]->GetVisibleFlag()) << c.name;
    EXPECT_TRUE(bar->GetOverflowButton()->GetVisibleFlag()) << c.name;
    EXPECT_EQ(buttons[0]->GetMenu(), twoMenu) << c.name;
    dock->UndockToolBar(bar, false);
    delete bar;
  }
}

}  // namespace
