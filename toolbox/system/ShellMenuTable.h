// ShellMenuTable: the shell's table of the menus of its menu bar, numbered from 1, which the
// start-up puts back in the porting layer's bar; the shell fills it, the table holds no menu of its
// own.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"

// Number 1 and up; other numbers are refused.
void SetShellMenu(int16_t number, TbMenuHandle menu);
TbMenuHandle GetShellMenu(int16_t number);  // null when none
void ClearShellMenus();
// Empties the porting layer's bar and inserts menus 1 to count - 1 of the table again, at its end.
void ReinsertMenus(int16_t count);
int16_t InsertedMenuCount();  // count - 1 of the last ReinsertMenus
