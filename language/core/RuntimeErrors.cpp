// The dialog is the form "s_mess": the message in mess0, the line in mess1, and the buttons
// bContinue, bTrace and bEdit. It runs one modal step at a time, so other processes go on.
#include "language/core/RuntimeErrors.h"

#include <cstring>

#include "language/core/MethodDebuggerServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kNegativeMessages = 35;
constexpr int16_t kPositiveMessages = 29;
constexpr int16_t kSyntaxFrame = 142;
constexpr int16_t kSyntaxHead = 3;
constexpr int16_t kSyntaxTail = 4;
constexpr int16_t kSyntaxSeparator = 5;
constexpr int16_t kSyntaxNames = 143;
constexpr int16_t kDialogWindowKind = 1;
constexpr int16_t kDialogPosition = 5;
constexpr int16_t kTraceMode = 2;

const unsigned char kForm[] = "\x06s_mess";
const unsigned char kMessage[] = "\x05mess0";
const unsigned char kLine[] = "\x05mess1";
const unsigned char kContinue[] = "\x09" "bContinue";
const unsigned char kTrace[] = "\x06" "bTrace";
const unsigned char kEdit[] = "\x05" "bEdit";
const unsigned char kEmpty[] = "";

bool Same(const unsigned char* a, const unsigned char* b) { return ComparePStrings(a, b) == 0; }

void ShowErrorLine(DialogContext* dialog, TbHandle line, int16_t position) {
  MethodLineText text;
  if (!line || !Installed<MethodEditorServices>().lineText(line, position, &text) || !text.text) return;
  unsigned char shown[256];
  PStringFromHandle(&text.text, text.length, shown);
  DisposeMemHandle(text.text);
  SetDialogVariableText(dialog, kLine, shown);
  SetDialogObjectEnterable(dialog, kLine, false);
  FocusDialogObject(dialog, kLine);
}

// The dialog's answer: 0 for Continue and Trace, the code otherwise.
int16_t RunErrorDialog(DialogContext* dialog, int16_t code, LanguageTask* task) {
  int16_t result = code;
  unsigned char clicked[256];
  bool cancelled = false;
  while (!ProcessBeingStopped()) {
    if (!RunDialogStep(dialog, clicked, &cancelled)) continue;
    if (Same(clicked, kTrace)) {
      result = 0;
      Installed<MethodDebuggerServices>().requestTrace(kTraceMode, 0);
    } else if (Same(clicked, kContinue)) {
      result = 0;
    } else if (Same(clicked, kEdit)) {
      task->breakRequested = 1;
    }
    break;
  }
  return result;
}

}  // namespace

void RuntimeErrorMessage(int16_t code, int16_t table, const uint8_t* syntaxCodes, int16_t count, unsigned char* out) {
  out[0] = 0;
  if (syntaxCodes && count > 0) {
    unsigned char part[256];
    GetIndexedString(out, kSyntaxFrame, kSyntaxHead);
    bool first = true;
    for (int16_t i = 0; i < count; ++i) {
      if (syntaxCodes[i] == 0) continue;
      if (!first) {
        GetIndexedString(part, kSyntaxFrame, kSyntaxSeparator);
        ConcatPString(out, out, part);
      }
      GetIndexedString(part, kSyntaxNames, syntaxCodes[i]);
      ConcatPString(out, out, part);
      first = false;
    }
    GetIndexedString(part, kSyntaxFrame, kSyntaxTail);
    ConcatPString(out, out, part);
    return;
  }
  if (code <= 0) {
    unsigned char text[256];
    GetIndexedString(text, kNegativeMessages, int16_t(-code));
    if (table == 0) {
      std::memcpy(out, text, size_t(text[0]) + 1);
      return;
    }
    unsigned char name[256];
    StructureTableName(table, name);
    ReplaceMarkerInPString(out, text, name);
    return;
  }
  GetIndexedString(out, kPositiveMessages, code);
}

void ShowRuntimeError(int16_t code, int16_t table, TbHandle line, int16_t position, const uint8_t* syntaxCodes,
                      int16_t count) {
  int16_t& pending = PendingRuntimeError();
  if (pending != 0) return;
  LanguageTask* task = CurrentLanguageTask();
  if (task->errorMethodArmed || !task->interfaceFlag || task->webNesting > 0) {
    pending = code;
    return;
  }
  task->modalDialogMark = 1;
  TbPort* savedPort = TbGetPort();
  DialogContext* dialog = NewDialogContext(true);
  SetDialogVariableText(dialog, kMessage, kEmpty);
  SetDialogVariableText(dialog, kLine, kEmpty);
  int16_t result = code;
  if (OpenDialog(kForm, kDialogWindowKind, kDialogPosition, dialog)) {
    unsigned char message[256];
    RuntimeErrorMessage(code, table, syntaxCodes, count, message);
    ShowErrorLine(dialog, line, position);
    SetDialogVariableText(dialog, kMessage, message);
    const bool mayTrace = !CompiledCodeHook && Installed<MethodDebuggerServices>().mayTrace();
    EnableDialogObject(dialog, kTrace, mayTrace);
    EnableDialogObject(dialog, kEdit,
                       mayTrace && Installed<ApplicationServices>().mayUseDebugger() && task->ownDebuggerContext);
    result = RunErrorDialog(dialog, code, task);
    CloseDialog(dialog, false);
  } else {
    DiscardDialogContext(dialog);
  }
  TbSetPort(savedPort);
  pending = result;
  task->modalDialogMark = 0;
}

void RaiseMethodError(int16_t code) {
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  if (call) ShowRuntimeError(code, 0, call->currentLine, -1, nullptr, 0);
}
