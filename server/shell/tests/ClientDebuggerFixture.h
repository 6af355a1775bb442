// ClientDebuggerFixture: the debugger on a client of a real server (a process of its own on
// loopback): the user may debug, the window framework runs on the headless screen, and the test
// drives a stopped process's window with the screen's injected input.
#pragma once

#include <chrono>
#include <functional>

#include "language/commands/tests/CommandNames.h"
#include "language/core/CodeDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/WindowFramework.h"

inline const TestServerSettings kClientDebuggerSettings{.fieldTypes = {kFieldText, kFieldLong, kFieldSubtable}};

class ClientDebuggerFixture : public ClientMethodFixture {
 protected:
  explicit ClientDebuggerFixture(const TestServerSettings& settings = kClientDebuggerSettings)
      : ClientMethodFixture(settings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    if (HasFatalFailure()) return;
    ApplicationServices application = Installed<ApplicationServices>();
    application.mayUseDebugger = [] { return true; };
    application.debuggerDisabled = [] { return false; };
    InstallHook<ApplicationServices>(application);
    if (!WindowFrameworkStarted()) StartWindowFramework();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    ClientMethodFixture::TearDown();
  }

  // Passes with the screen's input and the server's replies handed to the process.
  bool Drive(const std::function<bool()>& done, int seconds = 20) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    return done();
  }
  DisplayPoint Global(ADebugWindow* w, TbPoint local) {
    TbPort* saved = TbGetPort();
    TbSetPort(&w->GetWindowRecord()->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{.v = local.v, .h = local.h};
  }
  void ClickAt(ADebugWindow* w, TbPoint local) {
    const DisplayPoint p = Global(w, local);
    DisplayInjectMouseDown(p);
    DisplayInjectMouseUp(p);
  }
  // Starts the lines (commands named %NAME%) as method 1 in a process connected as the Designer.
  // The method of the lines, with a breakpoint at the line given (from 1; 0 for none) set before the
  // process starts: a quick server lets the process run the whole method inside the spawn.
  int16_t StartConnected(const std::vector<std::string>& lines, int32_t breakLine = 0) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "onclient", assembled);
    if (breakLine > 0 && TheBreakManager().AddBreakpoint(AProcDesc(1, true), breakLine, true) <= 0) return 0;
    return Spawn([this](LanguageTask* task) {
      task->interfaceFlag = 1;
      connected = OpenProcessConnection(server.Address().c_str(), "Designer", "") == 0;
      bool started = false;
      if (connected) RunMethodByName(reinterpret_cast<const unsigned char*>("\x08onclient"), &started);
      methodError = PendingRuntimeError();
      ForgetClientTables(CurrentProcessNumber());
    });
  }
  ADebugWindow* StoppedAt(int16_t process, int16_t line) {
    Drive([&] {
      ADebugWindow* w = ShownDebugWindow(process);
      return (w && w->GetCodeView()->NextLine() == line) || !ProcessIsAlive(process);
    });
    ADebugWindow* w = ShownDebugWindow(process);
    return w && w->GetCodeView()->NextLine() == line ? w : nullptr;
  }

  bool connected = false;
  int16_t methodError = -1;
};
