// FrameClientBounds: the area of the frame window that the program's windows are placed in, as the
// dialogs and window placements of the older code measure it.
#pragma once

#include "platform/porting/TbTypes.h"

// desktop: 0, 0 and the height and width of the main screen. Otherwise the client area of the
// layer's main frame: left 0, top the design toolbar's height (0 without one), right the client
// width and bottom the client height + 20; without a frame, as for the desktop.
void GetMainClientBounds(TbRect* bounds, bool desktop);

// A window's content rectangle (global) moved down, its size kept, until its title bar of `titleHeight`
// lies below the menu band and the design toolbar: a place kept while the toolbar was away, or a
// default one, would otherwise hide the title under the toolbar.
void KeepTitleBelowToolbar(TbRect* content, int16_t titleHeight);
