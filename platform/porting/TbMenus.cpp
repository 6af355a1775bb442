/*
 * Keeps menus as records in the porting state and turns keys and pop-up tracking into choices. A
 * choice is one 32-bit number, the menu's ID in the upper half and the item, from 1, in the lower;
 * 0 means nothing was chosen. TbNewMenu registers a menu and TbInsertMenu installs it, either in
 * the current list's bar, where command keys are looked up, or in the one pop-up list, where
 * submenus are found. Lists name menus without owning them: a menu lives until TbDisposeMenu,
 * which first takes it out of every list.
 */
#include "platform/porting/TbMenus.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "platform/host/HostWaitPoint.h"

// When command is kTbHierarchicalCommand, mark is no check mark but the ID of the submenu the item
// opens.
struct TbMenuItem {
  TbStr255 text;
  bool enabled;
  int16_t mark;
  int16_t style;
  int16_t command;
  uint8_t modifiers;
};

// A null defProc means the layer lays out and tracks the menu itself. Width and height stay 0
// until TbCalcMenuSize or TbSetMenuSize fills them.
struct TbMenuRecord {
  int16_t menuID;
  TbStr255 title;
  bool enabled;
  std::vector<TbMenuItem> items;
  int16_t width = 0;
  int16_t height = 0;
  TbMenuDefProc defProc = nullptr;
};

namespace {

TbMenuState& Menus() { return CurrentPortingState().menus; }

// The functions here that change current put ownList there when they have no other list, never
// null, so it is dereferenced unchecked.
TbMenuListRecord& List() { return *Menus().current; }

// Texts carry their length in the first byte, so "File" copies 5 bytes. The target needs room for
// up to 256; a null source gives the empty text.
void CopyText(unsigned char* to, const unsigned char* from) {
  if (!from) {
    to[0] = 0;
    return;
  }
  std::memcpy(to, from, size_t(from[0]) + 1);
}

// Items count from 1. Null for a null menu or an item out of range, which is what makes the
// setters below do nothing and the getters answer 0 or an empty text.
TbMenuItem* Item(TbMenuHandle menu, int16_t item) {
  if (!menu || item < 1 || item > int16_t(menu->items.size())) return nullptr;
  return &menu->items[size_t(item - 1)];
}

void Remove(std::vector<TbMenuHandle>& list, TbMenuHandle menu) {
  list.erase(std::remove(list.begin(), list.end(), menu), list.end());
}

// The built-in list and those made by TbNewMenuList. The pop-up list is not among them, so
// TbDisposeMenu clears that one separately.
std::vector<TbMenuListRecord*> AllLists() {
  std::vector<TbMenuListRecord*> all{&Menus().ownList};
  for (const auto& list : Menus().lists) all.push_back(list.get());
  return all;
}

// Folds ASCII letters only; other characters are just cut to 8 bits.
uint8_t Upper(int16_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : uint8_t(c); }

}  // namespace

TbMenuHandle TbNewMenu(int16_t menuID, const unsigned char* title) {
  TbMenuHandle menu = new (std::nothrow) TbMenuRecord{};
  if (!menu) return nullptr;
  menu->menuID = menuID;
  CopyText(menu->title, title);
  menu->enabled = true;
  // TbIsMenu knows a menu by this set. The new menu is in no bar or pop-up list until TbInsertMenu
  // puts it there.
  Menus().liveMenus.insert(menu);
  return menu;
}

// Compares the address only and never reads the record, so a handle already disposed of may be
// asked about.
bool TbIsMenu(TbMenuHandle menu) { return menu && Menus().liveMenus.count(menu) > 0; }

void TbDisposeMenu(TbMenuHandle menu) {
  // Disposing of the same handle twice ends here, before anything is freed again.
  if (!TbIsMenu(menu)) return;
  Menus().liveMenus.erase(menu);
  // A menu may be named by lists that are not current: none of them may keep it.
  for (TbMenuListRecord* list : AllLists()) Remove(list->bar, menu);
  Remove(Menus().popUps, menu);
  delete menu;
}

