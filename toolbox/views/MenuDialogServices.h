// MenuDialogServices: what a menu owned by a dialog asks of it: its commands and shortcuts by
// number, and the choice made. The dialogs are built over the views and are to install these answers;
// without them a dialog's menu finds nothing and its choices reach nobody.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VCommand;
class VMenu;
class VObject;
class VShortcut;

struct MenuDialogServices {
  VCommand* (*findCommand)(VObject* dialog, int32_t commandNumber);
  VShortcut* (*findShortcut)(VObject* dialog, int32_t commandNumber);
  bool (*menuChoice)(VObject* dialog, VMenu* sender, int32_t commandNumber, intptr_t parameter);
};
// Default-only: no dialog owns a menu yet.
template <>
const MenuDialogServices ServiceHook<MenuDialogServices>::kStandard;
