// BackupDialogs: the five small dialogs of backup and restore, each a VDialQ9 over a form of the
// server's resources run modally in the calling language process: the backup dialog ("BackupPreferences":
// starts or stops a backup, shows its progress), the restore to a chosen folder ("BackupRestoreP"),
// the manual restore of damaged data ("BackupRestoreManual"), and the two questions, whether
// damaged data are to be restored ("BackupDataDamaged") and whether the journal is to be integrated
// ("BackupIntegrat"). A dialog that watches a process is closed by that process when it ends, so
// that no dialog polls: the process it watches knows best when it is over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/backup/BackupCalendar.h"
#include "services/backup/BackupState.h"
#include "toolbox/dialogs/VDialQ9.h"

struct DialogContext;
struct TbWindowRecord;

// The five dialogs, each over its form. Each names itself to the processes it watches while it is
// open (BackupDialogs()), and those show their progress in it and accept it when they end.

// "BackupPreferences": "b_Save" starts "BackupProcess" or, while one runs, asks it to stop; the
// dialog closes when the backup ends.
class VBackupDialog : public VDialQ9 {
 public:
  VBackupDialog();
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void CleanUp() override;
};

// "BackupRestoreP": the folder an archive is restored into, then the restore process watched.
class VBackupDialogRestorePath : public VDialQ9 {
 public:
  explicit VBackupDialogRestorePath(std::string archive);
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void CleanUp() override;

 private:
  std::string fArchive;
};

// "BackupRestoreManual": how the damaged data file is set aside, then the server's restore process
// watched; with AutomaticRestore it starts at once.
class VBackupDialogRestoreManual : public VDialQ9 {
 public:
  VBackupDialogRestoreManual();
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void CleanUp() override;

 private:
  void StartRestore();
};

// "BackupDataDamaged": the caller's answer 0 at the opening, 1 when accepted.
class VBackupDialogDataDamaged : public VDialQ9 {
 public:
  explicit VBackupDialogDataDamaged(uint8_t* answer);
  bool AfterOpen() override;
  bool Accepted() override;

 private:
  uint8_t* fAnswer;
};

// "BackupIntegrat": the caller's answer 1 at the opening; when accepted, 1 with "br_Integrate"
// selected, else 2.
class VBackupDialogIntegrate : public VDialQ9 {
 public:
  explicit VBackupDialogIntegrate(int32_t* answer);
  bool AfterOpen() override;
  bool Accepted() override;

 private:
  int32_t* fAnswer;
};


// The backup dialog, run in this process until it closes; "b_Save" starts "BackupProcess" or, while
// one runs, asks it to stop; the dialog closes itself when the backup ends.
void RunBackupDialog();
// The process "BackupDialProcess" showing the backup dialog; its number, 0 when it cannot be made.
int16_t StartBackupDialogProcess();
// The backup's stage as the open backup dialog shows it: its buttons set for a backup under way at
// the stage's start, the message and the progress after.
void ShowBackupStageInDialog(int32_t phase, const std::string& message, int32_t percent);
// A restore's progress in the open restore dialog (shown at most every 15 ticks); phase 2 hides it.
void ShowRestoreProgressInDialog(int32_t phase, int32_t percent);
// With no restore dialog open: the plain window "Recovering..." opened at the start (phase 0), its
// gauge following done of total (at most every 15 ticks), closed at the end (phase 2).
void ShowRecoverWindow(int32_t phase, uint64_t done, uint64_t total);
// The journal's analysis or replay in a plain window of that title (phases as above), only where
// someone looks at the screen.
void ShowJournalProgress(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total);
// The backup process ended: the open backup dialog closes as validated.
void BackupEndedForDialog();

// Restores the archive into a folder chosen in "BackupRestoreP", proposed (without one, the
// archive's path and "-Restore"): 0 restored, 218 cancelled, else the unpacking's error; the folder
// chosen.
int16_t RestoreArchiveTo(const std::string& archive, const std::string& proposed, std::string* destination);
// The body of "RestoreProcess" for the restore to a chosen folder.
void RestoreProcessMain();
// "RestoreProcess" for the manual restore of damaged data (the server's restore); its number.
int16_t StartRestoreProcess();
// "BackupRestoreManual" run to its end: its result. With AutomaticRestore set the restore starts at
// once, without waiting for the user.
int16_t RunManualRestoreDialog();
// Whether the manual restore was asked to delete the damaged data file rather than rename it.
bool DeleteChosen();
// The opening found the data file damaged: with a backup set of this database, its last archive is
// restored over it (at once with AutomaticRestore, else after the question); 0 when restored. Each
// segment of the set goes back to the path the damaged file lists for it (`segments`, first the
// data file; empty when not known: the data file's folder).
int16_t RestoreDamagedData(const std::string& dataFile, const std::vector<std::string>& segments);
// "BackupDataDamaged": true when the user asked to restore the damaged data.
bool AskRestoreDamagedData();
// "BackupIntegrat": 1 to integrate the journal, 2 not to.
int32_t AskIntegrateJournal();
