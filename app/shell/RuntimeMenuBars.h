// RuntimeMenuBars: the menu bars the developer defined in the structure ('LIBA' 0 the index of bars,
// 'BAQ9' a bar and its menus, 'MENQ' a menu and its 86-byte items), built into menus of the porting
// layer and given to language processes: each process has its user's bar and may add a current bar
// after it; the menus of the running process are those the layer's menu bar shows. Each built menu
// takes an identifier 2500 + b from a map of 4,096 bits and is shared, with a use count, by every
// bar that lists it. An item with an access group is enabled only for the group's members.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "services/web/WebMenuBarPage.h"

constexpr int16_t kFirstRuntimeMenuId = 2500;
constexpr int16_t kMostProcessMenus = 128;
constexpr int16_t kCurrentBarMenuNumbers = 2048;  // the language numbers the current bar's menus from 2049

// The built bar n (its menus built, or refilled from their definitions); false when n is no bar.
bool LoadMenuBar(int16_t bar, bool refill);
void ReleaseMenuBar(int16_t bar);
// The bar whose 'BAQ9' resource has that name (length-prefixed), 0 when none has.
int16_t MenuBarOfName(const unsigned char* name);
// Bar n's menus as its definitions give them, for a page of the web server: separators left out,
// each item usable when enabled and its access group holds the running process's user; false when
// n is no bar. Without `menus` only whether the bar exists.
bool ReadWebMenuBar(int16_t bar, std::vector<WebMenu>* menus);
// The running process runs with the user's bar `bar` (0: none) and no current bar; its menus become
// those of the layer's bar, each item's access group checked for the process's user.
void InstallUserMenuBar(int16_t bar, bool refill);
// The bar's menus added after the user bar's (0: the current bar removed).
void SetCurrentMenuBar(int16_t bar);
void RemoveCurrentMenuBar();
// A form's bar as the running process's current bar while the form's entry is in front (a bar the
// structure does not have shows nothing), and taken away only when it is still the current one.
void ShowFormMenuBar(int16_t bar, bool shown);
// Both bars of the process released (when it ends or the database closes).
void ClearProcessMenuBars(int16_t process);
// The running process's user bar and current bar numbers.
int16_t ProcessUserMenuBar();
int16_t ProcessCurrentMenuBar();
// A menu number of the language: 1 to 100 a position in the process's menus, 2049 to 2147 a position in
// its current bar, any other value a menu identifier; the menu's position (0: none).
int16_t ResolveMenuNumber(int16_t menu);
// The bar a position of the process's menus belongs to (past the user bar's menus: the current
// bar) and the position within it in `inBar`; 0 for a position the process has no menu at.
int16_t SplitMenuPosition(int16_t position, int16_t* inBar);
// The language's number of the process's menu of that identifier: its position, or for a menu of
// the current bar 2048 and its place there; 0 when the process has none.
int16_t ProcessMenuNumberOfId(int16_t menuId);
// The porting-layer menu at a position of the process's menus, null when none.
TbMenuHandle ProcessMenuAt(int16_t position);
// Items of the process's menus by menu number (as ResolveMenuNumber) and item number from 1; false for
// a menu or item that does not exist.
bool EnableProcessMenuItem(int16_t menu, int16_t item, bool enable);
bool IsProcessMenuItemEnabled(int16_t menu, int16_t item);
bool CheckProcessMenuItem(int16_t menu, int16_t item, bool checked);
bool SetProcessMenuItemText(int16_t menu, int16_t item, const unsigned char* text);
bool GetProcessMenuItemText(int16_t menu, int16_t item, unsigned char* text);
// The item's mark character (0: none).
bool MarkProcessMenuItem(int16_t menu, int16_t item, int16_t mark);
// While it lives, the process menu operations work on that process's menus (0: the running one's).
class ProcessMenusScope {
 public:
  explicit ProcessMenusScope(int16_t process);
  ~ProcessMenusScope();
  ProcessMenusScope(const ProcessMenusScope&) = delete;
  ProcessMenusScope& operator=(const ProcessMenusScope&) = delete;

 private:
  int16_t fSaved;
};
// What a chosen item of a built menu asks for.
struct RuntimeMenuItem {
  std::string method;  // the project method it runs, empty for none
  int16_t group = 0;   // the access group whose members may choose it, 0 for all
  bool newProcess = false;
  int16_t action = 0;  // the standard action when it names no method
};
// The item of a choice ((menu identifier << 16) | item) of any built menu; false for none.
bool FindRuntimeMenuItem(int32_t choice, RuntimeMenuItem* item);
// Walks every item of the running process's user bar, then of its current bar, as they stand when
// it is made: the menu's position among the process's menus, its porting-layer menu, the item's
// number and what the item asks for.
class VQ9MenuItemIterator {
 public:
  VQ9MenuItemIterator();
  bool Next();  // false past the last item
  int16_t Position() const { return fAt->position; }
  TbMenuHandle Menu() const { return fAt->menu; }
  int16_t Item() const { return fAt->item; }
  bool IsSeparator() const { return fAt->separator; }
  const RuntimeMenuItem& Definition() const { return fAt->definition; }

 private:
  struct Entry {
    int16_t position;
    TbMenuHandle menu;
    int16_t item;
    bool separator;
    RuntimeMenuItem definition;
  };
  std::vector<Entry> fEntries;
  std::vector<Entry>::const_iterator fAt;
  bool fStarted = false;
};
// Whether the structure defines a first menu bar.
bool StructureHasMenuBars();
// The band shows the menus of that process when it has a bar; otherwise it stays as it is.
void ShowMenusOfProcess(int16_t process);
// The application's own first menu, shown before the bars' menus ('MENU' 1700: the database
// properties, the execute-method dialog, Print, Print Preview, Labels, Import, Export, Quick Report and Quit).
constexpr int16_t kApplicationMenuId = 1700;
constexpr int16_t kApplicationPropertiesItem = 1;
constexpr int16_t kApplicationExecuteMethodItem = 2;
constexpr int16_t kApplicationPrintItem = 4;
constexpr int16_t kApplicationPrintPreviewItem = 5;
constexpr int16_t kApplicationLabelsItem = 6;
constexpr int16_t kApplicationImportItem = 7;
constexpr int16_t kApplicationExportItem = 8;
constexpr int16_t kApplicationQuickReportItem = 9;
constexpr int16_t kApplicationQuitItem = 11;
constexpr int16_t kApplicationDesignItem = 13;  // the design environment, for users with design access
constexpr int16_t kApplicationQueryByFormulaItem = 15;
constexpr int16_t kApplicationApplyFormulaItem = 16;
// The standard edit menu, shown after it: its items at the edit menu's numbers, the preferences at 12.
constexpr int16_t kStandardEditMenuId = 1704;
constexpr int16_t kEditPreferencesItem = 12;
// A built-in menu's item by its reference ((menu identifier << 16) | item from 1): the menu and, in
// `item`, the item number; null for a menu that is no built-in one or is not made, or an item it lacks.
TbMenuHandle FindBuiltInMenu(int32_t reference, int16_t* item);
// The built-in item enabled or disabled; true when its state changed.
bool EnableMenuItem(int32_t reference, bool enable);
bool IsMenuItemEnabled(int32_t reference);
// Every bar and menu of the user application released, with the tables that list them (the
// database closes, another user logs in).
void FreeUserMenuTables();
