// DataFileMemory: everything the open data file keeps in memory, freed when it closes: per table
// the record cache, the reserved numbers, the address tables and the lock tables; the processes'
// selections, sets and transactions; the directory, the index storage and the segments.
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/RecordCache.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/TemporaryFiles.h"
#include "server/index/CachePool.h"

namespace {

void ReleaseAddressTables(TableRuntime* r) {
  if (r->loadedPages) {
    const int32_t pages = CacheGetHandleSize(r->loadedPages) / int32_t(sizeof(TbHandle));
    auto* array = reinterpret_cast<TbHandle*>(*r->loadedPages);
    for (int32_t p = 0; p < pages; ++p) CacheDisposeHandle(array[p]);
    CacheDisposeHandle(r->loadedPages);
  }
  CacheDisposeHandle(r->pageDirectory);
  r->loadedPages = r->pageDirectory = nullptr;
  r->reserved.clear();
}

}  // namespace

void ReleaseDataFileMemory() {
  ReleaseAllEngineProcesses();
  ReleaseLockTables();
  for (int16_t t = 1; t <= TableCount(); ++t) {
    DisposeRecordCache(t);
    ReleaseAddressTables(Runtime(t));
  }
  ForgetSavedRecords();
  ReleaseIndexPageCache();
  ReleaseIndexStorage();
  ResetTableDirectory(0);
  CloseSegments(SegmentCount());
  RemoveTemporaryFolder();
}
