#include "language/callback/VTask.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"

VTask::VTask(VEngine* engine, int32_t taskID, int16_t processNumber)
    : VTask_Root(engine, taskID), fProcessNumber(processNumber) {}

void VTask::DelayMilliseconds(int32_t milliseconds) {
  if (milliseconds > 0) DelayProcess(fProcessNumber, uint32_t(int64_t(milliseconds) * 6 / 100));
}

void VTask::Run() {
  if (GetState() != kTaskStateAborted) TaskBody();
}

void VTask::Abort() {
  VTask_Root::Abort();
  if (TaskUserBasic* record = GetProcessRecord(fProcessNumber)) record->fAbortRequested = 1;
  if (fProcessNumber != CurrentProcessNumber()) KillProcess(fProcessNumber);
}

void VTask::AddOwnedObject(VObject* object) { VTask_Root::AddOwnedObject(object); }
