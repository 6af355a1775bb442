// BackupState: what backup and restore keep while the server runs, in one record reached through
// CurrentBackupState(): the backup objects of the open database and the running backup (Backup()),
// the dialogs open and their fields (BackupDialogs()), the calendar a test may hold still, and what a
// backup being written follows (its writeback, its read-ahead, its turn and its disk waits). Its reset
// is registered with the program's state resets.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/backup/BackupCalendar.h"
#include "services/backup/BackupDiskWait.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/VBackupScheduler.h"

struct ArchiveWriteback;
struct DialogContext;
class ReadAhead;
struct TbWindowRecord;

struct BackupProcessState {
  BackupSettings settings;
  BackupDatabasePlace place;
  std::unique_ptr<VBackupScheduler> scheduler;
  std::unique_ptr<VBackupJournal> log;
  int16_t backupState = -1;  // the outcome of the last backup
  bool busy = false;
  int16_t process = 0;  // the running backup process
  int16_t running = 0;  // 1 from the start of a backup process to its end; waiters sleep on it
  bool stopRequested = false;
  int64_t changeMarkAtBackup = -1;  // the data's change mark when the last backup began
  bool open = false;                 // the objects were made for the open database
  int64_t integrationLogged = 0;     // the number of the last journal integration written to the log
  int16_t engineBackups = 0;         // begun through the call-back and not ended: no backup starts
  bool manualIntegration = false;    // the next opening's integration was asked for by the user
  std::string restoreProblem;        // why the last restore failed; empty after one that did not
};

// A plain progress window: its title, a gauge and "done / total", redrawn at most every 15 ticks.
struct PlainProgressWindow {
  TbWindowRecord* window = nullptr;
  int32_t percent = 0;
  uint32_t lastShownTick = 0;
};

struct BackupDialogsState {
  DialogContext* backupDialog = nullptr;
  DialogContext* restorePathDialog = nullptr;
  DialogContext* manualRestoreDialog = nullptr;
  DialogContext* settingsDialog = nullptr;
  PlainProgressWindow recover;  // "Recovering...", while a restore runs with no dialog open
  PlainProgressWindow journal;  // the journal's analysis or replay, on a desktop
  int16_t dialogProcess = 0;  // the process that shows the backup dialog or runs a restore; 0 when none
  // The backup dialog's own fields.
  std::string message;
  int32_t progress = 0;
  uint32_t lastShownTick = 0;
  // The restore dialogs' fields.
  std::string destination;
  std::string archive;
  int32_t restoreProgress = 0;
  int16_t result = 0;
  bool deleteChosen = false;
  std::string dataFile;  // the damaged data file a manual restore replaces
  std::vector<std::string> segments;  // its segments' paths, first the data file (empty: not known)
  CivilMoment restoreStart;
};

// A calendar held at a moment from a clock reading on, for tests of the schedule.
struct ManualBackupCalendar {
  bool on = false;
  CivilMoment start;
  uint64_t clockAtStart = 0;
};

// What a backup being written follows, set for the time of the writing.
struct BackupWritingState {
  ArchiveWriteback* writeback = nullptr;
  ReadAhead* readAhead = nullptr;
  std::chrono::steady_clock::time_point turnBegan;  // when the backup last gave way
  std::unique_ptr<BackupDiskWait> diskWait;         // the process's own ring
  pid_t diskWaitOwner = 0;                          // the process that made it
};

struct BackupState {
  BackupProcessState process;
  BackupDialogsState dialogs;
  ManualBackupCalendar calendar;
  BackupWritingState writing;
};

BackupState& CurrentBackupState();
inline BackupProcessState& Backup() { return CurrentBackupState().process; }
inline BackupDialogsState& BackupDialogs() { return CurrentBackupState().dialogs; }
// Every record back to its first value.
void ResetBackupState();
