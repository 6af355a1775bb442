/*
 * Answers from the shell's globals and keeps the quit request in the current system state, where
 * nothing here clears it again.
 */
#include "toolbox/system/ShellGlobals.h"

#include "toolbox/system/SystemState.h"

int16_t GetToolBarHeight(int16_t mode) {
  if (!gShellOptions.toolbarShown) return 0;
  // With toolbarMode 2, a mode of -1 gives 30; an unknown mode gives 0.
  if (mode == -1) mode = gShellOptions.toolbarMode;
  if (mode == 0 || mode == 1) return 55;
  return mode == 2 ? 30 : 0;
}

bool AccessAllowsDebugger() { return gShellAccess.debugger != 0; }

bool AccessAllowsExplorer() { return gShellAccess.explorer != 0; }

void RequestApplicationQuit() { CurrentSystemState().shell.quitRequested = true; }

bool ApplicationQuitRequested() { return CurrentSystemState().shell.quitRequested; }

bool QuitAskedDuringDialog(const TbEventRecord& event) {
  if (event.what == kTbHighLevelEvent && event.message == kTbCoreEventClass && TbPackPoint(event.where) == kTbQuitEventID)
    RequestApplicationQuit();
  // An earlier request answers true as well, whatever this event is.
  return ApplicationQuitRequested();
}
