// The definitions are read from the structure's resources on each build and bounded by their sizes:
// a bar or menu whose counts run past its resource is built with what fits. A menu built for one
// user is rebuilt for nobody else: the access groups of its items are applied each time a process's
// menus are shown, since one built menu serves every process.
#include "app/shell/RuntimeMenuBars.h"

#include "app/shell/AboutBox.h"

#include "app/shell/ToolBarManager.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/HelpFiles.h"
#include "app/shell/HelpMenu.h"
#include "app/shell/WindowsMenu.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/views/MenuItemEnabling.h"

namespace {

constexpr int16_t kNoMark = 0;
constexpr int16_t kFirstProcess = 1;
constexpr int16_t kCurrentBarNumbers = kCurrentBarMenuNumbers, kLastCurrentBarNumber = 2147, kLastPositionNumber = 100;






MenuBarsState& State() { return CurrentAppShellState().menuBars; }

int16_t RunningProcess() {
  if (State().commandProcess != 0) return State().commandProcess;
  const int16_t running = CurrentProcessNumber();
  return running != 0 ? running : kFirstProcess;
}

ProcessMenus& Mine() { return State().processes[RunningProcess()]; }

std::vector<uint8_t> Resource(TbTypeCode type, int16_t id) {
  TbHandle h = nullptr;
  std::vector<uint8_t> bytes;
  if (GetStoredResource(type, id, &h, true) == 0 && h) {
    bytes.assign(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + TbGetHandleSize(h));
  }
  if (h) TbDisposeHandle(h);
  return bytes;
}

int16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  int16_t w = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&w, bytes.data() + at, 2);
  return w;
}

std::string PString(const uint8_t* at, size_t field) {
  const size_t n = std::min<size_t>(at[0], field - 1);
  return std::string(reinterpret_cast<const char*>(at + 1), n);
}

// ":list,item" names a string of the program's or the structure's lists.
std::string Resolved(const std::string& text, const char* fallback) {
  if (!text.empty() && text[0] == ':') {
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
      unsigned char s[256] = {0};
      TbGetIndString(s, int16_t(std::atoi(text.c_str() + 1)), int16_t(std::atoi(text.c_str() + comma + 1)));
      return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    }
  }
  return text.empty() ? fallback : text;
}

void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// The 'BAQ9' number of bar n from the index, 0 when there is no such bar.
int16_t BarResource(int16_t bar) {
  const std::vector<uint8_t> index = Resource(kMenuBarIndexType, 0);
  const int16_t count = Word(index, 0);
  if (bar < 1 || bar > count || size_t(bar) * 2 + 2 > index.size()) return 0;
  const int16_t id = Word(index, size_t(bar) * 2);
  return id == -1 ? int16_t(0) : id;
}

// The porting layer's sum: the command key's flag counts only with a shortcut key, the three
// others also without one.
uint8_t ItemModifiers(const MenuItemDefinition& item, bool hasKey) {
  uint8_t sum = hasKey && (item.modifiers & kItemCommandModifier) ? kTbMenuCommandModifier : 0;
  if (item.modifiers & kItemShiftModifier) sum |= kTbMenuShiftModifier;
  if (item.modifiers & kItemOptionModifier) sum |= kTbMenuOptionModifier;
  if (item.modifiers & kItemControlModifier) sum |= kTbMenuControlModifier;
  return sum;
}

// The texts are read with the menu metacharacters, as the structure's menus always were; the
// item's own settings are applied after them.
// The items given a toolbar picture are the menu's icon list for the icon toolbar: a count, then pairs
// of (item, picture); a menu without any has none.
void RegisterMenuIcons(const BuiltUserMenu& built) {
  std::vector<int16_t> words{0};
  for (size_t i = 0; i < built.items.size(); ++i) {
    if (built.items[i].icon <= 0) continue;
    words.push_back(int16_t(i + 1));
    words.push_back(built.items[i].icon);
  }
  words[0] = int16_t((words.size() - 1) / 2);
  if (words[0] == 0) {
    RemoveMenuIcons(built.id);
    return;
  }
  TbHandle list = TbNewHandle(int32_t(words.size() * sizeof(int16_t)));
  if (!list) return;
  std::memcpy(*list, words.data(), words.size() * sizeof(int16_t));
  SetMenuIcons(built.id, list);
  TbDisposeHandle(list);
}

