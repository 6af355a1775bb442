// EngineProcessCleanup: what a process leaves when it ends (or when the database closes): its
// current records and their locks, its reserved numbers, an open transaction, its selections,
// named selections and sets.
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/Transactions.h"
#include "server/index/CachePool.h"
#include "server/index/Journal.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// Runs the clean-up as the process itself would, with its state current.
void Clean(EngineProcess& p) {
  if (p.transaction.inTransaction) EngineCancelTransaction();
  for (int16_t t = 1; t <= int16_t(p.tables.size()); ++t) {
    ReleaseCurrentRecord(t);
    SelectionSetCount(t, 0);
    ReleaseReservedNumbersOfProcess(t, p.number);
    UnlockAllRecordsOfProcess(t, p.number);
    UnlockStackedRecordsOfProcess(t, p.number);
    TableSelectionState& state = p.tables[size_t(t - 1)];
    CacheDisposeHandle(state.selection);
    DisposeMemHandleRef(&state.savedStates);
    DisposeMemHandleRef(&state.sortCriteria);
    state.selection = nullptr;
  }
  ClearProcessNamedSelections();
  ClearProcessSets();
  DisposeMemHandleRef(&p.workArea);
}

}  // namespace

void ReleaseEngineProcess(int16_t process) {
  auto& table = EngineProcessTable();
  if (process < 0 || size_t(process) >= table.size() || !table[size_t(process)]) return;
  const int16_t running = CurrentProcessNumber();
  SetCurrentProcessForContext(process);
  Clean(*table[size_t(process)]);
  SetCurrentProcessForContext(running);
  // A later process given the same number starts with no journal actions or changes of this one.
  JournalDropProcess(process);
  table[size_t(process)].reset();
  ForgetLastEngineProcess();
}

void ReleaseAllEngineProcesses() {
  auto& table = EngineProcessTable();
  for (size_t n = 0; n < table.size(); ++n) ReleaseEngineProcess(int16_t(n));
  ReleaseInterprocessNamedSelections();
  ReleaseInterprocessSets();
  table.clear();
  ForgetLastEngineProcess();
}
