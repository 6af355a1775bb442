// SchedulerState: the scheduler's and the process table's mutable state, gathered in named records
// and reached through CurrentSchedulerState(); the system's record holds it. There is no reset: the
// records hold the scheduler fiber, the processes' fibers and stacks, their taskuser records and the
// event and window traps the scheduler patched, none of which can be dropped while a process runs.
// The scheduler's end (DisposeSchedulerTables, which deletes the processes and puts the traps back)
// is the way to empty them; ResetSystemState leaves them alone.
#pragma once

#include <cstdint>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerAccounting.h"

class taskuser;

// Set while the scheduler fetches events from the porting layer; the low-memory handler must not
// show its alert then.
extern bool& EventFetchInProgress;

// A process asked for from inside a process: the scheduler fiber creates it.
struct PendingProcessCreation {
  ProcessStartRoutine start = nullptr;
  uint32_t timeSlice = 0;
  uint32_t stackSize = 0;
  bool keepResFile = false;
  int16_t* result = nullptr;
  bool requested = false;
};

// A routine a process asked to run on the scheduler fiber, with its words.
struct PendingSchedulerCall {
  SchedulerCallRoutine routine = nullptr;
  int32_t* result = nullptr;
  int32_t words[kSchedulerCallWords] = {};
  int32_t count = 0;
  bool requested = false;
};

// The language process being started: its record and routine, until its fiber first runs.
struct PendingLanguageStart {
  taskuser* record = nullptr;
  LanguageProcessStart start = nullptr;
};

// The process table and the switches between the fibers.
struct ProcessTableState {
  TbHandle table = nullptr;          // one locked handle of ProcessEntry
  int16_t entryCount = 0;            // the table's size in entries, kept so that a look-up does not ask the heap
  int16_t current = 0;
  void* schedulerFiber = nullptr;
  bool convertedThread = false;      // the thread was made a fiber by the table, and is turned back at its end
  uint32_t sliceEnd = 0;
  bool insideProcess = false;
  bool processesHaveRun = false;
  bool quitFromProcess = false;
  int32_t switchLock = 0;
  int32_t processSerial = 0;         // the processes created since the program started
  PendingProcessCreation pendingCreation;
  PendingSchedulerCall pendingCall;
  TbHandle taskUserList = nullptr;   // the taskuser record pointers
  PendingLanguageStart pendingStart;
  int32_t languageSequence = 0;  // language records ever started
};

// The scheduler pass: its settings, the wait quantum, the exclusive process and the housekeeping ticks.
struct SchedulerLoopState {
  SchedulerSettings settings{128, 0, 2048, 0};
  bool tablesCreated = false;
  int32_t quantum = 0;
  uint32_t lastFetchTick = 0;
  int16_t parity = 0;
  int16_t exclusive = 0;
  bool exclusiveTimerRunning = false;
  uint32_t exclusiveTimerStart = 0;
  bool exclusiveExcludesFirst = false;
  bool exclusiveOverride = false;
  int16_t forced = 0;
  bool quit = false;
  int32_t lastActivitySlot = -1;
  uint32_t lastPurgeTick = 0;
  uint32_t lastReserveTick = 0;
  bool reserveTried = false;
  uint32_t deactivatedWindow = 0;
  PseudoResourcePurgeProc purge = nullptr;
};

// Where the scheduler's time goes (StartSchedulerAccounting clears it).
struct SchedulerAccountingState {
  uint32_t totals[kSchedulerCategories] = {};
  uint32_t counts[kSchedulerCategories] = {};
  int32_t nesting = 1;
  int16_t current = kSchedulerCategoryNone;
  uint64_t lastChange = 0;
  uint64_t lastSnapshot = 0;
  SchedulerTimeSnapshot published = {};
};

// The event routines the scheduler's patches replaced, put back when they are removed.
struct SavedEventRoutines {
  TbGetNextEventProc getNext = nullptr;
  TbWaitNextEventProc waitNext = nullptr;
  TbEventAvailProc eventAvail = nullptr;
  TbButtonStateProc stillDown = nullptr;
  TbButtonStateProc waitMouseUp = nullptr;
  TbModalDialogProc modalDialog = nullptr;
};

struct EventPatchState {
  SavedEventRoutines saved;
  bool installed = false;
  int32_t activationPolls = 0;
};

// The window routines the window traps replaced, and the window being created.
struct SavedWindowRoutines {
  TbNewWindowProc newWindow = nullptr;
  TbNewWindowProc newCWindow = nullptr;
  TbWindowProc show = nullptr;
  TbWindowProc hide = nullptr;
  TbWindowProc select = nullptr;
  TbWindowProc close = nullptr;
  TbFrontWindowProc front = nullptr;
  TbSetCursorProc setCursor = nullptr;
};

struct WindowTrapState {
  SavedWindowRoutines saved;
  bool installed = false;
  int32_t creationDepth = 0;
  bool creatingWindow = false;
  int32_t schedulerModalCount = 0;
  int16_t frontmostProcess = 0;  // the process whose modal work is in front, 0 when none
};

struct SchedulerState {
  ProcessTableState processes;
  SchedulerLoopState loop;
  SchedulerAccountingState accounting;
  EventPatchState eventPatches;
  WindowTrapState windowTraps;
};

SchedulerState& CurrentSchedulerState();
