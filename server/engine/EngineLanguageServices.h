// EngineLanguageServices: what the engine asks of the language: running a table's trigger method
// for an event with the record current. Installed by the language at start-up; the default is
// that of a structure without trigger methods: every trigger accepts (answers 0).
#pragma once

#include <cstdint>

enum : int16_t {
  kTriggerSaveNew = 1,
  kTriggerSaveExisting = 2,
  kTriggerDelete = 3,
  kTriggerLoad = 4,
};

struct EngineLanguageServices {
  // The trigger's result: 0 accepted, else the refusal's code; -1 when it ran without one.
  int32_t (*runTableTrigger)(int16_t table, int16_t event);
};

void InstallEngineLanguageServices(const EngineLanguageServices& services);
const EngineLanguageServices& GetEngineLanguageServices();

// The engine's runner: nothing runs while the process validates or cancels a transaction, or when
// the table's flag for the event is off; answers whether the trigger accepted.
bool RunTableTrigger(int16_t event, int16_t table, int32_t* result);
