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
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"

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

void ShowAlertWithoutForm(const unsigned char* message) {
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
  if (!RunSystemDialog("attention", run)) ShowAlertWithoutForm(message);
  if (front && TbIsWindow(front)) ActivateWindowForProcess(front);
}

void ShowAttentionAlert3(int16_t list, int16_t index0, int16_t index1, int16_t index2) {
  unsigned char texts[3][256];
  const int16_t indexes[3] = {index0, index1, index2};
  for (int i = 0; i < 3; ++i) {
    texts[i][0] = 0;
    if (indexes[i] > 0) GetIndexedString(texts[i], list, indexes[i]);
  }
  auto joined = [&texts](char separator, unsigned char* out) {
    out[0] = 0;
    for (const unsigned char* t : texts) {
      if (!t[0]) continue;
      if (out[0]) ConcatPStrings(out, 256, out, separator, t);
      else CopyPString(t, out, 256);
    }
  };
  unsigned char line[256];
  if (!CurrentDialogsState().settings.alertsAllowed) {
    joined(' ', line);
    WriteMessageLine(line);
    return;
  }
  TbPort* savedPort = TbGetPort();
  SystemDialogRun run;
  run.fill = [&texts](DialogContext* c) {
    SetDialogVariableText(c, "mess0", texts[0]);
    SetDialogVariableText(c, "mess1", texts[1]);
    SetDialogVariableText(c, "mess2", texts[2]);
  };
  run.stopWhenAborted = false;
  if (!RunSystemDialog("attention2", run)) {
    joined('\r', line);
    ShowAlertWithoutForm(line);
  }
  TbSetPort(savedPort);
}

