#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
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
