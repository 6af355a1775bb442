// VTask: a toolbox task bound to a language process. Its delay delays that process, running it
// runs the task's body, and aborting it asks the process to end (or ends it at once when another
// process aborts it).
#pragma once

#include <cstdint>

#include "toolbox/system/VTask_Root.h"

class VTask : public VTask_Root {
 public:
  VTask(VEngine* engine, int32_t taskID, int16_t processNumber);
  ~VTask() override = default;

  void DelayMilliseconds(int32_t milliseconds) override;  // ms x 6 / 100 ticks
  void FirstTaskOperation() override {}
  void Run() override;
  void SecondTaskOperation() override {}
  void Abort() override;
  void AddOwnedObject(VObject* object) override;

  int16_t GetProcessNumber() const { return fProcessNumber; }

 private:
  int16_t fProcessNumber;
};
