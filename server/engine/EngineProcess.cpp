// EngineProcess: indexed by process number (0 is the scheduler's own fiber, which runs the server's
// work before any process exists, and the tests).
#include "server/engine/EngineProcess.h"

#include "server/engine/AddressTables.h"
#include "server/engine/EngineState.h"
#include "toolbox/system/ProcessTable.h"

std::vector<std::unique_ptr<EngineProcess>>& EngineProcessTable() { return gEngineState.processes; }

EngineProcess* EngineProcessOf(int16_t process) {
  auto& table = EngineProcessTable();
  if (process < 0 || size_t(process) >= table.size()) return nullptr;
  return table[size_t(process)].get();
}

int16_t CurrentEngineProcessNumber() { return CurrentProcessNumber(); }


// The remembered pointer does not own the state; left in place after a release, it would let
// CurrentEngineProcess return a destroyed record.
void ForgetLastEngineProcess() {
  gLastEngineProcessNumber = -1;
  gLastEngineProcess = nullptr;
}

// Creates the state at a process's first call, with one table entry per table of the structure.
// The slots own their records through pointers, so growing the table leaves references to other
// processes' records valid.
EngineProcess& FindCurrentEngineProcess() {
  const int16_t running = CurrentProcessNumber();
  const int16_t n = running < 0 ? 0 : running;
  auto& table = EngineProcessTable();
  if (size_t(n) >= table.size()) table.resize(size_t(n) + 1);
  auto& slot = table[size_t(n)];
  if (!slot) {
    slot = std::make_unique<EngineProcess>();
    slot->number = n;
    slot->tables.resize(size_t(TableCount()));
  }
  // A negative process number is served by slot 0 and is not remembered.
  if (running == n) {
    gLastEngineProcessNumber = n;
    gLastEngineProcess = slot.get();
  }
  return *slot;
}

// Table 3 is entry 2. The pointer goes into a vector, so it must not be kept across
// ExtendProcessTables, which may move the entries.
TableSelectionState* TableState(int16_t table) {
  EngineProcess& p = CurrentEngineProcess();
  if (table < 1 || size_t(table) > p.tables.size()) return nullptr;
  return &p.tables[size_t(table - 1)];
}

// Never shrinks a process's tables; existing entries keep their contents.
void ExtendProcessTables(int32_t tableCount) {
  ForEachEngineProcess([&](EngineProcess& p) {
    if (p.tables.size() < size_t(tableCount)) p.tables.resize(size_t(tableCount));
  });
}

bool InTransaction() { return CurrentEngineProcess().transaction.inTransaction != 0; }

bool EndingTransaction() { return CurrentEngineProcess().transaction.ending != 0; }

void SetPendingEngineError(int16_t code) { CurrentEngineProcess().pendingError = code; }

int16_t PendingEngineError() { return CurrentEngineProcess().pendingError; }
