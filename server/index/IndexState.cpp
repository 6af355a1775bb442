/*
 * Holds the single state object of the index code and gives each of its parts a global reference
 * through which the other code reaches it.
 */
#include "server/index/IndexState.h"

#include "platform/state/ProgramState.h"

namespace {

// Constant-initialised, so that the references below are bound before any code runs.
constinit IndexState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("server/index", ResetIndexState);

}  // namespace

IndexState& CurrentIndexState() { return gState; }

// Only statistics and locks start afresh; the pool, empty data, writer and journal keep their
// state. Assigning in place keeps the references below valid.
void ResetIndexState() {
  gState.statistics = CacheStatisticsState{};
  gState.locks = IndexLockState{};
}

CacheEmptyData& gCacheEmptyData = gState.emptyData;
CachePoolState& gCachePool = gState.pool;
CacheWriterState& gCacheWriter = gState.writer;
CacheStatisticsState& gCacheStatistics = gState.statistics;
IndexLockState& gIndexLocks = gState.locks;
std::optional<OpenJournalFile>& gOpenJournal = gState.journal;
