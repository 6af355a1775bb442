// MenuBarCommands: the menus of a process's bar counted, their items added, inserted, deleted, given
// command keys and styles, their titles read, and a pop-up menu of the method's items. The menus are
// the application shell's, found by the language's menu numbers through MenuItemServices; the items
// are the porting layer's. An items text lists items separated by ";" or returns, read with the
// menu metacharacters; one beginning with byte 1 lists them separated by bytes 1 and shows every
// character as it is. A method may take the bar away and bring it back.
#include "language/commands/MenuBarCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/MenuItemCommands.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/FrameWindows.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdCountMenus = 404,
  kCmdCountMenuItems = 405,
  kCmdAppendMenuItems = 411,
  kCmdInsertMenuItems = 412,
  kCmdDeleteMenuItem = 413,
  kCmdSetMenuItemKey = 423,
  kCmdGetMenuItemKey = 424,
  kCmdSetMenuItemStyle = 425,
  kCmdGetMenuItemStyle = 426,
  kCmdGetMenuTitle = 430,
  kCmdShowMenuBar = 431,
  kCmdHideMenuBar = 432,
  kCmdPopUpMenu = 542,
};

constexpr uint8_t kLiteralItems = 1;
constexpr size_t kLongestItem = 255;
constexpr TbTypeCode kMenuType = TbFourCC("MENU");
constexpr unsigned char kPlaceholderItem[] = "\x01" "a";

bool InWebProcess() {
  const LanguageTask* task = CurrentLanguageTask();
  return task && task->webNesting > 0;
}

// The process of parameter n when given: 0 (the running one) without it, -1 for one that is no
// live process.
int16_t TargetProcess(const CommandCall& call, int16_t n) {
  int32_t process = 0;
  if (!GetOptionalParamLong(call, n, &process)) return 0;
  return process > 0 && process <= INT16_MAX && ProcessIsAlive(int16_t(process)) ? int16_t(process) : int16_t(-1);
}

// The menu of parameter 1 in the bar of the process named after the `fixed` parameters.
TbMenuHandle MenuOf(const CommandCall& call, int16_t fixed) {
  if (InWebProcess()) return nullptr;
  const int16_t process = TargetProcess(call, int16_t(fixed + 1));
  const int32_t menu = GetParamLong(call, 1);
  if (process < 0 || menu < INT16_MIN || menu > INT16_MAX) return nullptr;
  return Installed<MenuItemServices>().menuOf(process, int16_t(menu));
}

// The item of parameter 2 when the menu has it: 0 otherwise.
int16_t ItemOf(const CommandCall& call, TbMenuHandle menu) {
  const int32_t item = GetParamLong(call, 2);
  return menu && item >= 1 && item <= TbCountMenuItems(menu) ? int16_t(item) : int16_t(0);
}

using Item = std::vector<uint8_t>;

// An item longer than a menu item's text is cut into items of the longest text.
void AddPieces(std::vector<Item>& items, const uint8_t* from, const uint8_t* to) {
  do {
    const uint8_t* end = from + std::min<size_t>(size_t(to - from), kLongestItem);
    items.emplace_back(from, end);
    from = end;
  } while (from < to);
}

// The items of a text; a last item without a separator after it counts too.
std::vector<Item> SplitItems(const uint8_t* text, size_t length, bool* literal) {
  std::vector<Item> items;
  *literal = length > 0 && text[0] == kLiteralItems;
  const uint8_t* start = text + (*literal ? 1 : 0);
  const uint8_t* end = text + length;
  for (const uint8_t* at = start; at < end; ++at) {
    const bool separator = *literal ? *at == kLiteralItems : *at == ';' || *at == '\r';
    if (!separator) continue;
    AddPieces(items, start, at);
    start = at + 1;
  }
  if (start < end) AddPieces(items, start, end);
  return items;
}

// Adds the items of the text of parameter n after the item (at the end for -1); the items added.
int16_t AddItems(const CommandCall& call, int16_t n, TbMenuHandle menu, int16_t after) {
  TbHandle text = GetParamTextHandle(call, n);
  if (!text) return 0;
  bool literal = false;
  const auto items = SplitItems(reinterpret_cast<const uint8_t*>(*text), size_t(TbGetHandleSize(text)), &literal);
  DisposeMemHandle(text);
  int16_t position = after < 0 ? TbCountMenuItems(menu) : after;
  const int16_t before = TbCountMenuItems(menu);
  for (const Item& item : items) {
    unsigned char pascal[256];
    pascal[0] = uint8_t(item.size());
    if (!item.empty()) std::memcpy(pascal + 1, item.data(), item.size());
    const int16_t count = TbCountMenuItems(menu);
    TbInsertMenuItem(menu, literal ? kPlaceholderItem : pascal, position);
    if (literal) TbSetMenuItemText(menu, int16_t(position + 1), pascal);
    position = int16_t(position + TbCountMenuItems(menu) - count);
  }
  return int16_t(TbCountMenuItems(menu) - before);
}

void CmdCountMenus(CommandCall& call) {
  const int16_t process = InWebProcess() ? int16_t(-1) : TargetProcess(call, 1);
  SetResultLong(call, process < 0 ? 0 : Installed<MenuItemServices>().countMenus(process));
}

void CmdCountMenuItems(CommandCall& call) { SetResultLong(call, TbCountMenuItems(MenuOf(call, 1))); }

