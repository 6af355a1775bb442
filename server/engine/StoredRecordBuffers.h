// StoredRecordBuffers: a record of a table unpacked into a record buffer as the calling process
// sees it (its transaction's copy, the record cache or the data file), without making it current.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// A new buffer the caller releases through the record form; null when the record is deleted or
// cannot be read (the pending error tells which).
TbHandle StoredRecordBuffer(int16_t table, int32_t record);
