/*
 * Checks what menu items report without drawing them: their marks, their measured columns and how
 * a submenu item looks after its submenu. The items hang on a menu that builds nothing native, and
 * that menu belongs to a control on the test screen, through which the items find their commands
 * and shortcuts. For submenus a second kind of menu makes a real native pop-up, so that its
 * disposal can be seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuItemSub.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// A menu that builds nothing: the items are measured and asked for their marks.
class ItemsMenu : public VMenu {
 public:
  using VMenu::VMenu;
  void BuildNativeMenu(VPainter*, bool, bool) override {}
};

// A submenu with a real native pop-up menu, so that disposing of it shows.
class NativeSubmenu : public VMenu {
 public:
  using VMenu::VMenu;
  void BuildNativeMenu(VPainter*, bool, bool) override {
    // Building again keeps the native menu that is already there, so its handle is not lost.
    if (!GetNativeMenu()) SetNativeMenu(TbCreatePopupMenu());
  }
};

// The kind makes its submenu, a child of the item's menu, when it is first asked for.
class SubItem : public VMenuItemSub {
 public:
  using VMenuItemSub::VMenuItemSub;
  VMenu* GetSubmenu(VPainter*) override {
    // The item's own menu becomes the parent, and SetSubmenu hands the new menu to the item. Later
    // calls return the same one, whatever painter they pass.
    if (!Submenu()) SetSubmenu(new NativeSubmenu(GetMenu(), 0));
    return Submenu();
  }
};

class VMenuItemTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    control = new VControl(host, 0);
    menu = std::make_unique<ItemsMenu>(control, 0);
  }
  void TearDown() override {
    // The menu was made on control, so it goes while the screen and its controls still exist.
    menu.reset();
    ControlScreen::TearDown();
  }
  VControl* control = nullptr;
  std::unique_ptr<ItemsMenu> menu;
};

TEST_F(VMenuItemTest, MarksFollowTheGroupOrTheToggledValue) {
  // The two flags tell a missing value or group, passed as null, from one that is present and 0.
  struct Case {
    const char* name;
    bool toggles;
    bool hasValue;
    int32_t value;
    bool hasGroup;
    int32_t group;
    int16_t mark;
  };
  // A group outranks the item's own value: with the group on 31 the item for 30 has no mark,
  // although its value is 1. Without a group an item that toggles shows a check for 1 and the
  // mixed mark for 2, and other values such as 5 show none.
  const std::vector<Case> cases = {
      {"group mixed", false, false, 0, true, kGroupMixed, kMenuMarkMixed},
      {"group on this command", false, false, 0, true, 30, kMenuMarkCheck},
      {"group on another", true, true, 1, true, 31, kMenuMarkNone},
      {"toggled 2", true, true, 2, false, 0, kMenuMarkMixed},
      {"toggled 1", true, true, 1, false, 0, kMenuMarkCheck},
      {"toggled 0", true, true, 0, false, 0, kMenuMarkNone},
      {"toggled 5", true, true, 5, false, 0, kMenuMarkNone},
      {"toggled without value", true, false, 0, false, 0, kMenuMarkNone},
      {"not toggling", false, true, 1, false, 0, kMenuMarkNone},
  };
  for (const Case& c : cases) {
    VMenuItemText item(menu.get(), 30, Words("Bold"), nullptr, c.toggles);
    const VLong value(c.value);
    const VLong group(c.group);
    EXPECT_EQ(item.GetMark(c.hasValue ? &value : nullptr, c.hasGroup ? &group : nullptr, 30), c.mark) << c.name;
  }
}

TEST_F(VMenuItemTest, TextItemsMeasureTheirTextAndShortcut) {
  host->Add(30, "Save");
  host->shortcuts[30] = std::make_unique<VShortcut>(30, 'S', true, false, false, 0);
  // The painter is borrowed for all the measuring below and given back before the last item, which
  // needs none.
  VPainter* painter = host->GetPainter();
  ASSERT_NE(painter, nullptr);
  VMenuItemText plain(menu.get(), 0, Words("Open"), nullptr, false);
  VMenuItemText save(menu.get(), 30, Words("Save"), nullptr, false);
  VMenuItemName named(menu.get(), 30, false);
  VMenuItemLine line(menu.get());
  // Starting at -1 shows that Measure writes all four columns, the zeros included.
  int32_t check = -1, text = -1, modifier = -1, key = -1;
  // A text item without an icon is as high as the line height passed in, 17. A separator ignores
  // that and is 8 high.
  EXPECT_EQ(plain.Measure(painter, 17, &check, &text, &modifier, &key), 17);
  EXPECT_EQ(plain.GetHeight(), 17);
  EXPECT_EQ(check, 13);
  EXPECT_EQ(text, int32_t(painter->GetTextWidth(Words("Open"))));
  EXPECT_EQ(modifier, 0);
  EXPECT_EQ(key, 0) << "no command, no shortcut";
  save.Measure(painter, 17, &check, &text, &modifier, &key);
  EXPECT_EQ(key, int32_t(painter->GetTextWidth(Words("S"))));
  VStr<255> full;
  host->shortcuts[30]->GetShortcutText(full);
  // The shortcut is split into two columns: the key alone, and whatever the full text needs beyond
  // it. If the full text were 40 wide and the "S" 8, the modifier column would be 32.
  EXPECT_EQ(modifier, int32_t(painter->GetTextWidth(full)) - key);
  VStr<255> name;
  named.GetText(name);
  EXPECT_EQ(Utf8Of(name), "Save") << "the command's name";
  EXPECT_EQ(line.Measure(painter, 17, &check, &text, &modifier, &key), 8);
  EXPECT_TRUE(line.IsSeparator());
  EXPECT_FALSE(line.IsEnabledFlag());
  EXPECT_TRUE(plain.IsEnabledFlag());
  host->ReleasePainter();
  // The host has no command 99. The item then reports the number 0 instead of 99, and GetText must
  // empty the string, which still holds "Save" from above.
  VMenuItemName orphan(menu.get(), 99, false);
  orphan.GetText(name);
  EXPECT_EQ(Utf8Of(name), "") << "without a command";
  EXPECT_EQ(orphan.GetCommandNumber(), 0);
}

TEST_F(VMenuItemTest, ASubmenuItemOwnsItsSubmenuWhichFollowsItsLookAndNativeMenu) {
  SubItem item(menu.get(), 0, Words("More"), nullptr);
  EXPECT_TRUE(item.HasSubmenu());
  EXPECT_TRUE(item.IsText());
  EXPECT_FALSE(item.Toggles());
  item.SetLookKind(3);
  EXPECT_EQ(item.Submenu(), nullptr) << "made on first use";
  // There is no submenu yet, so this has nothing to dispose of and must leave the item able to
  // make one.
  item.DisposeSubmenu(false);
  VMenu* submenu = item.GetSubmenu(nullptr);
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(item.GetSubmenu(nullptr), submenu) << "made once";
  EXPECT_EQ(submenu->GetParentMenu(), menu.get());
  item.SetLookKind(4);
  EXPECT_EQ(item.GetLookKind(), 4);
  EXPECT_EQ(submenu->GetLookKind(), 4) << "the submenu takes the item's look";
  // The native menu has to exist first, or the null checked after the disposal would prove
  // nothing.
  submenu->BuildNativeMenu(nullptr, true, true);
  ASSERT_NE(submenu->GetNativeMenu(), nullptr);
  item.DisposeSubmenu(false);
  EXPECT_EQ(submenu->GetNativeMenu(), nullptr) << "the submenu's native menu went with the item's";
  EXPECT_EQ(item.Submenu(), submenu) << "the submenu itself stays with the item";
}

}  // namespace
