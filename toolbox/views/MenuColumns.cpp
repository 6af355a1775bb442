/*
 * Works out the length of a menu's columns from the item count and the heights of screen and item.
 */
#include "toolbox/views/MenuColumns.h"

#include <algorithm>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/system/ScreenBounds.h"

int32_t MenuItemsPerColumn(int32_t items, int32_t screenHeight, int32_t itemHeight) {
  int32_t perColumn = std::max(1, itemHeight > 0 ? screenHeight / itemHeight : 1);
  if (items <= perColumn) return perColumn;
  // Rounded up: 50 items at 20 a column need 3 columns, and 50 / 3 rounded up puts 17 in each.
  const int32_t columns = items / perColumn + (items % perColumn != 0 ? 1 : 0);
  perColumn = items / columns;
  return perColumn + (items % perColumn != 0 ? 1 : 0);
}

int32_t NativeMenuItemsPerColumn(int32_t items) {
  return MenuItemsPerColumn(items, GetScreenHeightBound(), GetSystemMetrics(SM_CYMENU));
}
