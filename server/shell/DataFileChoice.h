// DataFileChoice: the data file an administrator names for the next opening of the database. The name
// is taken in a folder (that of the current data file, or the one the chooser was in); a new file must
// not exist yet, an existing one other than the current data file must be a data file. The caller
// records the accepted file for the next opening and opens the database again.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// 0 with *chosen set, 0 with nothing chosen for an empty name, else the error, already reported: -48
// a new file whose name is taken, -39 an existing file that is no data file, or the file system's code.
int16_t ChooseDataFile(const TbFileSpec& inFolder, const unsigned char* name, bool create, TbFileSpec* chosen);
