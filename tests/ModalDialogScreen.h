// ModalDialogScreen: what the tests of modal dialogs on the headless screen leave clean before and
// after each test: no window, no input waiting, no event queued.
#pragma once

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

inline void ClearModalDialogScreen() {
  while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
  DisplayClearInput();
  TbFlushEvents(kTbEveryEvent, 0);
}
