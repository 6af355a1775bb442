// OpenDatabaseDialog: the server's dialog for choosing what to serve when no database was named:
// the recent databases of the favourites file, a path typed or taken from that list, and the
// choice to open it or to create a new database there. The arrows move through the list; a row
// chosen puts its path in the field. A structure to open must exist, a new one must not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

enum : int16_t {
  kOpenDialogCancelled = 1,
  kOpenDialogOpen = 2,
  kOpenDialogCreate = 3,
};

// 1 cancelled, 2 open the structure, 3 create a new database; the structure in *structure.
int16_t RunOpenDatabaseDialog(TbFileSpec* structure);
// The recent databases' paths, most recent first, as the dialog lists them.
std::vector<std::string> RecentDatabasePaths();
