/*
 * Checks that the flag switches one item off and on again while its neighbour stays enabled, and
 * that item 0 can be disabled too.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbMenus.h"
#include "toolbox/views/MenuItemEnabling.h"

namespace {

TEST(ToolboxCalls, EnableMenuItemIfFollowsTheFlag) {
  TbMenuHandle menu = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x04" "File"));
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04" "Open"));
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04" "Save"));
  EnableMenuItemIf(menu, 2, false);
  EXPECT_TRUE(TbIsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 2));
  EnableMenuItemIf(menu, 2, true);
  EXPECT_TRUE(TbIsMenuItemEnabled(menu, 2));
  // Items count from 1; number 0 addresses the menu as a whole.
  EnableMenuItemIf(menu, 0, false);
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 0));
  TbDisposeMenu(menu);
}

}  // namespace
