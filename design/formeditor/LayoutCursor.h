// LayoutCursor: the cursor over the layout window while the mouse rests or moves over it: over the
// width marker's tab 9008, over an output marker's tab (or, with the arrow, its label) 9009; in the
// view by the tool: the arrow over a selected object's knob shows which way it resizes (9003 to 9006)
// and over a selected object the moving arrows (300), the entry-order tool 305 over an object that
// takes entry and 804 elsewhere, the hand tool 555, the zoom tool 560 (559 with Shift); the arrow
// anywhere else.
#pragma once

#include <cstdint>

#include "design/formeditor/LayoutEditor.h"

// The cursor's number at the window point (0 the arrow), with Shift held or not.
int32_t LayoutCursorAt(LayoutEditor& editor, TbPoint local, bool shift);
// That cursor shown (the layer's own for 1 to 4, else the 'CURS' resource; the arrow without one).
void ShowLayoutCursor(int32_t cursor);
// The design process's rest: the cursor set for the mouse over the current editor's window while
// that window is in front; the arrow again once the mouse has left it.
void LayoutWindowsIdle();
