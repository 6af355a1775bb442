#include "server/shell/ServerBackupServices.h"

namespace {

void NoPass() {}
int16_t NoBrowser() { return 1; }

}  // namespace

template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard{NoPass, NoBrowser};
