// DebugLogServices: what the debug log asks of the language core, the forms runtime and the
// structure to name what it traces, and to know whether the current process may be traced. The
// language core, the forms runtime and the engine are to install their parts.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct DebugLogServices {
  // The project method's name (length-prefixed, 256 bytes of room); false when no method has the number.
  bool (*methodName)(int16_t number, unsigned char* name);
  // Entries of the current process's method call stack; -1 when the process has none.
  int32_t (*callDepth)();
  bool (*runsCompiledCode)();
  // The current process runs code that is not to be traced (its record's no-trace flag).
  bool (*noTrace)();
  // The name of the form shown in a form context (empty when none).
  void (*formName)(const void* formContext, unsigned char* name);
  // A form object's name; false for an object without its description record.
  bool (*objectName)(const void* formObject, unsigned char* name);
  // A table's name; false when the table has no definition record.
  bool (*tableName)(int16_t table, unsigned char* name);
};

// Without the language: no methods, no call stacks, no forms and no tables; every process may be
// traced.
// Default-only: nothing names methods, forms or tables for the debug log yet.
template <>
const DebugLogServices ServiceHook<DebugLogServices>::kStandard;
