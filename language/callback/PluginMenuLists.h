// PluginMenuLists: what the plug-in menu and the command lists show of the loaded plug-ins: the
// commands without a theme (the ones that are commands, of plug-ins without themes), and the menu's items: when some enabled
// plug-in declares menu items (names beginning with "_"), a separator and one item per such command,
// its name without the "_". A program with menus shows the items; one without keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PluginMenuItem {
  std::string text;     // "-" for the separator
  int16_t command = 0;  // its number in the command table; 0 for the separator
};

struct PluginMenuLists {
  std::vector<int16_t> unthemedCommands;
  std::vector<PluginMenuItem> menuItems;
};

// Rebuilt from the plug-in first on (0: all of them).
void BuildPluginMenuLists(int16_t first);
const PluginMenuLists& CurrentPluginMenuLists();
void ClearPluginMenuLists();
