#include "language/callback/VEngineTaskRunner.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

int16_t TaskResFile = 0;

namespace {

VEngineTaskRunner* volatile gRunning = nullptr;

// One turn of the scheduler; false without an engine, which no other process could run beside.
bool GiveTurn() {
  EngineBlock block;
  VEngine::GetCallBack()(-kSelYield, &block);
  return block.error == 0;
}

}  // namespace

VEngineTaskRunner::VEngineTaskRunner(VTask* task) : fTask(task) {
  while (gRunning && GiveTurn()) {
  }
  gRunning = this;
}

VEngineTaskRunner::~VEngineTaskRunner() {
  if (gRunning == this) gRunning = nullptr;
}

VEngineTaskRunner* VEngineTaskRunner::Running() { return gRunning; }

void VEngineTaskRunner::SignalStarted() {
  fStarted = 1;
  while (gRunning == this && fStarted && GiveTurn()) {
  }
}

bool VEngineTaskRunner::WaitStarted() {
  fStarted = 0;
  while (!fStarted && GiveTurn()) {
  }
  fStarted = 0;
  return true;
}
