// ServerBackupServices: what the server shell asks of the backup subsystem above it: the pass its
// window process makes every 600 ticks, in which a due backup starts, the backup dialog of the
// server's menu (in a process of its own), the journal browser of the
// server's menu (run in a language process; 0 after the rollback chosen in it, 1 when it closed
// without one, else the rollback's error), the line on the last backup that the window shows, and
// for the open-database dialog the recent backups of a database and the restore of an archive into
// a folder the user chooses. Without the subsystem there is nothing to pass, show, tell, list or
// restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

// What the backups of one database recorded, one entry per backup in each list, oldest first.
struct RecentBackupLists {
  std::vector<std::string> archives, structures, dataFiles;
};

struct ServerBackupServices {
  void (*periodicPass)();
  int16_t (*openJournalBrowser)();
  void (*openBackupDialog)();
  // The damaged data file and its segments' paths (first the data file itself).
  int16_t (*restoreDamagedData)(const std::string& dataFile, const std::vector<std::string>& segments);
  std::string (*backupStatus)();
  // The lists of the database whose structure is at the path; empty when it keeps none.
  void (*recentBackupLists)(const std::string& structure, RecentBackupLists* lists);
  // 0 restored, 218 cancelled, else the error; the folder chosen (proposed: the proposed one).
  int16_t (*restoreArchiveTo)(const std::string& archive, const std::string& proposed, std::string* destination);
};
template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard;
