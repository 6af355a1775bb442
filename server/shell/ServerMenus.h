// ServerMenus: the server's own menu bar, shown as the native bar of the server window: the file
// menu (the backup dialog, the journal browser, the service items, quit), the edit menu (undo, cut,
// copy, paste, clear and select all on the text being edited in the dialog in front, disabled while
// the server window is in front; the clipboard window; the preferences, the database settings
// dialog while a database is open), the users menu (abort the selected user or process, expand or
// collapse the task list, show or hide the server window, the runtime explorer, the debugger on the
// selected process), the data menu (the data file's segments) and the web server
// menu (start, stop). An item is named by a 32-bit word, the menu
// number in the high half and the item in the low half (0x01900008: item 8 of menu 400). A choice
// taken by the bar's loop is kept and carried out by the server window process at its next turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int16_t {
  kServerEditMenu = 262,
  kServerFileMenu = 400,
  kServerUsersMenu = 401,
  kServerInsertedMenu = 402,  // the resources' own menu: shown when they give it, no command here
  kServerDataMenu = 403,
  kServerWebMenu = 404,
};
enum : int16_t {
  kFileBackupItem = 1,
  kFileJournalBrowserItem = 2,
  kFileInstallServiceItem = 4,
  kFileRemoveServiceItem = 5,
  kFileRemoveInactiveServicesItem = 6,
  kFileQuitItem = 8,
  kFileKeptLastItem = 11,  // no command; a layout of the file menu always leaves it last
  kEditUndoItem = 1,
  kEditCutItem = 3,
  kEditCopyItem = 4,
  kEditPasteItem = 5,
  kEditClearItem = 6,
  kEditSelectAllItem = 7,
  kEditShowClipboardItem = 9,
  kEditPreferencesItem = 11,
  kUsersAbortItem = 1,
  kUsersExpandItem = 3,
  kUsersCollapseItem = 4,
  kUsersToggleWindowItem = 6,
  kUsersRuntimeExplorerItem = 7,
  kUsersDebugItem = 9,
  kDataSegmentsItem = 1,
  kDataOpenFileItem = 2,  // another data file, opened when the server has restarted
  kDataNewFileItem = 3,   // a new data file, made when the server has restarted
  kWebStartItem = 1,
  kWebStopItem = 2,
};

constexpr int32_t ServerMenuItem(int16_t menu, int16_t item) { return (int32_t(menu) << 16) | uint16_t(item); }

// What the menus act on, given by the server window process.
struct ServerMenuState {
  bool windowShown = true;
  bool timedQuitPending = false;
  int16_t selectedUser = 0;
  int16_t selectedProcess = 0;
  bool journalInUse = false;
  bool databaseOpen = false;
  bool serviceFunctions = false;  // the service manager's folder can be named and the server is no service itself
  bool serviceInstalled = false;  // the open database is installed as a service
  bool explorerOpen = false;      // the runtime explorer is open
};

// The standard actions of the toolbox and the language (17 undo ... 23 show clipboard, 27 quit, 32
// preferences) as items of the server's bar.
constexpr int16_t kServerActionCount = 33;
// The action's item, 0 for an action the server's bar has no item for.
int32_t ServerActionItem(int16_t action);
// Enables or disables the action's item when it has one.
void EnableServerAction(int16_t action, bool enable);
// states[1..33], one per action: 1 enable, 255 leave as it is, any other value disable.
void ApplyServerActionStates(const uint8_t* states);
// For each action 1..33 marked in wanted whose entry in states is 255: 1 when its item is enabled, else
// 0 (also for an action without an item).
void ReadServerActionStates(const uint8_t* wanted, uint8_t* states);
// The item of quit (400/8) and of the preferences (262/11); with check, 0 when it is disabled.
int32_t ServerQuitItem(bool check);
int32_t ServerPreferencesItem(bool check);
// Quit's item for action 27, the preferences' for any other.
int32_t ServerStandardItem(int16_t action, bool check);
// The item shown at a place of its menu (from 1), as ServerMenuPosition's reverse; 0 for a place
// without an item (a separator, or none).
int32_t ServerMenuResourceItem(int16_t menu, int16_t position);

// Builds the bar from the menus' string lists and gives it to the window (an HWND of the display).
void SetUpServerMenuBar(void* window);
void DisposeServerMenuBar();
// Enables and renames the items for the state; the bar is drawn again when something changed.
void UpdateServerMenus(const ServerMenuState& state);
bool ServerMenuItemEnabled(int32_t item);
// The text an item shows now; empty for an item the bar does not hold.
std::string ServerMenuItemText(int32_t item);
// The place (from 1) an item has in its menu now, 0 when the menu does not show it.
int16_t ServerMenuPosition(int32_t item);
// The menus of the bar, in their order.
std::vector<int16_t> ServerMenuNumbers();
// The item whose command key is `key` (a letter in either case), 0 when none has it.
int32_t ServerMenuItemForKey(char key);
// The choice the bar's loop took, 0 when none; taking it clears it.
int32_t TakeServerMenuChoice();
// The choice as the bar's loop hands it: kept for the server window process, which is woken.
void ChooseServerMenuItem(int32_t item);
// An edit item (undo, cut, copy, paste, clear, select all) done at once on the text being edited in
// the dialog in front; false when the item is disabled for it.
bool DoServerEditCommand(int16_t item);
