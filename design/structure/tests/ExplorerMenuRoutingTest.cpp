// Where the explorer in front sends a menu choice: the edit items of the dialogs' edit menus to its own
// objects (as the dialog's edit items, which have no Redo), every other choice to the design menus.
#include <gtest/gtest.h>

#include <cstdint>

#include "design/structure/DesignCommands.h"
#include "design/structure/ExplorerWindow.h"

namespace {

int32_t Choice(int16_t menu, int16_t item) { return (int32_t(menu) << 16) | uint16_t(item); }

TEST(ExplorerMenuRouting, TheEditItemsAreTheExplorersAndEveryOtherChoiceTheDesignMenus) {
  struct Case {
    int16_t menu, item;
    ExplorerMenuRoute route;
    int16_t editItem;  // the dialog's item of an edit item
  };
  constexpr Case kCases[] = {
      {kDesignEditMenu, 1, ExplorerMenuRoute::kDialog, 1},        // Undo
      {kDesignEditMenu, 2, ExplorerMenuRoute::kDialog, 0},        // Redo: none of the dialog's
      {kDesignEditMenu, 4, ExplorerMenuRoute::kDialog, 3},        // Cut
      {kDesignEditMenu, 5, ExplorerMenuRoute::kDialog, 4},        // Copy
      {kDesignEditMenu, 8, ExplorerMenuRoute::kDialog, 7},        // Select All
      {kDesignEditMenu, 9, ExplorerMenuRoute::kDesignMenus, 0},   // past the edit items
      {kDesignEditMenu, 10, ExplorerMenuRoute::kDesignMenus, 0},  // Find in Design
      {kDesignEditMenu, 15, ExplorerMenuRoute::kDesignMenus, 0},  // Preferences
      {1701, 6, ExplorerMenuRoute::kDialog, 5},                   // the user's Edit menu: Paste
      {1701, 10, ExplorerMenuRoute::kDesignMenus, 0},             // Show Clipboard
      {kDesignFileMenu, 4, ExplorerMenuRoute::kDesignMenus, 0},   // Close
      {kDesignFileMenu, 1, ExplorerMenuRoute::kDesignMenus, 0},
      {kExplorerMenu, 2, ExplorerMenuRoute::kDesignMenus, 0},     // the explorer's own page items
      {kDesignNewMenu, 3, ExplorerMenuRoute::kDesignMenus, 0},
      {0, 0, ExplorerMenuRoute::kNone, 0},                        // nothing chosen
      {kDesignEditMenu, 0, ExplorerMenuRoute::kNone, 0},          // the menu opened, no item
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(RouteOfExplorerMenuChoice(Choice(c.menu, c.item)), c.route) << c.menu << "," << c.item;
    if (c.route == ExplorerMenuRoute::kDialog) EXPECT_EQ(ExplorerEditItem(c.item), c.editItem) << c.item;
  }
}

}  // namespace
