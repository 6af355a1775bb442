// TbNativeMenus: the layer's native pop-up menus, drawn on the virtual screen. A menu holds items,
// each with an identifier, a text (and the shortcut shown at its right) or owner-drawn data, an enabled
// (disabled ones are greyed) and a checked state, an optional
// submenu, and whether it starts a new column (a long menu lies in columns side by side).
// Tracking a menu opens one window per open level below and to the right of a point and runs its
// own loop on the input of the event queue until a choice or a dismissal: the mouse selects the item under
// it and a release over an enabled item chooses it, a press outside every level dismisses; the
// arrows move the selection (skipping separators) and open or close submenus, Return or Enter
// chooses, Escape closes one level. The owner measures and draws the owner-drawn items.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

struct TbPort;
struct TbNativeMenuRecord;
using TbNativeMenu = TbNativeMenuRecord*;

constexpr int16_t kTbNativeItemHeight = 18;  // of a text item
constexpr int16_t kTbNativeSeparatorHeight = 8;
constexpr int16_t kTbNativeCheckWidth = 13;  // the check column before a text item's text
constexpr uint16_t kTbSystemCommandBase = 0xF000;

struct TbNativeMenuItem {
  uint16_t identifier = 0;
  std::string text;  // of a text item
  std::string shortcut;  // shown at the right of a text item ("Ctrl+O")
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  bool mixed = false;  // checked with the short bar of a mixed state instead of the mark
  bool columnBreak = false;
  bool ownerDrawn = false;
  void* data = nullptr;  // what the owner measures and draws
  TbNativeMenu submenu = nullptr;
};

// What the owner of a tracked menu does for it; any hook may be null.
struct TbNativeMenuOwner {
  void* context = nullptr;
  // The size of an owner-drawn item.
  void (*measureItem)(void* context, void* data, int16_t* width, int16_t* height) = nullptr;
  // Draws an owner-drawn item into the port of its level's window at the rectangle.
  void (*drawItem)(void* context, void* data, TbPort* port, const TbRect& rect, bool selected) = nullptr;
  // Called on each pass of the loop that finds no input.
  void (*idle)(void* context) = nullptr;
};

TbNativeMenu TbCreatePopupMenu();
// A menu whose items are the titles of a menu bar, each opening its submenu (TbNativeMenuBar.h).
TbNativeMenu TbCreateBarMenu();
bool TbIsBarMenu(TbNativeMenu menu);
// The submenus are not destroyed with their menu: each belongs to whoever made it.
void TbDestroyNativeMenu(TbNativeMenu menu);
bool TbIsNativeMenu(TbNativeMenu menu);
void TbAppendNativeMenuItem(TbNativeMenu menu, const TbNativeMenuItem& item);
int16_t TbCountNativeMenuItems(TbNativeMenu menu);
// From 1; null outside.
const TbNativeMenuItem* TbGetNativeMenuItem(TbNativeMenu menu, int16_t index);
// Replaces the item at the index (from 1); false outside. An open level shows the change when it
// next draws the item.
bool TbSetNativeMenuItem(TbNativeMenu menu, int16_t index, const TbNativeMenuItem& item);

// Tracks the menu with its top-left corner at the global point; answers the identifier chosen,
// 0 when the menu was dismissed or is empty.
uint16_t TbTrackNativeMenu(TbNativeMenu menu, TbPoint where, const TbNativeMenuOwner& owner);
// While a menu is tracked: the window of its innermost open level; null otherwise.
struct TbWindowRecord;
TbWindowRecord* TbTrackedMenuWindow();
// While a menu is tracked: the data of the owner-drawn item of an open level under the global
// point, null over anything else.
void* TbTrackedOwnerDrawnAt(TbPoint where);
// While a menu is tracked: the port of the open level that shows the owner-drawn item of that data,
// and the item's rectangle in global coordinates and in the port's; false when no open level shows it.
bool TbTrackedOwnerDrawnPlace(const void* data, TbPort** port, TbRect* globalRect, TbRect* portRect);
