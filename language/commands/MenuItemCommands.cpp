// MenuItemCommands: the optional last number names the process whose menus the command works on,
// taken only when it is a process that has not ended; an item that does not exist does nothing.
#include "language/commands/MenuItemCommands.h"

#include <algorithm>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"

namespace {

enum : int16_t {
  kCmdGetMenuItemText = 428,
  kCmdGetMenuItemTextAlias = 422,
  kCmdEnableMenuItem = 149,
  kCmdDisableMenuItem = 150,
  kCmdSetMenuItemMark = 208,
  kCmdSetMenuItemText = 348,
};

bool NoText(int16_t, int16_t, int16_t, std::string*) { return false; }
bool NoEnable(int16_t, int16_t, int16_t, bool) { return false; }
bool NoMark(int16_t, int16_t, int16_t, uint8_t) { return false; }
bool NoSetText(int16_t, int16_t, int16_t, const std::string&) { return false; }
TbMenuHandle NoMenu(int16_t, int16_t) { return nullptr; }
int16_t NoMenus(int16_t) { return 0; }

std::string ParamText(const CommandCall& call, int16_t n) {
  unsigned char text[256];
  GetParamText(call, n, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The process of parameter n when given: 0 (the running one) without it, -1 for one that is no
// live process.
int16_t TargetProcess(const CommandCall& call, int16_t n) {
  int32_t process = 0;
  if (!GetOptionalParamLong(call, n, &process)) return 0;
  return process > 0 && process <= INT16_MAX && ProcessIsAlive(int16_t(process)) ? int16_t(process) : int16_t(-1);
}

struct ItemDesignation {
  int16_t process = 0, menu = 0, item = 0;
  bool valid = false;
};

// Menu and item from parameters 1 and 2, the process after the `fixed` parameters.
ItemDesignation ItemOf(const CommandCall& call, int16_t fixed) {
  ItemDesignation d;
  const int32_t menu = GetParamLong(call, 1), item = GetParamLong(call, 2);
  d.process = TargetProcess(call, int16_t(fixed + 1));
  d.menu = int16_t(std::clamp<int32_t>(menu, INT16_MIN, INT16_MAX));
  d.item = int16_t(std::clamp<int32_t>(item, 0, INT16_MAX));
  d.valid = d.process >= 0 && item >= 1 && item <= INT16_MAX && menu >= INT16_MIN && menu <= INT16_MAX;
  return d;
}

void CmdGetMenuItemText(CommandCall& call) {
  const ItemDesignation d = ItemOf(call, 2);
  std::string text;
  if (!d.valid || !Installed<MenuItemServices>().itemText(d.process, d.menu, d.item, &text)) text.clear();
  unsigned char out[256];
  ToPString(text, out);
  SetResultText(call, out);
}

void CmdEnableOrDisableMenuItem(CommandCall& call) {
  const ItemDesignation d = ItemOf(call, 2);
  if (d.valid) Installed<MenuItemServices>().enableItem(d.process, d.menu, d.item, call.command == kCmdEnableMenuItem);
}

// An empty mark text removes the check mark; otherwise its first character is the mark.
void CmdSetMenuItemMark(CommandCall& call) {
  const ItemDesignation d = ItemOf(call, 3);
  const std::string mark = ParamText(call, 3);
  if (d.valid) Installed<MenuItemServices>().markItem(d.process, d.menu, d.item, mark.empty() ? 0 : uint8_t(mark[0]));
}

void CmdSetMenuItemText(CommandCall& call) {
  const ItemDesignation d = ItemOf(call, 3);
  if (d.valid) Installed<MenuItemServices>().setItemText(d.process, d.menu, d.item, ParamText(call, 3));
}

}  // namespace

template <>
const MenuItemServices ServiceHook<MenuItemServices>::kStandard{
    .itemText = NoText,
    .enableItem = NoEnable,
    .markItem = NoMark,
    .setItemText = NoSetText,
    .menuOf = NoMenu,
    .countMenus = NoMenus,
};

void RegisterMenuItemCommands() {
  RegisterCommandRoutine(kCmdGetMenuItemText, CmdGetMenuItemText);
  RegisterCommandRoutine(kCmdGetMenuItemTextAlias, CmdGetMenuItemText);
  RegisterCommandRoutine(kCmdEnableMenuItem, CmdEnableOrDisableMenuItem);
  RegisterCommandRoutine(kCmdDisableMenuItem, CmdEnableOrDisableMenuItem);
  RegisterCommandRoutine(kCmdSetMenuItemMark, CmdSetMenuItemMark);
  RegisterCommandRoutine(kCmdSetMenuItemText, CmdSetMenuItemText);
}
