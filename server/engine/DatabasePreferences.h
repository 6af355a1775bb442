// DatabasePreferences: the block of the database's preferences (XML text) that the data file keeps
// at the header's preferences address and length; the shell reads and writes its keys.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// A new handle of the block's bytes (empty when there is none); null when it cannot be read.
TbHandle ReadDatabasePreferences();
// Replaces the block: new blocks first, the header then names them, the old ones are freed; the
// change is written before the call returns.
int16_t WriteDatabasePreferences(const void* text, int32_t length);
