// The pop-up menu of a method's items on the headless screen: the default item is put under the
// point and limited to the items there are, and the item under the mouse is the answer.
#include <gtest/gtest.h>

#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class MenuBarCommandsTest : public CommandFixture {};

TEST_F(MenuBarCommandsTest, APopUpMenuAnswersTheItemUnderTheMouse) {
  const TbPoint mouse{200, 300};
  DisplayMoveMouse(TbToDisplay(mouse));
  const std::string at = std::to_string(mouse.h - 10) + ";" + std::to_string(mouse.v);
  const struct {
    const char* call;
    const char* expected;
    const char* why;
  } cases[] = {
      {"\"One;Two;Three\";1;", "1", "the default item lies under the point"},
      {"\"One;Two;Three\";2;", "2", "the second item under the point"},
      {"\"One;Two;Three\";10;", "3", "a default past the end is the last item"},
      {"\"One;(Two;Three\";2;", "0", "a disabled item is no choice"},
      {"\"\";1;", "0", "no items, no choice"},
  };
  for (const auto& c : cases) {
    Outcome o = RunLines({"chosen:=%POP UP MENU%(" + std::string(c.call) + at + ")"}, {"chosen"});
    EXPECT_EQ(o.error, 0) << c.call;
    EXPECT_EQ(o.values["chosen"], c.expected) << c.call << ": " << c.why;
  }
  EXPECT_EQ(TbGetMenuHandle(TbUniqueID(TbFourCC("MENU"))), nullptr) << "the pop-up menu is gone";
}

// A bar taken away twice comes back with one call, with its menus and their keys kept.
TEST_F(MenuBarCommandsTest, HidingTheBarTwiceAndShowingItOnceBringsItBack) {
  TbMenuHandle file = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x04" "File"));
  TbAppendMenuItem(file, reinterpret_cast<const unsigned char*>("\x04" "Open"));
  TbSetMenuItemCommand(file, 1, 'O');
  TbInsertMenu(file, 0);
  TbDrawMenuBar();
  ASSERT_TRUE(TbClassicMenuBarShown());
  SetProgramIsServer(false);  // the server has no menu bar to hide
  ASSERT_EQ(RunLines({"%HIDE MENU BAR%", "%HIDE MENU BAR%"}, {}).error, 0);
  EXPECT_FALSE(TbClassicMenuBarShown()) << "hidden";
  TbDrawMenuBar();
  EXPECT_FALSE(TbClassicMenuBarShown()) << "a redrawing of the menus does not bring it back";
  EXPECT_EQ(TbCountMenuBarMenus(), 1) << "its menus are kept";
  ASSERT_EQ(RunLines({"%SHOW MENU BAR%"}, {}).error, 0);
  EXPECT_TRUE(TbClassicMenuBarShown());
  SetProgramIsServer(true);
  TbDeleteMenu(300);
  TbDisposeMenu(file);
  TbDrawMenuBar();
}

}  // namespace
