// BackupSettings: the one record of what the backup subsystem knows of the open database (what goes
// into a backup, where, how it is packed, when the scheduler runs, what happens on failure, the facts
// of the last backup), and its file "Backup.xml" in the folder "Preferences/Backup" of the database
// folder. Paths are host paths; a folder ends with "/".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/backup/BackupCalendar.h"

struct BackupSettings {
  std::string lastBackupPath;
  std::string lastBackupLogPath;
  CivilDate lastBackupDate;   // year 0: never
  int32_t lastBackupTime = 0;  // seconds since midnight
  int32_t currentBackupSet = 0;
  bool includeStructureFile = false;
  bool includeDataFile = false;
  bool includeAltStructFile = false;
  std::vector<std::string> includesFiles;  // "./" relative to the database folder, or absolute
  std::string destinationFolder;
  bool setNumberEnable = false;
  int32_t setNumberValue = 0;
  int32_t dataChangeSkip = 0;
  bool eraseOldBackupBefore = false;
  int32_t segmentSizeMB = 0;
  bool waitForEndOfTransaction = false;
  int32_t transactionTimeout = 0;  // seconds
  bool retryAtNextScheduledDate = false;
  int32_t retryAfter = 0;  // seconds
  bool abortIfBackupFail = false;
  int32_t retryCountBeforeAbort = 0;
  int32_t compression = 0;  // 0 none, 1 fast, 2 compact
  int32_t redundancy = 0;   // 0, 32, 16, 8
  int32_t interlacing = 0;  // 0, 16, 32, 64
  bool automaticRestore = false;
  bool automaticLogIntegration = false;
  bool automaticRestart = false;
  int32_t frequency = 0;  // 0 never, 1 hourly, 2 daily, 3 weekly, 4 monthly
  int32_t hourlyEvery = 0, hourlyStartingAt = 0;
  int32_t dailyEvery = 0, dailyHour = 0;
  int32_t weeklyEvery = 0;
  bool weekdaySave[7] = {};    // Monday .. Sunday
  int32_t weekdayHour[7] = {};
  int32_t monthlyEvery = 0, monthlyHour = 0, monthlyDay = 0;  // day 29: the last day of the month
};

enum : int32_t { kFrequencyNever = 0, kFrequencyHourly = 1, kFrequencyDaily = 2, kFrequencyWeekly = 3, kFrequencyMonthly = 4 };
constexpr int32_t kLastDayOfMonth = 29;

// Where the database lives, as the settings need it: the folder (ending with "/"), the data file's full
// path (its first segment) and its creation time.
struct BackupDatabasePlace {
  std::string folder;
  std::string dataFile;
  std::string structureFile;
  CivilDate dataCreationDate;
  int32_t dataCreationTime = 0;
};

// The defaults of a new settings file (the last backup: the data file's creation).
void SetDefaultBackupSettings(BackupSettings& settings, const BackupDatabasePlace& place);
bool IsPristineBackupSettings(const BackupSettings& settings, const BackupDatabasePlace& place);
std::string GetBackupSettingsPath(const BackupDatabasePlace& place);

// 0, or 208 when the file does not exist (the record is then as created: all zero). A file that does
// not parse gives the defaults and its message in `problem`.
int16_t ReadBackupSettings(const std::string& path, const BackupDatabasePlace& place, BackupSettings& settings,
                           std::string* problem);
// Writes the record (nothing when the file is missing and the record pristine, unless asked to
// create it); 0 or the file error. A file that does not parse is left as it is (its message in
// `problem`).
int16_t WriteBackupSettings(const std::string& path, const BackupDatabasePlace& place,
                            const BackupSettings& settings, std::string* problem, bool create = false);
