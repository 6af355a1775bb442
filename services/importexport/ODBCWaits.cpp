/*
 * Delays the current process by 10 ticks, then yields to the scheduler.
 */
#include "services/importexport/ODBCWaits.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

void LetOtherProcessesRun() {
  DelayProcess(CurrentProcessNumber(), 10);
  YieldToScheduler();
}
