// DebuggerFixture: methods run in language processes on the headless screen with the debugger
// installed and the user allowed to debug; the test drives the debugger window a stopped process
// shows with injected keys and clicks, and reads what the window shows.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/AStack.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/WindowFramework.h"

class DebuggerFixture : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StartWindowFramework();
    ApplicationServices application = Installed<ApplicationServices>();
    application.mayUseDebugger = [] { return true; };
    application.debuggerDisabled = [] { return false; };
    InstallHook<ApplicationServices>(application);
  }
  void TearDown() override {
    StopWindowFramework();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    LanguageFixture::TearDown();
  }

  // Starts the method in a new process; the process keeps the variables asked for in outcome.
  int16_t Start(const std::string& method, const std::vector<std::string>& variables, Outcome& outcome) {
    return Spawn([method, variables, &outcome](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString(method, name);
      RunMethodByName(name, &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
  }

  // Passes with the screen's input handed to the processes, until the condition holds, for at least
  // `bound` passes and at most ten seconds (a process waiting for events sleeps a few ticks).
  bool Drive(const std::function<bool()>& done, int bound = 3000) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < bound || std::chrono::steady_clock::now() < limit; ++i) {
      if (done()) return true;
      if (i >= bound && std::chrono::steady_clock::now() >= limit) break;
      RunSchedulerPass(true);
    }
    return done();
  }

  // The window of the process once it has stopped (at the line, when one is given); null otherwise.
  ADebugWindow* Stopped(int16_t process, int16_t line = 0, const std::string& method = {}) {
    ADebugWindow* shown = nullptr;
    Drive([&] {
      shown = ShownDebugWindow(process);
      return (shown && (line == 0 || shown->GetCodeView()->NextLine() == line) &&
              (method.empty() || shown->MethodCaption() == method)) ||
             !ProcessIsAlive(process);
    });
    if (!shown || (line != 0 && shown->GetCodeView()->NextLine() != line)) return nullptr;
    return shown;
  }

  // A key with Command, as the window's shortcuts take it.
  void Command(char letter) { DisplayInjectKeyDown(uint8_t(letter), 0, kTbCmdKey); }
  void FunctionKey(uint8_t keyCode) { DisplayInjectKeyDown(16, keyCode); }

  DisplayPoint Global(ADebugWindow* window, TbPoint local) {
    TbWindowPtr w = window->GetWindowRecord();
    TbPort* saved = TbGetPort();
    TbSetPort(&w->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{.v = local.v, .h = local.h};
  }
  void ClickAt(ADebugWindow* window, TbPoint local, uint16_t modifiers = 0) {
    const DisplayPoint p = Global(window, local);
    DisplayInjectMouseDown(p, modifiers);
    DisplayInjectMouseUp(p, modifiers);
  }
  // Types an expression into the expression list's entry field and adds it.
  void Watch(ADebugWindow* window, const std::string& text) {
    const TbRect r = window->GetWatchEntry()->GetBounds();
    ClickAt(window, TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t(r.left + 5)});
    for (char c : text) DisplayInjectKeyDown(uint8_t(c), 0);
    DisplayInjectKeyDown(13, 0x24);
  }

  int32_t Break(int16_t method, int16_t line, bool persistent = true) {
    return TheBreakManager().AddBreakpoint(AProcDesc(method, true), line, persistent);
  }
};
