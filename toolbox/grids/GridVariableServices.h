// GridVariableServices: where a grid's bound arrays are read and written. A grid shown by a form reads
// the variables its form's objects see (a dialog's own table, for one); without an owner, or before the
// forms runtime installs its answer, the engine's variable bridge of the running process serves.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

struct GridVariableServices {
  // A shallow copy of the variable (its handles stay the variable's); false when absent.
  bool (*read)(void* owner, uint8_t scope, const unsigned char* name, LangValue* value);
  // Stores the value, whose handles become the variable's (released when it cannot be stored); with
  // releaseOld the variable's former contents are freed first.
  bool (*write)(void* owner, uint8_t scope, const unsigned char* name, LangValue* value, bool releaseOld);
};
template <>
const GridVariableServices ServiceHook<GridVariableServices>::kStandard;

// The engine bridge's reading and writing, which an installed table falls back on without an owner.
bool ReadGridVariableThroughEngine(uint8_t scope, const unsigned char* name, LangValue* value);
bool WriteGridVariableThroughEngine(uint8_t scope, const unsigned char* name, LangValue* value, bool releaseOld);
