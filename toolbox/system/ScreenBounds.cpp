/*
 * Reads the main device's rectangle anew at each call and returns its height or width less one.
 */
#include "toolbox/system/ScreenBounds.h"

#include "platform/porting/TbScreenDevices.h"

namespace {

TbRect MainScreen() {
  TbGDHandle device = TbGetMainDevice();
  // Without a main device both bounds come out as 0 - 0 - 1 = -1.
  return device ? (*device)->gdRect : TbRect{0, 0, 0, 0};
}

}  // namespace

int32_t GetScreenHeightBound() {
  const TbRect screen = MainScreen();
  return screen.bottom - screen.top - 1;
}

int32_t GetScreenWidthBound() {
  const TbRect screen = MainScreen();
  return screen.right - screen.left - 1;
}
