#include "toolbox/system/ShellGlobals.h"

ShellWindowGlobals gShellWindows;
SchedulerShellFlags gSchedulerShellFlags;
ShellResourceFiles gShellResourceFiles;
ShellAccessRights gShellAccess;
ShellOptions gShellOptions;
uint8_t FrameFetchMark = 0;
uint8_t DatabaseOpenFlag = 0;
uint8_t DoubleByteSystem = 0;

namespace {

bool gQuitRequested = false;

}  // namespace

int16_t GetToolBarHeight(int16_t mode) {
  if (!gShellOptions.toolbarShown) return 0;
  if (mode == -1) mode = gShellOptions.toolbarMode;
  if (mode == 0 || mode == 1) return 55;
  return mode == 2 ? 30 : 0;
}

bool AccessAllowsDebugger() { return gShellAccess.debugger != 0; }

bool AccessAllowsExplorer() { return gShellAccess.explorer != 0; }

void RequestApplicationQuit() { gQuitRequested = true; }

bool ApplicationQuitRequested() { return gQuitRequested; }
