// LayoutWindowDrops: the layout window as a design window that takes drops. While a picture of the
// picture library, or a field or a form of the explorer, is dragged over the form, the form's view is
// outlined and the frame of what it would make follows the mouse; dropped, it is placed there with its
// top-left corner at the mouse, once the drag is over: the picture as a picture object (or a picture
// button of one cell), the field as a field object, the form as a subform showing it.
#pragma once

#include "toolbox/views/DesignWindowDrops.h"

// The record of a form editor's layout window; null for any other window.
DesignWindowDropRecord* LayoutWindowDropRecordOf(HWND window);
// The pending drops placed, on every layout window or on that one; false when none was pending.
bool HandleLayoutWindowDrop();
bool HandleLayoutWindowDropOn(TbWindowPtr window);
// The frame of what a drag would place, drawn or erased (drawn again) by inversion in the current port.
void InvertDropFrame(const TbRect& r);
