// EntryShellServices: what the standard entry actions ask of the application shell, which installs
// the table; without it the database settings dialog is not there to open.
#pragma once

#include "toolbox/values/ServiceHook.h"

struct EntryShellServices {
  // The database settings dialog, run until it closes; whether it was applied.
  bool (*showPreferences)();
};
template <>
const EntryShellServices ServiceHook<EntryShellServices>::kStandard;
