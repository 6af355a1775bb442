// ProcessControl: the small per-process operations of the language commands, the debugger, the
// network code and the web server. A process number outside the table is ignored; getters then
// answer 0, null or false (GetProcessState answers -100).
#pragma once

#include <cstdint>

#include "toolbox/system/ProcessTable.h"
#include "platform/porting/TbWindows.h"

class TaskUserBasic;

enum : int16_t {
  kProcessStateOutside = -100,
  kProcessStateNotAlive = -1,
  kProcessStateRunnable = 0,
  kProcessStateDelayed = 1,
  kProcessStateWaitingEvent = 2,
  kProcessStateInputOutputWait = 3,
  kProcessStateFlagWait = 4,
  kProcessStatePaused = 5,
  kProcessStateHidden = 6,
};

int16_t GetProcessState(int16_t n);
void PauseProcess(int16_t n);
void ResumeProcess(int16_t n);  // -n resumes without cancelling the delay
void DelayProcess(int16_t n, uint32_t ticks);
void SetProcessTimeSlice(int16_t n, uint32_t ticks);
uint32_t TakeProcessPendingValue(int16_t n, int32_t* value);
uint32_t GetProcessDelayStart(int16_t n);
void SetProcessRunStart(int16_t n, uint32_t tick);
void SetProcessAlternatePass(int16_t n, int16_t value);
int16_t GetProcessAlternatePass(int16_t n);
bool IsProcessHidden(int16_t n);
void HideProcess(int16_t n);
void ShowProcess(int16_t n);
void SetProcessIOWait(int32_t* counter);
void SetProcessFlagWait(int16_t* flag);
void ClearProcessIOWait(int16_t n);
void ClearProcessFlagWait(int16_t n);
bool SignalProcessFlag(int16_t n, int16_t value, int16_t* expected);
void BlockProcessHandlers(int16_t n, bool unblock);
VQ9MenuBar* GetProcessMenuBar(int16_t n);
void SetProcessMenuBar(int16_t n, VQ9MenuBar* bar);
TaskUserBasic* GetProcessRecord(int16_t n);
// The last live process of that name (the language's comparison of names), 0 when none.
int16_t FindLiveProcessNamed(const unsigned char* name);
VQ9Variables* GetProcessVariableTable(int16_t n);
int32_t GetProcessSavedPointer(int16_t n);
void* GetProcessFormRecord(int16_t n);
void ClearProcessErrorState(int16_t n);
void SetProcessAlertFlag(int16_t n, bool on);
bool IsProcessInAlert(int16_t n);
bool AnyProcessInAlert();
void ClearAlertCount();
bool IsProcessInHandler(int16_t n);
char* GetProcessStackLimit();
int32_t MeasureProcessFreeStack();
// The stack position of the running code less the lowest address of the running process's stack,
// also recorded for the debugger's statistics; -1 for the scheduler, which has no such entry.
int32_t GetFreeStackSpace();
// The bytes still free on the running process's fiber stack; on the scheduler's own stack, which
// is the thread's, a large number.
int32_t StackSpaceLeft();

// Borrowing a window's owner process context without a switch.
struct WindowProcessContext {
  taskuser* task;
  int16_t lastError;
  int16_t stateWord;
  void* companion;
  int16_t processNumber;
  int16_t borrowed;  // the process whose context was lent, 0 = none
};
void EnterWindowProcessContext(WindowProcessContext* save, TbWindowPtr window);
// The same for a process given by its number (nothing is lent for the current one or a free slot).
void EnterProcessContext(WindowProcessContext* save, int16_t process);
void LeaveWindowProcessContext(WindowProcessContext* save);

constexpr int16_t kHideProcessHasDialog = -9948;
