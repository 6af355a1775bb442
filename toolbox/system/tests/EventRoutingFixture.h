// EventRoutingFixture: two language processes on a fresh scheduler, with the routing of one event at
// a time and windows made for a process; the shell's rights, flags and windows are put back after
// each test.
#pragma once

#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/EventRouting.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowHooks.h"

class EventRouting : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    a = SpawnLanguage([] { for (;;) YieldToScheduler(); }, "\x05" "first");
    b = SpawnLanguage([] { for (;;) YieldToScheduler(); }, "\x06" "second");
  }
  void TearDown() override {
    ResetSystemState();
    CloseRequestWaitDialog();
    SchedulerFixture::TearDown();
  }
  TbWindowPtr Make(int16_t n, int16_t left, int16_t proc = 0) {
    SetCurrentProcessForContext(n);
    TbRect r{100, left, 200, int16_t(left + 150)};
    TbWindowPtr w = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, proc,
                                 kTbInFrontOfAll, true, 0);
    SetCurrentProcessForContext(0);
    return w;
  }
  static int16_t Route(TbEventRecord r) {
    VQ9Event* e = new VQ9Event(r);
    int16_t n = RouteEvent(&e);
    e->Release();
    return n;
  }
  static TbEventRecord Key(uint8_t c, uint8_t code, uint16_t modifiers) {
    return TbEventRecord{kTbKeyDown, uint32_t(c) | (uint32_t(code) << 8), 0, {0, 0}, modifiers};
  }
  static TbEventRecord Click(int16_t h, int16_t v, uint16_t modifiers = 0) {
    return TbEventRecord{kTbMouseDown, 0, 0, TbPoint{.v = v, .h = h}, modifiers};
  }
  int16_t a = 0, b = 0;
};
