// ServerMenus: each menu's texts are a string list of the server's resources: entry 1 the title,
// entry 1 + n the text of item n (an empty entry leaves the item out); a text ending in "/" and one
// character has that command key. The menus' order and titles may come from string lists 220 and
// 230, and the file menu's order and texts from 221 and 231, so that a translation can lay them out
// its own way; commands always name an item by its number in its menu's list, whatever its place.
// The native item identifier is the menu's place among the server menus and the item:
// (menu - 399) << 8 | item, below the system commands' range.
#include "server/shell/ServerMenus.h"

#include "server/shell/ServerShellState.h"
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ShellTexts.h"
#include "services/web/WebServer.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/dialogs/DialogObjects.h"

namespace {

constexpr int16_t kMenuTextsBase = 4000;  // the list of menu m is 4000 + m
constexpr int16_t kServerWindowTexts = 213;
constexpr int16_t kHideWindowText = 2;
constexpr int16_t kShowWindowText = 3;
constexpr int16_t kExplorerOpenText = 6, kExplorerClosedText = 7;
constexpr int16_t kMaxItems = 16;
const int16_t kMenus[] = {kServerFileMenu, kServerEditMenu, kServerUsersMenu, kServerInsertedMenu, kServerDataMenu, kServerWebMenu};
// The native identifiers' menu codes: each menu's place in this table, from 1.
const int16_t kMenuCodes[] = {kServerFileMenu, kServerUsersMenu, kServerInsertedMenu, kServerDataMenu, kServerWebMenu, kServerEditMenu};
// The layout lists: the menus' order (each entry 1 to 5 naming menus 400 to 404) and titles, and the
// file menu's items (-2 a separator, -1 nothing) and their texts by place.
constexpr int16_t kMenuOrderList = 220, kFileLayoutList = 221, kMenuTitlesList = 230, kFileTextsList = 231;
constexpr int16_t kMostMenus = 5, kMostLayoutEntries = 17;
constexpr int16_t kLayoutSeparator = -2, kLayoutSkipped = -1;
constexpr int16_t kSeparatorItem = 0;  // a separator the layout inserted: no resource item

// An item's text and command key as its list entry gives them ("Quit/Q").
struct ItemText {
  std::string text;
  char key = 0;
};

ItemText ParseItemText(const std::string& entry) {
  const size_t n = entry.size();
  if (n > 2 && entry[n - 2] == '/' && entry[n - 1] > ' ')
    return ItemText{entry.substr(0, n - 2), char(std::toupper(uint8_t(entry[n - 1])))};
  return ItemText{entry, 0};
}

// The command key after a tab: the menus show it at the item's right, as the client's menus do.
std::string NativeText(const std::string& text, char key) {
  return key ? text + "\tCtrl+" + std::string(1, key) : text;
}

// A number of a layout list's entry; `fallback` for anything else.
int16_t EntryNumber(const std::string& entry, int16_t fallback) {
  char* end = nullptr;
  const long value = std::strtol(entry.c_str(), &end, 10);
  if (entry.empty() || *end != 0 || value < INT16_MIN || value > INT16_MAX) return fallback;
  return int16_t(value);
}

MenuBarState& Bar() { return TheServerShellState().menuBar; }

uint16_t IdentifierOf(int16_t menu, int16_t item) {
  for (size_t i = 0; i < std::size(kMenuCodes); ++i)
    if (kMenuCodes[i] == menu) return uint16_t(((i + 1) << 8) | uint16_t(item));
  return 0;
}

int32_t ItemOfIdentifier(uintptr_t identifier) {
  const size_t code = identifier >> 8;
  if (code < 1 || code > std::size(kMenuCodes)) return 0;
  return ServerMenuItem(kMenuCodes[code - 1], int16_t(identifier & 0xFF));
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
// The edit items that act on the text being edited.
constexpr int16_t kEditItems[] = {kEditUndoItem, kEditCutItem, kEditCopyItem, kEditPasteItem, kEditClearItem, kEditSelectAllItem};

bool IsEditItem(int32_t item) { return (item >> 16) == kServerEditMenu && DialogEditStateFor(int16_t(item & 0xFFFF)); }

// The dialog in front, whose text the edit items act on; null when the server window or another
// window without text is in front.
DialogContext* FrontDialog() {
  TbWindowPtr front = TbFrontWindow();
  return front ? GetWindowDialogContext(front) : nullptr;
}

bool SetItem(int32_t item, bool enabled, const std::string* text);

// The standard actions' items.
struct ActionItem {
  int16_t action;
  int32_t item;
};
constexpr ActionItem kActionItems[] = {
    {17, ServerMenuItem(kServerEditMenu, kEditUndoItem)},
    {18, ServerMenuItem(kServerEditMenu, kEditCutItem)},
    {19, ServerMenuItem(kServerEditMenu, kEditCopyItem)},
    {20, ServerMenuItem(kServerEditMenu, kEditPasteItem)},
    {21, ServerMenuItem(kServerEditMenu, kEditClearItem)},
    {22, ServerMenuItem(kServerEditMenu, kEditSelectAllItem)},
    {23, ServerMenuItem(kServerEditMenu, kEditShowClipboardItem)},
    {27, ServerMenuItem(kServerFileMenu, kFileQuitItem)},
    {32, ServerMenuItem(kServerEditMenu, kEditPreferencesItem)},
};
constexpr uint8_t kActionEnable = 1, kActionLeave = 255;

bool ApplyActionStates(const uint8_t* states) {
  bool changed = false;
  for (int16_t action = 1; action <= kServerActionCount; ++action) {
    const int32_t item = ServerActionItem(action);
    if (item && states[action] != kActionLeave) changed |= SetItem(item, states[action] == kActionEnable, nullptr);
  }
  return changed;
}

// The edit actions as the text in front allows them.
bool UpdateEditItems() {
  const int32_t state = GetDialogEditState(FrontDialog());
  uint8_t states[kServerActionCount + 1];
  std::fill(std::begin(states), std::end(states), kActionLeave);
  for (const ActionItem& a : kActionItems)
    if ((a.item >> 16) == kServerEditMenu && std::find(std::begin(kEditItems), std::end(kEditItems), int16_t(a.item & 0xFFFF)) != std::end(kEditItems))
      states[a.action] = (state & DialogEditStateFor(int16_t(a.item & 0xFFFF))) ? kActionEnable : 0;
  return ApplyActionStates(states);
}

// The items' states are those of the text in front as the menus open. An edit item acts at once,
// inside the bar's loop: while a dialog runs, the server window process that takes the other
// choices is in that dialog's loop.
intptr_t ServerMenuMessages(HWND, uint16_t message, uintptr_t wParam, intptr_t) {
  if (message == kTbMsgInitMenu) UpdateEditItems();
  if (message == kTbMsgCommand && wParam != 0 && wParam < kTbSystemCommandBase)
    if (const int32_t item = ItemOfIdentifier(wParam)) {
      if (IsEditItem(item)) DoServerEditCommand(int16_t(item & 0xFFFF));
      else ChooseServerMenuItem(item);
    }
  return 0;
}

bool SetItem(int32_t item, bool enabled, const std::string* text) {
  BuiltMenu* m = MenuOf(int16_t(item >> 16));
  const int16_t index = m ? IndexOf(*m, int16_t(item & 0xFFFF)) : 0;
  if (!index) return false;
  TbNativeMenuItem changed = *TbGetNativeMenuItem(m->menu, index);
  const std::string shown = text ? NativeText(*text, m->keys[size_t(index - 1)]) : changed.text;
  if (changed.enabled == enabled && changed.text == shown) return false;
  changed.enabled = enabled;
  changed.text = shown;
  if (text) m->texts[size_t(index - 1)] = *text;
  TbSetNativeMenuItem(m->menu, index, changed);
  return true;
}

}  // namespace

namespace {

void AppendItem(BuiltMenu& built, int16_t item, const ItemText& text) {
  TbNativeMenuItem native;
  native.identifier = IdentifierOf(built.number, item);
  native.separator = text.text == "-";
  native.text = native.separator ? std::string() : NativeText(text.text, text.key);
  TbAppendNativeMenuItem(built.menu, native);
  built.items.push_back(native.separator ? kSeparatorItem : item);
  built.texts.push_back(native.separator ? std::string() : text.text);
  built.keys.push_back(native.separator ? char(0) : text.key);
}

// The menu's items in their list's order.
void AddListedItems(BuiltMenu& built, int16_t list) {
  for (int16_t item = 1; item <= kMaxItems; ++item) {
    const std::string entry = ListText(list, int16_t(item + 1));
    if (!entry.empty()) AppendItem(built, item, ParseItemText(entry));
  }
}

// The file menu laid out by list 221: each entry an item of the menu's own list at the next place,
// with the text list 231 gives that place when it gives one.
void AddLaidOutItems(BuiltMenu& built, int16_t list) {
  int16_t place = 0;
  for (int16_t entry = 1; entry <= kMostLayoutEntries; ++entry) {
    const int16_t n = EntryNumber(ListText(kFileLayoutList, entry), kLayoutSkipped);
    if (ListText(kFileLayoutList, entry).empty()) break;
    if (n == kLayoutSkipped) continue;
    ++place;
    if (n == kLayoutSeparator) {
      AppendItem(built, kSeparatorItem, ItemText{"-", 0});
      continue;
    }
    if (n < 1 || n > kMaxItems || n == kFileKeptLastItem) continue;
    ItemText text = ParseItemText(ListText(list, int16_t(n + 1)));
    if (text.text.empty()) continue;
    const ItemText own = ParseItemText(ListText(kFileTextsList, place));
    if (!own.text.empty()) text.text = own.text;
    AppendItem(built, n, text);
  }
  // The menu's last item is no layout's to move: it stays, after what the layout placed.
  const ItemText last = ParseItemText(ListText(list, int16_t(kFileKeptLastItem + 1)));
  if (!last.text.empty()) AppendItem(built, kFileKeptLastItem, last);
}

void InsertMenu(int16_t number, const std::string& titleOverride, bool laidOut) {
  MenuBarState& s = Bar();
  const int16_t list = int16_t(kMenuTextsBase + number);
  const std::string title = titleOverride.empty() ? ListText(list, 1) : titleOverride;
  if (title.empty() || MenuOf(number)) return;
  BuiltMenu built;
  built.number = number;
  built.menu = TbCreatePopupMenu();
  if (laidOut && number == kServerFileMenu) AddLaidOutItems(built, list);
  else AddListedItems(built, list);
  // The edit items follow the text in front (UpdateEditItems), the clipboard item is always
  // enabled and the preferences while a database is open.
  if (number == kServerEditMenu)
    for (int16_t i = 1; i <= int16_t(built.items.size()); ++i) {
      TbNativeMenuItem item = *TbGetNativeMenuItem(built.menu, i);
      item.enabled = built.items[size_t(i - 1)] == kEditShowClipboardItem;
      TbSetNativeMenuItem(built.menu, i, item);
    }
  TbNativeMenuItem titleItem;
  titleItem.text = title;
  titleItem.submenu = built.menu;
  TbAppendNativeMenuItem(s.bar, titleItem);
  s.menus.push_back(built);
}

}  // namespace

void SetUpServerMenuBar(void* window) {
  DisposeServerMenuBar();
  MenuBarState& s = Bar();
  s.window = static_cast<HWND>(window);
  s.bar = TbCreateBarMenu();
  if (ListText(kMenuOrderList, 1).empty()) {
    for (int16_t number : kMenus) InsertMenu(number, {}, false);
  } else {
    for (int16_t entry = 1; entry <= kMostMenus; ++entry) {
      const int16_t n = EntryNumber(ListText(kMenuOrderList, entry), 0);
      if (n < 1 || n > kMostMenus) continue;
      InsertMenu(int16_t(kServerFileMenu - 1 + n), ListText(kMenuTitlesList, entry), true);
      if (n == 1) InsertMenu(kServerEditMenu, {}, false);  // the edit menu follows the file menu
    }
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
  // The open database as a user service; the system-wide unit is scripts/install-service's, as root.
  const bool services = state.serviceFunctions;
  changed |= SetItem(ServerMenuItem(kServerFileMenu, kFileInstallServiceItem),
                     services && state.databaseOpen && !state.serviceInstalled, nullptr);
  changed |= SetItem(ServerMenuItem(kServerFileMenu, kFileRemoveServiceItem),
                     services && state.databaseOpen && state.serviceInstalled, nullptr);
  changed |= SetItem(ServerMenuItem(kServerFileMenu, kFileRemoveInactiveServicesItem), services, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersAbortItem), state.selectedUser > 1, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersToggleWindowItem), true, &toggle);
  const std::string explorer = ListText(kServerWindowTexts, state.explorerOpen ? kExplorerOpenText : kExplorerClosedText);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersRuntimeExplorerItem),
                     state.databaseOpen && !state.timedQuitPending, explorer.empty() ? nullptr : &explorer);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersExpandItem), state.windowShown, nullptr);
  changed |= SetItem(ServerMenuItem(kServerUsersMenu, kUsersCollapseItem), state.windowShown, nullptr);
  changed |= SetItem(ServerMenuItem(kServerDataMenu, kDataSegmentsItem), state.databaseOpen, nullptr);
  changed |= SetItem(ServerMenuItem(kServerEditMenu, kEditPreferencesItem), state.databaseOpen, nullptr);
  changed |= UpdateEditItems();
  for (int16_t item : {kDataOpenFileItem, kDataNewFileItem})
    changed |= SetItem(ServerMenuItem(kServerDataMenu, item), state.databaseOpen && !state.timedQuitPending, nullptr);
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
  return index ? m->texts[size_t(index - 1)] : std::string();
}

