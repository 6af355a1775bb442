/*
 * Builds the one backup record on first use and registers the function that restores its first
 * values.
 */
#include "services/backup/BackupState.h"

#include "platform/state/ProgramState.h"

BackupState& CurrentBackupState() {
  static BackupState state;
  return state;
}

void ResetBackupState() { CurrentBackupState() = BackupState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("services/backup", ResetBackupState);
}  // namespace
