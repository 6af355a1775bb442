// LayoutWindowDrops: the layout window as a design window that takes drops. While a picture of the
// picture library is dragged over the form, the form's view is outlined; dropped, the picture is
// placed there as a picture object (or a picture button of one cell) with its top-left corner at the
// mouse, once the drag is over.
#pragma once

#include "toolbox/views/DesignWindowDrops.h"

// The layout window's record; null for any other window.
DesignWindowDropRecord* LayoutWindowDropRecordOf(HWND window);
// The pending drop placed; false when none was pending.
bool HandleLayoutWindowDrop();
