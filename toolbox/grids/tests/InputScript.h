// Input fed to the grids' trackers while they run, for the tests on the headless screen.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <poll.h>

#include <deque>
#include <functional>

#include "toolbox/views/tests/WindowScreen.h"
#include "platform/host/HostWaitPoint.h"

// Input fed to the trackers while they run: each time the program waits, the next mouse position is
// injected; after the last the button is released and the script stops waking the wait. Before each
// step `look` sees the screen as the last move left it.
class InputScript {
 public:
  explicit InputScript(std::deque<DisplayPoint> path, std::function<void()> look = {})
      : fPath(std::move(path)), fLook(std::move(look)) {
    EXPECT_EQ(pipe(fPipe), 0);
    EXPECT_EQ(write(fPipe[1], "x", 1), 1);  // always readable: every wait runs the next step
    HostWatchDescriptor(fPipe[0], POLLIN, &InputScript::Step, this);
  }
  ~InputScript() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }

 private:
  static void Step(int, short, void* data) {
    auto* script = static_cast<InputScript*>(data);
    if (script->fLook) script->fLook();
    if (script->fPath.empty()) {
      DisplayInjectMouseUp(DisplayGetMouse());
      HostUnwatchDescriptor(script->fPipe[0]);
      return;
    }
    DisplayMoveMouse(script->fPath.front());
    script->fPath.pop_front();
  }
  std::deque<DisplayPoint> fPath;
  std::function<void()> fLook;
  int fPipe[2] = {-1, -1};
};

// A press at the point handed out by the window's event loop, then the path while the tracker the press
// started waits for it (`look` before each step); the rest of the queue is delivered after.
template <typename Task>
void PressAndDragThrough(Task* task, DisplayPoint at, std::deque<DisplayPoint> path, std::function<void()> look = {},
                         uint16_t modifiers = 0) {
  DisplayInjectMouseDown(at, modifiers);
  TbEventRecord event{};
  for (int guard = 0; guard < 20 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) {
    if (event.what != kTbMouseDown) {
      DeliverTaskEvent(task, event);
      continue;
    }
    InputScript script(std::move(path), std::move(look));
    DeliverTaskEvent(task, event);
    break;
  }
  for (int guard = 0; guard < 100 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(task, event);
}
