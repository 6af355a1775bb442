// EntryShellServices: what the standard entry actions ask of the application shell, which installs
// the table; without it the database settings dialog is not there to open, no menu follows the
// entry's states, the help key opens nothing, a form's menu bar is not shown and there is no design
// environment to enter.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct EntryShellServices {
  // The database settings dialog, run until it closes; whether it was applied.
  bool (*showPreferences)();
  // The command-state table (indexed by action code, 255 left as it is) applied to the menu items of
  // the running process bound to those actions, the standard edit menu's among them.
  void (*applyMenuStates)(const uint8_t* states, int32_t count);
  // The help the help key asks for in this process, at the topic (0: none); whether one was found.
  bool (*openContextHelp)(int32_t topic);
  // The design environment offered to this user (action 24), and opened for it; whether it opened.
  bool (*mayOpenDesign)();
  bool (*openDesign)();
  // Whether the application's own run can be left (action 25: the program runs its user mode), and
  // leaving it: into the design environment for a user who may design, else the user mode ends.
  bool (*mayLeaveApplication)();
  void (*leaveApplication)();
  // Whether the current process holds the printer, and its print job closed (page, document, job).
  bool (*holdsPrinter)();
  void (*closePrintJob)();
  // A press on a window of the shell's own that the entry's process holds (the table chooser): true
  // when that window took it.
  bool (*takeWindowEvent)(const TbEventRecord& event);
  // The form's own menu bar (its number, 1 or more) shown after the process's bar while the entry's
  // window is in front, or taken away again when it is the one shown.
  void (*showFormMenuBar)(int16_t bar, bool shown);
};
template <>
const EntryShellServices ServiceHook<EntryShellServices>::kStandard;
