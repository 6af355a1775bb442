// FormObjectServices: what the older helpers ask of the forms runtime about a form object: the
// form window it lies in, found from its form context. The forms runtime installs it; without it an
// object lies in no window.
#pragma once

#include "platform/porting/TbWindows.h"

struct FormObjectServices {
  TbWindowPtr (*formWindow)(const void* formObject);
};

void InstallFormObjectServices(const FormObjectServices& services);
TbWindowPtr FormObjectWindow(const void* formObject);