// Takes the text literally: "(" or "/" stay in it, where TbAppendMenu would read them as
// metacharacters.
void TbAppendMenuItem(TbMenuHandle menu, const unsigned char* text) {
  if (!menu) return;
  TbMenuItem item{};
  CopyText(item.text, text);
  item.enabled = true;
  menu->items.push_back(item);
}

namespace {

// One item of a text of items, its metacharacters taken out: "(" disables it, "!c" marks it with c,
// "/c" gives it the command key c, "<B", "<I", "<U" set its style, "^c" names an icon (not shown
// here); an item beginning with "-" is a separator line.
TbMenuItem ParsedItem(const unsigned char* from, size_t length) {
  TbMenuItem item{};
  item.enabled = true;
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = from[i];
    // A metacharacter that takes an argument counts as plain text when it is the last character;
    // "(" needs none and works anywhere.
    const bool hasNext = i + 1 < length;
    if (c == '(') {
      item.enabled = false;
    } else if (c == '!' && hasNext) {
      item.mark = from[++i];
    } else if (c == '/' && hasNext) {
      item.command = from[++i];
    } else if (c == '<' && hasNext) {
      const unsigned char face = from[++i];
      // Styles add up, so "<B<I" is bold and italic. An unknown letter is swallowed and sets
      // nothing.
      item.style = int16_t(item.style | (face == 'B' ? kTbBold : face == 'I' ? kTbItalic : face == 'U' ? kTbUnderline : 0));
    } else if (c == '^' && hasNext) {
      ++i;
    } else {
      text.push_back(char(c));
    }
  }
  // Tested after the metacharacters are out, so "(-" is a separator too. Whatever follows the dash
  // is dropped.
  if (!text.empty() && text[0] == '-') {
    text = "-";
    item.enabled = false;
  }
  item.text[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(item.text + 1, text.data(), item.text[0]);
  return item;
}

}  // namespace

void TbAppendMenu(TbMenuHandle menu, const unsigned char* text) {
  if (!menu || !text) return;
  const unsigned char* start = text + 1;
  const unsigned char* end = text + 1 + text[0];
  // The loop runs up to and including end, because the last item has no ";" behind it to close it.
  // "Cut/X;Copy/C" gives two items, and an empty text gives one empty item.
  for (const unsigned char* at = start; at <= end; ++at) {
    if (at != end && *at != ';' && *at != '\r') continue;
    menu->items.push_back(ParsedItem(start, size_t(at - start)));
    start = at + 1;
  }
}

void TbInsertMenuItem(TbMenuHandle menu, const unsigned char* text, int16_t afterItem) {
  if (!menu || !text) return;
  // A scratch menu that is never registered: TbAppendMenu only tests for null, so it parses into
  // this one just as well.
  TbMenuRecord parsed{};
  TbAppendMenu(&parsed, text);
  // With five items and afterItem 2 the new ones land between the second and the third. 0 or less
  // puts them in front, a number past the end behind the last.
  const size_t at = size_t(std::clamp<int32_t>(afterItem, 0, int32_t(menu->items.size())));
  menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), parsed.items.begin(), parsed.items.end());
}

void TbDeleteMenuItem(TbMenuHandle menu, int16_t item) {
  if (!menu || item < 1 || size_t(item) > menu->items.size()) return;
  menu->items.erase(menu->items.begin() + (item - 1));
}

int16_t TbCountMenuItems(TbMenuHandle menu) { return menu ? int16_t(menu->items.size()) : 0; }

int16_t TbGetMenuID(TbMenuHandle menu) { return menu ? menu->menuID : 0; }

void TbInsertMenu(TbMenuHandle menu, int16_t beforeID) {
  if (!TbIsMenu(menu)) return;
  // Taken out of both places first, so that inserting again moves the menu instead of listing it
  // twice. Bars of lists that are not current keep it.
  Remove(List().bar, menu);
  Remove(Menus().popUps, menu);
  if (beforeID == kTbHierarchicalMenu) {
    Menus().popUps.push_back(menu);
    return;
  }
  std::vector<TbMenuHandle>& bar = List().bar;
  // With beforeID 0, or an ID that is not in the bar, the search ends at end() and the menu goes
  // last.
  auto at = std::find_if(bar.begin(), bar.end(), [beforeID](TbMenuHandle m) { return beforeID != 0 && m->menuID == beforeID; });
  bar.insert(at, menu);
}

