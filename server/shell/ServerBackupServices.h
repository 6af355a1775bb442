// ServerBackupServices: what the server shell asks of the backup subsystem above it: the pass its
// window process makes every 600 ticks, in which a due backup starts, and the journal browser of the
// server's menu (run in a language process; 0 after the rollback chosen in it, 1 when it closed
// without one, else the rollback's error). Without the subsystem there is nothing to pass or show.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ServerBackupServices {
  void (*periodicPass)();
  int16_t (*openJournalBrowser)();
};
template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard;
