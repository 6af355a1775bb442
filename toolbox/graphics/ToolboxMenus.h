// ToolboxMenus: the pop-up menus of the older code: shown at a screen point (after the database
// parameter that pop-ups set), or at a point of a form object's window; and an item's text.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

constexpr int16_t kPopUpParameterTable = 1;
constexpr int16_t kPopUpParameter = 13;
constexpr int32_t kPopUpParameterValue = -7200;

// (menu << 16) | item chosen, 0 for an empty menu or no choice.
int32_t PopUpMenuAt(TbMenuHandle menu, TbPoint screenPoint, int16_t item);
// The point is local to the form object's window (FormObjectServices), or to the current port
// without one.
int32_t PopUpMenuAtObject(const void* formObject, TbPoint localPoint, int16_t menuNumber, int16_t item);
void SetMenuItemTextAt(TbMenuHandle menu, int16_t item, const unsigned char* text);
