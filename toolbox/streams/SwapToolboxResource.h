// SwapToolboxResource: the byte order of the toolbox's own resources (views and controls, toolbars,
// menus, shortcuts, commands, file dialogs, character tables) between the big-endian form of
// resource files and host order. It is the conversion procedure of every resource file that
// VMacResFile opens, and the conversion by type calls it for the same types.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// direction: kSwapToHost or kSwapFromHost (SwapWalker.h). The low byte of the answer is 1 when the
// type is known. Only fields that lie wholly inside the data are swapped.
int32_t SwapToolboxResource(uint8_t direction, TbTypeCode type, int32_t size, void* data);
