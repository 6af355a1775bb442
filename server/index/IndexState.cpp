#include "server/index/IndexState.h"

#include "platform/state/ProgramState.h"

namespace {

// Its journal's map has no constant constructor; the references below are bound at compile time all
// the same, and nothing of this folder runs before main.
IndexState gState;

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("server/index", ResetIndexState);

}  // namespace

IndexState& CurrentIndexState() { return gState; }

void ResetIndexState() {
  gState.statistics = CacheStatisticsState{};
  gState.locks = IndexLockState{};
}

CacheEmptyData& gCacheEmptyData = gState.emptyData;
CachePoolState& gCachePool = gState.pool;
CacheWriterState& gCacheWriter = gState.writer;
CacheStatisticsState& gCacheStatistics = gState.statistics;
IndexLockState& gIndexLocks = gState.locks;
OpenJournalFile& gOpenJournal = gState.journal;
