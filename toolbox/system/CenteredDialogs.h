// CenteredDialogs: dialogs of the porting layer placed in the middle of the frame's client area,
// in their larger variant when the area is large enough for one.
#pragma once

#include <cstdint>

#include "platform/porting/TbDialogs.h"

// 'DLOG' number + 6000 on an area of at least 800 x 600, else number + 5000 on one of at least
// 640 x 480 (a number of 5000 or more is never raised), else the number itself; the dialog is
// centred across and a third of the way down, shown and selected for the current process. Null
// when the dialog cannot be made. LastMemError is left as it was.
TbDialogPtr GetNewDialogCentered(int16_t number, void* storage, TbWindowPtr behind);
