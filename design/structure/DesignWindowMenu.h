// DesignWindowMenu: the design environment's window menu ('MENU' 1601): the front window minimised,
// every document window minimised or restored, the design windows cascaded, then one entry per open
// design window (the structure window, the explorer, then the others by title; a minimised one in
// italics), the front one checked. Choosing an entry brings its window to the front, restoring it
// when it was minimised.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"

enum : int16_t {
  kWindowMinimizeItem = 1,
  kWindowMinimizeAllItem = 2,
  kWindowRestoreAllItem = 4,
  kWindowCascadeItem = 5,
  kWindowFirstEntryItem = 7,
};

// The windows the menu lists, in its order.
std::vector<TbWindowPtr> DesignWindowEntries();
// The entries from item 7 on made again when the windows changed; the front one checked.
void BuildWindowsMenu(TbMenuHandle menu);
// Every visible window with a minimise box minimised (true) or every minimised one restored (false).
void MinimizeAllWindows(bool minimize);
// The design windows laid over one another from the top left of the document area, each title showing.
void CascadeDesignWindows();
// An item of the menu chosen: true when it was one.
bool ActivateWindowsMenuItem(int16_t item);
