// WindowsMenu: the client's windows menu ('MENU' 1705), shown after the bars' menus. Cascade lays the
// document windows over one another from the top left of the frame's area, each one's title bar showing
// below the one behind it; Tile sets them side by side in a grid that fills the area (a window that
// cannot be sized keeps its size and takes its cell's top left). The front-to-back order stays.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

constexpr int16_t kWindowsMenuId = 1705;
constexpr int16_t kWindowsCascadeItem = 1;
constexpr int16_t kWindowsTileItem = 2;
constexpr int16_t kWindowsTablesItem = 4;  // after a separator: shows or hides the table chooser

// The windows the menu arranges: visible, with a title bar of document height, no dialog, pop-up
// window or floating palette, and not the user mode's main window behind the forms.
bool IsArrangedWindow(TbWindowPtr window);
void CascadeWindows();
void TileWindows();
// An item of the menu chosen; true when it was one.
bool DoWindowsMenuChoice(int16_t item);
