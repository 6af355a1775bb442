// MenuKeys: the menu bar's answer to a key typed with the command key.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// (menu << 16) | item for a key event with the command key that a menu takes, 0 otherwise.
int32_t MenuKeyFromEvent(const TbEventRecord* event);