void AppendItems(BuiltUserMenu& built) {
  RegisterMenuIcons(built);
  for (const MenuItemDefinition& item : built.items) {
    unsigned char text[256];
    ToPascal(item.flags & kItemSeparator ? std::string("-") : Resolved(item.text, " "), text);
    TbAppendMenu(built.menu, text);
    const int16_t n = TbCountMenuItems(built.menu);
    const uint8_t key = item.shortcut >= 'a' && item.shortcut <= 'z' ? uint8_t(item.shortcut - 'a' + 'A') : item.shortcut;
    const bool hasKey = (item.flags & kItemHasShortcut) && key != 0 && key != ' ';
    if (hasKey) TbSetMenuItemCommand(built.menu, n, key);
    TbSetMenuItemModifiers(built.menu, n, ItemModifiers(item, hasKey));
    TbSetMenuItemMark(built.menu, n, item.flags & kItemChecked ? int16_t(item.mark ? item.mark : kTbCheckMark) : kNoMark);
    EnableMenuItemIf(built.menu, n, item.flags & kItemEnabled);
  }
}

bool ReadMenu(int16_t resource, std::string* title, std::vector<MenuItemDefinition>* items) {
  const std::vector<uint8_t> bytes = Resource(kMenuDefinitionType, resource);
  if (bytes.size() < size_t(kMenuHeadBytes)) return false;
  *title = PString(bytes.data() + kMenuTitleAt, kMenuTitleBytes);
  const int16_t count = Word(bytes, 0);
  items->clear();
  for (int16_t i = 0; i < count; ++i) {
    const size_t at = size_t(kMenuHeadBytes) + size_t(i) * kMenuItemBytes;
    if (at + kMenuItemBytes > bytes.size()) break;
    MenuItemDefinition item;
    item.text = PString(bytes.data() + at + kItemTextAt, 32);
    item.method = PString(bytes.data() + at + kItemMethodAt, 32);
    item.flags = uint16_t(Word(bytes, at + kItemFlagsAt));
    item.modifiers = bytes[at + kItemModifiersAt];
    item.shortcut = bytes[at + kItemShortcutAt];
    item.mark = bytes[at + kItemMarkAt];
    item.group = Word(bytes, at + kItemGroupAt);
    item.action = std::max<int16_t>(Word(bytes, at + kItemActionAt), 0);
    item.icon = Word(bytes, at + kItemIconAt);
    if (item.text == "(-") item.flags |= kItemSeparator;
    items->push_back(item);
  }
  return true;
}

// The menu built (or refilled) and one more use of it; false when it cannot be.
bool UseMenu(int16_t resource, bool refill) {
  MenuBarsState& state = State();
  auto found = state.menus.find(resource);
  if (found != state.menus.end() && !refill) {
    ++found->second.uses;
    return true;
  }
  std::string title;
  std::vector<MenuItemDefinition> items;
  if (!ReadMenu(resource, &title, &items)) return false;
  unsigned char text[256];
  ToPascal(Resolved(title, " "), text);
  if (found != state.menus.end()) {
    BuiltUserMenu& built = found->second;
    TbDeleteMenu(built.id);
    TbDisposeMenu(built.menu);
    built.items = items;
    built.menu = TbNewMenu(built.id, text);
    AppendItems(built);
    ++built.uses;
    return true;
  }
  int bit = 0;
  while (bit < MenuBarsState::kMenuIdBits && state.ids[size_t(bit)]) ++bit;
  if (bit == MenuBarsState::kMenuIdBits) return false;
  state.ids[size_t(bit)] = true;
  BuiltUserMenu built;
  built.uses = 1;
  built.id = int16_t(kFirstRuntimeMenuId + bit);
  built.items = items;
  built.menu = TbNewMenu(built.id, text);
  AppendItems(built);
  state.menus[resource] = std::move(built);
  return true;
}

void ReleaseMenu(int16_t resource) {
  MenuBarsState& state = State();
  auto found = state.menus.find(resource);
  if (found == state.menus.end() || --found->second.uses > 0) return;
  // The menu goes out of the running process's bar (the shown list while it is in front) as it is
  // disposed of; one that bar does not hold is disposed of alone.
  if (ProcessGetMenuHandle(found->second.id) == found->second.menu) ProcessDisposeMenu(found->second.id);
  else TbDisposeMenu(found->second.menu);
  RemoveMenuIcons(found->second.id);
  state.ids[size_t(found->second.id - kFirstRuntimeMenuId)] = false;
  state.menus.erase(found);
}

const BuiltUserMenu* MenuOfResource(int16_t resource) {
  auto found = State().menus.find(resource);
  return found == State().menus.end() ? nullptr : &found->second;
}

