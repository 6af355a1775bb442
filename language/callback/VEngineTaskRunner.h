// VEngineTaskRunner: hands a task from the process that starts it to the task's new process. At most
// one runner is registered at a time: a second one waits, giving the scheduler turns, until the
// first is gone. The starting process waits until the new one has taken the task and signalled;
// the new one waits until the starter has seen the signal or the runner is gone. Without an engine
// nothing waits.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VTask;

class VEngineTaskRunner : public VObject {
 public:
  explicit VEngineTaskRunner(VTask* task);
  ~VEngineTaskRunner() override;
  VEngineTaskRunner(const VEngineTaskRunner&) = delete;
  VEngineTaskRunner& operator=(const VEngineTaskRunner&) = delete;

  VTask* GetTask() const { return fTask; }
  void SignalStarted();
  bool WaitStarted();

  // The registered runner, null when none is.
  static VEngineTaskRunner* Running();

 private:
  VTask* fTask;
  volatile uint8_t fStarted = 0;
};

// The resource file current when the last task was run, made current again in its process.
extern int16_t& TaskResFile;
