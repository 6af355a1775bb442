/*
 * Keeps one command state per language task, made on first use; its destructor releases the
 * scratch values and the stacked record buffers.
 */
#include "language/commands/CommandProcessState.h"

#include "server/records/RecordFormServices.h"
#include "toolbox/values/MemoryHandles.h"

CommandProcessState::~CommandProcessState() {
  DisposeValue(fetchedValue);
  DisposeValue(newValue);
  DisposeValue(scratchValue);
  for (auto& [number, table] : tables)
    for (StackedRecord& r : table.recordStack)
      if (r.data) Installed<RecordFormServices>().disposeRecord(number, r.data);
}

// A table not seen before gets a default entry; references to other entries stay valid, as
// std::map does not move them.
TableCommandState& CommandProcessState::Table(int16_t table) { return tables[table]; }

CommandProcessState& CommandState() {
  LanguageTask* task = CurrentLanguageTask();
  if (!task->commandState) task->commandState = std::make_unique<CommandProcessState>();
  return *static_cast<CommandProcessState*>(task->commandState.get());
}

CommandProcessState* CommandStateOf(LanguageTask* task) {
  if (!task) return nullptr;
  if (!task->commandState) task->commandState = std::make_unique<CommandProcessState>();
  return static_cast<CommandProcessState*>(task->commandState.get());
}

void ClearCriteria(TableCommandState& table) {
  table.criteria.clear();
  // With the list already empty, the next line need not start a new one.
  table.criteriaStale = false;
}
