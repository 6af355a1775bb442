// The bar a dialog of the server shows: the server's resources give the dialog bar, which holds the
// server's own edit menu with its items at the numbers the server's entry windows answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kServerEditMenu = 262;

TEST(ServerDialogMenuBar, ADialogShowsTheServersEditMenuAndGivesTheBarBack) {
  const bool wasServer = ProgramIsServer();
  SetProgramIsServer(true);
  ASSERT_NE(FindMenuBarResource(kDialogMenuBar), nullptr);
  const int16_t before = TbCountMenuBarMenus();
  DialogContext context;
  InstallDialogMenuBar(&context);
  ASSERT_EQ(TbCountMenuBarMenus(), 1);
  TbMenuHandle menu = TbGetIndMenuBarMenu(1);
  ASSERT_EQ(TbGetMenuID(menu), kServerEditMenu);
  std::vector<std::string> items;
  for (int16_t i = 1; i <= TbCountMenuItems(menu); ++i) {
    unsigned char text[256];
    TbGetMenuItemText(menu, i, text);
    items.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
  }
  struct Case {
    int16_t item;
    const char* text;
  } const kItems[] = {{1, "Undo"}, {3, "Cut"}, {4, "Copy"}, {5, "Paste"}, {6, "Clear"}, {7, "Select All"},
                      {9, "Show Clipboard"}};
  ASSERT_EQ(items.size(), 9u);
  for (const Case& c : kItems) EXPECT_EQ(items[size_t(c.item - 1)], c.text) << "item " << c.item;
  EXPECT_EQ(TbMenuKeyWithModifiers('C', false, false), (int32_t(kServerEditMenu) << 16) | 4);
  RestoreDialogMenuBar(&context);
  EXPECT_EQ(TbCountMenuBarMenus(), before);
  EXPECT_EQ(context.savedMenuBar, nullptr);
  SetProgramIsServer(wasServer);
}

}  // namespace
