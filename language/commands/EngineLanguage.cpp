// EngineLanguage: a trigger runs with a fresh result value, in the context of its table, with the
// event readable by the method; its result as a long integer is the engine's answer (0 accepts).
#include "language/commands/EngineLanguage.h"

#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"

namespace {

int32_t RunTrigger(int16_t table, int16_t event) {
  const int16_t method = DescriptorTriggerMethod(GetTableDescriptor(table));
  if (method <= 0) return 0;
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  TbHandle code = LoadMethodCode(method, &lineCount, header);
  if (!code) return 0;
  // The debugger marks its breakpoints' lines in the code that runs; disposing forgets it again.
  DebuggerRegisterMethodCode(method, code);
  LanguageTask* task = CurrentLanguageTask();
  const int16_t outerEvent = task->triggerEvent;
  task->triggerEvent = event;
  MethodArgumentList result(1);
  // Named in the debugger's call chain as the table's trigger.
  const bool described = DebuggerPushTrigger(table);
  RunMethodCode(code, lineCount, nullptr, nullptr, table, 0, nullptr, 0, result.Slots(), method);
  if (described) DebuggerPopTraceList();
  task->triggerEvent = outerEvent;
  DisposeHandleArray(&code, &lineCount);
  const LangValue* value = result.Slot(0);
  return value && value->tag != kLangUndefined ? ValueToLong(*value) : 0;
}

bool EvaluateFormula(TbHandle code, int16_t table, LangValue* value) {
  if (!code || PendingRuntimeError() != 0) return false;
  LangValue v;
  // A sort's formula, named in the debugger's call chain as the table's formula.
  const bool described = DebuggerPushTableFormula(table);
  EvaluateLine(code, nullptr, nullptr, kValueMode, &v, table, 0, nullptr, 0, nullptr, nullptr);
  if (described) DebuggerPopTraceList();
  if (PendingRuntimeError() != 0 || v.tag == kLangUndefined) return false;
  *value = v;
  return true;
}

void RaiseEngineError(int16_t code) { RaiseMethodError(code); }

}  // namespace

EngineLanguageServices LanguageServicesForEngine() {
  return EngineLanguageServices{
      .runTableTrigger = RunTrigger,
      .evaluateFormula = EvaluateFormula,
      .raiseRuntimeError = RaiseEngineError,
  };
}
