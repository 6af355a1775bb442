#include "language/callback/VTask.h"

#include "language/callback/VEngineTaskRunner.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kDefaultTaskStack = 16000;

}  // namespace

VTask::VTask(VObject* owner, const VString& name, int32_t stackSize, bool local)
    : VTask_Root(nullptr, stackSize == 0 ? kDefaultTaskStack : stackSize, 1),
      fOwner(owner),
      fCreatingProcess(VEngine::CurrentProcess()),
      fProcessNumber(0),
      fLocal(local),
      fRunsOwnProcess(true) {
  fName.AssignString(name);
}

VTask::VTask(VObject* owner, const char* name, int32_t stackSize, bool local)
    : VTask(owner, VStr<255>(), stackSize, local) {
  fName.FromCString(name ? name : "", kCharSetMac);
}

VTask::VTask(VEngine* engine, int32_t taskID, int16_t processNumber)
    : VTask_Root(engine, taskID), fProcessNumber(processNumber) {}

VTask::~VTask() {
  if (fDeletionWatch) *fDeletionWatch = 1;
}

void VTask::DelayMilliseconds(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const int32_t ticks = int32_t(int64_t(milliseconds) * 6 / 100);
  if (fRunsOwnProcess) VEngine::DelayProcess(ticks, fProcessNumber);
  else DelayProcess(fProcessNumber, uint32_t(ticks));
}

void VTask::Resume() {
  if (fProcessNumber != 0) VEngine::ResumeProcess(fProcessNumber);
}

void VTask::Pause() {
  if (fProcessNumber != 0) VEngine::PauseProcess(fProcessNumber);
}

// The process is started on the task loop, which takes the task from the registered runner; the
// runner goes once the new process has signalled (or could not be started).
void VTask::Run() {
  if (!fRunsOwnProcess) {
    if (GetState() != kTaskStateAborted) TaskBody();
    return;
  }
  TaskResFile = TbCurResFile();
  VEngineTaskRunner runner(this);
  fProcessNumber = VEngine::StartTaskProcess(TaskLoop, fName, GetTaskID(), fLocal);
  if (fProcessNumber != 0) runner.WaitStarted();
}

void VTask::Abort() {
  VTask_Root::Abort();
  if (!fRunsOwnProcess) {
    if (TaskUserBasic* record = GetProcessRecord(fProcessNumber)) record->fAbortRequested = 1;
    if (fProcessNumber != CurrentProcessNumber()) KillProcess(fProcessNumber);
    return;
  }
  if (fProcessNumber == 0 || fProcessNumber == VEngine::CurrentProcess()) return;
  VEngine::ResumeProcess(fProcessNumber);
  while (fProcessNumber != 0) {
    EngineBlock block;
    VEngine::GetCallBack()(-kSelYield, &block);
    if (block.error != 0) break;
  }
}

void VTask::ShowWindows(bool show) {
  VWindow* windows[64];
  const int32_t n = VWindow::CollectTaskWindows(this, windows, 64);
  for (int32_t i = 0; i < n; ++i) {
    if (!windows[i]->IsVisible() || !windows[i]->GetMacWindow()) continue;
    if (show) TbShowWindow(windows[i]->GetMacWindow());
    else TbHideWindow(windows[i]->GetMacWindow());
  }
}

void VTask::AddOwnedObject(VObject* object) {
  VTask_Root::AddOwnedObject(object);
  auto* window = dynamic_cast<VWindow*>(object);
  if (!window || !window->GetMacWindow() || !fRunsOwnProcess) return;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window->GetMacWindow());
  block.first = fProcessNumber;
  VEngine::GetCallBack()(-kSelSetWindowProcess, &block);
}

void VTask::BringToFront() {
  if (fProcessNumber != 0) VEngine::BringProcessToFront(fProcessNumber);
}
