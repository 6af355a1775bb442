// ServerBackupServices: what the server shell asks of the backup subsystem above it: the pass its
// window process makes every 600 ticks, in which a due backup starts. Without the subsystem there
// is nothing to pass.
#pragma once

#include "toolbox/values/ServiceHook.h"

struct ServerBackupServices {
  void (*periodicPass)();
};
template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard;
