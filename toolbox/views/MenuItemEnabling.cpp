/*
 * Turns a flag into the matching enable or disable call.
 */
#include "toolbox/views/MenuItemEnabling.h"

void EnableMenuItemIf(TbMenuHandle menu, int16_t item, bool enable) {
  if (enable) {
    TbEnableMenuItem(menu, item);
  } else {
    TbDisableMenuItem(menu, item);
  }
}
