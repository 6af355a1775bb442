// StartSystem: the start-up of the system services over the streams', as the programs run it: the
// system's hooks installed with the streams' (and those of a folder above that the caller names),
// then the international managers.
#pragma once

#include "fuzz/StartStreams.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"

inline void StartSystemForFuzzing(void (*installHooksAbove)() = nullptr) {
  static void (*above)() = nullptr;
  above = installHooksAbove;
  StartStreamsForFuzzing([] {
    InstallSystemHooks();
    if (above) above();
  });
  CreateIntlManagers(kIntlUserDefaultLocale);
}
