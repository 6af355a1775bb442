// CommandDisplayServices: what a command asks of the controls, menus and menu bars that show it
// when its state, name or value changes, and when it goes away first. Controls and menus are built
// over the frame tree and install these answers; without them a command has nobody to tell.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VCommand;
class VFrame;
class VObject;

struct CommandDisplayServices {
  void (*setControlEnabled)(VFrame* control, bool enabled, int16_t mode);
  void (*refreshControl)(VFrame* control, int16_t mode);
  void (*forgetControlCommand)(VFrame* control, VCommand* command);
  void (*menuCommandChanged)(VObject* menu, VCommand* command);
  void (*menuBarCommandChanged)(VObject* menuBar, VCommand* command);
  void (*forgetMenuCommand)(VObject* menu, VCommand* command);
};
template <>
const CommandDisplayServices ServiceHook<CommandDisplayServices>::kStandard;