// The 'MENQ' numbers of the process's menus: the user bar's, then the current bar's.
std::vector<int16_t> ProcessMenuResources(const ProcessMenus& p) {
  std::vector<int16_t> all;
  for (int16_t bar : {p.userBar, p.currentBar}) {
    auto found = State().bars.find(bar);
    if (bar != 0 && found != State().bars.end()) all.insert(all.end(), found->second.menus.begin(), found->second.menus.end());
  }
  if (all.size() > size_t(kMostProcessMenus)) all.resize(size_t(kMostProcessMenus));
  return all;
}

int16_t UserBarMenuCount(const ProcessMenus& p) {
  auto found = State().bars.find(p.userBar);
  return p.userBar != 0 && found != State().bars.end() ? int16_t(found->second.menus.size()) : int16_t(0);
}

// Where a process's menus go: the running process's through the process operations (the shown list
// while it is in front, its own bar otherwise), another process's into its own bar, so that menus
// made for a process in the back never replace those shown.
class ProcessMenuTarget {
 public:
  explicit ProcessMenuTarget(int16_t process) : fBar(GetProcessMenuBar(process)) {
    // The process in front shows its own bar from now on, even while it held no menus.
    if (fBar && ProcessOwnsMenuBar(process)) fBar->Install();
    if (process == CurrentProcessNumber()) fBar = nullptr;
  }
  void Insert(TbMenuHandle menu) { fBar ? fBar->InsertMenu(menu, 0) : ProcessInsertMenu(menu, 0); }
  void Delete(int16_t id) { fBar ? fBar->DeleteMenu(id) : ProcessDeleteMenu(id); }
  void Draw() {
    if (!fBar) ProcessDrawMenuBar();
    else if (fBar->IsInstalled()) TbDrawMenuBar();
  }

 private:
  VQ9MenuBar* fBar;
};

// The process's bar holds its menus after the application's own, each item's group checked for the
// running process's user.
void ShowMenusOf(int16_t process, const ProcessMenus& p) {
  ProcessMenuTarget target(process);
  const std::vector<int16_t> resources = ProcessMenuResources(p);
  for (const auto& [resource, built] : State().menus) target.Delete(built.id);
  target.Delete(kApplicationMenuId);
  target.Delete(kStandardEditMenuId);
  target.Delete(kDesignMenuId);
  target.Delete(kWindowsMenuId);
  target.Delete(kHelpMenuId);
  if (!resources.empty()) {
    // The application's own menu first, then the standard edit menu before the bars' menus.
    if (!State().applicationMenu) State().applicationMenu = MenuFromResource(kApplicationMenuId);
    if (State().applicationMenu) target.Insert(State().applicationMenu);
    if (!State().editMenu) State().editMenu = MenuFromResource(kStandardEditMenuId);
    if (State().editMenu) target.Insert(State().editMenu);
  }
  for (int16_t resource : resources) {
    const BuiltUserMenu* built = MenuOfResource(resource);
    if (!built) continue;
    for (size_t i = 0; i < built->items.size(); ++i) {
      const MenuItemDefinition& item = built->items[i];
      if (item.group == 0 || !(item.flags & kItemEnabled)) continue;
      EnableMenuItemIf(built->menu, int16_t(i + 1), VSecurityManager::IsUserInGroup(item.group, nullptr));
    }
    target.Insert(built->menu);
  }
  if (!resources.empty()) {
    // The Designer's design menu after the bars' menus, then the windows and help menus.
    if (DesignMenuShown()) {
      if (!State().designMenu) {
        State().designMenu = MenuFromResource(kDesignMenuId);
        UpdateModeSwitchItems();
      }
      if (State().designMenu) target.Insert(State().designMenu);
    }
    if (!State().windowsMenu) State().windowsMenu = MenuFromResource(kWindowsMenuId);
    if (State().windowsMenu) target.Insert(State().windowsMenu);
    if (!State().helpMenu) {
      State().helpMenu = MenuFromResource(kHelpMenuId);
      BuildHelpMenu();
      ApplyAboutItemText(State().helpMenu);
    }
    if (State().helpMenu) target.Insert(State().helpMenu);
  }
  target.Draw();
}

void ShowProcessMenus() { ShowMenusOf(RunningProcess(), Mine()); }

TbMenuHandle MenuForNumber(int16_t menu, int16_t item) {
  TbMenuHandle handle = ProcessMenuAt(ResolveMenuNumber(menu));
  if (!handle || item < 1 || item > TbCountMenuItems(handle)) return nullptr;
  return handle;
}

