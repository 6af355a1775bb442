// CacheWriterServices: what the cache writer asks of the data engine, which owns every block it
// writes (records, allocation bitmaps, address pages, the table directory, index pages) and knows
// their places in the data file. The engine installs its routines when it starts; without them
// there is nothing to write and nothing to free.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct CacheWriterServices {
  // Writes every changed block to the data file as one step that survives a crash; 0 or the error.
  int16_t (*writeChangedData)();
  // Whether some block changed since the last write.
  bool (*hasChangedData)();
  // Frees blocks that can be read again (unchanged data); answers the bytes freed of the pool.
  int64_t (*freeMemory)(int64_t bytesWanted);
};
template <>
const CacheWriterServices ServiceHook<CacheWriterServices>::kStandard;
