// InputOnceShown: input given at the first wait of the program once a window is shown (or once a
// condition of the test holds), as a user gives it: given before, it could be taken before the form
// and its rows were there.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbWindows.h"

class InputOnceShown {
 public:
  explicit InputOnceShown(std::function<void()> input) : InputOnceShown(nullptr, std::move(input)) {}
  InputOnceShown(std::function<bool()> ready, std::function<void()> input)
      : fReady(std::move(ready)), fInput(std::move(input)) {
    if (pipe(fPipe) == 0 && write(fPipe[1], "x", 1) == 1) HostWatchDescriptor(fPipe[0], POLLIN, &Step, this);
  }
  ~InputOnceShown() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  InputOnceShown(const InputOnceShown&) = delete;
  InputOnceShown& operator=(const InputOnceShown&) = delete;

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<InputOnceShown*>(data);
    if (!self->fInput || !TbFrontWindow() || (self->fReady && !self->fReady())) return;
    HostUnwatchDescriptor(self->fPipe[0]);
    std::function<void()> input = std::move(self->fInput);
    self->fInput = nullptr;
    input();
  }
  std::function<bool()> fReady;
  std::function<void()> fInput;
  int fPipe[2] = {-1, -1};
};