// The 'MENQ' numbers of a bar's menus, at most a process's count; false when the structure has no
// such bar. Without `menus` only the bar's head is read.
bool ReadBarMenus(int16_t bar, std::vector<int16_t>* menus) {
  const int16_t resource = BarResource(bar);
  const std::vector<uint8_t> bytes = resource ? Resource(kBarDefinitionType, resource) : std::vector<uint8_t>{};
  if (bytes.size() < size_t(kBarHeadBytes)) return false;
  if (!menus) return true;
  const int16_t count = Word(bytes, 0);
  for (int16_t m = 0; m < count && m < kMostProcessMenus; ++m) {
    const size_t at = size_t(kBarHeadBytes) + size_t(m) * kBarEntryBytes;
    if (at + kBarEntryBytes > bytes.size()) break;
    menus->push_back(Word(bytes, at));
  }
  return true;
}

}  // namespace

int16_t MenuBarOfName(const unsigned char* name) {
  const int16_t id = name[0] > 0 ? FindPseudoResourceIdByName(kBarDefinitionType, name, true) : int16_t(0);
  if (id == 0) return 0;
  const int16_t count = Word(Resource(kMenuBarIndexType, 0), 0);
  for (int16_t bar = 1; bar <= count; ++bar)
    if (BarResource(bar) == id) return bar;
  return 0;
}

bool LoadMenuBar(int16_t bar, bool refill) {
  MenuBarsState& state = State();
  auto found = state.bars.find(bar);
  if (found != state.bars.end()) {
    ++found->second.uses;
    for (int16_t menu : found->second.menus) UseMenu(menu, refill);
    return true;
  }
  std::vector<int16_t> menus;
  if (!ReadBarMenus(bar, &menus)) return false;
  BuiltBar built;
  built.uses = 1;
  for (int16_t menu : menus)
    if (UseMenu(menu, refill)) built.menus.push_back(menu);
  state.bars[bar] = std::move(built);
  return true;
}

bool ReadWebMenuBar(int16_t bar, std::vector<WebMenu>* menus) {
  std::vector<int16_t> numbers;
  if (!ReadBarMenus(bar, menus ? &numbers : nullptr)) return false;
  if (!menus) return true;
  menus->clear();
  for (int16_t number : numbers) {
    std::string title;
    std::vector<MenuItemDefinition> items;
    if (!ReadMenu(number, &title, &items)) continue;
    WebMenu menu;
    menu.title = Resolved(title, "");
    for (const MenuItemDefinition& item : items) {
      if (item.flags & kItemSeparator) continue;
      WebMenuItem shown;
      shown.text = Resolved(item.text, "");
      shown.method = item.method;
      shown.newWindow = (item.flags & kItemNewProcess) != 0;
      shown.usable = (item.flags & kItemEnabled) && (item.group == 0 || VSecurityManager::IsUserInGroup(item.group, nullptr));
      menu.items.push_back(std::move(shown));
    }
    menus->push_back(std::move(menu));
  }
  return true;
}

void ReleaseMenuBar(int16_t bar) {
  MenuBarsState& state = State();
  auto found = state.bars.find(bar);
  if (found == state.bars.end()) return;
  for (int16_t menu : found->second.menus) ReleaseMenu(menu);
  if (--found->second.uses <= 0) state.bars.erase(found);
}

void InstallUserMenuBar(int16_t bar, bool refill) {
  RemoveCurrentMenuBar();
  ProcessMenus& p = Mine();
  if (p.userBar != 0) ReleaseMenuBar(p.userBar);
  p.userBar = bar != 0 && LoadMenuBar(bar, refill) ? bar : int16_t(0);
  ShowProcessMenus();
}

void SetCurrentMenuBar(int16_t bar) {
  ProcessMenus& p = Mine();
  if (bar == p.currentBar) return;
  RemoveCurrentMenuBar();
  if (bar != 0 && LoadMenuBar(bar, false)) Mine().currentBar = bar;
  ShowProcessMenus();
}

void RemoveCurrentMenuBar() {
  ProcessMenus& p = Mine();
  if (p.currentBar == 0) return;
  const int16_t bar = p.currentBar;
  p.currentBar = 0;
  ReleaseMenuBar(bar);
  ShowProcessMenus();
}

void ClearProcessMenuBars(int16_t process) {
  auto found = State().processes.find(process);
  if (found == State().processes.end()) return;
  const ProcessMenus p = found->second;
  State().processes.erase(found);
  if (p.currentBar != 0) ReleaseMenuBar(p.currentBar);
  if (p.userBar != 0) ReleaseMenuBar(p.userBar);
}

