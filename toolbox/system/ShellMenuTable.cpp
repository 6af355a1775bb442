#include "toolbox/system/ShellMenuTable.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TbMenuHandle> gShellMenus;
int16_t gInsertedMenus = 0;

}  // namespace

void SetShellMenu(int16_t number, TbMenuHandle menu) {
  if (number < 1) return;
  if (size_t(number) > gShellMenus.size()) gShellMenus.resize(size_t(number), nullptr);
  gShellMenus[size_t(number - 1)] = menu;
}

TbMenuHandle GetShellMenu(int16_t number) {
  return number >= 1 && size_t(number) <= gShellMenus.size() ? gShellMenus[size_t(number - 1)] : nullptr;
}

void ClearShellMenus() {
  gShellMenus.clear();
  gInsertedMenus = 0;
}

// A count beyond the table inserts the menus it holds; an empty entry is passed over.
void ReinsertMenus(int16_t count) {
  TbClearMenuBar();
  for (int16_t number = 1; number < count; ++number)
    if (TbMenuHandle menu = GetShellMenu(number)) TbInsertMenu(menu, 0);
  gInsertedMenus = int16_t(std::max(0, count - 1));
}

int16_t InsertedMenuCount() { return gInsertedMenus; }
