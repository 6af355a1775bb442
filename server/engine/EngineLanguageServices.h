// EngineLanguageServices: what the engine asks of the language: running a table's trigger method
// for an event with the record current, and the value of a sort's formula for the current record.
// Installed by the language at start-up; the defaults are those of a server without the language:
// every trigger accepts (answers 0), a formula has no value (its criterion leaves the order), and
// a runtime error is the caller's code alone.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

enum : int16_t {
  kTriggerSaveNew = 1,
  kTriggerSaveExisting = 2,
  kTriggerDelete = 3,
  kTriggerLoad = 4,
};

struct EngineLanguageServices {
  // The trigger's result: 0 accepted, else the refusal's code; -1 when it ran without one.
  int32_t (*runTableTrigger)(int16_t table, int16_t event);
  // The formula's (tokenised code) value with the table's current record; false when it has none.
  bool (*evaluateFormula)(TbHandle code, int16_t table, LangValue* value);
  // A runtime error of the language in the calling process (an engine service called by a command).
  void (*raiseRuntimeError)(int16_t code);
};
template <>
const EngineLanguageServices ServiceHook<EngineLanguageServices>::kStandard;

// The engine's runner: nothing runs while the process validates or cancels a transaction, or when
// the table's flag for the event is off; a refusal stays pending in the process (and refuses every
// trigger after it) until the data operation that ran it ends. The trigger runs with (table, event,
// record) on the process's trigger stack; one that accepts but moved its table's current record is
// reported (-9938, database message 118). Answers whether the trigger accepted.
bool RunTableTrigger(int16_t event, int16_t table, int32_t* result);
// The event of the trigger running in the calling process (0 none), as the language reads it.
int16_t CurrentTriggerEvent();

// Brackets a data operation (a save or a deletion, which triggers may nest): the pending trigger
// result is cleared when the outermost one ends.
class DataOperation {
 public:
  DataOperation();
  ~DataOperation();
  DataOperation(const DataOperation&) = delete;
  DataOperation& operator=(const DataOperation&) = delete;
};