void ShowFormMenuBar(int16_t bar, bool shown) {
  if (bar <= 0) return;
  if (shown) SetCurrentMenuBar(bar);
  else if (Mine().currentBar == bar) RemoveCurrentMenuBar();
  TbDrawMenuBar();
}

int16_t ProcessUserMenuBar() { return Mine().userBar; }
int16_t ProcessCurrentMenuBar() { return Mine().currentBar; }

int16_t ResolveMenuNumber(int16_t menu) {
  const ProcessMenus& p = Mine();
  const std::vector<int16_t> resources = ProcessMenuResources(p);
  const int16_t total = int16_t(resources.size());
  if (menu >= 1 && menu <= kLastPositionNumber) return menu <= total ? menu : int16_t(0);
  if (menu > kCurrentBarNumbers && menu <= kLastCurrentBarNumber) {
    const int16_t position = int16_t(UserBarMenuCount(p) + menu - kCurrentBarNumbers);
    return p.currentBar != 0 && position <= total ? position : int16_t(0);
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    const BuiltUserMenu* built = MenuOfResource(resources[i]);
    if (built && built->id == menu) return int16_t(i + 1);
  }
  return 0;
}

int16_t SplitMenuPosition(int16_t position, int16_t* inBar) {
  if (inBar) *inBar = 0;
  const ProcessMenus& p = Mine();
  if (position < 1 || size_t(position) > ProcessMenuResources(p).size()) return 0;
  const int16_t userCount = UserBarMenuCount(p);
  if (inBar) *inBar = position > userCount ? int16_t(position - userCount) : position;
  return position > userCount ? p.currentBar : p.userBar;
}

int16_t ProcessMenuNumberOfId(int16_t menuId) {
  for (int16_t position = 1; position <= kMostProcessMenus; ++position) {
    TbMenuHandle menu = ProcessMenuAt(position);
    if (!menu) break;
    if (TbGetMenuID(menu) != menuId) continue;
    int16_t inBar = 0;
    const int16_t bar = SplitMenuPosition(position, &inBar);
    return bar != 0 && bar == ProcessCurrentMenuBar() ? int16_t(kCurrentBarNumbers + inBar) : position;
  }
  return 0;
}

TbMenuHandle ProcessMenuAt(int16_t position) {
  int16_t inBar = 0;
  const int16_t bar = SplitMenuPosition(position, &inBar);
  auto found = State().bars.find(bar);
  if (bar == 0 || found == State().bars.end() || size_t(inBar) > found->second.menus.size()) return nullptr;
  const BuiltUserMenu* built = MenuOfResource(found->second.menus[size_t(inBar - 1)]);
  return built ? built->menu : nullptr;
}

TbMenuHandle FindBuiltInMenu(int32_t reference, int16_t* item) {
  if (item) *item = 0;
  const int16_t id = int16_t(reference >> 16), n = int16_t(reference & 0xFFFF);
  // The built-in menus items may name; any other identifier is a bar's menu, not one of these.
  static constexpr int16_t kBuiltInMenus[] = {171, 172, 173, 174, 181, 1700, 1701, 1703, 1800, 1801, 141, 142,
                                              151, 161, 162, 300, 1400, 1500, 1501, 1502, 1600, 1601, 1702, 1704, 1705};
  if (std::find(std::begin(kBuiltInMenus), std::end(kBuiltInMenus), id) == std::end(kBuiltInMenus)) return nullptr;
  // The program's own menus are kept apart, so that they answer while a bar without them is shown.
  TbMenuHandle menu = id == kApplicationMenuId    ? State().applicationMenu
                      : id == kStandardEditMenuId ? State().editMenu
                      : id == kWindowsMenuId      ? State().windowsMenu
                      : id == kDesignMenuId       ? State().designMenu
                                                  : nullptr;
  if (!menu) menu = ProcessGetMenuHandle(id);
  if (!menu || n < 1 || n > TbCountMenuItems(menu)) return nullptr;
  if (item) *item = n;
  return menu;
}

bool EnableMenuItem(int32_t reference, bool enable) {
  int16_t item = 0;
  TbMenuHandle menu = FindBuiltInMenu(reference, &item);
  if (!menu || TbIsMenuItemEnabled(menu, item) == enable) return false;
  EnableMenuItemIf(menu, item, enable);
  return true;
}

