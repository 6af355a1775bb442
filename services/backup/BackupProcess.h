// BackupProcess: one complete backup of the open database into the next numbered set, run by the
// server in a language process of its own ("BackupProcess") while the clients keep working. The
// data file is copied as its last flush left it: the cache holds the changes back meanwhile, and the
// journal is cut at that flush, so the set's data file and the journal that goes on after the cut
// give back every operation. Each file of the set is verified by reading it back under a name of
// its own, and only then takes its set's name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/backup/BackupState.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/VBackupScheduler.h"


// The objects for the open database: the settings read (when missing, the defaults, written with
// `createSettings`), the log beside the data file, the scheduler activated.
void CreateBackupObjects(bool createSettings = false);
// The server's backup log made afresh on the file of the database's place (`BackupLogPath`).
void OpenServerBackupJournal();
// The structure's one-byte 'bprf' 130: whether a database without settings is given the default
// backup settings in a file of its own (0 when the structure has none).
constexpr TbTypeCode kBackupPolicyType = TbFourCC("bprf");
constexpr int16_t kBackupPolicyId = 130;
uint8_t StructureBackupPolicy();
// The objects made afresh once the database is open, no backup process counted; with
// `readStructureFlag` the structure's policy byte says whether missing settings are written.
void InitBackup(bool readStructureFlag);
// The objects made when the database is open and they are not yet (the periodic pass makes them
// otherwise); whether they are there.
bool EnsureBackupObjects();
void ReleaseBackupObjects();

// The body of a backup; its outcome in Backup().backupState.
void RunBackup();
// Whether "BackupProcess" runs.
bool BackupProcessRuns();
// Starts "BackupProcess" unless one runs; its number (0 when it cannot be made).
int16_t StartBackupProcess();
void BackupProcessMain();
// The server's pass every 600 ticks: a due or requested backup started.
void BackupPeriodicPass();
// The backup command on the server: a backup now, waited for; the outcome (1404 inside a
// transaction). A backup that runs or waits to retry is woken and its attempt's outcome answered.
int16_t BackupNowAndWait();

// The engine's side of a backup (the call-back's 443 and 444): running validations end first (1405
// when one still writes after the settings' time-out) and, with a journal in use, what was written
// to it is made durable, so that a reader of the journal sees every operation; until the end no
// backup runs, so the journal is not cut under the reader.
int16_t BeginEngineBackup(bool journalInUse);
void EndEngineBackup(bool journalInUse);

// The sets beyond the number kept deleted (the set number kept less, and any older one left over);
// the files deleted are added to the lists.
void DeleteOldBackupSets(std::vector<std::string>* archives, std::vector<std::string>* logBackups);
// What a backup that failed wrote of the next set deleted: its archive, its journal backup and the
// files still under their unfinished names.
void DeletePartialBackupSet(std::vector<std::string>* archives, std::vector<std::string>* logBackups);

// The archive's name for the next set, and the journal backup's.
std::string MakeArchiveName();
std::string MakeLogBackupName();
