// CurrentDatabase: the one database the server serves (the structure's file spec and folder,
// its name, its pseudo-resource file and resource file, whether it is open, the error the opening
// left) and the requests for the next opening, which outlive a restart in place. Process-wide
// globals, as the server has one database at a time; DatabaseOpenFlag of the toolbox follows
// databaseOpen for the scheduler.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/engine/DataFileVerification.h"

struct CurrentDatabase {
  TbFileSpec structureSpec{};
  TbFileSpec databaseFolder{};  // volume and folder of the structure; the name is empty
  TbStr255 databaseName{};
  int16_t structureRef = 0;     // the structure's pseudo-resource file; 0 none
  int16_t structureResRef = -1; // its ".RSR" resource file; -1 none
  bool databaseOpen = false;
  int16_t openError = 0;
  bool abortOpen = false;
  bool runsCompiled = false;
  bool structureConverted = false;
  int32_t openCount = 0;
  TbFileSpec dataFileSpec{};    // the open data file's first segment
  TbStr255 dataFileName{};      // the default data file's name (the structure's, ".Q9D")
  bool dataFileOpen = false;
  DamagedRecordsFound damagedRecords;  // what the opening found unloadable in the data file
  TbHandle baseParameters = nullptr;  // 'PRQ9' 0 while the structure is open
};

struct NextOpening {
  TbFileSpec pendingStructure{};
  uint8_t pendingCreate = 0;
  TbFileSpec pendingDataFile{};
  TbFileSpec pendingNewDataFile{};
  uint8_t chooseWithDialog = 0;  // with no document, the open-database dialog chooses (not the demo)
  uint8_t updateClientResources = 0;  // the dialog's check box: the opening rebuilds what clients are handed
  // The dialog's choice for a structure with both kinds of code: 0 none (its start choice decides),
  // 1 run interpreted, 2 run compiled.
  uint8_t compiledChoice = 0;
  // The installation's two options as the dialog read them: a new database in a folder of its own,
  // and with the default backup settings.
  uint8_t createFolderOption = 1;
  uint8_t defaultBackupPolicyOption = 1;
};

// Members of the server shell's state record.
extern CurrentDatabase& gDatabase;
extern NextOpening& gNextOpening;

// A file spec counts as set when its name is not empty.
inline bool SpecIsSet(const TbFileSpec& spec) { return spec.name[0] != 0; }
inline void ClearSpec(TbFileSpec& spec) { spec = TbFileSpec{}; }
void SetDatabaseOpen(bool open);
