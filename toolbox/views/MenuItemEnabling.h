// MenuItemEnabling: a menu item of the porting layer enabled or disabled by a flag.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"

// Item 0 is the whole menu.
void EnableMenuItemIf(TbMenuHandle menu, int16_t item, bool enable);
