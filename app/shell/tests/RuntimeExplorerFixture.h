// RuntimeExplorerFixture: the debugger's fixture with what the runtime explorer's form needs (the shipped
// command syntax, the program's look made as the programs make it at start-up), the explorer closed
// after each test, and clicks at a point of one of its windows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "app/shell/tests/ExplorerTabs.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/TRCellView.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/looks/VI_Manager.h"

class RuntimeExplorerFixture : public DebuggerFixture {
 protected:
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    CreateLookManager();
    DebuggerFixture::SetUp();
  }
  void TearDown() override {
    CloseRuntimeExplorer();
    Drive([] { return OpenExplorer() == nullptr; });
    DebuggerFixture::TearDown();
    DisposeLookManager();
  }
  // The explorer open, its window shown with its tabs laid out.
  bool ExplorerShown() {
    return Drive([] {
      ARuntimeExplorer* e = OpenExplorer();
      return e && TabPoint(e, kExplorerPageWatches).h != 0;
    });
  }
  // The explorer refreshed until its process list shows the process.
  bool Lists(ARuntimeExplorer* e, int16_t process) {
    return Drive([e, process] {
      e->Refresh();
      return std::any_of(e->Processes().begin(), e->Processes().end(),
                         [process](const ExplorerProcessRow& r) { return r.process == process; });
    });
  }
  static DisplayPoint GlobalOf(AWindowDesc* window, TbPoint local) {
    TbWindowPtr w = window->GetWindowRecord();
    TbPort* saved = TbGetPort();
    TbSetPort(&w->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{.v = local.v, .h = local.h};
  }
  static void ClickIn(AWindowDesc* window, TbPoint local, uint16_t modifiers = 0) {
    const DisplayPoint p = GlobalOf(window, local);
    DisplayInjectMouseDown(p, modifiers);
    DisplayInjectMouseUp(p, modifiers);
  }
};
