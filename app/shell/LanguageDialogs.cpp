// LanguageDialogs: a form that cannot open answers as a closed dialog, and a process being stopped
// leaves its dialog at once, so that neither ever holds the process. Where no alert may show (no
// screen) no dialog opens either: the error stays pending, as if the dialog had been closed.
#include "app/shell/LanguageDialogs.h"

#include "language/core/LanguageDialogServices.h"
#include "language/core/LanguageTask.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kDialogWindowKind = 1;
constexpr int16_t kDialogPosition = 5;

constexpr char kInUseFormName[] = "messdejaoccupe";
const unsigned char kErrorForm[] = "\x06" "s_mess";
const unsigned char kMessage[] = "\x05" "mess0";
const unsigned char kUser[] = "\x05" "mess1";
const unsigned char kStation[] = "\x05" "mess2";
const unsigned char kProcess[] = "\x05" "mess3";
const unsigned char kLine[] = "\x05" "mess1";
const unsigned char kContinue[] = "\x09" "bContinue";
const unsigned char kTrace[] = "\x06" "bTrace";
const unsigned char kEdit[] = "\x05" "bEdit";
const unsigned char kEmpty[] = "";

bool Same(const unsigned char* a, const unsigned char* b) { return ComparePStrings(a, b) == 0; }

}  // namespace

void RunRecordInUseDialog(const unsigned char* message, const unsigned char* user, const unsigned char* station,
                          const unsigned char* process) {
  if (!AlertsAllowed()) return;
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    SetDialogVariableText(c, kMessage, message);
    SetDialogVariableText(c, kUser, user);
    SetDialogVariableText(c, kStation, station);
    SetDialogVariableText(c, kProcess, process);
  };
  RunSystemDialog(kInUseFormName, run);
}

int16_t RunRuntimeErrorDialog(const unsigned char* message, const unsigned char* line, bool mayTrace, bool mayEdit) {
  if (!AlertsAllowed()) return kErrorDialogClosed;
  DialogContext* dialog = NewDialogContext(true);
  SetDialogVariableText(dialog, kMessage, kEmpty);
  SetDialogVariableText(dialog, kLine, kEmpty);
  if (!OpenDialog(kErrorForm, kDialogWindowKind, kDialogPosition, dialog)) {
    DiscardDialogContext(dialog);
    return kErrorDialogClosed;
  }
  // The changes are shown when the dialog is released after them.
  RetainDialog(dialog);
  if (line) {
    SetDialogVariableText(dialog, kLine, line);
    SetDialogObjectEnterable(dialog, kLine, false);
  }
  SetDialogVariableText(dialog, kMessage, message);
  ReleaseDialog(dialog);
  if (line) FocusDialogObject(dialog, kLine);
  EnableDialogObject(dialog, kTrace, mayTrace);
  EnableDialogObject(dialog, kEdit, mayEdit);
  int16_t answer = kErrorDialogClosed;
  unsigned char clicked[256];
  bool cancelled = false;
  while (!ProcessBeingStopped()) {
    if (!RunDialogStep(dialog, clicked, &cancelled)) continue;
    if (Same(clicked, kTrace)) answer = kErrorDialogTrace;
    else if (Same(clicked, kContinue)) answer = kErrorDialogContinue;
    else if (Same(clicked, kEdit)) answer = kErrorDialogEdit;
    break;
  }
  CloseDialog(dialog, false);
  return answer;
}
