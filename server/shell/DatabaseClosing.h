// DatabaseClosing: the end of an open database, in two halves: the data file (every segment closed
// after what changed is written, the database preferences dropped) and the structure (its
// plug-ins unloaded, its resource file and pseudo-resource file closed, the pseudo-resource file
// updated first, the base parameters and the loaded table descriptions forgotten).
// FlushDatabaseVolumes writes the file system's buffers of the database's files.
#pragma once

#include <cstdint>

int16_t CloseDatabase();
void CloseStructure();
void FlushDatabaseVolumes();