// Only the menu TbGetMenuHandle finds goes: another menu of the same number stays installed.
void TbDeleteMenu(int16_t menuID) {
  // The bar is searched before the pop-up list, in the order of TbGetMenuHandle. The menu is only
  // uninstalled, and its record stays alive.
  auto matches = [menuID](TbMenuHandle m) { return m->menuID == menuID; };
  for (auto* list : {&List().bar, &Menus().popUps}) {
    auto at = std::find_if(list->begin(), list->end(), matches);
    if (at != list->end()) {
      list->erase(at);
      return;
    }
  }
}

TbMenuHandle TbGetMenuHandle(int16_t menuID) {
  for (auto* list : {&List().bar, &Menus().popUps})
    for (TbMenuHandle m : *list)
      if (m->menuID == menuID) return m;
  return nullptr;
}

// Only the current bar is emptied; the pop-up list and the menus themselves stay.
void TbClearMenuBar() { List().bar.clear(); }

TbMenuListHandle TbNewMenuList() {
  // Each list is held by its own unique_ptr, so a handle stays valid while the vector grows. The
  // new list is not made current.
  Menus().lists.push_back(std::make_unique<TbMenuListRecord>());
  return Menus().lists.back().get();
}

TbMenuListHandle TbCurrentMenuList() { return Menus().current; }

void TbSetCurrentMenuList(TbMenuListHandle list) {
  TbMenuState& menus = Menus();
  // The handle is only compared, not read, so one of a list already disposed of falls back to the
  // built-in list, as null does.
  const bool known = list && std::any_of(menus.lists.begin(), menus.lists.end(), [list](const auto& l) { return l.get() == list; });
  menus.current = known ? list : &menus.ownList;
}

void TbDisposeMenuList(TbMenuListHandle list) {
  TbMenuState& menus = Menus();
  if (!list || list == &menus.ownList) return;
  // Must come before the erase below, or List() would be left with a freed list. The menus the
  // list named are not disposed of.
  if (menus.current == list) menus.current = &menus.ownList;
  std::erase_if(menus.lists, [list](const auto& l) { return l.get() == list; });
}

void TbCheckMenuItem(TbMenuHandle menu, int16_t item, bool checked) {
  TbSetMenuItemMark(menu, item, checked ? kTbCheckMark : int16_t(0));
}

int16_t TbCountMenuBarMenus() { return int16_t(List().bar.size()); }

TbMenuHandle TbGetIndMenuBarMenu(int16_t index) {
  return index >= 1 && size_t(index) <= List().bar.size() ? List().bar[size_t(index) - 1] : nullptr;
}

void TbEnableMenuItem(TbMenuHandle menu, int16_t item) {
  // Item 0 stands for the whole menu. Its flag is separate from the items' own, so enabling the
  // menu again brings back each item as it was.
  if (menu && item == 0) menu->enabled = true;
  else if (TbMenuItem* i = Item(menu, item)) i->enabled = true;
}

void TbDisableMenuItem(TbMenuHandle menu, int16_t item) {
  if (menu && item == 0) menu->enabled = false;
  else if (TbMenuItem* i = Item(menu, item)) i->enabled = false;
}

bool TbIsMenuItemEnabled(TbMenuHandle menu, int16_t item) {
  TbMenuItem* i = Item(menu, item);
  return i && i->enabled && menu->enabled;
}

void TbSetMenuItemText(TbMenuHandle menu, int16_t item, const unsigned char* text) {
  if (TbMenuItem* i = Item(menu, item)) CopyText(i->text, text);
}

void TbGetMenuItemText(TbMenuHandle menu, int16_t item, unsigned char* text) {
  if (!text) return;
  TbMenuItem* i = Item(menu, item);
  CopyText(text, i ? i->text : nullptr);
}

void TbSetMenuItemMark(TbMenuHandle menu, int16_t item, int16_t mark) {
  if (TbMenuItem* i = Item(menu, item)) i->mark = mark;
}

