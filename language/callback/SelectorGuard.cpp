/*
 * Runs its tests in a fixed order and stops at the first that fails, so a refusal hides a busy
 * engine and a busy engine hides a bad table.
 */
#include "language/callback/SelectorGuard.h"

#include "language/core/LanguageTask.h"
#include "language/core/StructureCache.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int16_t kFirstProcess = 1;

}  // namespace

// Process number 0 is ruled out first, so no language task is asked for then.
bool ProcessRefusesEngineCalls() {
  return CurrentProcessNumber() != 0 && CurrentLanguageTask()->refusesEngineCalls != 0;
}

int16_t StructureTables() { return StructureTableCount(); }

bool PassSelectorGuard(EngineBlock& block, GuardMode mode) {
  if (mode == GuardMode::kFull && ProcessRefusesEngineCalls()) return false;
  // Comes before the range test, whose table count the refresh can change.
  if (mode != GuardMode::kBusyAndTable && !ProgramIsServer()) SyncStructureIfChanged();
  if (EngineBusyCount != 0 && CurrentProcessNumber() == kFirstProcess) {
    block.error = kEngineBusy;
    return false;
  }
  // Must precede the range test, which would turn -1 away as a bad table.
  if (mode == GuardMode::kBusyAndTable && block.table == -1) return true;
  if (block.table < 1 || block.table > StructureTables()) {
    block.error = kEngineBadTable;
    return false;
  }
  return true;
}
