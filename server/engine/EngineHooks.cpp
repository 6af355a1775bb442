/*
 * Connects the cache writer's two hooks to the engine's own functions for changed data.
 */
#include "server/engine/EngineHooks.h"

#include "server/engine/DataFileWrites.h"
#include "server/index/CacheWriterServices.h"

void InstallEngineHooks() {
  InstallHook<CacheWriterServices>(CacheWriterServices{
      .writeChangedData = WriteEngineChanges,
      .hasChangedData = EngineHasChanges,
  });
}
