// WindowTrapsScope: the scheduler's window table and window traps for one test, so that each window
// made is registered with the layer it is made at and the activation follows the window rules.
#pragma once

#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

class WindowTrapsScope {
 public:
  WindowTrapsScope() {
    CreateWindowTable();
    InstallWindowTraps();
  }
  ~WindowTrapsScope() {
    RemoveWindowTraps();
    DisposeWindowTable();
  }
  WindowTrapsScope(const WindowTrapsScope&) = delete;
  WindowTrapsScope& operator=(const WindowTrapsScope&) = delete;
};
