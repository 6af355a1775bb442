// OpenDatabaseDialog: the server's dialog for choosing what to serve when no database was named:
// the recent databases of the favourites file, a path typed or taken from that list, and the
// choice to open it or to create a new database there. The arrows move through the list; a row
// chosen puts its path in the field. A structure to open must exist, a new one must not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/shell/FavouritesFile.h"
#include "server/shell/ServerBackupServices.h"

enum : int16_t {
  kOpenDialogCancelled = 1,
  kOpenDialogOpen = 2,
  kOpenDialogCreate = 3,
};

// What the dialog is run for and what it answers. The list's edits are kept in the favourites file
// it holds and written once, when the dialog ends.
struct VOpenDatabaseDialog {
  VOpenDatabaseDialog() = default;
  ~VOpenDatabaseDialog();  // saves the favourites when they changed
  VOpenDatabaseDialog(const VOpenDatabaseDialog&) = delete;
  VOpenDatabaseDialog& operator=(const VOpenDatabaseDialog&) = delete;

  std::string resultPath;  // the chosen structure
  uint8_t createNew = 0;   // 0 open an existing structure, 1 create a new one
  std::unique_ptr<VXmlQ9PrefsFile> favourites;  // opened on first use
  uint8_t favouritesChanged = 0;  // the favourites file must be saved when the dialog ends
  // The recent backups, one row each, the latest first: the archive's name and path, and the
  // structure and data file it was made of (empty where the backup recorded none).
  // ("_basek_backup", "_basek_pbackup", "_basek_structure", "_basek_data").
  std::vector<std::string> archiveNames, archivePaths, structurePaths, dataPaths;
  std::string chosenBackup;                 // "Q9BK_path": the archive chosen in the list
  std::vector<std::string> backupContents;  // "_odb_bckp_content": the names of the items it holds
};

// With mode 0 open, 1 create: 1 cancelled, 2 open the structure, 3 create a new database; the
// structure in *structure. The dialog is one page: the start page the callers name changes nothing.
int16_t RunOpenDatabaseDialog(int16_t mode, int16_t startPage, TbFileSpec* structure);
// Nothing (false) where no dialog can be shown; otherwise the dialog in mode 0: true when a
// structure was chosen, *create telling whether it is a new one.
bool RunOpenDatabaseDialogFromCommand(bool* create, int16_t startPage, TbFileSpec* structure);
// The recent databases' paths, most recent first, as the dialog lists them.
std::vector<std::string> FillRecentDatabases();
// The dialog's rows become the list of its favourites file, saved when the dialog ends; without a
// row the favourites file is deleted at once and forgotten.
bool SaveRecentDatabases(VOpenDatabaseDialog& dialog, const std::vector<std::string>& rows);

// The backups one database recorded, added as rows from the last to the first: an archive whose
// file is gone is left out, and each row keeps the structure and data file of the same rank,
// counted from the end of their lists.
void FillRecentBackups(VOpenDatabaseDialog& dialog, const RecentBackupLists& lists);
// The rows of the open database's backups, or with none open of each recent database's, the first
// archive chosen and its contents read: false when they cannot be (nothing to restore).
bool FillRecentBackups(VOpenDatabaseDialog& dialog, const std::vector<std::string>& recentDatabases);
// The items the chosen archive holds; false (nothing to restore) when it cannot be read.
bool ShowBackupContents(VOpenDatabaseDialog& dialog);
// The archive restored into the folder the user chooses (proposed: its path and "-Restore"): the
// outcome told, with the folder restored into or the reason of the failure. 0 restored, 218
// cancelled (nothing said), else the error.
int16_t RestoreArchive(const std::string& file);

// What the dialog shows of a recent structure: the data file it remembers ('DTPT' -1), that path
// made full (a relative one taken from the structure's folder), its last backup ('LBKP' 1) and
// its code's kind (3: interpreted code only, or not readable; the only kind structures have here).
struct StructureDescription {
  std::string data;
  std::string fullData;
  std::string backup;
  int16_t kind = 3;
};
void DescribeStructure(const std::string& path, StructureDescription* description);

// A new database's structure name cut to 26 characters before its extension (".Q9B").
std::string ShortenStructureName(const std::string& path);
// The structure moved into a new folder beside it named after it (or after it and 1 to 99 when
// that name is taken); empty when no folder could be made.
std::string MakeDatabaseFolder(const std::string& path);
// The installation's two options into gNextOpening: whether a new database goes into a folder of
// its own, 'bprf' 128 ("CreateFolder"), and whether it gets the default backup settings, 'bprf' 130
// ("SetDefaultBackupPolicy"); each made with 1 when missing.
void ReadOpenDatabaseOptions();
// The option set in gNextOpening and kept by the installation.
void SetCreateFolderOption(bool on);
void SetDefaultBackupPolicyOption(bool on);
// The data file chosen for a structure remembered in it ('DTPT' -1): in the open database's
// structure when it is that one, otherwise in the structure opened for the purpose; false when it
// could not be written.
bool StoreChosenDataPath(const std::string& structure, const std::string& data);
