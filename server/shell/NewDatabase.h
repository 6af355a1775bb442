// NewDatabase: the creation of a new, empty database: a structure file (".Q9B", its name cut to 26
// characters) with its default resources and its ".RSR" companion, a data file beside it, and the
// network layer's defaults; then it is open, with one table, as after an opening. A failure before
// the database is open deletes the structure files made so far.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// 0 when the new database is open; with create false only the end of an opening is done. With
// someone at the desktop (interactive) the segments dialog follows the new data file.
int16_t CreateDatabase(const TbFileSpec& structure, bool create, bool interactive = false);
void ApplyNewDatabaseDefaults();
void DeleteNewStructureFiles();
// The name a new structure gets: its extension removed, cut to 26 characters, ".Q9B" appended.
void NormaliseStructureName(unsigned char* name);
