// MenuItemProvider: the menu item commands' services (MenuItemServices of language/commands) over
// the menus of the structure's bars that each process shows (RuntimeMenuBars).
#pragma once

#include "language/commands/MenuItemCommands.h"

MenuItemServices ShellMenuItemServices();
