#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTextConversion.h"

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
