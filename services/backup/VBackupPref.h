// VBackupPref: the backup settings shown on the pages of the settings dialog ("BackupSettingsPages"):
// the pages filled from the record, their enabling kept consistent while the user works, the
// entries checked when the dialog is applied, and the pages read back into the record and its file.
// The checks that need no dialog (what may be added to a backup) are free functions, so that the
// rules are one thing whatever asks them.
#pragma once

#include <cstdint>
#include <string>

#include "services/backup/BackupInformation.h"
#include "services/backup/BackupSettings.h"

struct DialogContext;

// The names and sizes of the database's files at the place, as the server's pages show them.
BackupFileFacts TakeBackupFileFacts(const BackupDatabasePlace& place);

class VBackupPref {
 public:
  VBackupPref(BackupSettings& settings, const BackupDatabasePlace& place) : fSettings(settings), fPlace(place) {}
  // The files shown are these (the server's, sent to a client) instead of the place's.
  void ShowFiles(const BackupFileFacts& files) { fFiles = files; }

  // The pop-up lists filled from the program's string lists; the context kept while the pages show.
  void SetupPages(DialogContext* context);
  void FillPages();
  // Every object of the pages disabled (a read-only view of the settings).
  void DisablePages();
  // The pages copied back into the record, then the record written: 0 or the file's error.
  int16_t ReadPages();
  // An object of the pages was used; "Apply" with `accept` set may clear it (the entry refused).
  void HandleEvent(const std::string& name, bool& accept);
  void RefreshSchedulerEnabling();
  void ShowVolumeSizes(const std::string& folder);

 private:
  void FillFilePage();
  void FillAdvancedPage();
  void FillSchedulerPage();
  void FillIncludedFiles();
  void ChooseDestination();
  void AddFolder();
  void AddFile();
  void RemoveSelectedFile();
  void UseJournal(bool on);
  void ChooseJournal();
  void ShowJournal();

  BackupSettings& fSettings;
  BackupDatabasePlace fPlace;
  BackupFileFacts fFiles;
  DialogContext* fContext = nullptr;
};

// RetryAfter as the pages show it: a count of minutes (unit 1) when the seconds leave whole minutes
// past the hour, else of hours (unit 2).
struct RetryShown {
  int32_t count = 0;
  int32_t unit = 1;
};
RetryShown RetryAfterShown(int32_t seconds);

// A file to add: inside the database folder it becomes "./" and its path in that folder. Empty when
// it may not be added: it is the structure (or its resource file) or the data file, or it is listed.
std::string IncludedFileEntry(const std::string& path, const BackupDatabasePlace& place,
                              const std::vector<std::string>& listed);
// A folder to add, ending with "/": refused (false) when it holds the database folder, is it, or lies
// in its "Preferences" folder.
bool FolderMayBeIncluded(const std::string& folder, const BackupDatabasePlace& place);
// A path that names a folder of another computer, which a backup may not go to.
bool IsNetworkPath(const std::string& path);

// The server's load of the open database's settings: "Backup.xml" read (when it is missing, the
// defaults: written, making the file, with `createWhenMissing`, else in memory only) and a
// destination that is no folder (nothing, or a file, at its path) mended, on a desktop, and written
// back (`RepairBackupDestination`).
void LoadBackupSettings(BackupSettings& settings, const BackupDatabasePlace& place, bool createWhenMissing = false);
// The server's settings read from `file`: 0, or 208 when it does not exist (the record then as
// created). A file that does not parse gives the defaults, its problem written to the server's log.
int16_t LoadBackupSettingsFromFile(const std::string& file, const BackupDatabasePlace& place, BackupSettings& settings);
// A destination that is no folder replaced: on a desktop the user is asked for another folder
// (one of another computer refused, the chooser shown again) and, when the user declines, it becomes
// the database folder. Without a desktop it is kept (and said in the log). True when it was replaced.
bool RepairBackupDestination(BackupSettings& settings, const BackupDatabasePlace& place);

// The settings dialog of the open database's backup, run in this process until it closes; true when
// it was applied (the settings then written).
bool RunBackupSettingsDialog();
// The client's pages: the settings and state fetched from the server (request 197) and shown with
// every object disabled; false when the server did not answer or the dialog was cancelled.
bool RunClientBackupPages();
