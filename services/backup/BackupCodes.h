// BackupCodes: the outcomes of a backup (BackupProcessState) and the results of the archive layers that
// the backup and the restore pass on.
#pragma once

#include <cstdint>

enum : int16_t {
  kBackupRunningOrNone = -1,
  kBackupDone = 0,
  kBackupSchedulerStopped = 1401,
  kBackupInsideTransaction = 1404,
  kBackupTransactionsRunning = 1405,
  kBackupCancelled = 1406,
  kBackupNoDestination = 1407,
  kBackupJournalWriteFailed = 1408,
  kBackupArchiveWriteFailed = 1409,
  kBackupArchiveMissing = 1410,
  kBackupArchiveVerifyFailed = 1411,
  kBackupJournalMissing = 1412,
  kBackupJournalVerifyFailed = 1413,
};

enum : int16_t {
  kArchiveCancelled = 218,
  kArchiveFileMissing = 208,
  kArchiveDamaged = 220,
};
