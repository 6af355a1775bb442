// FormObjectServices: what the older helpers ask of the forms runtime about a form object: the
// form window it lies in, found from its form context. The forms runtime is to install it; without it an
// object lies in no window.
#pragma once

#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct FormObjectServices {
  TbWindowPtr (*formWindow)(const void* formObject);
};
// Default-only: nothing pops a menu up at a form object yet (PopUpMenuAtObject has no caller).
template <>
const FormObjectServices ServiceHook<FormObjectServices>::kStandard;

TbWindowPtr FormObjectWindow(const void* formObject);
