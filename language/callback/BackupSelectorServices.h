// BackupSelectorServices: the engine's side of a backup as the call-back's selectors 443 (begin) and
// 444 (end) reach it, served by the backup subsystem, which installs these. Standard: there is no
// backup subsystem, so a backup begins at once (0) and its end has nothing to release.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct BackupSelectorServices {
  // 0, 1405 when validations still run after the wait the settings allow, 1406 when cancelled.
  int16_t (*begin)(bool journalInUse);
  void (*end)(bool journalInUse);
};
template <>
const BackupSelectorServices ServiceHook<BackupSelectorServices>::kStandard;
