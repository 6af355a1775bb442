// MenuItemCommands: the commands that read and change one item of a process's menus: its text,
// enabled state and check mark (428 GET MENU ITEM, 149 ENABLE MENU ITEM, 150 DISABLE MENU ITEM,
// 208 SET MENU ITEM MARK, 348 SET MENU ITEM, names of our own), and the about item's (316 SET ABOUT
// ITEM). The menus belong to the application
// shell, reached through MenuItemServices; without it a process has no menus and nothing happens.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbMenus.h"
#include "toolbox/values/ServiceHook.h"

struct MenuItemServices {
  // The item of the menu (a menu number of the language) of the process (0: the running one); each
  // answers false when the process, the menu or the item does not exist, and redraws the bar after
  // a change.
  bool (*itemText)(int16_t process, int16_t menu, int16_t item, std::string* text);
  bool (*enableItem)(int16_t process, int16_t menu, int16_t item, bool enable);
  // Mark 0: the check mark removed.
  bool (*markItem)(int16_t process, int16_t menu, int16_t item, uint8_t mark);
  bool (*setItemText)(int16_t process, int16_t menu, int16_t item, const std::string& text);
  // The porting layer's menu of that number in the process's menus, null when it has none.
  TbMenuHandle (*menuOf)(int16_t process, int16_t menu);
  int16_t (*countMenus)(int16_t process);  // the menus of the process's bars
  // The bar of a 'BAQ9' name (length-prefixed), 0 when none has it.
  int16_t (*menuBarOfName)(const unsigned char* name);
  // The process's bar replaced by bar n (its menus kept as they are with keep); false when n is no bar.
  bool (*setMenuBar)(int16_t process, int16_t bar, bool keep);
  // The language's number of the process's menu of that identifier (a position, or 2048 and its
  // place in the current bar), 0 when the process has none.
  int16_t (*menuNumberOf)(int16_t process, int16_t menuId);
  // The about item's text (empty: the program's own) and the method it runs (empty: none).
  void (*setAboutItem)(const std::string& text, const std::string& method);
};
template <>
const MenuItemServices ServiceHook<MenuItemServices>::kStandard;

// The shell tells the running process which item's choice runs its method (152 answers it).
void RememberChosenMenuItem(int32_t choice);

void RegisterMenuItemCommands();
