// PropertyMenuServices: what a property menu asks of the folders above: another font size, and the
// language's commands as menus by theme with the command a choice of them stands for.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "toolbox/values/ServiceHook.h"

struct PropertyMenuServices {
  // The size asked for, 0 when the user cancels.
  int16_t (*askOtherFontSize)(int16_t currentSize);
  // The shared menu of the commands by theme (its theme menus inserted as sub-menus), null without one.
  TbMenuHandle (*buildCommandThemeMenus)(int16_t menuNumber);
  // The command a pop-up answer from those menus stands for, 0 for none.
  int16_t (*commandOfMenuChoice)(TbMenuHandle menu, int32_t menuResult);
};
// The size is asked with the toolbox's request dialog until the design environment's own size form exists.
// Default-only: no command tables by theme are loaded yet.
template <>
const PropertyMenuServices ServiceHook<PropertyMenuServices>::kStandard;
