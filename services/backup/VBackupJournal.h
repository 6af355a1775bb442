// VBackupJournal: the backup log, a plain-text history of backups, restores, journal integrations and
// scheduler events in one file beside the data file. Each event appends one block of lines (ended by
// carriage return and line feed) and an empty line; the file is opened for each block and closed after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/backup/BackupCalendar.h"
#include "services/backup/BackupSettings.h"

struct BackupFileError {
  std::string file;
  std::string message;
};

// The log's file: in the data file's folder, named by item 95 of list 3100 ("Backup Journal.txt"
// without it). A log that an earlier version kept beside the structure file, when none is there yet,
// is moved there; when it cannot be moved it stays in use where it is.
std::string BackupLogPath(const BackupDatabasePlace& place);

class VBackupJournal {
 public:
  explicit VBackupJournal(std::string path) : fPath(std::move(path)) {}

  struct FullBackup {
    std::string archive;
    std::vector<std::string> deletedArchives;
    std::string logBackup;
    std::vector<std::string> deletedLogBackups;
    std::vector<std::string> entryNames;
    std::vector<uint64_t> entrySizes;
    CivilMoment scheduled, start, end;
  };
  int16_t LogFullBackup(const FullBackup& backup);
  int16_t LogBackupAborted(const std::string& message, const CivilMoment& scheduled, const CivilMoment& start,
                           const CivilMoment& end);
  int16_t LogManualRestore(const std::string& archive, const CivilMoment& start, const CivilMoment& end);
  int16_t LogAutomaticRestore(const std::string& archive, const CivilMoment& start, const CivilMoment& end);
  int16_t LogAutomaticIntegration(const std::string& journal, const CivilMoment& start, const CivilMoment& end);
  int16_t LogManualIntegration(const std::string& journal, const CivilMoment& start, const CivilMoment& end);
  int16_t LogNewJournal(const CivilMoment& at);
  int16_t LogSchedulerStarted(const CivilMoment& at);
  int16_t LogSchedulerStopped(const CivilMoment& at);
  void AddErrors(const std::vector<BackupFileError>& errors);

  // The result of the last write: 0, a file error, or 213 when there is no file. Callers may look;
  // a log that cannot be written never stops what it records.
  int16_t lastResult = 0;

  const std::string& Path() const { return fPath; }

  // 512 gives "512B", 1,536 "1.5KB", 3,000,000 "2.86MB" (cut, not rounded, to two decimals).
  static std::string FormatSize(uint64_t bytes);
  static std::string MomentText(const CivilMoment& moment);

 private:
  int16_t Write(const std::vector<std::string>& lines);
  static void Labelled(std::vector<std::string>& lines, const char* label, const std::string& value);
  static void Moments(std::vector<std::string>& lines, const CivilMoment* scheduled, const CivilMoment& start,
                      const CivilMoment& end);

  std::string fPath;
  std::vector<BackupFileError> fErrors;
};
