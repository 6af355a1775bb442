#include "language/commands/BackupCommandServices.h"

namespace {

bool NoBackupSubsystem(int16_t*) { return false; }

}  // namespace

template <>
const BackupCommandServices ServiceHook<BackupCommandServices>::kStandard{NoBackupSubsystem};
