// ToolboxWindows: keeping a window where its title bar can be grabbed: the middle of the title bar
// (a strip 5 to 15 pixels above the content, 10 pixels in from each side) must meet the main screen.
#pragma once

#include "platform/porting/TbTypes.h"

bool IsTitleStripOnScreen(const TbRect& windowRect);
// A window whose strip is off the screen is centred in the main frame's client area when it fits,
// else put 10 pixels inside its top-left corner; its size stays.
void EnsureWindowOnScreen(TbRect* windowRect);
