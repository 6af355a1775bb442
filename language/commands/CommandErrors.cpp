/*
 * Raises a runtime error with the current call's line, or a null line under compiled code or
 * outside any call.
 */
#include "language/commands/CommandErrors.h"

#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/values/LangValue.h"

void RaiseCommandError(int16_t code) {
  const MethodCall* frame = CurrentLanguageTask()->currentCall;
  TbHandle line = CompiledCodeHook || !frame ? nullptr : frame->currentLine;
  ShowRuntimeError(code, 0, line, -1, nullptr, 0);
}
