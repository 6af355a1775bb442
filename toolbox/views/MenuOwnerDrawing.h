// MenuOwnerDrawing: what the views answer to the native menu loop, for a pop-up as for the
// drop-downs of a menu bar: the sizes and drawing of owner-drawn items (a text menu's items, or a
// custom menu's whole grid), and, on each idle pass, the grid cell under the mouse. The loop's
// state (the grid measured, the grid under the mouse) belongs to the one loop in progress.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VCustomMenu;
struct TbNativeMenuOwner;
struct TbPort;

void MeasureMenuObject(void* data, int16_t* width, int16_t* height);
void DrawMenuObject(void* data, TbPort* port, const TbRect& rect, bool selected);
// The grid under the mouse follows it, hiliting the cell there.
void TrackGridMenu();
// A loop begins: nothing measured, no grid under the mouse.
void BeginMenuLoop();
// The grid under the mouse, null when the mouse left it or none was measured.
VCustomMenu* GridMenuUnderMouse();
// The hooks of a pop-up's loop.
TbNativeMenuOwner MenuLoopOwner();
