// WindowScreen: a fixture for windows on the headless screen: no queued input, the program's state as the
// start left it (the whole program's reset), a manual clock, the system object that counts clicks, a plain
// task that owns the windows and keeps the messages they pass it, and the event loop's delivery of what the
// screen's input became.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "platform/state/ProgramState.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/tests/InputFixture.h"

// A task that keeps every message its windows pass on.
class RecordingTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject* sender, int32_t code, intptr_t parameter) override {
    codes.push_back(code);
    senders.push_back(sender);
    parameters.push_back(parameter);
    return 1;
  }
  std::vector<int32_t> codes;
  std::vector<VObject*> senders;
  std::vector<intptr_t> parameters;
};

class WindowScreen : public InputFixture {
 protected:
  void SetUp() override {
    ResetProgramState();  // first: it puts the host's clock back too
    HostClockUseManualTime(true, 1000000000ull);
    InputFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
  }
  void TearDown() override {
    ResetProgramState();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    InputFixture::TearDown();
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
    HostClockUseManualTime(false);
  }

  // A point of the window's port as the screen has it, where injected input goes.
  static DisplayPoint Global(TbWindowPtr w, TbPoint local) {
    TbPort* saved = TbGetPort();
    TbSetPort(&w->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }

  // A document window of the task, placed and shown (and so active).
  VWindow* Shown(int32_t x, int32_t y, int32_t width, int32_t height) {
    auto* window = new VWindow(&task, kWindowDocument, true, true, true);
    window->SetPosition(x, y, kRedrawLater);
    window->SetSize(width, height, kRedrawLater);
    window->SetVisible(true);
    return window;
  }

  // Hands every event the input became to the task's windows, as its event loop does.
  void Deliver() {
    TbEventRecord event{};
    for (int guard = 0; guard < 100 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(&task, event);
  }

  // A press and a release at a global point, delivered; the clock moves on between clicks.
  void Click(int16_t x, int16_t y, uint16_t modifiers = 0) {
    DisplayInjectMouseDown({.v = y, .h = x}, modifiers);
    DisplayInjectMouseUp({.v = y, .h = x}, modifiers);
    Deliver();
  }

  void Key(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0) {
    DisplayInjectKeyDown(character, keyCode, modifiers);
    DisplayInjectKeyUp(character, keyCode, modifiers);
    Deliver();
  }

  RecordingTask task;
};