bool IsMenuItemEnabled(int32_t reference) {
  int16_t item = 0;
  TbMenuHandle menu = FindBuiltInMenu(reference, &item);
  return menu && TbIsMenuItemEnabled(menu, item);
}

bool EnableProcessMenuItem(int16_t menu, int16_t item, bool enable) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  if (!handle) return false;
  EnableMenuItemIf(handle, item, enable);
  return true;
}

bool GetProcessMenuItemText(int16_t menu, int16_t item, unsigned char* text) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  if (!handle) return false;
  TbGetMenuItemText(handle, item, text);
  return true;
}

bool MarkProcessMenuItem(int16_t menu, int16_t item, int16_t mark) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  if (!handle) return false;
  TbSetMenuItemMark(handle, item, mark);
  return true;
}

ProcessMenusScope::ProcessMenusScope(int16_t process) : fSaved(State().commandProcess) {
  if (process != 0) State().commandProcess = process;
}

ProcessMenusScope::~ProcessMenusScope() { State().commandProcess = fSaved; }

bool IsProcessMenuItemEnabled(int16_t menu, int16_t item) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  return handle && TbIsMenuItemEnabled(handle, item);
}

bool CheckProcessMenuItem(int16_t menu, int16_t item, bool checked) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  if (!handle) return false;
  TbCheckMenuItem(handle, item, checked);
  return true;
}

bool SetProcessMenuItemText(int16_t menu, int16_t item, const unsigned char* text) {
  TbMenuHandle handle = MenuForNumber(menu, item);
  if (!handle) return false;
  TbSetMenuItemText(handle, item, text);
  return true;
}

void FreeUserMenuTables() {
  MenuBarsState& state = State();
  for (auto& [resource, built] : state.menus) {
    TbDeleteMenu(built.id);
    TbDisposeMenu(built.menu);
  }
  if (state.applicationMenu) TbDisposeMenu(state.applicationMenu);
  if (state.editMenu) {
    TbDeleteMenu(kStandardEditMenuId);
    TbDisposeMenu(state.editMenu);
  }
  if (state.windowsMenu) {
    TbDeleteMenu(kWindowsMenuId);
    TbDisposeMenu(state.windowsMenu);
  }
  if (state.designMenu) {
    TbDeleteMenu(kDesignMenuId);
    TbDisposeMenu(state.designMenu);
  }
  if (state.helpMenu) {
    TbDeleteMenu(kHelpMenuId);
    TbDisposeMenu(state.helpMenu);
  }
  state = MenuBarsState{};
  TbDrawMenuBar();
}

bool FindRuntimeMenuItem(int32_t choice, RuntimeMenuItem* item) {
  const int16_t id = int16_t(choice >> 16), number = int16_t(choice & 0xFFFF);
  for (const auto& [resource, built] : State().menus) {
    if (built.id != id || number < 1 || size_t(number) > built.items.size()) continue;
    const MenuItemDefinition& d = built.items[size_t(number - 1)];
    if (d.flags & kItemSeparator) return false;
    *item = RuntimeMenuItem{d.method, d.group, (d.flags & kItemNewProcess) != 0, d.action};
    return true;
  }
  return false;
}

VQ9MenuItemIterator::VQ9MenuItemIterator() {
  const std::vector<int16_t> resources = ProcessMenuResources(Mine());
  for (size_t p = 0; p < resources.size(); ++p) {
    const BuiltUserMenu* built = MenuOfResource(resources[p]);
    if (!built) continue;
    for (size_t i = 0; i < built->items.size(); ++i) {
      const MenuItemDefinition& d = built->items[i];
      fEntries.push_back(Entry{int16_t(p + 1), built->menu, int16_t(i + 1), (d.flags & kItemSeparator) != 0,
                               RuntimeMenuItem{d.method, d.group, (d.flags & kItemNewProcess) != 0, d.action}});
    }
  }
  fAt = fEntries.begin();
}

bool VQ9MenuItemIterator::Next() {
  if (fStarted && fAt != fEntries.end()) ++fAt;
  fStarted = true;
  return fAt != fEntries.end();
}

bool StructureHasMenuBars() { return BarResource(1) != 0; }

void ShowMenusOfProcess(int16_t process) {
  // A dialog's bar stands in for the process's until the dialog gives it back.
  if (ProcessShowsDialogMenuBar(process)) return;
  auto found = State().processes.find(process);
  if (found == State().processes.end() || ProcessMenuResources(found->second).empty()) return;
  ShowMenusOf(process, found->second);
}
