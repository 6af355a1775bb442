/*
 * Sets the current port's foreground and background from two constants with 16-bit components.
 */
#include "toolbox/system/PortColors.h"

#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr TbRGBColor kDefaultFore{0, 0, 0};
constexpr TbRGBColor kDefaultBack{0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

void ResetPortColors() {
  TbRGBForeColor(&kDefaultFore);
  TbRGBBackColor(&kDefaultBack);
}
