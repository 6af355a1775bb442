// MenuItemProvider: each change works on the named process's menus and redraws the band, which
// shows the menus of the process in front.
#include "app/shell/MenuItemProvider.h"

#include <algorithm>
#include <cstring>

#include "app/shell/AboutBox.h"
#include "app/shell/RuntimeMenuBars.h"
#include "platform/porting/TbMenus.h"

namespace {

bool ItemText(int16_t process, int16_t menu, int16_t item, std::string* text) {
  ProcessMenusScope scope(process);
  unsigned char pascal[256] = {0};
  if (!GetProcessMenuItemText(menu, item, pascal)) return false;
  text->assign(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  return true;
}

bool Changed(bool done) {
  if (done) TbDrawMenuBar();
  return done;
}

bool EnableItem(int16_t process, int16_t menu, int16_t item, bool enable) {
  ProcessMenusScope scope(process);
  return Changed(EnableProcessMenuItem(menu, item, enable));
}

bool MarkItem(int16_t process, int16_t menu, int16_t item, uint8_t mark) {
  ProcessMenusScope scope(process);
  return Changed(MarkProcessMenuItem(menu, item, mark));
}

bool SetItemText(int16_t process, int16_t menu, int16_t item, const std::string& text) {
  ProcessMenusScope scope(process);
  unsigned char pascal[256];
  pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  return Changed(SetProcessMenuItemText(menu, item, pascal));
}

TbMenuHandle MenuOf(int16_t process, int16_t menu) {
  ProcessMenusScope scope(process);
  return ProcessMenuAt(ResolveMenuNumber(menu));
}

int16_t CountMenus(int16_t process) {
  ProcessMenusScope scope(process);
  int16_t count = 0;
  while (count < kMostProcessMenus && ProcessMenuAt(int16_t(count + 1))) ++count;
  return count;
}

// The process's bar replaced by bar n, its menus built afresh unless kept; false when n is no bar.
bool SetMenuBar(int16_t process, int16_t bar, bool keep) {
  ProcessMenusScope scope(process);
  if (keep && bar == ProcessUserMenuBar()) return true;
  if (bar < 1 || !ReadWebMenuBar(bar, nullptr)) return false;
  InstallUserMenuBar(bar, !keep);
  TbDrawMenuBar();
  return true;
}

int16_t MenuNumberOf(int16_t process, int16_t menuId) {
  ProcessMenusScope scope(process);
  return ProcessMenuNumberOfId(menuId);
}

}  // namespace

MenuItemServices ShellMenuItemServices() {
  return MenuItemServices{
      .itemText = ItemText,
      .enableItem = EnableItem,
      .markItem = MarkItem,
      .setItemText = SetItemText,
      .menuOf = MenuOf,
      .countMenus = CountMenus,
      .menuBarOfName = MenuBarOfName,
      .setMenuBar = SetMenuBar,
      .menuNumberOf = MenuNumberOf,
      .setAboutItem = SetAboutItem,
  };
}
