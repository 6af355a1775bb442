// DialogScreen: the headless screen made ready for a test's dialogs: no input or event left queued
// before or after it, and the system object whose click counting the dialogs read installed while
// it runs, the program's own put back after it. Fixtures call StartDialogScreen at the end of their
// set-up and EndDialogScreen at the start of their tear-down.
#pragma once

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/system/VSystem.h"

// The program's system object while a dialog screen's stands in for it.
inline VSystem*& ProgramSystemAside() {
  static VSystem* aside = nullptr;
  return aside;
}

inline void StartDialogScreen(VSystem& system) {
  DisplayClearInput();
  if (gVSystem != &system) ProgramSystemAside() = gVSystem;
  gVSystem = &system;
  TbFlushEvents(kTbEveryEvent, 0);
}

inline void EndDialogScreen() {
  TbFlushEvents(kTbEveryEvent, 0);
  gVSystem = ProgramSystemAside();
  ProgramSystemAside() = nullptr;
  DisplayClearInput();
}
