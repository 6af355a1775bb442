// BackupCommandServices: the backup command run by a method on the server (887) reaches the backup
// subsystem above the language through this table. Without the subsystem there is no backup to
// run, and the command raises "not available" rather than answer as if it had backed up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct BackupCommandServices {
  // Runs a backup now and waits for its end: false without the backup subsystem, else true with the
  // backup's state code in `state` (0 done).
  bool (*backupNow)(int16_t* state);
};
template <>
const BackupCommandServices ServiceHook<BackupCommandServices>::kStandard;
