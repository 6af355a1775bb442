#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

const unsigned char* P(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(TbMenus, CommandKeysAreFoundInTheBar) {
  TbMenuHandle file = TbNewMenu(128, P("\x04" "File"));
  TbAppendMenuItem(file, P("\x04" "Open"));
  TbAppendMenuItem(file, P("\x05" "Close"));
  TbSetMenuItemCommand(file, 1, 'O');
  TbSetMenuItemCommand(file, 2, 'W');
  TbInsertMenu(file, 0);
  EXPECT_EQ(TbMenuKeyWithModifiers('o', false, false), (128 << 16) | 1);
  TbDisableMenuItem(file, 2);
  EXPECT_EQ(TbMenuKeyWithModifiers('W', false, false), 0) << "a disabled item takes no key";
  TbClearMenuBar();
  EXPECT_EQ(TbMenuKeyWithModifiers('o', false, false), 0);
  TbDisposeMenu(file);
}

// The shortcut a menu shows: the command key alone as Ctrl and the key, Ctrl with Shift in the
// format for two modifiers once the layer has one, other sets by their names.
TEST(TbMenus, ShortcutTextsNameTheirModifiers) {
  struct Case {
    int16_t command;
    uint8_t modifiers;
    const char* format;
    const char* text;
  };
  const Case kCases[] = {
      {'o', 0, "", "Ctrl+O"},
      {'O', kTbMenuCommandModifier, "", "Ctrl+O"},
      {'k', kTbMenuCommandModifier | kTbMenuShiftModifier, "\tCtrl+Shift+%s", "Ctrl+Shift+K"},
      {'k', kTbMenuCommandModifier | kTbMenuShiftModifier, "\tCtrl+Maj+%s", "Ctrl+Maj+K"},
      {'k', kTbMenuShiftModifier, "", "Ctrl+Shift+K"},
      {'k', kTbMenuShiftModifier, "\tCtrl+%s+%s", "Ctrl+Shift+K"},  // a format that is not for one key
      {'5', kTbMenuCommandModifier | kTbMenuOptionModifier, "\tCtrl+Shift+%s", "Ctrl+Alt+5"},
      {'z', kTbMenuShiftModifier | kTbMenuOptionModifier, "\tCtrl+Shift+%s", "Ctrl+Alt+Shift+Z"},
      {0, kTbMenuCommandModifier | kTbMenuShiftModifier, "\tCtrl+Shift+%s", ""},
      {0x7F, 0, "", ""},
  };
  for (const Case& c : kCases) {
    TbLayerTextOption(kTbOptionTwoModifierShortcut, c.format);
    EXPECT_EQ(TbMenuShortcutText(c.command, c.modifiers), c.text) << c.command << " " << int(c.modifiers) << " " << c.format;
  }
  TbLayerTextOption(kTbOptionTwoModifierShortcut, "");
}

// An item that asks for Shift takes its key only with Shift held; without Shift the item that does
// not ask for it takes the key, and takes it with Shift too when no item asks for Shift.
TEST(TbMenus, CommandKeysWithShiftChooseTheItemThatAsksForIt) {
  TbMenuHandle file = TbNewMenu(130, P("\x04" "File"));
  TbAppendMenuItem(file, P("\x04" "Save"));
  TbAppendMenuItem(file, P("\x07" "Save As"));
  TbAppendMenuItem(file, P("\x05" "Print"));
  TbSetMenuItemCommand(file, 1, 'S');
  TbSetMenuItemCommand(file, 2, 'S');
  TbSetMenuItemModifiers(file, 2, kTbMenuCommandModifier | kTbMenuShiftModifier);
  TbSetMenuItemCommand(file, 3, 'P');
  TbInsertMenu(file, 0);
  struct Case {
    int16_t key;
    bool shift, option;
    int32_t choice;
  };
  const Case kCases[] = {{'s', false, false, (130 << 16) | 1}, {'S', true, false, (130 << 16) | 2},
                         {'s', false, true, (130 << 16) | 1},  {'p', true, false, (130 << 16) | 3},
                         {'x', true, false, 0}};
  for (const Case& c : kCases)
    EXPECT_EQ(TbMenuKeyWithModifiers(c.key, c.shift, c.option), c.choice) << char(c.key) << c.shift << c.option;
  TbDisableMenuItem(file, 2);
  EXPECT_EQ(TbMenuKeyWithModifiers('s', true, false), (130 << 16) | 1) << "the disabled item leaves the key";
  TbClearMenuBar();
  TbDisposeMenu(file);
}

// A text of items read with the metacharacters: each item's text without them and its settings.
TEST(TbMenus, AppendingATextOfItemsReadsTheMetacharacters) {
  TbMenuHandle menu = TbNewMenu(129, P("\x04" "Edit"));
  const std::string items = "Undo/Z;(Cut;Bold<B!*;-lines\rPlain";
  unsigned char text[256];
  text[0] = uint8_t(items.size());
  std::memcpy(text + 1, items.data(), items.size());
  TbAppendMenu(menu, text);
  struct Case {
    const char* text;
    bool enabled;
    int16_t command, mark, style;
  } cases[] = {{"Undo", true, 'Z', 0, 0}, {"Cut", false, 0, 0, 0}, {"Bold", true, 0, '*', kTbBold},
               {"-", false, 0, 0, 0},     {"Plain", true, 0, 0, 0}};
  ASSERT_EQ(TbCountMenuItems(menu), 5);
  for (int16_t i = 1; i <= 5; ++i) {
    const Case& c = cases[i - 1];
    unsigned char got[256];
    TbGetMenuItemText(menu, i, got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got + 1), got[0]), c.text) << i;
    EXPECT_EQ(TbIsMenuItemEnabled(menu, i), c.enabled) << c.text;
    EXPECT_EQ(TbGetMenuItemCommandKey(menu, i), c.command) << c.text;
    EXPECT_EQ(TbGetMenuItemMark(menu, i), c.mark) << c.text;
    EXPECT_EQ(TbGetMenuItemStyle(menu, i), c.style) << c.text;
  }
  TbAppendMenu(menu, P("\x00"));
  EXPECT_EQ(TbCountMenuItems(menu), 6) << "an empty text is one empty item";
  TbDisposeMenu(menu);
}

