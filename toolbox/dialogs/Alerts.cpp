// Alerts: the attention alert is the form "attention" where a form can run, else the porting
// layer's alert. That dialog runs until its item 1 is hit (Return and Enter hit it too). The wait also ends
// when the process showing it is being ended (the scheduler then types Escape, which only item 1
// could answer here) and when no dialog is left in front to wait for.
#include "toolbox/dialogs/Alerts.h"

#include <errno.h>

#include <cstdio>

#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/system/CenteredDialogs.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/WindowLayers.h"

namespace {

constexpr int16_t kAlertDialog = 301;
constexpr int16_t kAlertOkItem = 1;

bool ProcessBeingEnded() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

}  // namespace

void SetAlertsAllowed(bool allowed) { CurrentDialogsState().settings.alertsAllowed = allowed; }

bool AlertsAllowed() { return CurrentDialogsState().settings.alertsAllowed; }

void WriteMessageLine(const unsigned char* message) {
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, message ? message[0] : 0,
               message ? reinterpret_cast<const char*>(message + 1) : "");
  std::fflush(stderr);
}

void ShowToolboxAlert(const unsigned char* message) {
  static const unsigned char kEmpty[] = {0};
  if (!CurrentDialogsState().settings.alertsAllowed) {
    WriteMessageLine(message);
    return;
  }
  TbParamText(message ? message : kEmpty, kEmpty, kEmpty, kEmpty);
  TbPort* savedPort = TbGetPort();
  TbDialogPtr dialog = GetNewDialogCentered(kAlertDialog, nullptr, kTbInFrontOfAll);
  if (!dialog) return;
  TbInitCursor();
  for (int16_t hit = 0; hit != kAlertOkItem && TbIsWindow(dialog) && !ProcessBeingEnded();) {
    TbModalDialog(nullptr, &hit);
    if (hit == 0) break;
  }
  TbDisposeDialog(dialog);
  TbSetPort(savedPort);
}

void ShowAttentionAlert(const unsigned char* message) {
  static const unsigned char kEmpty[] = {0};
  if (!CurrentDialogsState().settings.alertsAllowed) {
    WriteMessageLine(message);
    return;
  }
  TbWindowPtr front = TbFrontWindow();
  SystemDialogRun run;
  run.fill = [message](DialogContext* c) { SetDialogVariableText(c, "mess0", message ? message : kEmpty); };
  run.stopWhenAborted = false;  // the alert's wait already ends with the process
  if (!RunSystemDialog("attention", run)) ShowToolboxAlert(message);
  if (front && TbIsWindow(front)) ActivateWindowForProcess(front);
}
