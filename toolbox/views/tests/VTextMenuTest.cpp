/*
 * Reads text menus from 'XMNU' templates, builds native menus from them and works them with
 * injected keys. The fixture gives the host a set of commands and stores two templates, and each
 * test reads a fresh menu from them or from templates of its own. A built native menu follows its
 * commands until it is disposed of, so several tests change a command after the build and look at
 * the native items again. For choosing, the keys are queued first; the pop-up then uses them up,
 * and the control records the commands and parameters it was sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/MenuColumns.h"
#include "toolbox/views/VMenuItemSubKinds.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/tests/MenuScreen.h"

namespace {

// Characters rather than key codes: the classic Mac keyboard sends its arrows as control
// characters.
enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F };

// The host owns the commands, and menuCommand only points at one of them. Items find their
// commands by the numbers in the template, so a number used there needs a command added to the
// host.
class VTextMenuTest : public MenuScreen {
 protected:
  // 'XMNU' 1200: "Edit" reporting to 50, with a text, a name, a line, a submenu 1205, a colour
  // submenu, an unknown kind, a toggling item and a font submenu; 1205: "More" with one item.
  void SetUp() override {
    MenuScreen::SetUp();
    menuCommand = host->Add(50, "Edit");
    host->Add(51, "Cut");
    host->Add(52, "Copy name");
    host->Add(53, "Sub");
    host->Add(54, "Colour");
    host->Add(55, "Wrap");
    host->Add(56, "Font");
    host->Add(60, "Inner");
    AddTemplate(TbFourCC("XMNU"), 1200,
                MenuResource("Edit", 50,
                             {{"Cut", TbFourCC("TEXT"), 51, 0, false, 7},
                              {"", TbFourCC("NAME"), 52},
                              {"", TbFourCC("LINE")},
                              {"1205", TbFourCC("HIER"), 53},
                              {"Colour", TbFourCC("HCOL"), 54},
                              {"Odd", TbFourCC("ODD?"), 51},
                              {"Wrap", TbFourCC("TEXT"), 55, 0, true},
                              {"Font", TbFourCC("FONT"), 56}}));
    AddTemplate(TbFourCC("XMNU"), 1205, MenuResource("More", 60, {{"Inner", TbFourCC("TEXT"), 60}}));
  }
  // Passes command number 0, so the menu takes its command from the resource's header. A number
  // without a resource still gives a menu, with no items.
  std::unique_ptr<VTextMenu> Read(int16_t number = 1200) {
    return std::make_unique<VTextMenu>(static_cast<VFrame*>(control), nullptr, 0, Templates(), number);
  }
  static std::string Text(const VMenuItem* item) {
    VStr<255> text;
    item->GetText(text);
    return Utf8Of(text);
  }
  VCommand* menuCommand = nullptr;
};

TEST_F(VTextMenuTest, TheResourceMakesTheItemsOfEachKind) {
  auto menu = Read();
  VStr<255> title;
  menu->GetTitle(title);
  EXPECT_EQ(Utf8Of(title), "Edit");
  EXPECT_EQ(menu->GetCommand(), menuCommand) << "the header's command, the menu having none";
  // Eight items are stored and "Odd" is dropped, so those after it move up: Wrap is item 6 and
  // Font item 7. The tests below count on these places.
  ASSERT_EQ(menu->CountItems(), 7) << "the unknown kind adds no item";
  EXPECT_EQ(Text(menu->GetItem(1)), "Cut");
  EXPECT_EQ(menu->GetItem(1)->GetParameter(), 7);
  EXPECT_EQ(Text(menu->GetItem(2)), "Copy name") << "the command's name";
  EXPECT_TRUE(menu->GetItem(3)->IsSeparator());
  EXPECT_EQ(Text(menu->GetItem(4)), "More") << "a submenu item shows the submenu's title";
  EXPECT_NE(dynamic_cast<VMenuItemSubText*>(menu->GetItem(4)), nullptr);
  EXPECT_NE(dynamic_cast<VMenuItemSubColor*>(menu->GetItem(5)), nullptr);
  EXPECT_TRUE(menu->GetItem(6)->Toggles());
  EXPECT_NE(dynamic_cast<VMenuItemSubFont*>(menu->GetItem(7)), nullptr);
  // A submenu is found by the command number of the item that opens it, 53, not by its resource
  // number 1205 or its own command 60.
  EXPECT_EQ(menu->FindSubmenu(53), static_cast<VMenuItemSub*>(menu->GetItem(4))->Submenu());
  EXPECT_EQ(menu->GetItem(8), nullptr);
  VTextMenu empty(static_cast<VFrame*>(control), nullptr, 0, Templates(), 0);
  EXPECT_EQ(empty.CountItems(), 0);
  EXPECT_EQ(empty.GetContentWidth(), 13);
}

TEST_F(VTextMenuTest, ACountBeyondTheDataReadsOnlyTheItemsPresent) {
  // The header claims 5000 items but the data ends after one, and reading must end with it.
  AddTemplate(TbFourCC("XMNU"), 1210, MenuResource("Short", 50, {{"A", TbFourCC("TEXT"), 51}}, 5000));
  auto menu = Read(1210);
  EXPECT_EQ(menu->CountItems(), 1);

  EXPECT_EQ(Read(1299)->CountItems(), 0) << "a missing resource leaves an empty menu";
}

// Submenus that name a menu they sit in, or nest without end, stop instead of exhausting the stack.
TEST_F(VTextMenuTest, ASubmenuCycleIsRefusedAndNestingIsBounded) {
  AddTemplate(TbFourCC("XMNU"), 1230, MenuResource("Self", 50, {{"1230", TbFourCC("HIER"), 53}, {"A", TbFourCC("TEXT"), 51}}));
  auto self = Read(1230);
  // The refused item takes no place in the menu, so "A", stored second, becomes item 1.
  ASSERT_EQ(self->CountItems(), 1) << "the item naming its own menu is left out";
  EXPECT_EQ(Text(self->GetItem(1)), "A");

  AddTemplate(TbFourCC("XMNU"), 1240, MenuResource("Ping", 50, {{"1241", TbFourCC("HIER"), 53}}));
  AddTemplate(TbFourCC("XMNU"), 1241, MenuResource("Pong", 50, {{"1240", TbFourCC("HIER"), 53}}));
  auto ping = Read(1240);
  ASSERT_EQ(ping->CountItems(), 1);
  // Reading goes from 1240 to 1241, which names 1240 again. That second visit is the one refused,
  // so Ping keeps its item and Pong ends up empty.
  VMenu* pong = static_cast<VMenuItemSub*>(ping->GetItem(1))->Submenu();
  ASSERT_NE(pong, nullptr);
  EXPECT_EQ(pong->CountItems(), 0) << "the submenu leading back to its parent is left out";

  // Menus 1300 to 1339 each name the next one and no number repeats, so the check for cycles never
  // applies and only the limit on depth can end the reading.
  constexpr int16_t kFirst = 1300, kChain = 40;
  for (int16_t n = kFirst; n < kFirst + kChain; ++n)
    AddTemplate(TbFourCC("XMNU"), n, MenuResource("Deep", 50, {{std::to_string(n + 1), TbFourCC("HIER"), 53}}));
  auto deep = Read(kFirst);
  int depth = 1;
  // Counts the menus on the way down, the innermost included: two menus with an item and an empty
  // third give 3. The walk ends at the first menu that does not hold exactly one item, which also
  // keeps the cast below valid.
  for (VMenu* menu = deep.get(); menu->CountItems() == 1; ++depth)
    menu = static_cast<VMenuItemSub*>(menu->GetItem(1))->Submenu();
  EXPECT_GT(depth, 8) << "ordinary nesting is read";
  EXPECT_LT(depth, kChain) << "a chain of submenus stops at the bound";
}

TEST_F(VTextMenuTest, TheNativeMenuCarriesShortcutsChecksAndStates) {
  host->shortcuts[51] = std::make_unique<VShortcut>(51, 'X', true, false, false, 0);
  // Set before the build, so the native menu has to show these states from the start. The changes
  // further down come after it and test the refresh.
  host->commands[55]->SetLong(nullptr, 2, 0);
  host->commands[52]->SetEnabled(false, 0);
  auto menu = Read();
  menu->BuildNativeMenu(nullptr, true, false);
  TbNativeMenu native = menu->GetNativeMenu();
  ASSERT_EQ(TbCountNativeMenuItems(native), 7);
  EXPECT_EQ(TbGetNativeMenuItem(native, 1)->text, "Cut\tCtrl+X");
  EXPECT_FALSE(TbGetNativeMenuItem(native, 2)->enabled) << "its command is disabled";
  EXPECT_TRUE(TbGetNativeMenuItem(native, 3)->separator);
  EXPECT_NE(TbGetNativeMenuItem(native, 4)->submenu, nullptr);
  EXPECT_TRUE(TbGetNativeMenuItem(native, 6)->checked && TbGetNativeMenuItem(native, 6)->mixed) << "2 is mixed";
  // Kept to tell an item updated in place from one removed and inserted again, which could come
  // back under another identifier.
  const uint16_t before = TbGetNativeMenuItem(native, 2)->identifier;
  host->commands[52]->SetEnabled(true, 1);
  host->commands[55]->SetLong(nullptr, 1, 1);
  EXPECT_TRUE(TbGetNativeMenuItem(native, 2)->enabled) << "refreshed when the command changed";
  EXPECT_EQ(TbGetNativeMenuItem(native, 2)->identifier, before) << "in place";
  EXPECT_TRUE(TbGetNativeMenuItem(native, 6)->checked);
  EXPECT_FALSE(TbGetNativeMenuItem(native, 6)->mixed);
  // Command 51 itself stays enabled. Its item is disabled only because command 50, which the whole
  // menu reports to, now is.
  menuCommand->SetEnabled(false, 1);
  EXPECT_FALSE(TbGetNativeMenuItem(native, 1)->enabled) << "every item follows the menu's command";
  menu->DisposeNativeMenu(true);
}

TEST_F(VTextMenuTest, AGroupChecksItsMembers) {
  VCommand* group = host->Add(70, "Align");
  group->SetValueArray(nullptr, false);
  AddTemplate(TbFourCC("XMNU"), 1220, MenuResource("Align", 50,
                                                   {{"Left", TbFourCC("TEXT"), 71, 0, false, 1},
                                                    {"Right", TbFourCC("TEXT"), 72, 0, false, 2}}));
  struct Case {
    const char* name;
    int32_t groupValue;
    bool first, second, mixed;
  };
  // The group's value is the command number of the chosen member, so 72 checks the second item
  // alone. kGroupMixed checks both and marks them mixed.
  for (const Case& c : {Case{"mixed", kGroupMixed, true, true, true}, Case{"second", 72, false, true, false}}) {
    for (int32_t n : {71, 72}) {
      VCommand* member = host->Add(n, n == 71 ? "Left" : "Right");
      member->SetGroupCommand(group);
    }
    group->SetLong(nullptr, c.groupValue, 0);
    auto menu = Read(1220);
    menu->BuildNativeMenu(nullptr, true, false);
    EXPECT_EQ(TbGetNativeMenuItem(menu->GetNativeMenu(), 1)->checked, c.first) << c.name;
    EXPECT_EQ(TbGetNativeMenuItem(menu->GetNativeMenu(), 2)->checked, c.second) << c.name;
    EXPECT_EQ(TbGetNativeMenuItem(menu->GetNativeMenu(), 2)->mixed, c.mixed) << c.name;
    menu->DisposeNativeMenu(true);
  }
  // Choosing a member sets it to 1 and reports the group with the item's parameter.
  auto menu = Read(1220);
  // The first Down lands on the first item and the second on Right. The keys are queued before
  // PopUp because it does not return until the menu has closed.
  Keys({kDown, kDown, kReturn});
  menu->PopUp(200, 150, false);
  // The member's own number 72 is not sent. The receiver gets the group's 70 and tells the members
  // apart by the item's parameter, here 2.
  EXPECT_EQ(control->sent, (std::vector<int32_t>{70}));
  EXPECT_EQ(control->parameters, (std::vector<intptr_t>{2}));
  EXPECT_EQ(host->commands[72]->GetLong(), 1);
}

TEST_F(VTextMenuTest, ChoosingByKeysReportsTheItemsCommand) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::vector<int32_t> sent;
  };
  // Down passes over the separator at item 3, so three presses reach item 4, the submenu, and five
  // reach item 6, Wrap. Right opens the submenu with its first item current, so Return chooses
  // Inner there.
  const std::vector<Case> cases = {
      {"the first item with its parameter", {kDown, kReturn}, {51}},
      {"a toggling item, past the separator", {kDown, kDown, kDown, kDown, kDown, kReturn}, {55}},
      {"in the text submenu", {kDown, kDown, kDown, kRight, kReturn}, {60}},
      {"dismissed", {kDown, kEscape}, {}},
  };
  for (const Case& c : cases) {
    // The control is shared by all cases, so what an earlier one sent must be cleared.
    control->sent.clear();
    auto menu = Read();
    Keys(c.keys);
    menu->PopUp(200, 150, false);
    EXPECT_EQ(control->sent, c.sent) << c.name;
  }
  VCommand* wrap = host->commands[55].get();
  EXPECT_EQ(wrap->GetLong(), 1) << "a toggling item without a value becomes 1";
  auto menu = Read();
  // Item 6 is Wrap. Choosing it directly takes the same toggle without keys: the cases above left
  // it at 1, so it goes to 0 and then back to 1.
  menu->ChooseItem(6);
  EXPECT_EQ(wrap->GetLong(), 0) << "and 0 when chosen again";
  menu->ChooseItem(6);
  EXPECT_EQ(wrap->GetLong(), 1);
}

TEST_F(VTextMenuTest, LongMenusLieInBalancedColumns) {
  struct Case {
    int32_t items, perColumn;
  };
  // A height of 599 holds 39 rows of 15. Up to 39 items stay in one column. 40 need two, and are
  // split 20 and 20 rather than 39 and 1; 51 are split 26 and 25, the odd one going to the first
  // column.
  for (const Case& c : {Case{30, 39}, Case{50, 25}, Case{51, 26}, Case{39, 39}, Case{40, 20}}) {
    EXPECT_EQ(MenuItemsPerColumn(c.items, 599, 15), c.perColumn) << c.items << " items";
  }
  // With two items to a column, the third and fifth start new ones. The first item does not count
  // as a start, since nothing comes before it to break from.
  MenuColumnCounter counter(2);
  std::vector<bool> starts;
  for (int n = 0; n < 5; ++n) starts.push_back(counter.StartsColumn());
  EXPECT_EQ(starts, (std::vector<bool>{false, false, true, false, true}));
}

TEST_F(VTextMenuTest, ItemsGoFromTheMenuAsTheyAreDeleted) {
  auto menu = Read();
  // Deleting an item takes it out of its menu and moves the rest up, so Wrap goes from 6 to 5,
  // where it is looked for below.
  delete menu->GetItem(1);
  EXPECT_EQ(menu->CountItems(), 6);
  EXPECT_EQ(Text(menu->GetItem(1)), "Copy name");
  host->commands.erase(51);  // the command of no item now: nothing dangles
  host->commands.erase(55);
  EXPECT_EQ(menu->GetItem(5)->GetCommand(), nullptr) << "the toggling item forgot its deleted command";
  menu->DeleteItems(true);
  EXPECT_EQ(menu->CountItems(), 0);
}

TEST_F(VTextMenuTest, TheToolbarsContextMenusAreTheToolboxsOwn) {
  struct Case {
    int16_t number;
    std::vector<std::string> texts;
  };
  // These come from the program's own resource file, not from the test's templates. The escaped
  // bytes are the UTF-8 form of the ellipsis character.
  for (const Case& c : {Case{9000, {"Hide", "Dock", "", "Toolbars\xE2\x80\xA6"}}, Case{9001, {"Hide", "", "Toolbars\xE2\x80\xA6"}}}) {
    VTextMenu menu(static_cast<VFrame*>(control), nullptr, 0, ProgramResourceFile(), c.number);
    ASSERT_EQ(menu.CountItems(), int32_t(c.texts.size())) << c.number;
    for (int32_t n = 1; n <= menu.CountItems(); ++n) {
      VStr<255> text;
      menu.GetItem(n)->GetText(text);
      char utf8[256] = {};
      text.ToCString(utf8, sizeof utf8, kCharSetUtf8);
      EXPECT_EQ(std::string(utf8), c.texts[size_t(n - 1)]) << c.number << " item " << n;
    }
  }
}

TEST_F(VTextMenuTest, TheItemsThatStartAColumnAreRefreshedToo) {
  // More items than one column holds on the screen: some start columns of their own.
  VTextMenu menu(static_cast<VFrame*>(control), nullptr, 50, nullptr, 0);
  // Five more than a single column takes, whatever the screen's height. If a column held 39, the
  // 44 items would be balanced into two of 22 and item 23 would start the second.
  const int32_t count = NativeMenuItemsPerColumn(1) + 5;
  // Each item joins the menu it is given, so its pointer is not kept here. All of them share
  // command 51, so a single change below must reach every one.
  for (int32_t n = 0; n < count; ++n) new VMenuItemText(&menu, 51, Words("Item"), nullptr, false);
  menu.BuildNativeMenu(nullptr, true, false);
  int16_t breaking = 0;
  for (int16_t n = 1; n <= TbCountNativeMenuItems(menu.GetNativeMenu()); ++n)
    if (TbGetNativeMenuItem(menu.GetNativeMenu(), n)->columnBreak) breaking = n;
  ASSERT_GT(breaking, 1) << "a second column";
  // The refresh has to change the enabled state and keep the column break. Both are checked on the
  // item that starts a column, where rewriting one could lose the other.
  host->commands[51]->SetEnabled(false, 1);
  EXPECT_FALSE(TbGetNativeMenuItem(menu.GetNativeMenu(), breaking)->enabled) << "not left as it was built";
  EXPECT_TRUE(TbGetNativeMenuItem(menu.GetNativeMenu(), breaking)->columnBreak) << "and still starts its column";
  menu.DisposeNativeMenu(true);
}

// A stored menu whose first item is a font submenu reporting to the menu's own command, valued by a
// number: the font menu's first name replaces the number while the outer menu builds, and the change
// it hears then does not build it again.
TEST_F(VTextMenuTest, AFontSubmenuOfTheMenusOwnNumberedCommandBuildsOnce) {
  // The rest of the test needs at least one font name, so the fonts are enumerated if nothing has
  // done it yet.
  if (gVSystem->GetFontList(true).GetCount() == 0) gVSystem->EnumerateFonts();
  ASSERT_GE(gVSystem->GetFontList(true).GetCount(), 1);
  AddTemplate(TbFourCC("XMNU"), 1240,
              MenuResource("Fonts", 56, {{"Font", TbFourCC("FONT"), 56}, {"Cut", TbFourCC("TEXT"), 51}}));
  // Gives command 56 a number for its value, which matches no font name, so building the font
  // submenu has something to replace.
  host->commands[56]->SetLong(nullptr, 3, 0);
  auto menu = Read(1240);
  menu->BuildNativeMenu(nullptr, true, false);
  TbNativeMenu native = menu->GetNativeMenu();
  ASSERT_EQ(TbCountNativeMenuItems(native), 2) << "each item once";
  const TbNativeMenu fonts = TbGetNativeMenuItem(native, 1)->submenu;
  ASSERT_NE(fonts, nullptr);
  // Building the outer menu also built the font submenu, with one item for each of the system's
  // fonts.
  EXPECT_EQ(TbCountNativeMenuItems(fonts), gVSystem->GetFontList(true).GetCount());
  VStr<255> first;
  gVSystem->GetFontList(true).GetString(first, nullptr, 1);
  VText value;
  host->commands[56]->GetValueText(value);
  EXPECT_EQ(Utf8Of(value), Utf8Of(first)) << "the number gave way to the first name";
  menu->DisposeNativeMenu(true);
}

}  // namespace