// Items inserted after an item (0: before the first) read the metacharacters as appended ones do;
// deleting an item that does not exist changes nothing.
// A handle kept after its menu was disposed of is refused: it never comes into the bar again and a
// second disposal frees nothing.
TEST(TbMenus, AStaleHandleIsNeitherInsertedNorDisposedOfAgain) {
  TbMenuHandle menu = TbNewMenu(131, P("\x04" "Edit"));
  EXPECT_TRUE(TbIsMenu(menu));
  TbInsertMenu(menu, 0);
  TbDisposeMenu(menu);
  EXPECT_FALSE(TbIsMenu(menu));
  EXPECT_EQ(TbCountMenuBarMenus(), 0);
  TbInsertMenu(menu, 0);
  TbInsertMenu(menu, kTbHierarchicalMenu);
  EXPECT_EQ(TbCountMenuBarMenus(), 0) << "the stale handle stays out";
  EXPECT_EQ(TbGetMenuHandle(131), nullptr);
  TbDisposeMenu(menu);
  EXPECT_FALSE(TbIsMenu(nullptr));
}

// Two menus of one number in the bar (a window's own menu beside the application's): deleting the
// number takes out the one found by it, and the other stays; a second delete takes that one too.
TEST(TbMenus, DeletingAMenuNumberRemovesOnlyTheMenuFoundByIt) {
  TbMenuHandle first = TbNewMenu(140, P("\x05" "First"));
  TbMenuHandle second = TbNewMenu(140, P("\x06" "Second"));
  TbMenuHandle other = TbNewMenu(141, P("\x05" "Other"));
  for (TbMenuHandle m : {first, second, other}) TbInsertMenu(m, 0);
  ASSERT_EQ(TbCountMenuBarMenus(), 3);
  ASSERT_EQ(TbGetMenuHandle(140), first);
  TbDeleteMenu(140);
  EXPECT_EQ(TbCountMenuBarMenus(), 2);
  EXPECT_EQ(TbGetMenuHandle(140), second) << "the second menu of that number stays in the bar";
  EXPECT_EQ(TbGetMenuHandle(141), other);
  TbDeleteMenu(140);
  EXPECT_EQ(TbCountMenuBarMenus(), 1);
  EXPECT_EQ(TbGetMenuHandle(140), nullptr);
  TbDeleteMenu(140);
  EXPECT_EQ(TbCountMenuBarMenus(), 1) << "deleting a number no menu has changes nothing";
  TbClearMenuBar();
  for (TbMenuHandle m : {first, second, other}) TbDisposeMenu(m);
}

