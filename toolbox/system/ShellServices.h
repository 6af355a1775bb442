// ShellServices: what the scheduler and the window rules ask of the application shell: the steps
// before the program exits, the shell's handling of every fetched event (or of none), the
// application's activation and its going to the background. The shell installs its own at start-up.
#pragma once

#include "platform/porting/TbTypes.h"

struct ShellServices {
  void (*preQuit)();
  void (*cleanUp)();
  void (*idleEvent)(const TbEventRecord* event);  // null kind: no event came
  void (*setApplicationActive)(bool active);
  void (*suspend)();
};

void InstallShellServices(const ShellServices& services);
const ShellServices& InstalledShellServices();

inline void ShellPreQuit() { InstalledShellServices().preQuit(); }
inline void ShellCleanUp() { InstalledShellServices().cleanUp(); }
inline void ShellIdleEvent(const TbEventRecord* event) { InstalledShellServices().idleEvent(event); }
inline void SetApplicationActive(bool active) { InstalledShellServices().setApplicationActive(active); }
inline void ShellSuspend() { InstalledShellServices().suspend(); }
