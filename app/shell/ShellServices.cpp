/*
 * Keeps the application's activity and quit flags and does the shell's part of quitting, idling
 * and suspension. A quit request from outside only sets a flag; QuitApplication does the stopping,
 * asking the other processes to end and yielding until none is alive. ShellCleanUp disposes of the
 * scheduler's tables, so it belongs after that wait. The window searches return the first window
 * in list order that passes their tests.
 */
#include "app/shell/ShellServices.h"

#include <cstdio>

#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "app/shell/ShellGlobals.h"
#include "platform/porting/TbTime.h"
#include "services/web/WebListenerState.h"
#include "toolbox/system/WindowTable.h"

namespace {

bool gApplicationActive = true;
bool gQuitRequested = false;
uint32_t gLastInputTick = 0;

bool OtherProcessAlive() {
  int16_t self = CurrentProcessNumber();
  // Process numbers start at 1. The caller's own is skipped, since the wait in QuitApplication
  // would otherwise never end.
  for (int16_t n = 1; n <= ProcessCount(); ++n)
    if (n != self && ProcessTableEntry(n)->alive) return true;
  return false;
}

}  // namespace

void ShellPreQuit() { gShellOptions.quitting = 1; }

void RequestApplicationQuit() { gQuitRequested = true; }

bool ApplicationQuitRequested() { return gQuitRequested; }

void ShellCleanUp() {
  DisposeSchedulerTables();
  std::fflush(nullptr);
}

void QuitApplication() {
  // The web listener is stopped before the general quit flag is set. When the listener itself runs
  // this, the loop is skipped, as it would wait for its own end.
  while (gWebListener.process != 0 && ProcessIsAlive(gWebListener.process) &&
         gWebListener.process != CurrentProcessNumber()) {
    gWebListener.stopFlag = 1;
    YieldToScheduler();
  }
  SetSchedulerQuitFlag(true);
  TaskUserBasic* self = gCurrentTaskUser;
  for (int16_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = TaskUserListAt(i);
    // This only marks the request; the process has to run to notice it, which the yielding below
    // allows.
    if (r && r != self && !r->fInactive) r->fAbortRequested = 1;
  }
  while (OtherProcessAlive()) YieldToScheduler();
}

void ShellIdleEvent(const TbEventRecord* event) {
  // Null events leave the tick alone, so it tells when something last really happened.
  if (event && event->what != kTbNullEvent) gLastInputTick = TbTickCount();
}

uint32_t ShellLastInputTick() { return gLastInputTick; }

void SetApplicationActive(bool active) { gApplicationActive = active; }

bool IsApplicationActive() { return gApplicationActive; }

void ShellSuspend() {
  if (gShellWindows.tipWindow && TbIsWindowVisible(gShellWindows.tipWindow)) TbHideWindow(gShellWindows.tipWindow);
}

TbWindowPtr GetFrontDocumentWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w) || w == gShellWindows.toolbarWindow || w == gShellWindows.tipWindow) continue;
    if (FindWindowEntry(w) == kLayerFloating || IsPaletteWindow(w)) continue;
    return w;
  }
  return nullptr;
}

TbWindowPtr FindFrontVisibleWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && TbGetWindowKind(w) != 3) return w;
  return nullptr;
}

int16_t GetToolBarHeight(int16_t mode) {
  if (!gShellOptions.toolbarShown) return 0;
  // Mode -1 stands for the current mode; a mode other than 0, 1 or 2 gives height 0.
  if (mode == -1) mode = gShellOptions.toolbarMode;
  if (mode == 0 || mode == 1) return 55;
  return mode == 2 ? 30 : 0;
}

bool AccessAllowsDebugger() { return gShellAccess.debugger != 0; }

bool AccessAllowsExplorer() { return gShellAccess.explorer != 0; }