void CmdAppendMenuItems(CommandCall& call) {
  if (TbMenuHandle menu = MenuOf(call, 2)) {
    AddItems(call, 2, menu, -1);
    ProcessDrawMenuBar();
  }
}

void CmdInsertMenuItems(CommandCall& call) {
  TbMenuHandle menu = MenuOf(call, 3);
  if (const int16_t item = ItemOf(call, menu)) {
    AddItems(call, 3, menu, item);
    ProcessDrawMenuBar();
  }
}

void CmdDeleteMenuItem(CommandCall& call) {
  TbMenuHandle menu = MenuOf(call, 2);
  if (const int16_t item = ItemOf(call, menu)) {
    TbDeleteMenuItem(menu, item);
    ProcessDrawMenuBar();
  }
}

void CmdSetMenuItemKeyOrStyle(CommandCall& call) {
  TbMenuHandle menu = MenuOf(call, 3);
  const int16_t item = ItemOf(call, menu);
  if (!item) return;
  const int16_t value = int16_t(std::clamp<int32_t>(GetParamLong(call, 3), 0, INT16_MAX));
  if (call.command == kCmdSetMenuItemKey) TbSetMenuItemCommand(menu, item, value);
  else TbSetMenuItemStyle(menu, item, value);
}

void CmdGetMenuItemKeyOrStyle(CommandCall& call) {
  TbMenuHandle menu = MenuOf(call, 2);
  const int16_t item = ItemOf(call, menu);
  int32_t value = 0;
  if (item) value = call.command == kCmdGetMenuItemKey ? TbGetMenuItemCommandKey(menu, item) : TbGetMenuItemStyle(menu, item);
  SetResultLong(call, value);
}

void CmdGetMenuTitle(CommandCall& call) {
  unsigned char title[256] = {};
  if (TbMenuHandle menu = MenuOf(call, 1)) TbGetMenuTitle(menu, title);
  SetResultText(call, title);
}

// A menu number that no menu uses: the resources' unused one, then the next free ones.
int16_t UnusedMenuNumber() {
  int16_t id = TbUniqueID(kMenuType);
  while (id < INT16_MAX && TbGetMenuHandle(id)) ++id;
  return id;
}

// The point of parameters 3 and 4 in the current port, else one pixel right of and below the mouse.
TbPoint PopUpPoint(const CommandCall& call) {
  TbPoint at{};
  if (call.paramCount >= 4) {
    at = TbPoint{int16_t(std::clamp<int32_t>(GetParamLong(call, 4), -32000, 32000)),
                 int16_t(std::clamp<int32_t>(GetParamLong(call, 3), -32000, 32000))};
    TbLocalToGlobal(&at);
    return at;
  }
  TbGetGlobalMouse(&at);
  return TbPoint{int16_t(at.v + 1), int16_t(at.h + 1)};
}

void CmdPopUpMenu(CommandCall& call) {
  SetResultLong(call, 0);
  if (InWebProcess()) return;
  TbMenuHandle menu = TbNewMenu(UnusedMenuNumber(), reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return;
  AddItems(call, 1, menu, -1);
  int32_t chosen = 1;
  GetOptionalParamLong(call, 2, &chosen);
  chosen = std::clamp<int32_t>(chosen, 1, std::max<int16_t>(1, TbCountMenuItems(menu)));
  const TbPoint at = PopUpPoint(call);
  TbInsertMenu(menu, kTbHierarchicalMenu);
  const int32_t answer = TbPopUpMenuSelect(menu, at.v, at.h, int16_t(chosen));
  TbDeleteMenu(TbGetMenuID(menu));
  TbDisposeMenu(menu);
  SetResultLong(call, answer & 0xFFFF);
}

// 431 and 432: the bar comes back however often it was taken away.
void CmdShowMenuBar(CommandCall&) {
  if (!InWebProcess()) RestoreMenuBar();
}

void CmdHideMenuBar(CommandCall&) {
  if (!InWebProcess()) HideMenuBar();
}

}  // namespace

void RegisterMenuBarCommands() {
  RegisterCommandRoutine(kCmdCountMenus, CmdCountMenus);
  RegisterCommandRoutine(kCmdCountMenuItems, CmdCountMenuItems);
  RegisterCommandRoutine(kCmdAppendMenuItems, CmdAppendMenuItems);
  RegisterCommandRoutine(kCmdInsertMenuItems, CmdInsertMenuItems);
  RegisterCommandRoutine(kCmdDeleteMenuItem, CmdDeleteMenuItem);
  RegisterCommandRoutine(kCmdSetMenuItemKey, CmdSetMenuItemKeyOrStyle);
  RegisterCommandRoutine(kCmdGetMenuItemKey, CmdGetMenuItemKeyOrStyle);
  RegisterCommandRoutine(kCmdSetMenuItemStyle, CmdSetMenuItemKeyOrStyle);
  RegisterCommandRoutine(kCmdGetMenuItemStyle, CmdGetMenuItemKeyOrStyle);
  RegisterCommandRoutine(kCmdGetMenuTitle, CmdGetMenuTitle);
  RegisterCommandRoutine(kCmdPopUpMenu, CmdPopUpMenu);
  RegisterCommandRoutine(kCmdShowMenuBar, CmdShowMenuBar);
  RegisterCommandRoutine(kCmdHideMenuBar, CmdHideMenuBar);
}