// A menu its definition procedure draws: sized by it, popped up where it says (kept on the screen) and
// answered with the item it finds under the mouse; a menu of items keeps the layer's own size.
namespace {

struct DefinedMenuLog {
  std::vector<int16_t> messages;
  TbRect lastRect{};
};
DefinedMenuLog gDefinedMenu;

// Ten rows of 10 pixels, 50 wide; items 1 to 10 from the top.
void TenRowsProc(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item) {
  gDefinedMenu.messages.push_back(message);
  switch (message) {
    case kTbMenuSize: TbSetMenuSize(menu, 50, 100); break;
    case kTbMenuPopUpRect: *rect = TbRect{hit.v, hit.h, int16_t(hit.v + 100), int16_t(hit.h + 50)}; break;
    case kTbMenuChoose:
      gDefinedMenu.lastRect = *rect;
      *item = hit.v >= rect->top && hit.v < rect->bottom && hit.h >= rect->left && hit.h < rect->right
                  ? int16_t((hit.v - rect->top) / 10 + 1)
                  : int16_t(0);
      break;
    default: break;
  }
}

}  // namespace

TEST(TbMenus, AMenuOfItsOwnProcedureIsSizedPlacedAndChosenByIt) {
  gDefinedMenu = {};
  TbMenuHandle menu = TbNewMenu(150, P("\0"));
  TbSetMenuDefProc(menu, TenRowsProc);
  TbCalcMenuSize(menu);
  EXPECT_EQ(TbGetMenuWidth(menu), 50);
  EXPECT_EQ(TbGetMenuHeight(menu), 100);
  DisplayClearInput();
  DisplayMoveMouse({.v = 100 + 35, .h = 60});
  EXPECT_EQ(TbPopUpMenuSelect(menu, 100, 50, 0), (150 << 16) | 4) << "the fourth row under the mouse";
  EXPECT_EQ(gDefinedMenu.messages, (std::vector<int16_t>{kTbMenuSize, kTbMenuPopUpRect, kTbMenuDraw, kTbMenuChoose}));
  DisplayMoveMouse({.v = 100 + 35, .h = 200});
  EXPECT_EQ(TbPopUpMenuSelect(menu, 100, 50, 0), 0) << "beside the menu";
  // Near the screen's bottom-right corner it opens moved up and left, wholly on the screen.
  const DisplayRect screen = DisplayGetScreenBounds();
  DisplayMoveMouse({.v = int16_t(screen.bottom - 5), .h = int16_t(screen.right - 5)});
  EXPECT_EQ(TbPopUpMenuSelect(menu, int16_t(screen.bottom - 20), int16_t(screen.right - 20), 0), (150 << 16) | 10);
  DisplayClearInput();
  TbDisposeMenu(menu);

  TbMenuHandle items = TbNewMenu(151, P("\0"));
  for (const char* item : {"\x01" "a", "\x01" "b"}) TbAppendMenuItem(items, P(item));
  TbCalcMenuSize(items);
  EXPECT_EQ(TbGetMenuWidth(items), kTbPopUpWidth);
  EXPECT_EQ(TbGetMenuHeight(items), 2 * kTbPopUpItemHeight);
  TbDisposeMenu(items);
}

