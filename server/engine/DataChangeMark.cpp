// DataChangeMark: takes nest; the mark belongs to one process at a time.
#include "server/engine/DataChangeMark.h"

#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineWaits.h"
#include "server/index/Journal.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kJournalWaitTicks = 10;

}  // namespace

// A process that already holds the mark passes the loop at once and only raises its count, so each
// take needs its own give-back.
void TakeDataChangeMark() {
  if (!JournalIsOn()) return;
  EngineProcess& p = CurrentEngineProcess();
  while (gEngineCalls.dataChangeHolder >= 0 && gEngineCalls.dataChangeHolder != p.number && InsideProcess()) YieldToScheduler();
  gEngineCalls.dataChangeHolder = p.number;
  ++p.dataChangeMarks;
}

void GiveBackDataChangeMark() {
  EngineProcess& p = CurrentEngineProcess();
  // A take made while the journal was off counted nothing, so its give-back ends here.
  if (gEngineCalls.dataChangeHolder != p.number || p.dataChangeMarks <= 0) return;
  // After two nested takes the first give-back leaves 1 and keeps the mark; the second frees it.
  if (--p.dataChangeMarks == 0) {
    gEngineCalls.dataChangeHolder = -1;
    JournalEndOfOperation();
  }
}

void WaitWhileJournalSwitches() {
  if (InTransaction() || EndingTransaction()) return;
  while (JournalIsSwitching()) WaitTicks(kJournalWaitTicks);
}
