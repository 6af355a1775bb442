#include "app/connection/ServerWaitDialog.h"

#include "app/connection/ConnectionState.h"
#include "app/connection/ServerRequestSender.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

namespace {

TbDialogPtr& WaitDialog() { return CurrentConnectionState().windows.waitDialog; }

// Every event that waits is taken: the dialog's own handled, another window's update drawn empty,
// the rest dropped. True when the user gave the request up.
bool TakeEvents() {
  bool cancelled = false;
  TbEventRecord e;
  while (TbGetNextEvent(kTbEveryEvent, &e)) {
    if (TbIsDialogEvent(&e)) {
      TbDialogPtr hitDialog = nullptr;
      int16_t hit = 0;
      // Escape hits item 2, the message: it gives the request up as Cancel does.
      if (TbDialogSelect(&e, &hitDialog, &hit) && hitDialog == WaitDialog() && hit >= kServerWaitCancelItem) cancelled = true;
    } else if (e.what == kTbUpdateEvt) {
      if (TbWindowPtr w = TbWindowFromMessage(e.message)) {
        TbBeginUpdate(w);
        TbEndUpdate(w);
      }
    }
  }
  return cancelled;
}

}  // namespace

void InstallServerWaitDialog() { SetServerWaitPrompt(AskServerWaitDialog, CloseServerWaitDialog); }

bool AskServerWaitDialog(uint32_t) {
  if (!ServerWaitDialogWindow()) {
    WaitDialog() = TbGetNewDialog(kServerWaitDialogID, nullptr, kTbInFrontOfAll);
    if (!WaitDialog()) return true;  // without its dialog the request waits on as it would headless
  }
  if (!TakeEvents()) return true;
  CloseServerWaitDialog();
  return false;
}

void CloseServerWaitDialog() {
  if (ServerWaitDialogWindow()) TbDisposeDialog(WaitDialog());
  WaitDialog() = nullptr;
}

TbDialogPtr ServerWaitDialogWindow() { return WaitDialog() && TbIsWindow(WaitDialog()) ? WaitDialog() : nullptr; }