TEST(TbMenus, ItemsAreInsertedAfterAnItemAndDeleted) {
  TbMenuHandle menu = TbNewMenu(130, P("\x04" "File"));
  TbAppendMenu(menu, P("\x09" "One;Three"));
  TbInsertMenuItem(menu, P("\x06" "(Two/T"), 1);
  TbInsertMenuItem(menu, P("\x04" "Zero"), 0);
  TbInsertMenuItem(menu, P("\x04" "Four"), 99);
  TbDeleteMenuItem(menu, 99);
  TbDeleteMenuItem(menu, 0);
  const char* const expected[] = {"Zero", "One", "Two", "Three", "Four"};
  ASSERT_EQ(TbCountMenuItems(menu), 5);
  for (int16_t i = 1; i <= 5; ++i) {
    unsigned char got[256];
    TbGetMenuItemText(menu, i, got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got + 1), got[0]), expected[i - 1]) << i;
  }
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 3)) << "the inserted item's metacharacters were read";
  EXPECT_EQ(TbGetMenuItemCommandKey(menu, 3), 'T');
  TbDeleteMenuItem(menu, 1);
  unsigned char first[256];
  TbGetMenuItemText(menu, 1, first);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first + 1), first[0]), "One");
  EXPECT_EQ(TbCountMenuItems(menu), 4);
  TbDisposeMenu(menu);
}

TEST(TbMenus, APopUpChoosesTheItemUnderTheMouseOnceTheButtonIsUp) {
  TbMenuHandle m = TbNewMenu(992, P("\0"));
  for (const char* item : {"\x01" "a", "\x01" "b", "\x01" "c"}) TbAppendMenuItem(m, P(item));
  TbDisableMenuItem(m, 3);
  DisplayClearInput();
  DisplayInjectMouseUp({.v = 100 + 20, .h = 60});
  EXPECT_EQ(TbPopUpMenuSelect(m, 100, 50, 1), (992 << 16) | 2);
  DisplayMoveMouse({.v = 100 + 40, .h = 60});
  EXPECT_EQ(TbPopUpMenuSelect(m, 100, 50, 1), 0) << "a disabled item";
  DisplayMoveMouse({.v = 100 + 5, .h = 10});
  EXPECT_EQ(TbPopUpMenuSelect(m, 100, 50, 1), 0) << "outside the menu";
  DisplayClearInput();
  TbDisposeMenu(m);
}

// A pop-up 992 ("a", "More" opening 993, "c") whose sub-menu 993 ("x", "y" disabled, "Deeper" opening 994)
// opens 994 ("z").
class TbHierarchicalPopUp : public PortingScreen {
 protected:
  void SetUp() override {
    PortingScreen::SetUp();
    DisplayClearInput();
    main = Menu(992, {"\x01" "a", "\x04" "More", "\x01" "c"});
    sub = Menu(993, {"\x01" "x", "\x01" "y", "\x06" "Deeper"});
    deeper = Menu(994, {"\x01" "z"});
    TbDisableMenuItem(sub, 2);
    Attach(main, 2, sub);
    Attach(sub, 3, deeper);
  }
  void TearDown() override {
    for (TbMenuHandle m : {main, sub, deeper}) {
      TbDeleteMenu(TbGetMenuID(m));
      TbDisposeMenu(m);
    }
    DisplayClearInput();
    PortingScreen::TearDown();
  }
  static TbMenuHandle Menu(int16_t id, std::initializer_list<const char*> items) {
    TbMenuHandle m = TbNewMenu(id, P("\0"));
    for (const char* item : items) TbAppendMenuItem(m, P(item));
    return m;
  }
  static void Attach(TbMenuHandle menu, int16_t item, TbMenuHandle sub) {
    TbInsertMenu(sub, kTbHierarchicalMenu);
    TbSetMenuItemCommand(menu, item, kTbHierarchicalCommand);
    TbSetMenuItemMark(menu, item, TbGetMenuID(sub));
  }
  TbMenuHandle main = nullptr, sub = nullptr, deeper = nullptr;
};

