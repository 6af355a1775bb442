// ShellServices: what the scheduler and the window rules ask of the application shell: the steps
// before the program exits, the shell's handling of every fetched event (or of none), the
// application's activation and its going to the background. The shell installs its own at start-up.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct ShellServices {
  void (*preQuit)();
  void (*cleanUp)();
  void (*idleEvent)(const TbEventRecord* event);  // null kind: no event came
  void (*setApplicationActive)(bool active);
  void (*suspend)();
  // A choice of the classic bar ((menu << 16) | item) made in the running process; true when taken.
  bool (*menuChoice)(int32_t choice);
  // The process's windows came to the front: the band shows its menus.
  void (*showProcessMenus)(int16_t process);
};
template <>
const ShellServices ServiceHook<ShellServices>::kStandard;

inline void ShellPreQuit() { Installed<ShellServices>().preQuit(); }
inline void ShellCleanUp() { Installed<ShellServices>().cleanUp(); }
inline void ShellIdleEvent(const TbEventRecord* event) { Installed<ShellServices>().idleEvent(event); }
inline void SetApplicationActive(bool active) { Installed<ShellServices>().setApplicationActive(active); }
inline void ShellSuspend() { Installed<ShellServices>().suspend(); }
inline bool ShellMenuChoice(int32_t choice) { return Installed<ShellServices>().menuChoice(choice); }
inline void ShowShellProcessMenus(int16_t process) { Installed<ShellServices>().showProcessMenus(process); }
