// ProcessTable: the language processes, each on a fiber of its own inside the program's one
// thread, and the two halves of every switch. The thread is the scheduler fiber (process 0);
// RunProcessSlice resumes a process for one slice and SwitchToSchedulerFiber gives control back.
// A switch copies the current-process globals (port, taskuser, last error, resource file,
// variables, the language core's state words) into the process's entry and back.
// The table is one locked handle: pointers to entries stay valid except while it grows, which
// happens only on the scheduler fiber when a process is created.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "toolbox/system/LanguageCurrentState.h"
#include "platform/porting/TbPorts.h"

class VQ9Event;
class VQ9EventQueue;
class VQ9MenuBar;

struct ProcessContext {
  TbPort* port;
  taskuser* task;
  void* taskCompanion;
  int16_t lastError;
  int16_t resFile;
  VQ9Variables* variables;
  uint8_t eventFetch;
  LanguageCurrentState language;
  int16_t serverFileRef;  // the server's: an open file whose position is put back
  int32_t serverFilePosition;
  int16_t serverStateWord;
};

struct ProcessEntry {
  uint8_t paused;
  uint8_t alive;
  uint8_t waitingForEvent;
  uint8_t hidden;
  uint8_t endMark;
  uint32_t runStart;
  uint32_t ticksUsed;
  uint32_t delay;
  uint32_t delayStart;
  uint32_t ticksSinceTaken;
  int16_t modalDepth;
  int16_t alternatePass;
  int32_t* ioWait;
  int16_t* flagWait;
  void* fiber;
  char* stackLimit;
  uint32_t stackSize;
  uint32_t timeSlice;
  uint32_t pollsSinceInput;
  uint32_t lastInputTick;
  int32_t handlerBlockCount;
  VQ9MenuBar* menuBar;
  uint8_t inWindowHandler;
  uint8_t inClickHandler;
  VQ9EventQueue* eventQueue;
  VQ9Event* pendingEvent;
  uint16_t waitMask;
  uint8_t updateGiven;
  // Both set when a mouse down is handed out: whether only the secondary button was down.
  uint8_t secondaryClick;
  uint8_t secondaryClickForMenu;
  ProcessContext context;
  int32_t serial;  // the process's unique number, from a program-wide count of creations
  int32_t holdCount;  // raised while a gauge of the process is open
  uint8_t yieldFlag;  // set by a gauge's fairness step: the process has run long without yielding
};

using ProcessStartRoutine = void (*)();
// A routine run on the scheduler fiber on a process's behalf, with the words it was given.
using SchedulerCallRoutine = int32_t (*)(int32_t count, const int32_t* words);
constexpr int kSchedulerCallWords = 9;

// The table itself (made by InitSchedulerSettings, freed by DisposeSchedulerTables).
bool CreateProcessTable();
void DisposeProcessTable();  // deletes the processes that remain
bool ProcessTableExists();
int16_t ProcessCount();                // N: entries, live or free
ProcessEntry* ProcessTableEntry(int16_t n);  // null outside 1..N
ProcessEntry* LiveProcessEntry(int16_t n);   // null unless alive
bool ProcessIsAlive(int16_t n);
// Adds 1 to, or with decrease subtracts 1 from, a process's hold count; number 0 is a global count.
void ChangeProcessHoldCount(int16_t n, bool decrease);
int32_t ProcessHoldCount(int16_t n);
// Stores 0 or 1 (above 1 counts as 1, below 0 as 0); nothing for a number outside the table.
void SetProcessYieldFlag(int16_t n, int32_t flag);
bool ProcessYieldFlag(int16_t n);

int16_t CreateProcessFiber(ProcessStartRoutine start, uint32_t timeSlice, uint32_t stackSize, bool keepResFile);
void YieldAndMarkProcess();
void DeleteProcess(int16_t n);
void KillProcess(int16_t n);
void SwitchToSchedulerFiber();
int16_t RunProcessSlice(int16_t n);
int16_t CurrentProcessNumber();
// Names another process current without a switch, while its context is borrowed (the caller puts
// the number back).
void SetCurrentProcessForContext(int16_t n);
void RunOnSchedulerFiber(SchedulerCallRoutine routine, int32_t* result, std::initializer_list<int32_t> words);
void RunPendingSchedulerCall();
bool SchedulerCallPending();
[[noreturn]] void QuitFromProcess();
void ResetProcessCallbacks();

void SaveProcessContext(ProcessEntry* entry);
void RestoreProcessContext(ProcessEntry* entry);
// A port that is closing leaves the saved contexts: those that named it take the replacement.
void ReplaceSavedPort(TbPort* gone, TbPort* replacement);

// Switch state that the scheduler pass and the window hooks read.
bool InsideProcess();
bool ProcessesHaveRun();
uint32_t ProcessSliceEnd();   // GetTickCount milliseconds
int32_t SwitchLockCount();
void ChangeSwitchLock(int32_t delta);
int16_t DefaultResourceFile();  // the structure's when a database is open, else the application's

// Guards a change during which no window handler may run inside a process.
struct SwitchLockRaiser {
  SwitchLockRaiser() { ChangeSwitchLock(1); }
  ~SwitchLockRaiser() { ChangeSwitchLock(-1); }
  SwitchLockRaiser(const SwitchLockRaiser&) = delete;
  SwitchLockRaiser& operator=(const SwitchLockRaiser&) = delete;
};
