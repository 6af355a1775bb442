/*
 * Turns the file's specification into a path and asks the host for the free space there; if either
 * step fails, the output stays 0.
 */
#include "server/engine/EngineVolumes.h"

#include <string>

#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/EngineCodes.h"

int16_t VolumeFreeBytes(const TbFileSpec& file, int64_t* freeBytes) {
  *freeBytes = 0;
  char path[1024];
  if (TbFileSpecToPath(&file, path, sizeof path) != 0) return kEngineDiskFull;
  uint64_t free = 0, total = 0;
  if (HostGetDiskSpace(path, &free, &total) != 0) return kEngineDiskFull;
  *freeBytes = int64_t(free);
  return 0;
}
