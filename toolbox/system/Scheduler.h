// Scheduler: the pass that keeps the program alive. The shell's main loop calls RunSchedulerPass
// on the scheduler fiber again and again: it waits for input (sleeping in the porting layer while
// nothing is ready, in steps that grow from MINTIME to MAXTIME), hands each event to the process
// it belongs to, then gives every process that may run one slice. Scheduling is cooperative: a
// process gives control back only through the yields here or the waits of the event calls and
// the semaphores.
#pragma once

#include <cstdint>

class VQ9Event;
struct TbEventRecord;

// Read once from [Q9_Station] of "Q9.INI" in the Windows folder, each clamped to its range:
// MAXTIME 256 to 32767, MINTIME 0 to MAXTIME, TICKSBETWEEN 0 to 60, STEPTIME 1 to MAXTIME.
struct SchedulerSettings {
  int16_t stepTime;      // 1/256 tick: growth of the wait quantum at each idle step
  int16_t minTime;       // 1/256 tick: the quantum while some process is ready
  int16_t maxTime;       // 1/256 tick: the largest quantum
  int16_t ticksBetween;  // least ticks between two event fetches
};

void InitSchedulerSettings();
void DisposeSchedulerTables();
bool SchedulerTablesExist();
const SchedulerSettings& GetSchedulerSettings();
// The time sharing of an opened database ('schd' 3): the three values in place of the file's,
// clamped as the file's are.
void SetSchedulerTimeSharing(int16_t ticksBetween, int16_t minTime, int16_t maxTime);

int16_t RunSchedulerPass(bool wait);  // answers the pass parity
void YieldToScheduler();
void YieldIfSliceOver();
bool YieldsSuppressed();  // inside a window or click handler run for the scheduler

// Exclusivity: a process that holds the processor alone (low memory, reconnection...), except
// for the exempt process and, unless excluded, the first process; after 900 ticks the others may
// run again.
void SetExclusiveProcess(int16_t n);
int16_t ExclusiveProcess();
void SetExclusiveExcludesFirst(bool excludes);
void SetExclusiveOverride(bool on);
void ResetExclusiveTimer();
void SetForcedNextProcess(int16_t n);
int16_t ForcedNextProcess();
void SetSchedulerQuitFlag(bool quit);
bool SchedulerQuitFlag();

// The parts of a pass, for the window hooks and the tests.
int16_t SchedulerHousekeeping();  // 1 quiet, 2 network activity
bool AnyProcessReady();
bool FetchAndRouteEvent(uint32_t sleepTicks);
VQ9Event* GetToolboxEvent(TbEventRecord* record, uint16_t mask, uint32_t sleepTicks);
int32_t SchedulerWaitQuantum();  // 1/256 tick
// The nearest end of a delay after which its process may run (a process that the exclusive one
// bars waits until it may run again), 0xFFFFFFFF when none.
uint32_t TicksUntilNextDeadline();

// The pseudo-resource files' purge, run every 600 ticks while a database is open and a purge
// routine is installed (the streams' update of written files, by InstallSystemHooks).
using PseudoResourcePurgeProc = void (*)();
void SetPseudoResourcePurge(PseudoResourcePurgeProc proc);
