// ServerWaitDialog: the wait dialog (4004) shown while the server cannot accept a request now
// (-9976). The request sender asks the server again every 60 ticks and the dialog each time: a
// click on Cancel (or Return, or Escape) gives the request up, which answers null with -9976 left
// for LastRequestError. Between the asks the dialog takes every event, as a modal dialog does; it
// closes when the request is over. Installed where the program has a screen; without it the sender
// keeps asking up to the connection's time-out.
#pragma once

#include <cstdint>

#include "platform/porting/TbDialogs.h"

constexpr int16_t kServerWaitDialogID = 4004;
constexpr int16_t kServerWaitCancelItem = 1;

// The sender's prompt (SetServerWaitPrompt) and its end.
void InstallServerWaitDialog();
// True while the request waits on; the dialog opened at the first ask.
bool AskServerWaitDialog(uint32_t waitedTicks);
void CloseServerWaitDialog();
// The dialog while it is shown, else null.
TbDialogPtr ServerWaitDialogWindow();
