// ServerMenus: each menu's texts are a string list of the server's resources: entry 1 the title,
// entry 1 + n the text of item n (an empty entry leaves the item out). The native item identifier
// is the menu's place among the server menus and the item: (menu - 399) << 8 | item, below the
// system commands' range.
#include "server/shell/ServerMenus.h"

#include <vector>

#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ShellTexts.h"
#include "services/web/WebServer.h"

namespace {

constexpr int16_t kMenuTextsBase = 4000;  // the list of menu m is 4000 + m
constexpr int16_t kServerWindowTexts = 213;
constexpr int16_t kHideWindowText = 2;
constexpr int16_t kShowWindowText = 3;
constexpr int16_t kMaxItems = 16;
const int16_t kMenus[] = {kServerFileMenu, kServerUsersMenu, kServerWebMenu};

struct BuiltMenu {
  int16_t number = 0;
  TbNativeMenu menu = nullptr;
  std::vector<int16_t> items;  // the resource item of each native item, in order
};

struct MenuBarState {
  HWND window = nullptr;
  TbNativeMenu bar = nullptr;
  std::vector<BuiltMenu> menus;
  int32_t choice = 0;
};

MenuBarState& Bar() {
  static MenuBarState state;
  return state;
}

uint16_t IdentifierOf(int16_t menu, int16_t item) { return uint16_t(((menu - kServerFileMenu + 1) << 8) | item); }

int32_t ItemOfIdentifier(uintptr_t identifier) {
  const int16_t menu = int16_t(kServerFileMenu - 1 + int16_t(identifier >> 8));
  return ServerMenuItem(menu, int16_t(identifier & 0xFF));
}

BuiltMenu* MenuOf(int16_t number) {
  for (BuiltMenu& m : Bar().menus)
    if (m.number == number) return &m;
  return nullptr;
}

// The native item of a resource item, from 1; 0 when the menu does not hold it.
int16_t IndexOf(const BuiltMenu& m, int16_t item) {
  for (size_t i = 0; i < m.items.size(); ++i)
    if (m.items[i] == item) return int16_t(i + 1);
  return 0;
}

// A press in the bar ends in a command message to the window: the choice is kept for the
// server window process, which carries it out at its next turn, outside the bar's loop.
intptr_t ServerMenuMessages(HWND, uint16_t message, uintptr_t wParam, intptr_t) {
  if (message == kTbMsgCommand && wParam != 0 && wParam < kTbSystemCommandBase) ChooseServerMenuItem(ItemOfIdentifier(wParam));
  return 0;
}

bool SetItem(int32_t item, bool enabled, const std::string* text) {
  BuiltMenu* m = MenuOf(int16_t(item >> 16));
  const int16_t index = m ? IndexOf(*m, int16_t(item & 0xFFFF)) : 0;
  if (!index) return false;
  TbNativeMenuItem changed = *TbGetNativeMenuItem(m->menu, index);
  if (changed.enabled == enabled && (!text || changed.text == *text)) return false;
  changed.enabled = enabled;
  if (text) changed.text = *text;
  TbSetNativeMenuItem(m->menu, index, changed);
  return true;
}

}  // namespace

void SetUpServerMenuBar(void* window) {
  DisposeServerMenuBar();
  MenuBarState& s = Bar();
  s.window = static_cast<HWND>(window);
  s.bar = TbCreateBarMenu();
  for (int16_t number : kMenus) {
    const int16_t list = int16_t(kMenuTextsBase + number);
    const std::string title = ListText(list, 1);
    if (title.empty()) continue;
    BuiltMenu built;
    built.number = number;
    built.menu = TbCreatePopupMenu();
    for (int16_t item = 1; item <= kMaxItems; ++item) {
      const std::string text = ListText(list, int16_t(item + 1));
      if (text.empty()) continue;
      TbNativeMenuItem native;
      native.identifier = IdentifierOf(number, item);
      native.text = text == "-" ? std::string() : text;
      native.separator = text == "-";
      TbAppendNativeMenuItem(built.menu, native);
      built.items.push_back(item);
    }
    TbNativeMenuItem titleItem;
    titleItem.text = title;
    titleItem.submenu = built.menu;
    TbAppendNativeMenuItem(s.bar, titleItem);
    s.menus.push_back(built);
  }
  TbSetMenuMessageProc(s.window, ServerMenuMessages);
  TbSetMenu(s.window, s.bar);
}

void DisposeServerMenuBar() {
  MenuBarState& s = Bar();
  if (s.window) {
    TbSetMenu(s.window, nullptr);
    TbSetMenuMessageProc(s.window, nullptr);
  }
  if (s.bar) TbDestroyNativeMenu(s.bar);
  for (BuiltMenu& m : s.menus) TbDestroyNativeMenu(m.menu);
  s = MenuBarState{};
}

void UpdateServerMenus(const ServerMenuState& state) {
  if (!Bar().bar) return;
  const std::string toggle = ListText(kServerWindowTexts, state.windowShown ? kHideWindowText : kShowWindowText);
  bool changed = SetItem(ServerMenuItem(kServerFileMenu, kFileQuitItem), !state.timedQuitPending, nullptr);
  changed |= SetItem(ServerMenuItem(kServerFileMenu, kFileJournalBrowserItem), state.journalInUse, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersAbortItem), state.selectedUser > 1, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersToggleWindowItem), true, &toggle);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersExpandItem), state.windowShown, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersCollapseItem), state.windowShown, nullptr);
  const bool webRuns = WebServerRuns();
  changed |= SetItem(ServerMenuItem(kServerWebMenu, kWebStartItem), !webRuns, nullptr);
  changed |= SetItem(ServerMenuItem(kServerWebMenu, kWebStopItem), webRuns, nullptr);
  if (changed) TbDrawNativeMenuBar(Bar().window);
}

bool ServerMenuItemEnabled(int32_t item) {
  BuiltMenu* m = MenuOf(int16_t(item >> 16));
  const int16_t index = m ? IndexOf(*m, int16_t(item & 0xFFFF)) : 0;
  return index && TbGetNativeMenuItem(m->menu, index)->enabled;
}

std::string ServerMenuItemText(int32_t item) {
  BuiltMenu* m = MenuOf(int16_t(item >> 16));
  const int16_t index = m ? IndexOf(*m, int16_t(item & 0xFFFF)) : 0;
  return index ? TbGetNativeMenuItem(m->menu, index)->text : std::string();
}

int32_t TakeServerMenuChoice() {
  const int32_t choice = Bar().choice;
  Bar().choice = 0;
  return choice;
}

void ChooseServerMenuItem(int32_t item) {
  Bar().choice = item;
  RequestServerWindowRefresh();
}
