/*
 * Offers a command to the groups in turn until one returns true; the subtable group comes last,
 * takes whatever remains and reports nothing back. The helpers read parameters and store results
 * for those groups, treating an absent parameter as 0 and a missing result slot as nothing to do.
 */
#include "language/commands/DispatcherCommands.h"

#include "language/core/NumberResults.h"

void RunDispatcherCommand(CommandCall& call, bool server) {
  if (RunValueCommand(call) || RunProcessCommand(call) || RunFormCommand(call) || RunDatabaseCommand(call, server))
    return;
  RunSubtableCommand(call);
}

const LangValue* ValueParameter(const CommandCall& call, int16_t n) {
  if (n < 0 || n >= call.paramCount || !call.params[n] || ParamIsReference(call, n)) return nullptr;
  return ParamValue(call, n);
}

int32_t LongParameter(const CommandCall& call, int16_t n) {
  const LangValue* value = ValueParameter(call, n);
  if (!value) return 0;
  return value->tag == kLangLong ? value->longValue : ValueToLong(*value);
}

// The tag already in the result chooses the form, so it must be set before the call: 7 stays a
// long under a long tag and becomes 7.0 under any other.
void StoreNumberResult(CommandCall& call, int32_t number) {
  if (!call.result) return;
  if (call.result->tag == kLangLong) {
    call.result->longValue = number;
  } else {
    call.result->tag = kLangReal;
    call.result->real = number;
  }
}

void StoreBooleanResult(CommandCall& call, bool on) {
  if (!call.result) return;
  call.result->tag = kLangBoolean;
  call.result->boolean = on ? 1 : 0;
}