int16_t ServerMenuPosition(int32_t item) {
  BuiltMenu* m = MenuOf(int16_t(item >> 16));
  return m ? IndexOf(*m, int16_t(item & 0xFFFF)) : int16_t(0);
}

std::vector<int16_t> ServerMenuNumbers() {
  std::vector<int16_t> numbers;
  for (const BuiltMenu& m : Bar().menus) numbers.push_back(m.number);
  return numbers;
}

int32_t ServerMenuItemForKey(char key) {
  const char wanted = char(std::toupper(uint8_t(key)));
  if (!wanted) return 0;
  for (const BuiltMenu& m : Bar().menus)
    for (size_t i = 0; i < m.keys.size(); ++i)
      if (m.keys[i] == wanted) return ServerMenuItem(m.number, m.items[i]);
  return 0;
}

int32_t TakeServerMenuChoice() {
  const int32_t choice = Bar().choice;
  Bar().choice = 0;
  return choice;
}

bool DoServerEditCommand(int16_t item) {
  if (!IsEditItem(ServerMenuItem(kServerEditMenu, item))) return false;
  UpdateEditItems();
  if (!ServerMenuItemEnabled(ServerMenuItem(kServerEditMenu, item))) return false;
  return DoDialogEditCommand(FrontDialog(), item);
}

