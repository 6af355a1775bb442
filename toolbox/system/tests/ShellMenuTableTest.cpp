/*
 * Checks a numbered table of menus and the rebuilding of the menu bar from it: ReinsertMenus
 * empties the bar, then puts in the menus from 1 to one below the count it is given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/porting/TbMenus.h"
#include "toolbox/system/ShellMenuTable.h"

namespace {

TEST(ShellMenuTable, ReinsertingPutsTheTablesFirstMenusBackInTheBar) {
  std::vector<TbMenuHandle> menus;
  for (int16_t id = 1; id <= 4; ++id) {
    const unsigned char title[] = "\x01M";
    menus.push_back(TbNewMenu(int16_t(500 + id), title));
    SetShellMenu(id, menus.back());
  }
  TbMenuHandle stray = TbNewMenu(600, reinterpret_cast<const unsigned char*>("\x01S"));
  TbInsertMenu(stray, 0);
  ReinsertMenus(4);
  EXPECT_EQ(InsertedMenuCount(), 3);
  EXPECT_EQ(TbGetMenuHandle(600), nullptr) << "the bar was emptied first";
  for (int16_t id = 1; id <= 3; ++id) EXPECT_EQ(TbGetMenuHandle(int16_t(500 + id)), menus[size_t(id - 1)]) << id;
  EXPECT_EQ(TbGetMenuHandle(504), nullptr) << "menu 4 is not among 1 to count - 1";
  SetShellMenu(0, stray);
  EXPECT_EQ(GetShellMenu(0), nullptr) << "numbers start at 1";
  ReinsertMenus(9);
  // The count is of the table's slots: only four of the eight were filled here.
  EXPECT_EQ(InsertedMenuCount(), 8) << "beyond the table the menus it holds";
  EXPECT_EQ(TbGetMenuHandle(504), menus[3]);
  ReinsertMenus(0);
  EXPECT_EQ(InsertedMenuCount(), 0);
  // The bar and the table are emptied first, so that neither keeps a handle to a disposed menu.
  TbClearMenuBar();
  ClearShellMenus();
  for (TbMenuHandle menu : menus) TbDisposeMenu(menu);
  TbDisposeMenu(stray);
}

}  // namespace
