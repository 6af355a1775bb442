// RecentBackupPaths: the three lists of paths that backups went into and came from (the archives,
// the data files, the structure files), kept with the database's preferences, each a string array
// through a compressing stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/shell/ServerBackupServices.h"

enum : int16_t { kRecentArchives = 0, kRecentDataFiles = 1, kRecentStructureFiles = 2 };

// Appends the path to the list of the kind (no check for duplicates); 0, or the stream's error.
int16_t AddRecentBackupPath(const std::string& path, int16_t kind);
// The list of the kind; empty when none was stored or it cannot be read.
std::vector<std::string> RecentBackupPaths(int16_t kind);
// The three lists of the database whose structure is at the path, read from its settings file while
// no database is open (nothing made where it has none), or with an empty path the open database's;
// empty otherwise.
void ReadRecentBackupLists(const std::string& structure, RecentBackupLists* lists);
