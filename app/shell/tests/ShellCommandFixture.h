// ShellCommandFixture: the command fixture over a real data file with what the shell's dialogs need
// besides: the program's pseudo-resources, the shipped command syntax and the looks they are drawn
// in; alerts off; the windows and the screen's input left over are cleared after each test.
#pragma once

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"

class ShellCommandFixture : public CommandFixture {
 protected:
  void SetUp() override {
    InitPseudoResources();
    shipped_syntax::Prepare();
    CreateLookManager();
    CommandFixture::SetUp();
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    CommandFixture::TearDown();
    DisposeLookManager();
  }
};