int16_t TbGetMenuItemMark(TbMenuHandle menu, int16_t item) {
  TbMenuItem* i = Item(menu, item);
  return i ? i->mark : 0;
}

void TbSetMenuItemStyle(TbMenuHandle menu, int16_t item, int16_t style) {
  if (TbMenuItem* i = Item(menu, item)) i->style = style;
}

int16_t TbGetMenuItemStyle(TbMenuHandle menu, int16_t item) {
  TbMenuItem* i = Item(menu, item);
  return i ? i->style : 0;
}

void TbSetMenuItemCommand(TbMenuHandle menu, int16_t item, int16_t command) {
  if (TbMenuItem* i = Item(menu, item)) i->command = command;
}

int16_t TbGetMenuItemCommandKey(TbMenuHandle menu, int16_t item) {
  TbMenuItem* i = Item(menu, item);
  return i ? i->command : 0;
}

void TbSetMenuItemModifiers(TbMenuHandle menu, int16_t item, uint8_t modifiers) {
  if (TbMenuItem* i = Item(menu, item)) i->modifiers = modifiers;
}

uint8_t TbGetMenuItemModifiers(TbMenuHandle menu, int16_t item) {
  TbMenuItem* i = Item(menu, item);
  return i ? i->modifiers : 0;
}

// The command key is always held; Ctrl and Shift together take the layer's format for two
// modifiers, any other set its names in the order Ctrl, Alt, Shift.
std::string TbMenuShortcutText(int16_t command, uint8_t modifiers) {
  // Outside printable ASCII there is no key to name, so an item with command 0 gets no shortcut
  // text.
  if (command < 0x20 || command > 0x7E) return std::string();
  const std::string key(1, char(command >= 'a' && command <= 'z' ? command - 32 : command));
  const uint8_t held = modifiers & (kTbMenuShiftModifier | kTbMenuOptionModifier | kTbMenuControlModifier);
  if (held == kTbMenuShiftModifier) {
    std::string format = TbGetLayerTextOption(kTbOptionTwoModifierShortcut);
    if (!format.empty() && format[0] == '\t') format.erase(0, 1);  // the tab parts text and shortcut
    // The format is used only if it holds exactly one "%s": "Ctrl+Shift+%s" with the command s
    // gives "Ctrl+Shift+S". Otherwise the names are put together below.
    if (const size_t at = format.find("%s"); at != std::string::npos && format.find("%s", at + 2) == std::string::npos)
      return format.replace(at, 2, key);
  }
  std::string text = "Ctrl+";
  if (held & kTbMenuOptionModifier) text += "Alt+";
  if (held & kTbMenuShiftModifier) text += "Shift+";
  return text + key;
}

void TbGetMenuTitle(TbMenuHandle menu, unsigned char* title) {
  if (title) CopyText(title, menu ? menu->title : nullptr);
}

bool TbIsMenuEnabled(TbMenuHandle menu) { return menu && menu->enabled; }

// An item whose shortcut names Shift or Alt takes the key only with them held; an item without
// them takes it whatever is held, after any item that asks for exactly what is held.
int32_t TbMenuKeyWithModifiers(int16_t character, bool shift, bool option) {
  const uint8_t wanted = Upper(character);
  const uint8_t held = uint8_t((shift ? kTbMenuShiftModifier : 0) | (option ? kTbMenuOptionModifier : 0));
  // The whole bar is searched for an exact match before any looser one counts. If Save has S and a
  // later Save As has S with Shift, then Shift+S finds Save As although Save comes first; without
  // Save As it would find Save.
  for (const bool exact : {true, false}) {
    for (TbMenuHandle m : List().bar) {
      if (!m->enabled) continue;
      for (size_t k = 0; k < m->items.size(); ++k) {
        const TbMenuItem& i = m->items[k];
        const uint8_t asked = i.modifiers & (kTbMenuShiftModifier | kTbMenuOptionModifier);
        if (i.enabled && i.command >= 0x20 && Upper(i.command) == wanted && (exact ? asked == held : asked == 0))
          return (int32_t(m->menuID) << 16) | int32_t(k + 1);
      }
    }
  }
  return 0;
}