void ChooseServerMenuItem(int32_t item) {
  Bar().choice = item;
  RequestServerWindowRefresh();
}

int32_t ServerActionItem(int16_t action) {
  for (const ActionItem& a : kActionItems)
    if (a.action == action) return a.item;
  return 0;
}

void EnableServerAction(int16_t action, bool enable) {
  const int32_t item = ServerActionItem(action);
  if (item && SetItem(item, enable, nullptr) && Bar().window) TbDrawNativeMenuBar(Bar().window);
}

void ApplyServerActionStates(const uint8_t* states) {
  if (ApplyActionStates(states) && Bar().window) TbDrawNativeMenuBar(Bar().window);
}

void ReadServerActionStates(const uint8_t* wanted, uint8_t* states) {
  for (int16_t action = 1; action <= kServerActionCount; ++action)
    if (wanted[action] && states[action] == kActionLeave) {
      const int32_t item = ServerActionItem(action);
      states[action] = item && ServerMenuItemEnabled(item) ? 1 : 0;
    }
}

int32_t ServerQuitItem(bool check) {
  const int32_t item = ServerMenuItem(kServerFileMenu, kFileQuitItem);
  return check && !ServerMenuItemEnabled(item) ? 0 : item;
}

int32_t ServerPreferencesItem(bool check) {
  const int32_t item = ServerMenuItem(kServerEditMenu, kEditPreferencesItem);
  return check && !ServerMenuItemEnabled(item) ? 0 : item;
}

int32_t ServerStandardItem(int16_t action, bool check) {
  return action == 27 ? ServerQuitItem(check) : ServerPreferencesItem(check);
}

int32_t ServerMenuResourceItem(int16_t menu, int16_t position) {
  const BuiltMenu* m = MenuOf(menu);
  if (!m || position < 1 || position > int16_t(m->items.size())) return 0;
  const int16_t item = m->items[size_t(position - 1)];
  return item == kSeparatorItem ? 0 : ServerMenuItem(menu, item);
}
