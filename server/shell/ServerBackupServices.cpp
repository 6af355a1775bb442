#include "server/shell/ServerBackupServices.h"

namespace {

void NoPass() {}
int16_t NoBrowser() { return 1; }
void NoDialog() {}
int16_t NoRestore(const std::string&, const std::vector<std::string>&) { return 1; }
std::string NoStatus() { return std::string(); }

}  // namespace

template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard{NoPass, NoBrowser, NoDialog, NoRestore, NoStatus};
