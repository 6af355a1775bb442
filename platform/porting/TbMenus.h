// TbMenus: the layer's menus: the menu bar (a list of menus, searched for command keys), pop-up
// menus, and items with their text, enabled state, mark, style and command key. An item whose
// command is kTbHierarchicalCommand opens, as its sub-menu, the menu of the pop-up list whose
// number is its mark.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

struct TbMenuRecord;
using TbMenuHandle = TbMenuRecord*;
struct TbMenuListRecord;
using TbMenuListHandle = TbMenuListRecord*;

constexpr int16_t kTbPopUpItemHeight = 16;
constexpr int16_t kTbPopUpWidth = 200;
constexpr int16_t kTbHierarchicalMenu = -1;  // TbInsertMenu: into the list of pop-up menus
constexpr int16_t kTbCheckMark = 18;         // the mark of a checked item
constexpr int16_t kTbHierarchicalCommand = 27;  // the item's mark numbers its sub-menu
constexpr int kTbMaxSubMenuDepth = 5;           // levels below a pop-up; deeper ones are not opened

TbMenuHandle TbNewMenu(int16_t menuID, const unsigned char* title);
// A handle already disposed of (or never made) is refused: disposed of once, never put in a list.
void TbDisposeMenu(TbMenuHandle menu);
bool TbIsMenu(TbMenuHandle menu);
void TbAppendMenuItem(TbMenuHandle menu, const unsigned char* text);  // the text as it stands
// Appends the items of a text, read with the menu metacharacters: items separated by ";" or a
// return, "(" disabling one, "!c" its mark, "/c" its command key, "<B" "<I" "<U" its style, "^c" an
// icon; an item beginning with "-" is a separator.
void TbAppendMenu(TbMenuHandle menu, const unsigned char* text);
// Inserts the items of a text, read as TbAppendMenu reads it, after the item (0: before the first).
void TbInsertMenuItem(TbMenuHandle menu, const unsigned char* text, int16_t afterItem);
void TbDeleteMenuItem(TbMenuHandle menu, int16_t item);  // an item that does not exist: nothing
int16_t TbCountMenuItems(TbMenuHandle menu);
int16_t TbGetMenuID(TbMenuHandle menu);
void TbInsertMenu(TbMenuHandle menu, int16_t beforeID);  // 0: at the end of the bar
void TbDeleteMenu(int16_t menuID);
TbMenuHandle TbGetMenuHandle(int16_t menuID);
void TbClearMenuBar();
// Menu lists: the calls above act on the bar's menus of the current one and the band shows it; the
// pop-up menus are one list for all. The layer's own list is current at first and outlives every other. Making
// a list current changes nothing the band shows until the bar is drawn again.
TbMenuListHandle TbNewMenuList();
TbMenuListHandle TbCurrentMenuList();
void TbSetCurrentMenuList(TbMenuListHandle list);  // null or a disposed list: the layer's own
// The list goes, not its menus; when it was current, the layer's own list is current again.
void TbDisposeMenuList(TbMenuListHandle list);
// The menus of the bar from the first (index 1); null outside.
int16_t TbCountMenuBarMenus();
TbMenuHandle TbGetIndMenuBarMenu(int16_t index);
// Shows the bar's menus in the menu-bar band (TbClassicMenuBar.cpp): the titles across it, each
// pulling down its items (disabled ones greyed, marks as checks, "-" as a separator, the command
// key shown). An empty bar gives the band back to the native bar it showed before.
void TbDrawMenuBar();
int32_t TbMenuBarDrawCount();
// True while the band shows the classic bar.
bool TbClassicMenuBarShown();
// A hidden bar keeps its menus and their keys; the band shows no bar until it is shown again.
void TbSetMenuBarHidden(bool hidden);
bool TbMenuBarHidden();
// The loop of the classic bar from a press at a global point in the band: (menu id << 16) | item of
// the enabled item chosen, 0 when none was.
int32_t TbMenuSelect(TbPoint where);

