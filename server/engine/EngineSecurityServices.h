// EngineSecurityServices: the users-and-groups checks of the application shell that the engine
// makes before it gives a table's records to a process: may the calling user create, modify, delete
// or load records of the table (its groups in the structure's table list), and the user's owner
// group. The server shell installs them (the structure's table groups for the serving process's user);
// the defaults are those of a database without users: everything is allowed and the owner group is 1.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct EngineSecurityServices {
  bool (*mayCreateRecords)(int16_t table);
  bool (*mayModifyRecords)(int16_t table);
  bool (*mayDeleteRecords)(int16_t table);
  bool (*tableAvailable)(int16_t table);
  bool (*tableReadOnly)(int16_t table);  // the process set the table to read-only access
  int16_t (*ownerGroup)();
};
template <>
const EngineSecurityServices ServiceHook<EngineSecurityServices>::kStandard;
