// ScreenBounds: the extent of the main screen as the windows and menus measure against it: its
// height and width less one.
#pragma once

#include <cstdint>

int32_t GetScreenHeightBound();
int32_t GetScreenWidthBound();
