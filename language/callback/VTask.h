// VTask: a toolbox task bound to a language process. A task made with a name runs in a process of
// its own: Run starts that process on the task loop (TaskLoop.cpp), which serves the task's windows
// until the task's state reaches 5, and hands the task over through a VEngineTaskRunner. A task made
// for a process that runs already is delayed, paused and resumed with it, and aborting it ends
// that process.
#pragma once

#include <cstdint>

#include "toolbox/system/VTask_Root.h"
#include "toolbox/values/VStrInMem.h"

class VTask : public VTask_Root {
 public:
  // A task of its own process: the owner, the process name ("$" in front for a local process), the
  // stack size (16,000 bytes for 0).
  VTask(VObject* owner, const VString& name, int32_t stackSize, bool local);
  VTask(VObject* owner, const char* name, int32_t stackSize, bool local);
  // A task for a process that runs already.
  VTask(VEngine* engine, int32_t taskID, int16_t processNumber);
  // Writes 1 through the deletion watch when one is set.
  ~VTask() override;

  void DelayMilliseconds(int32_t milliseconds) override;  // ms x 6 / 100 ticks
  void FirstTaskOperation() override { Resume(); }
  void Run() override;
  void SecondTaskOperation() override { Pause(); }
  void Abort() override;
  void NotifyWith(int32_t show) override { ShowWindows(show != 0); }
  void Resume();
  void Pause();
  // Shows or hides the native windows of the task's visible windows.
  void ShowWindows(bool show);
  void AddOwnedObject(VObject* object) override;
  void BringToFront();
  void SetDeletionWatch(uint8_t* watch) { fDeletionWatch = watch; }
  void ClearDeletionWatch() { fDeletionWatch = nullptr; }
  uint8_t* GetDeletionWatch() const { return fDeletionWatch; }

  int16_t GetProcessNumber() const { return fProcessNumber; }
  int16_t GetCreatingProcess() const { return fCreatingProcess; }
  VObject* GetOwner() const { return fOwner; }
  void GetName(VString& name) const { name.AssignString(fName); }
  bool IsLocal() const { return fLocal; }
  // The ticks the task loop passes when it waits for the next event.
  uint32_t GetSleepTime() const { return fSleepTime; }
  void SetSleepTime(uint32_t ticks) { fSleepTime = ticks; }
  // The task's own loop deletes the task when it ends.
  bool DeletesItself() const { return fDeletesItself; }
  void SetDeletesItself(bool deletes) { fDeletesItself = deletes; }
  // The task's own code, and the loop on a quit event, stop it with a state of 5 or more.
  using VTask_Root::SetState;
  // Every task serves windows unless it says otherwise; one without windows runs its steps.
  bool ServesWindows() const { return GetFlag() != 0; }
  // A step of a task without windows (the root's second query): false when there is no more.
  bool Step() { return SecondQuery(); }

 protected:
  void SetServesWindows(bool serves) { SetFlag(serves ? 1 : 0); }

 private:
  friend void TaskLoop();

  VObject* fOwner = nullptr;
  VStr<255> fName;
  int16_t fCreatingProcess = 0;
  int16_t fProcessNumber;
  bool fLocal = false;
  bool fRunsOwnProcess = false;
  bool fDeletesItself = false;
  uint32_t fSleepTime = 0;
  uint8_t* fDeletionWatch = nullptr;
};

// The body of every task process.
void TaskLoop();
