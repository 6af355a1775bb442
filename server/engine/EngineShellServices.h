// EngineShellServices: what the engine asks of the server's shell, which opens the database: the
// folder for temporary files that the database's preferences name ('tmpm' on, 'tmpf' its path).
// The default is that of a database without such preferences: the system's temporary folder.
#pragma once

#include <string>

#include "toolbox/values/ServiceHook.h"

struct EngineShellServices {
  // The folder chosen by the database's preferences, or empty for the system's own.
  std::string (*temporaryFolder)();
};
template <>
const EngineShellServices ServiceHook<EngineShellServices>::kStandard;
