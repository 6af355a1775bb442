/*
 * Keeps the menus in a vector of the current system state, number n at index n - 1, and rebuilds
 * the bar from it.
 */
#include "toolbox/system/ShellMenuTable.h"
#include "toolbox/system/SystemState.h"

#include <algorithm>
#include <vector>

void SetShellMenu(int16_t number, TbMenuHandle menu) {
  if (number < 1) return;
  // Grows only: setting number 5 in a table of 2 leaves 3 and 4 null.
  if (size_t(number) > CurrentSystemState().tables.shellMenus.size()) CurrentSystemState().tables.shellMenus.resize(size_t(number), nullptr);
  CurrentSystemState().tables.shellMenus[size_t(number - 1)] = menu;
}

TbMenuHandle GetShellMenu(int16_t number) {
  return number >= 1 && size_t(number) <= CurrentSystemState().tables.shellMenus.size() ? CurrentSystemState().tables.shellMenus[size_t(number - 1)] : nullptr;
}

void ClearShellMenus() {
  CurrentSystemState().tables.shellMenus.clear();
  CurrentSystemState().tables.insertedMenus = 0;
}

// A count beyond the table inserts the menus it holds; an empty entry is passed over.
void ReinsertMenus(int16_t count) {
  TbClearMenuBar();
  for (int16_t number = 1; number < count; ++number)
    if (TbMenuHandle menu = GetShellMenu(number)) TbInsertMenu(menu, 0);
  // Follows from count alone, so it may exceed the menus really inserted when entries are empty or
  // missing.
  CurrentSystemState().tables.insertedMenus = int16_t(std::max(0, count - 1));
}

int16_t InsertedMenuCount() { return CurrentSystemState().tables.insertedMenus; }
