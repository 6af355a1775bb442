// DataChangeMark: takes nest; the mark belongs to one process at a time.
#include "server/engine/DataChangeMark.h"

#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/index/JournalServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kJournalWaitTicks = 10;
int16_t gHolder = -1;

}  // namespace

void TakeDataChangeMark() {
  if (!GetJournalServices().isOn()) return;
  EngineProcess& p = CurrentEngineProcess();
  while (gHolder >= 0 && gHolder != p.number && InsideProcess()) YieldToScheduler();
  gHolder = p.number;
  ++p.dataChangeMarks;
}

void GiveBackDataChangeMark() {
  EngineProcess& p = CurrentEngineProcess();
  if (gHolder != p.number || p.dataChangeMarks <= 0) return;
  if (--p.dataChangeMarks == 0) {
    gHolder = -1;
    GetJournalServices().releaseDataChangeMark();
  }
}

void WaitWhileJournalSwitches() {
  if (InTransaction() || EndingTransaction()) return;
  while (GetJournalServices().isSwitching()) WaitTicks(kJournalWaitTicks);
}
