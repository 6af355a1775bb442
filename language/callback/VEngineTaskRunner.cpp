#include "language/callback/VEngineTaskRunner.h"

#include "language/callback/CallBackState.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

int16_t& TaskResFile = TheCallBackState().taskResFile;

namespace {

// One turn of the scheduler; false without an engine, which no other process could run beside.
bool GiveTurn() {
  EngineBlock block;
  VEngine::GetCallBack()(-kSelYield, &block);
  return block.error == 0;
}

}  // namespace

VEngineTaskRunner::VEngineTaskRunner(VTask* task) : fTask(task) {
  while (TheCallBackState().runningTask && GiveTurn()) {
  }
  TheCallBackState().runningTask = this;
}

VEngineTaskRunner::~VEngineTaskRunner() {
  if (TheCallBackState().runningTask == this) TheCallBackState().runningTask = nullptr;
}

VEngineTaskRunner* VEngineTaskRunner::Running() { return TheCallBackState().runningTask; }

void VEngineTaskRunner::SignalStarted() {
  fStarted = 1;
  while (TheCallBackState().runningTask == this && fStarted && GiveTurn()) {
  }
}

bool VEngineTaskRunner::WaitStarted() {
  fStarted = 0;
  while (!fStarted && GiveTurn()) {
  }
  fStarted = 0;
  return true;
}
