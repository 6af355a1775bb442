#include "server/shell/ServerBackupServices.h"

namespace {

void NoPass() {}

}  // namespace

template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard{NoPass};
