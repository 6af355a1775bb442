#include "toolbox/system/MenuKeys.h"

#include "platform/porting/TbMenus.h"

int32_t MenuKeyFromEvent(const TbEventRecord* event) {
  if (!event || !(event->modifiers & kTbCmdKey)) return 0;
  return TbMenuKeyWithModifiers(int16_t(event->message & 0xFF), (event->modifiers & kTbShiftKey) != 0,
                                (event->modifiers & kTbOptionKey) != 0);
}
