// BackupProgress: where the progress of a backup, a verification or a restore is shown. A backup's
// four stages (archive, journal backup and their verifications) go to the open backup dialog, else
// to the backup gauge of the server window; a restore goes to the open restore dialog, else to the
// process's plain progress window. Also the line on the last backup that the server window shows.
#pragma once

#include "services/backup/BackupCalendar.h"

#include <cstdint>
#include <string>

// The stage's message is its item of list 3100.
enum BackupProgressStage : int16_t {
  kStageArchive = 91,
  kStageLogBackup = 92,
  kStageArchiveVerify = 93,
  kStageLogVerify = 94,
};

// Done and total halved together until the total fits in 31 bits; 0 to 100.
int32_t ProgressPercent(uint64_t done, uint64_t total);
// Phase 0 start, 1 under way, 2 end; cancel is set when the backup dialog asked to stop.
void ReportBackupProgress(BackupProgressStage stage, int32_t phase, uint64_t done, uint64_t total, uint8_t* cancel);
// The progress call-back of the restores' archive readers.
void RecoverProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                     uint8_t* cancel);
// "12/28/2026 14:05:00, set 3" after a backup done (the date as the user's locale shows dates), with
// its error after one that failed; empty before the first.
std::string BackupStatusLine();
// A date in the order and with the separator of the user's locale (the system object's), the year
// in full: what the window and the settings pages show. Files keep one fixed form of their own.
std::string ShownDate(const CivilDate& date);
std::string ShownTime(int32_t seconds);  // "hh:mm:ss"
