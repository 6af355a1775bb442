// CommandMenus: the language's commands as pop-up menus, one per theme of the command catalogue
// (menu id = theme + 9), each item the name of one of the theme's commands in the theme's order,
// for the editors that offer commands by theme. The owner keeps the menus in the program's list of
// pop-up menus, so that they open as sub-menus, and takes them out and frees them with itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"

constexpr int16_t kThemeMenuOffset = 9;

class CommandMenus {
 public:
  CommandMenus() = default;
  ~CommandMenus();
  CommandMenus(const CommandMenus&) = delete;
  CommandMenus& operator=(const CommandMenus&) = delete;

  // The menus by theme number (null for a theme without commands).
  const std::vector<TbMenuHandle>& Menus() const { return fMenus; }

 private:
  friend void BuildCommandMenus(CommandMenus& owner);
  std::vector<TbMenuHandle> fMenus;
};

// The owner's menus made again from the catalogue and the command names.
void BuildCommandMenus(CommandMenus& owner);
// The command of an item of a theme's menu; 0 for an item that is not enabled, another menu, or an
// item past the theme's commands.
int16_t CommandOfMenuItem(bool enabled, int16_t menu, int16_t item);
// The menu of the themes (id kThemeMenuOffset), each item opening its theme's menu of the owner's;
// null without themes. The caller puts it in the list of pop-up menus and frees it.
TbMenuHandle NewCommandThemesMenu(const CommandMenus& commands);
