// MenuItemCommands: the optional last number names the process whose menus the command works on,
// taken only when it is a process that has not ended; an item that does not exist does nothing.
#include "language/commands/MenuItemCommands.h"

#include <algorithm>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/PStrings.h"

namespace {

enum : int16_t {
  kCmdSetMenuBar = 67,
  kCmdChosenMenuItem = 152,
  kCmdGetMenuItemText = 428,
  kCmdGetMenuItemTextAlias = 422,
  kCmdEnableMenuItem = 149,
  kCmdDisableMenuItem = 150,
  kCmdSetMenuItemMark = 208,
  kCmdSetMenuItemText = 348,
  kCmdSetAboutItem = 316,
};

constexpr int16_t kErrorNoSuchMenuBar = 31;
// Menu parts below this are menu numbers of the language already; above, identifiers.
constexpr int16_t kFirstMenuIdentifier = 256;
constexpr uint8_t kLongestBarName = 31;

bool NoText(int16_t, int16_t, int16_t, std::string*) { return false; }
bool NoEnable(int16_t, int16_t, int16_t, bool) { return false; }
bool NoMark(int16_t, int16_t, int16_t, uint8_t) { return false; }
bool NoSetText(int16_t, int16_t, int16_t, const std::string&) { return false; }
void NoSetAbout(const std::string&, const std::string&) {}
TbMenuHandle NoMenu(int16_t, int16_t) { return nullptr; }
int16_t NoMenus(int16_t) { return 0; }
int16_t NoBarNamed(const unsigned char*) { return 0; }
bool NoBar(int16_t, int16_t, bool) { return false; }
int16_t NoMenuNumber(int16_t, int16_t) { return 0; }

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

// 316: the about item's text and the method it runs (the server refuses the command before it).
void CmdSetAboutItem(CommandCall& call) {
  Installed<MenuItemServices>().setAboutItem(ParamText(call, 1), ParamText(call, 2));
}

// A name gives the bar of its 'BAQ9' resource, else the number its last digits make.
int16_t BarOfName(const unsigned char* name) {
  if (const int16_t bar = Installed<MenuItemServices>().menuBarOfName(name)) return bar;
  int16_t first = name[0];
  while (first > 0 && name[first] >= '0' && name[first] <= '9') --first;
  int32_t number = 0;
  for (int16_t i = int16_t(first + 1); i <= name[0] && number <= INT16_MAX; ++i) number = number * 10 + (name[i] - '0');
  return int16_t(std::min<int32_t>(number, INT16_MAX));
}

// 67: the bar by number or name, an optional process, the star keeping the menus as they are; a bar
// that does not exist raises runtime error 31. The server has no menu bars to change.
void CmdSetMenuBar(CommandCall& call) {
  if (ProgramIsServer()) return;
  const LangValue* first = ParamValueAt(call, 1);
  int16_t bar = 0;
  if (first && (first->tag == kLangText || first->tag == kLangFixedString)) {
    unsigned char name[256];
    GetParamText(call, 1, name);
    name[0] = std::min<uint8_t>(name[0], kLongestBarName);
    bar = BarOfName(name);
  } else {
    bar = int16_t(std::clamp<int32_t>(GetParamLong(call, 1), INT16_MIN, INT16_MAX));
  }
  bool keep = false;
  int16_t process = 0;
  for (int16_t n = 2; n <= call.paramCount && n <= 3; ++n) {
    if (IsStarParameter(call, n)) keep = true;
    else if (n == 2) process = TargetProcess(call, n);
  }
  if (process < 0) return;
  if (!Installed<MenuItemServices>().setMenuBar(process, bar, keep)) RaiseCommandError(kErrorNoSuchMenuBar, call);
}

// The identifier part of the choice is given as the menu's number in the process's menus.
void CmdChosenMenuItem(CommandCall& call) {
  const int32_t choice = CommandState().chosenMenuItem;
  int32_t menu = choice >> 16;
  if (menu >= kFirstMenuIdentifier) menu = Installed<MenuItemServices>().menuNumberOf(0, int16_t(menu));
  SetResultLong(call, menu * 65536 + (choice & 0xFFFF));
}

}  // namespace

void RememberChosenMenuItem(int32_t choice) { CommandState().chosenMenuItem = choice; }

template <>
const MenuItemServices ServiceHook<MenuItemServices>::kStandard{
    .itemText = NoText,
    .enableItem = NoEnable,
    .markItem = NoMark,
    .setItemText = NoSetText,
    .menuOf = NoMenu,
    .countMenus = NoMenus,
    .menuBarOfName = NoBarNamed,
    .setMenuBar = NoBar,
    .menuNumberOf = NoMenuNumber,
    .setAboutItem = NoSetAbout,
};

void RegisterMenuItemCommands() {
  RegisterCommandRoutine(kCmdSetMenuBar, CmdSetMenuBar);
  RegisterCommandRoutine(kCmdChosenMenuItem, CmdChosenMenuItem);
  RegisterCommandRoutine(kCmdGetMenuItemText, CmdGetMenuItemText);
  RegisterCommandRoutine(kCmdGetMenuItemTextAlias, CmdGetMenuItemText);
  RegisterCommandRoutine(kCmdEnableMenuItem, CmdEnableOrDisableMenuItem);
  RegisterCommandRoutine(kCmdDisableMenuItem, CmdEnableOrDisableMenuItem);
  RegisterCommandRoutine(kCmdSetMenuItemMark, CmdSetMenuItemMark);
  RegisterCommandRoutine(kCmdSetMenuItemText, CmdSetMenuItemText);
  RegisterCommandRoutine(kCmdSetAboutItem, CmdSetAboutItem);
}
