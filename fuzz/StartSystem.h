// StartSystem: the start-up of the system services over the streams', as the programs run it: the
// system's hooks installed with the streams', then the international managers.
#pragma once

#include "fuzz/StartStreams.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"

inline void StartSystemForFuzzing() {
  StartStreamsForFuzzing(InstallSystemHooks);
  CreateIntlManagers(kIntlUserDefaultLocale);
}
