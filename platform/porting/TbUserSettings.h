// TbUserSettings: the user's timing settings that the toolbox asks the layer for, in ticks. Linux
// has no desktop-wide setting that every session shares, so they are the Windows defaults: a
// double-click within 500 ms, a caret that blinks every 530 ms.
#pragma once

#include <cstdint>

uint32_t TbGetDoubleClickTime();
uint32_t TbGetCaretTime();
