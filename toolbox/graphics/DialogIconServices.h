// DialogIconServices: the colour icons of the window framework (its AIcon) that the state icons of
// check boxes and radio buttons are drawn from. toolbox/dialogs installs them at start-up; without
// them no icon is found and no state icon is drawn.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct DialogIconServices {
  // The colour icon data of that number, a handle the caller disposes of; null when absent.
  TbHandle (*loadIcon)(int16_t number);
};
template <>
const DialogIconServices ServiceHook<DialogIconServices>::kStandard;

TbHandle LoadDialogIcon(int16_t number);
