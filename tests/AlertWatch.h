// AlertWatch: for the tests of alerts: sees every modal-dialog call through the trap table and
// records the front dialog as it was asked (its message item and its place on the screen), then
// lets the routine that was installed before (the layer's own, or the scheduler's) run. Key
// presses for the dialog are injected beforehand.
#pragma once

#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTraps.h"
#include "platform/porting/TbWindows.h"

class AlertWatch {
 public:
  AlertWatch() {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    Saved() = TbGetTrapAddress(kTrapModalDialog, kTbToolTrap);
    TbSetTrapAddress(TbAsTrap(Watch), kTrapModalDialog, kTbToolTrap);
    Calls() = 0;
  }
  ~AlertWatch() {
    TbSetTrapAddress(Saved(), kTrapModalDialog, kTbToolTrap);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }
  AlertWatch(const AlertWatch&) = delete;
  AlertWatch& operator=(const AlertWatch&) = delete;

  static int& Calls() {
    static int calls = 0;
    return calls;
  }
  static std::string& Message() {  // item 2 of the front dialog
    static std::string message;
    return message;
  }
  static TbRect& Place() {  // its content rectangle
    static TbRect place{};
    return place;
  }

 private:
  static void Watch(TbModalFilterProc filter, int16_t* itemHit) {
    ++Calls();
    TbWindowPtr front = TbOwnFrontWindow();
    if (TbIsDialog(front)) {
      unsigned char text[256];
      TbGetDialogItemText(front, 2, text);
      Message().assign(reinterpret_cast<const char*>(text + 1), text[0]);
      TbGetWindowContentRect(front, &Place());
    }
    auto saved = reinterpret_cast<TbModalDialogProc>(Saved());
    (saved ? saved : TbOwnModalDialog)(filter, itemHit);
  }
  static TbTrapRoutine& Saved() {
    static TbTrapRoutine saved = nullptr;
    return saved;
  }
};
