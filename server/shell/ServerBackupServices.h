// ServerBackupServices: what the server shell asks of the backup subsystem above it: the pass its
// window process makes every 600 ticks, in which a due backup starts, the backup dialog of the
// server's menu (in a process of its own), the journal browser of the
// server's menu (run in a language process; 0 after the rollback chosen in it, 1 when it closed
// without one, else the rollback's error), and the line on the last backup that the window shows.
// Without the subsystem there is nothing to pass, show or tell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct ServerBackupServices {
  void (*periodicPass)();
  int16_t (*openJournalBrowser)();
  void (*openBackupDialog)();
  // The damaged data file and its segments' paths (first the data file itself).
  int16_t (*restoreDamagedData)(const std::string& dataFile, const std::vector<std::string>& segments);
  std::string (*backupStatus)();
};
template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard;
