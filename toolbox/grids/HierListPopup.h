// HierListPopup: a hierarchical list shown as a pop-up menu: a framed box with the selected item's
// text, and, on a press, a two-level menu of the top-level items, each item with children carrying a
// sub-menu of its children. The sub-menus are numbered from 1 in the order they are made, and each
// top-level item keeps its sub-menu's number in its annotation, so that a choice maps back to a line.
#pragma once

#include <cstdint>

#include "toolbox/grids/HierLists.h"

class VPainter;

constexpr int16_t kHierPopupRootMenu = 990;

// Makes the list a pop-up: every item counts as expanded, the selection stays on its item.
void LayoutHierListPopup(HierList* list);
// The box over boundsRect's top, as high as the font's line plus 4, with a shadow and the selected
// item's text (cut to 31 characters).
void DrawHierListPopupFace(HierList* list, VPainter& painter);
// The line a menu choice ((menu << 16) | item) stands for; 0 for no choice or one of no line.
int32_t HierListPopupChoiceLine(HierList* list, int32_t choice);
// Shows the menu with its top-left corner at (top, left) of the screen and selects the chosen line;
// true when the selection changed (selectionEvent is then set).
bool PopupHierList(HierList* list, int16_t top, int16_t left);
