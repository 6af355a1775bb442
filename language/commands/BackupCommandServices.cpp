/*
 * The standard backup table answers that nothing is available: a run returns false and an inquiry
 * kErrorNotAvailable, both leaving their output untouched.
 */
#include "language/commands/BackupCommandServices.h"

#include "language/core/RuntimeErrors.h"

namespace {

bool NoBackupSubsystem(int16_t*) { return false; }
int16_t NoBackupInformation(bool, int32_t, BackupInformation*) { return kErrorNotAvailable; }

}  // namespace

template <>
const BackupCommandServices ServiceHook<BackupCommandServices>::kStandard{
    .backupNow = NoBackupSubsystem,
    .information = NoBackupInformation,
};