TEST_F(TbHierarchicalPopUp, WithTheButtonUpASubMenuLiesBesideItsItem) {
  // The menu at (100, 50): items from y 100, 16 each; 993 at x 250 from y 116; 994 at x 450 from y 148.
  struct Case {
    const char* name;
    DisplayPoint mouse;
    int32_t choice;
  };
  const Case cases[] = {
      {"an item of the menu", {.v = 105, .h = 60}, (992 << 16) | 1},
      {"the item that opens a sub-menu is no choice", {.v = 120, .h = 60}, 0},
      {"the sub-menu's first item, beside its own", {.v = 120, .h = 260}, (993 << 16) | 1},
      {"a disabled item of the sub-menu", {.v = 136, .h = 260}, 0},
      {"a sub-menu of the sub-menu", {.v = 150, .h = 460}, (994 << 16) | 1},
      {"below the sub-menu", {.v = 170, .h = 260}, 0},
      {"beside a plain item", {.v = 140, .h = 460}, 0},
  };
  for (const Case& c : cases) {
    DisplayMoveMouse(c.mouse);
    EXPECT_EQ(TbPopUpMenuSelect(main, 100, 50, 1), c.choice) << c.name;
  }
  TbDisableMenuItem(main, 2);
  DisplayMoveMouse({.v = 120, .h = 260});
  EXPECT_EQ(TbPopUpMenuSelect(main, 100, 50, 1), 0) << "a disabled item opens nothing";
}

TEST_F(TbHierarchicalPopUp, AMenuThatOpensItselfIsNotFollowed) {
  Attach(deeper, 1, sub);  // 994's item now opens 993 again
  DisplayMoveMouse({.v = 700, .h = 900});
  EXPECT_EQ(TbPopUpMenuSelect(main, 100, 50, 1), 0) << "a bounded search";
}

TEST_F(TbHierarchicalPopUp, WithTheButtonDownTheMenuIsTrackedThroughItsSubMenus) {
  enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F };
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    int32_t choice;
  };
  const std::vector<Case> cases = {
      {"a plain item", {kDown, kReturn}, (992 << 16) | 1},
      {"the sub-menu's first item", {kDown, kDown, kRight, kReturn}, (993 << 16) | 1},
      {"past the disabled item, a sub-menu of the sub-menu", {kDown, kDown, kRight, kDown, kDown, kReturn, kReturn}, (994 << 16) | 1},
      {"dismissed", {kEscape}, 0},
  };
  for (const Case& c : cases) {
    TbFlushEvents(kTbEveryEvent, 0);
    DisplayClearInput();
    DisplayInjectMouseDown({.v = 98, .h = 48});
    TbEventRecord press{};
    ASSERT_TRUE(TbOwnGetNextEvent(kTbMouseDownMask, &press));
    for (uint8_t key : c.keys) {
      DisplayInjectKeyDown(key, 0);
      DisplayInjectKeyUp(key, 0);
    }
    EXPECT_EQ(TbPopUpMenuSelect(main, 100, 50, 1), c.choice) << c.name;
    EXPECT_EQ(TbTrackedMenuWindow(), nullptr) << c.name << ": the menu is gone";
  }
}

TEST(TbTextConversion, MacRomanAndNativeTexts) {
  char native[16];
  ASSERT_TRUE(TbTextToNativeEx(P("\x04" "caf\x8E"), native, sizeof native));
  EXPECT_STREQ(native, "caf\xC3\xA9");
  EXPECT_FALSE(TbTextToNativeEx(P("\x04" "caf\x8E"), native, 5)) << "does not fit";
  unsigned char mac[256];
  ASSERT_TRUE(TbTextToNative("caf\xC3\xA9", mac));
  EXPECT_EQ(mac[0], 4);
  EXPECT_EQ(mac[4], 0x8E);
  EXPECT_FALSE(TbTextToNative("\xE2\x82\xAC\xE4\xB8\x80", mac)) << "a character without a Mac Roman form";
  EXPECT_EQ(mac[0], 0);
  unsigned char bytes[] = {0x8E, 'q'};
  TbUpperString(bytes, 2, false);
  EXPECT_EQ(bytes[0], 'E');
  EXPECT_EQ(bytes[1], 'Q');
}

}  // namespace