void TbEnableMenuItem(TbMenuHandle menu, int16_t item);  // item 0: the whole menu
void TbDisableMenuItem(TbMenuHandle menu, int16_t item);
bool TbIsMenuItemEnabled(TbMenuHandle menu, int16_t item);
void TbSetMenuItemText(TbMenuHandle menu, int16_t item, const unsigned char* text);
void TbGetMenuItemText(TbMenuHandle menu, int16_t item, unsigned char* text);
void TbCheckMenuItem(TbMenuHandle menu, int16_t item, bool checked);  // the check mark or none
void TbSetMenuItemMark(TbMenuHandle menu, int16_t item, int16_t mark);
int16_t TbGetMenuItemMark(TbMenuHandle menu, int16_t item);
void TbSetMenuItemStyle(TbMenuHandle menu, int16_t item, int16_t style);
int16_t TbGetMenuItemStyle(TbMenuHandle menu, int16_t item);
void TbSetMenuItemCommand(TbMenuHandle menu, int16_t item, int16_t command);
int16_t TbGetMenuItemCommandKey(TbMenuHandle menu, int16_t item);
// The modifiers an item's command key is given with, a sum of these.
enum : uint8_t {
  kTbMenuShiftModifier = 1,
  kTbMenuOptionModifier = 2,
  kTbMenuControlModifier = 4,
  kTbMenuCommandModifier = 64,
};
void TbSetMenuItemModifiers(TbMenuHandle menu, int16_t item, uint8_t modifiers);
uint8_t TbGetMenuItemModifiers(TbMenuHandle menu, int16_t item);
// The shortcut a menu shows for a command key given with those modifiers ("Ctrl+O", "Ctrl+Shift+O");
// empty for a key that shows none.
std::string TbMenuShortcutText(int16_t command, uint8_t modifiers);
void TbGetMenuTitle(TbMenuHandle menu, unsigned char* title);
bool TbIsMenuEnabled(TbMenuHandle menu);

// (menu id << 16) | item of the enabled item of a bar menu with that command key, 0 when none.
int32_t TbMenuKeyWithModifiers(int16_t character, bool shift, bool option);
// (menu id << 16) | item of the enabled item chosen in a pop-up menu whose item popUpItem lies at
// the point, 0 when none was; an item that opens a sub-menu is never the choice, the sub-menu's item
// is. On the headless screen with the button up, as a script leaves it, the menu lies below the point, one item per 16
// pixels and 200 pixels wide, each sub-menu to its right with its first item beside its own (where two
// overlap, the earlier item's), and the item chosen is the one under the mouse. With the button down, as a press that pops the menu up
// leaves it, the menu is shown and tracked on the screen until an item is chosen or it is dismissed.
// A menu with a definition procedure is drawn and tracked by it instead: it is shown where the
// procedure's pop-up rectangle says, and the item it answers under the mouse at the release is the
// choice (on the headless screen with the button up, the item under the mouse at once).
int32_t TbPopUpMenuSelect(TbMenuHandle menu, int16_t top, int16_t left, int16_t popUpItem);

// Menu definition procedures: a menu whose items the program draws. The procedure gets a message,
// the menu, the menu's rectangle in the current port, the mouse point and the item number:
// kTbMenuDraw draws the whole menu; kTbMenuChoose hilites the item under the point in place of the
// one given and stores it (0 none); kTbMenuSize sets the menu's width and height (TbSetMenuSize);
// kTbMenuPopUpRect stores the rectangle of the menu popped up at the point; kTbMenuDrawHilited draws
// the whole menu with the given item hilited.
enum : int16_t { kTbMenuDraw = 0, kTbMenuChoose = 1, kTbMenuSize = 2, kTbMenuPopUpRect = 3, kTbMenuDrawHilited = 16967 };
using TbMenuDefProc = void (*)(int16_t message, TbMenuHandle menu, TbRect* rect, TbPoint hit, int16_t* item);
void TbSetMenuDefProc(TbMenuHandle menu, TbMenuDefProc proc);
TbMenuDefProc TbGetMenuDefProc(TbMenuHandle menu);  // null for a menu of items
// The menu's size: its procedure's, or 200 wide and 16 per item.
void TbCalcMenuSize(TbMenuHandle menu);
void TbSetMenuSize(TbMenuHandle menu, int16_t width, int16_t height);
int16_t TbGetMenuWidth(TbMenuHandle menu);
int16_t TbGetMenuHeight(TbMenuHandle menu);