namespace {

// The menu of the pop-up list an item opens, null for an item that opens none.
TbMenuHandle SubMenuOf(const TbMenuItem& item) {
  // The ID in mark is looked up in the pop-up list, so a submenu opens only while it is installed
  // there with kTbHierarchicalMenu.
  if (item.command != kTbHierarchicalCommand || item.mark == 0) return nullptr;
  for (TbMenuHandle m : Menus().popUps)
    if (m->menuID == item.mark) return m;
  return nullptr;
}

// Finds the choice by arithmetic alone, as if the menu and all its submenus stood open. Each
// submenu lies one menu width to the right, its first item level with the item that opens it.
int32_t ChoiceUnder(TbMenuHandle menu, int32_t first, int32_t left, TbPoint mouse, int depth) {
  const int32_t count = int32_t(menu->items.size());
  if (mouse.h >= left && mouse.h < left + kTbPopUpWidth && mouse.v >= first && mouse.v < first + count * kTbPopUpItemHeight) {
    // A point one and a half item heights below first divides to 1 and so means item 2.
    const int16_t item = int16_t((int32_t(mouse.v) - first) / kTbPopUpItemHeight + 1);
    // Being over an item that opens a submenu, or over a disabled one, chooses nothing.
    if (SubMenuOf(menu->items[size_t(item - 1)]) || !TbIsMenuItemEnabled(menu, item)) return 0;
    return (int32_t(menu->menuID) << 16) | item;
  }
  // The depth limit ends the recursion when menus open each other in a ring; the test against menu
  // below catches only one that opens itself.
  if (depth >= kTbMaxSubMenuDepth) return 0;
  for (int32_t k = 0; k < count; ++k) {
    TbMenuHandle sub = SubMenuOf(menu->items[size_t(k)]);
    if (!sub || sub == menu || !TbIsMenuItemEnabled(menu, int16_t(k + 1))) continue;
    // Submenus of neighbouring items can overlap in this layout, and the first in item order that
    // yields a choice wins.
    if (const int32_t choice = ChoiceUnder(sub, first + k * kTbPopUpItemHeight, left + kTbPopUpWidth, mouse, depth + 1))
      return choice;
  }
  return 0;
}

// The menu as the screen's menus show it; the identifiers index the choices.
struct PopUpMirror {
  std::vector<TbNativeMenu> menus;
  std::vector<int32_t> choices;
  // Of enters submenus in the same list, so this reaches the native menus of every level, also
  // when tracking ended early.
  ~PopUpMirror() {
    for (TbNativeMenu m : menus) TbDestroyNativeMenu(m);
  }
  // Builds the native copy of a menu and, by recursion, of its submenus. All levels share one
  // choices list, so an identifier is unique across the whole tree.
  TbNativeMenu Of(TbMenuHandle menu, int depth) {
    TbNativeMenu native = TbCreatePopupMenu();
    if (!native) return nullptr;
    menus.push_back(native);
    for (size_t k = 0; k < menu->items.size(); ++k) {
      const TbMenuItem& source = menu->items[k];
      const int16_t number = int16_t(k + 1);
      TbNativeMenuItem item;
      item.text.assign(reinterpret_cast<const char*>(source.text + 1), source.text[0]);
      item.separator = !item.text.empty() && item.text[0] == '-';
      item.enabled = !item.separator && TbIsMenuItemEnabled(menu, number);
      TbMenuHandle sub = SubMenuOf(source);
      if (sub && sub != menu && depth < kTbMaxSubMenuDepth) {
        item.submenu = Of(sub, depth + 1);
      } else if (!sub) {
        item.checked = source.mark != 0;
        item.shortcut = TbMenuShortcutText(source.command, source.modifiers);
      }
      if (!item.separator && !item.submenu) {
        choices.push_back((int32_t(menu->menuID) << 16) | number);
        // Taken after the push, so identifiers start at 1: the first choosable item gets 1 and
        // stands at choices[0]. TrackPopUp reads 0 as no choice.
        item.identifier = uint16_t(choices.size());
      }
      TbAppendNativeMenuItem(native, item);
    }
    return native;
  }
};

int32_t TrackPopUp(TbMenuHandle menu, int16_t top, int16_t left, int16_t popUpItem) {
  PopUpMirror mirror;
  TbNativeMenu native = mirror.Of(menu, 0);
  if (!native) return 0;
  // Moves the menu up so that popUpItem, not the first item, comes to lie at top: item 3 raises it
  // by two item heights, though never above 0.
  const int32_t above = int32_t(popUpItem > 1 ? popUpItem - 1 : 0) * kTbNativeItemHeight;
  const TbPoint where{int16_t(std::max<int32_t>(0, top - above)), left};
  const uint16_t chosen = TbTrackNativeMenu(native, where, TbNativeMenuOwner{});
  if (chosen < 1 || chosen > mirror.choices.size()) return 0;
  const int32_t choice = mirror.choices[chosen - 1];
  // The choice must still stand in the menus as they are now.
  TbMenuHandle owner = nullptr;
  for (TbMenuHandle m : Menus().popUps)
    if (m->menuID == int16_t(choice >> 16)) owner = m;
  // The menu being tracked need not be in the pop-up list, so its own ID is accepted here as well.
  if (int16_t(choice >> 16) == menu->menuID) owner = menu;
  // Shifting right and cutting to int16_t gives back negative IDs too: -2 is stored as 0xFFFE in
  // the upper half and comes out as -2.
  return owner && TbIsMenuItemEnabled(owner, int16_t(choice & 0xFFFF)) ? choice : 0;
}

// A menu its procedure draws, in a window of its own at the rectangle the procedure gives, followed
// until the button comes up (or, popped up without a press, until the next click); Escape dismisses.
int32_t TrackDefinedMenu(TbMenuHandle menu, int16_t top, int16_t left) {
  TbMenuDefProc proc = menu->defProc;
  TbRect bounds{};
  int16_t item = 0;
  // The procedure is asked for its rectangle before any window exists; an empty one ends the
  // tracking with no choice.
  proc(kTbMenuPopUpRect, menu, &bounds, TbPoint{top, left}, &item);
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return 0;
  // The whole menu stays on the screen: moved left and up from an edge it would pass.
  const TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
  // On a screen from 0 to 1024, a menu from 900 to 1100 gives max(-76, -900) = -76 and moves to
  // 824..1024. For a menu wider than the screen the outer max wins, which keeps its left edge in
  // view.
  const int16_t dh = int16_t(std::max(std::min(0, screen.right - bounds.right), screen.left - bounds.left));
  const int16_t dv = int16_t(std::max(std::min(0, screen.bottom - bounds.bottom), screen.top - bounds.top));
  bounds = TbRect{int16_t(bounds.top + dv), int16_t(bounds.left + dh), int16_t(bounds.bottom + dv), int16_t(bounds.right + dh)};
  static const unsigned char kNoTitle[1] = {0};
  constexpr int16_t kPlainBoxProc = 2;
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, kNoTitle, true, kPlainBoxProc, kTbInFrontOfAll, false, 0);
  if (!window) return 0;
  TbSetWindowKind(window, kTbMenuWindowKind);
  // The procedure draws into the current port, and TbGlobalToLocal converts by it, so the window's
  // port must stay set until tracking ends.
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbRect local = window->port.portRect;
  proc(kTbMenuDraw, menu, &local, TbPoint{}, &item);
  // Hands the procedure the mouse in the window's own coordinates. The same item variable goes in
  // each time, so the procedure finds its previous answer there and can change it.
  auto follow = [&](TbPoint global) {
    TbPoint at = global;
    TbGlobalToLocal(&at);
    proc(kTbMenuChoose, menu, &local, at, &item);
  };
  const bool tracked = DisplayScreenKind() == DisplayKind::kSdl || DisplayIsButtonDown();
  // With no button held on a screen other than SDL there is nothing to follow: the choice is what
  // lies under the mouse now.
  if (!tracked) {
    follow(TbFromDisplay(DisplayGetMouse()));
  } else {
    // Read once, before the loop: it decides whether a new press may end the tracking, as it does
    // only for a menu that came up with no button held.
    const bool pressed = DisplayIsButtonDown();
    constexpr uint16_t kInput = kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask;
    DisplayPoint last = DisplayGetMouse();
    follow(TbFromDisplay(last));
    for (bool done = false; !done;) {
      TbEventRecord input{};
      if (TbOwnGetNextEvent(kInput, &input)) {
        if (input.what == kTbKeyDown && uint8_t(input.message & 0xFF) == 27) {
          // 27 is Escape; clearing item makes the result 0 whatever was highlighted.
          item = 0;
          done = true;
        } else if (input.what == kTbMouseUp || (!pressed && input.what == kTbMouseDown)) {
          // Uses the event's own position, since the mouse may have moved on by the time the event
          // is read.
          follow(input.where);
          done = true;
        }
        // Waiting input is emptied first; only then is the mouse read and a tick waited.
        continue;
      }
      const DisplayPoint mouse = DisplayGetMouse();
      // The procedure is called again only when the mouse has moved.
      if (mouse.h != last.h || mouse.v != last.v) follow(TbFromDisplay(mouse));
      last = mouse;
      if (!done) HostWaitOneTick();
    }
  }
  // Restored before the window goes, so that the current port is never one inside a disposed
  // window.
  TbSetPort(saved);
  TbDisposeWindow(window);
  return item > 0 ? (int32_t(menu->menuID) << 16) | uint16_t(item) : 0;
}

}  // namespace

