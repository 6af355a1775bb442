// MenuKeys: the menu bar's answer to a key typed with the command key, and to the program's
// accelerators: keys that stand for a menu item whatever the command key says (the frame's, such as
// Shift+Delete for Cut, while the frame is open).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct MenuAccelerator {
  uint8_t keyCode;     // the key's code, the event message's second byte
  uint16_t modifiers;  // exactly these of shift, option and command are down
  int16_t menuID;
  int16_t item;
};

// The table stays the caller's; null takes the accelerators away.
void SetMenuAccelerators(const MenuAccelerator* table, int32_t count);

// (menu << 16) | item for a key event that an accelerator or, with the command key, a menu takes;
// 0 otherwise. An accelerator whose menu is not in the bar, or whose item is disabled, takes nothing.
int32_t MenuKeyFromEvent(const TbEventRecord* event);
