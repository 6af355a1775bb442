#include "language/core/ProcessEndServices.h"

namespace {

// Without the engine or a client, a process holds nothing of the database.
void NothingHeld(int16_t) {}

ProcessEndServices gServices{NothingHeld, NothingHeld};

}  // namespace

void InstallProcessEndServices(const ProcessEndServices& services) {
  if (services.releaseEngineProcess) gServices.releaseEngineProcess = services.releaseEngineProcess;
  if (services.releaseClientProcess) gServices.releaseClientProcess = services.releaseClientProcess;
}

void ReleaseDatabaseStateOfProcess(int16_t process) {
  gServices.releaseClientProcess(process);
  gServices.releaseEngineProcess(process);
}