void TbSetMenuDefProc(TbMenuHandle menu, TbMenuDefProc proc) {
  if (TbIsMenu(menu)) menu->defProc = proc;
}

TbMenuDefProc TbGetMenuDefProc(TbMenuHandle menu) { return TbIsMenu(menu) ? menu->defProc : nullptr; }

void TbCalcMenuSize(TbMenuHandle menu) {
  if (!TbIsMenu(menu)) return;
  // The layer stores no size here for such a menu. The procedure has the handle and can store one
  // with TbSetMenuSize.
  if (menu->defProc) {
    TbRect none{};
    int16_t item = 0;
    menu->defProc(kTbMenuSize, menu, &none, TbPoint{}, &item);
    return;
  }
  menu->width = kTbPopUpWidth;
  // Capped, because a long menu's height could pass what 16 bits hold.
  menu->height = int16_t(std::min<size_t>(menu->items.size() * kTbPopUpItemHeight, INT16_MAX));
}

void TbSetMenuSize(TbMenuHandle menu, int16_t width, int16_t height) {
  if (!TbIsMenu(menu)) return;
  menu->width = width;
  menu->height = height;
}

int16_t TbGetMenuWidth(TbMenuHandle menu) { return TbIsMenu(menu) ? menu->width : 0; }
int16_t TbGetMenuHeight(TbMenuHandle menu) { return TbIsMenu(menu) ? menu->height : 0; }

// A menu with a procedure is tracked in its own window, others through native menus on SDL or
// while a button is held. In the remaining case nothing is shown, and the choice is worked out
// from where the mouse is.
int32_t TbPopUpMenuSelect(TbMenuHandle menu, int16_t top, int16_t left, int16_t popUpItem) {
  // Comes before the test for items, because a menu drawn by its procedure may have none. TbIsMenu
  // goes first so that defProc is read only from a live record.
  if (TbIsMenu(menu) && menu->defProc) return TrackDefinedMenu(menu, top, left);
  if (!menu || menu->items.empty()) return 0;
  if (DisplayScreenKind() == DisplayKind::kSdl || DisplayIsButtonDown()) return TrackPopUp(menu, top, left, popUpItem);
  const TbPoint mouse = TbFromDisplay(DisplayGetMouse());
  // The same alignment as in TrackPopUp: popUpItem 3 starts the first item two item heights above
  // top, which puts item 3 at top itself.
  const int32_t first = int32_t(top) - int32_t(popUpItem > 0 ? popUpItem - 1 : 0) * kTbPopUpItemHeight;
  return ChoiceUnder(menu, first, left, mouse, 0);
}
