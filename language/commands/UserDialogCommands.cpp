/*
 * Runs the alert, confirmation, text request and message commands of the language. The three modal
 * ones share one path: they cut their texts to the shown length, keep the drawing port, and try
 * the program's form through RunTextRequestDialog. That function answers with an optional: no
 * value means that the form did not run, and the toolbox dialog asks instead, while false is the
 * user's refusal and is final. The message commands skip the forms and write to the process's
 * message area.
 */
#include "language/commands/UserDialogCommands.h"

#include <algorithm>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/MessageArea.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

enum : int16_t {
  kCmdShowAlert = 41,
  kCmdShowMessage = 88,
  kCmdMoveMessagePen = 161,
  kCmdAskConfirmation = 162,
  kCmdRequestText = 163,
};
constexpr uint8_t kShownLimit = 80;

// The text of parameter n cut to what a dialog shows; empty when the parameter is absent.
void ShownParamText(const CommandCall& call, int16_t n, unsigned char* out) {
  out[0] = 0;
  if (!GetOptionalParamText(call, n, out)) out[0] = 0;
  // Only the length byte is lowered: a text of 200 characters then counts 80, and the bytes behind
  // stay in the buffer unused.
  out[0] = std::min(out[0], kShownLimit);
}

// The port the dialog leaves is the one it found.
class PortKeeper {
 public:
  PortKeeper() : fPort(TbGetPort()) {}
  ~PortKeeper() { TbSetPort(fPort); }
  PortKeeper(const PortKeeper&) = delete;
  PortKeeper& operator=(const PortKeeper&) = delete;

 private:
  TbPort* fPort;
};

void CmdShowAlert(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  unsigned char message[256], accept[256], other[256];
  ShownParamText(call, 1, message);
  ShownParamText(call, 2, accept);
  ShownParamText(call, 3, other);
  PortKeeper port;
  // Tests whether there is an answer, not what it was. A form closed with its other button gives
  // false, and that must not bring up a second alert.
  if (!RunTextRequestDialog("runAlert", message, nullptr, accept, other)) ShowAttentionAlert(message);
}

void CmdAskConfirmation(CommandCall& call) {
  SetOK(false);
  if (!CheckDialogAllowed(call)) return;
  unsigned char message[256], accept[256], cancel[256];
  ShownParamText(call, 1, message);
  ShownParamText(call, 2, accept);
  ShownParamText(call, 3, cancel);
  PortKeeper port;
  const std::optional<bool> answer = RunTextRequestDialog("doconfirm", message, nullptr, accept, cancel);
  SetOK(answer ? *answer : ShowConfirmDialog(nullptr, message, accept, cancel));
}

void CmdRequestText(CommandCall& call) {
  static const unsigned char kEmpty[] = "";
  SetOK(false);
  if (!CheckDialogAllowed(call)) return;
  unsigned char message[256], text[256], accept[256], cancel[256];
  ShownParamText(call, 1, message);
  ShownParamText(call, 2, text);
  ShownParamText(call, 3, accept);
  ShownParamText(call, 4, cancel);
  bool accepted = false;
  {
    // The inner block puts the port back before OK and the result are set.
    PortKeeper port;
    const std::optional<bool> answer = RunTextRequestDialog("Ask2", message, text, accept, cancel);
    accepted = answer ? *answer : ShowRequestDialog(message, text, accept, cancel);
  }
  // The form's path has already cut the text; this covers the toolbox dialog, which writes into
  // the same buffer. A refused request gives an empty text, not the typed one.
  text[0] = std::min(text[0], kShownLimit);
  SetOK(accepted);
  SetResultText(call, accepted ? text : kEmpty);
}

void CmdShowMessage(CommandCall& call) {
  if (!CheckDialogAllowed(call)) return;
  unsigned char message[256];
  // Read without the 80-character cut of the modal dialogs, since this goes to the message area.
  GetParamText(call, 1, message);
  PortKeeper port;
  ShowProcessMessage(message);
}

void CmdMoveMessagePen(CommandCall& call) {
  const int32_t column = GetParamLong(call, 1), line = GetParamLong(call, 2);
  PortKeeper port;
  MoveProcessMessagePen(column, line);
}

}  // namespace

std::optional<bool> RunTextRequestDialog(const char* formName, const unsigned char* message, unsigned char* text,
                                         const unsigned char* acceptTitle, const unsigned char* cancelTitle) {
  static const unsigned char kEmpty[] = "";
  // Nobody could answer: the caller's own dialog writes the message as a line.
  if (!AlertsAllowed()) return std::nullopt;
  SystemDialogRun run;
  // A null message is shown as empty. Without a text the form's "Ent0" is neither filled here nor
  // read back below.
  run.fill = [message, text](DialogContext* c) {
    SetDialogVariableText(c, "mess0", message ? message : kEmpty);
    if (text) SetDialogVariableText(c, "Ent0", text);
  };
  run.opened = [acceptTitle, cancelTitle](DialogContext* c) {
    SetSystemDialogButtonTitle(c, "bOK", acceptTitle);
    SetSystemDialogButtonTitle(c, "bCancel", cancelTitle);
  };
  run.read = [text](DialogContext* c) {
    if (!text) return;
    // Reads into the caller's buffer, which therefore needs the full 256 bytes of a Pascal string,
    // even though only 80 characters are kept.
    GetDialogVariableText(c, "Ent0", text);
    text[0] = std::min(text[0], kShownLimit);
  };
  return RunSystemDialog(formName, run);
}

void RegisterUserDialogCommands() {
  RegisterCommandRoutine(kCmdShowAlert, CmdShowAlert);
  RegisterCommandRoutine(kCmdShowMessage, CmdShowMessage);
  RegisterCommandRoutine(kCmdMoveMessagePen, CmdMoveMessagePen);
  RegisterCommandRoutine(kCmdAskConfirmation, CmdAskConfirmation);
  RegisterCommandRoutine(kCmdRequestText, CmdRequestText);
}
