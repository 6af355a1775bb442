// InputOnceShown: input given at the first wait of the program once a window is shown (or once a
// condition of the test holds), as a user gives it: given before, it could be taken before the form
// and its rows were there.
// InputSteps: input given step by step, each at a wait with no event left and the first window shown
// in front; any other window then in front is an alert, counted and answered by Return.
#pragma once

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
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

class InputSteps {
 public:
  explicit InputSteps(std::vector<std::function<void()>> steps) : fSteps(std::move(steps)) {
    // A ticking timer rather than an always ready descriptor: the program's waits still time out,
    // and its idle passes run between the steps.
    fTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const itimerspec every{.it_interval = {0, kTickNanoseconds}, .it_value = {0, kTickNanoseconds}};
    if (fTimer >= 0 && timerfd_settime(fTimer, 0, &every, nullptr) == 0) HostWatchDescriptor(fTimer, POLLIN, &Step, this);
  }
  ~InputSteps() {
    if (fTimer < 0) return;
    HostUnwatchDescriptor(fTimer);
    close(fTimer);
  }
  InputSteps(const InputSteps&) = delete;
  InputSteps& operator=(const InputSteps&) = delete;
  int Alerts() const { return fAlerts; }
  bool AllGiven() const { return fNext == fSteps.size(); }

 private:
  static constexpr long kTickNanoseconds = 20'000'000;
  // Ticks after the last step with the window still there end it by Escape, so a test that went
  // wrong fails instead of waiting for ever.
  static constexpr int kTicksAfterTheLastStep = 250;
  static constexpr uint32_t kReturnKey = '\r', kEscapeKey = 0x1B;

  static void Step(int fd, short, void* data) {
    uint64_t expirations = 0;
    if (read(fd, &expirations, sizeof expirations) < 0) return;
    auto* self = static_cast<InputSteps*>(data);
    TbWindowPtr front = TbFrontWindow();
    if (!front || TbQueuedEventCount() > 0) return;
    if (!self->fWindow) self->fWindow = front;
    if (front != self->fWindow) {
      ++self->fAlerts;
      TbPostEvent(kTbKeyDown, kReturnKey);
    } else if (self->fNext < self->fSteps.size()) {
      self->fSteps[self->fNext++]();
    } else if (++self->fTicksAfter == kTicksAfterTheLastStep) {
      TbPostEvent(kTbKeyDown, kEscapeKey);
    }
  }
  std::vector<std::function<void()>> fSteps;
  size_t fNext = 0;
  TbWindowPtr fWindow = nullptr;
  int fAlerts = 0;
  int fTicksAfter = 0;
  int fTimer = -1;
};
