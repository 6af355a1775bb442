// TableAccess: the engine's checks of the users and groups (EngineSecurityServices of server/engine)
// for the user the serving process runs for. Each table's groups are kept in its 14-byte entry of the
// structure's table list ('PRQ9' 0, entry t at 64 + 14 t): 16-bit group numbers (0 everybody, g the
// Designer's g-th group, -g the Administrator's) for reading at 2, changing at 4, creating at 6 and
// deleting at 8, and the owner group at 10.
#pragma once

#include "server/engine/EngineSecurityServices.h"

EngineSecurityServices ServerTableAccess();
