// ScriptedInput: input that comes while a modal loop waits: each time the loop waits at the host's
// wait point the next step runs; once they are spent, Esc comes at every wait so that a list left
// open still closes (counted as overrun).
#pragma once

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"

class ScriptedInput {
 public:
  explicit ScriptedInput(std::vector<std::function<void()>> steps) : fSteps(std::move(steps)) {
    if (pipe(fPipe) != 0) fPipe[0] = fPipe[1] = -1;
    if (fPipe[1] >= 0 && write(fPipe[1], "x", 1) != 1) fPipe[1] = -1;
    HostWatchDescriptor(fPipe[0], POLLIN, Step, this);
  }
  ~ScriptedInput() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;
  size_t Overrun() const { return fOverrun; }

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<ScriptedInput*>(data);
    if (self->fNext < self->fSteps.size()) {
      self->fSteps[self->fNext++]();
    } else {
      ++self->fOverrun;
      DisplayInjectKeyDown(0, 0x35);
    }
  }
  std::vector<std::function<void()>> fSteps;
  size_t fNext = 0;
  size_t fOverrun = 0;
  int fPipe[2] = {-1, -1};
};
