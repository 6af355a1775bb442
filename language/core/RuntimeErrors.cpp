// The runtime-error dialog runs in the shell; here its texts are gathered and its answer acted on, so
// that a program without the shell keeps the error pending as a closed dialog would.
#include "language/core/RuntimeErrors.h"

#include <cstring>
#include <string>

#include "language/core/CompiledCodeServices.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbPorts.h"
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
constexpr int16_t kTraceMode = 2;
constexpr int16_t kProgramMessages = 164;
constexpr int16_t kCompiledPlaceHead = 3;  // its "^" the compiled method's name
constexpr int16_t kCompiledPlaceLine = 4;

// An error of compiled code has no line text: where the compiled code stands is shown instead.
bool CompiledPlaceText(unsigned char* shown) {
  unsigned char name[256], text[256], part[256];
  int16_t line = 0;
  if (!Installed<CompiledCodeServices>().compiledCodeInUse() ||
      !Installed<CompiledCodeServices>().runningMethod(name, &line))
    return false;
  GetIndexedString(text, kProgramMessages, kCompiledPlaceHead);
  ReplaceMarkerInPString(shown, text, name);
  static const unsigned char kReturn[] = "\x01\r";
  ConcatPString(shown, shown, kReturn);
  GetIndexedString(part, kProgramMessages, kCompiledPlaceLine);
  ConcatPString(shown, shown, part);
  const std::string number = std::to_string(line);
  unsigned char digits[16];
  digits[0] = uint8_t(number.size());
  std::memcpy(digits + 1, number.data(), number.size());
  ConcatPString(shown, shown, digits);
  return true;
}

// The method's line as the dialog shows it; false when the method editor gives none.
bool ErrorLineText(TbHandle line, int16_t position, unsigned char* shown) {
  MethodLineText text;
  if (!line || !Installed<MethodEditorServices>().lineText(line, position, &text) || !text.text) return false;
  PStringFromHandle(&text.text, text.length, shown);
  DisposeMemHandle(text.text);
  return true;
}

// The pending error the dialog's answer leaves: none after Continue and Trace, the code otherwise.
int16_t ActOnErrorDialog(int16_t answer, int16_t code, LanguageTask* task) {
  switch (answer) {
    case kErrorDialogTrace:
      Installed<MethodDebuggerServices>().requestTrace(kTraceMode, 0);
      return 0;
    case kErrorDialogContinue:
      return 0;
    case kErrorDialogEdit:
      task->breakRequested = 1;
      // The kept error stops the method; its editor opens on the line in a process of its own,
      // whether the method is a project method, a form's or an object's, a trigger or a database method.
      if (const MethodCall* call = task->currentCall) OpenMethodAtLine(call->methodNumber, call->lineNumber);
      return code;
    default:
      return code;
  }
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
  unsigned char message[256];
  RuntimeErrorMessage(code, table, syntaxCodes, count, message);
  unsigned char shown[256];
  const bool hasLine = ErrorLineText(line, position, shown) || (!line && CompiledPlaceText(shown));
  // Compiled code keeps no call chain to trace.
  const bool mayTrace = !CompiledCodeHook && !Installed<CompiledCodeServices>().compiledCodeInUse() &&
                        Installed<MethodDebuggerServices>().mayTrace();
  const bool mayEdit = mayTrace && Installed<ApplicationServices>().mayUseDebugger() && task->ownDebuggerContext;
  const int16_t answer =
      Installed<LanguageDialogServices>().runRuntimeErrorDialog(message, hasLine ? shown : nullptr, mayTrace, mayEdit);
  TbSetPort(savedPort);
  pending = ActOnErrorDialog(answer, code, task);
  task->modalDialogMark = 0;
}

void RaiseMethodError(int16_t code) {
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  if (call) ShowRuntimeError(code, 0, call->currentLine, -1, nullptr, 0);
}
