// ColorDialogServices: the system's colour dialog, which the dialogs above the system own. It starts
// at the colour (0x00BBGGRR, as a line's or a text's colour long) and shows the sixteen custom
// colours, which it may change; true when the user confirmed, with the colour chosen.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ColorDialogServices {
  bool (*chooseColor)(uint32_t* colour, uint32_t* customColours);
};

// Without the dialogs: no dialog, as if the user had cancelled.
template <>
const ColorDialogServices ServiceHook<ColorDialogServices>::kStandard;
