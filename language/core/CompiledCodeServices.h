// CompiledCodeServices: the compiled code of the open database, a service of the compiled-code
// loader above the language core (language/callback), which brings the stored native code into
// executable memory. Without it no method runs compiled.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct CompiledContext;
// The form every caller uses: the environment, the parameter block (slot 0 the result), the count.
using CompiledMethodEntry = void (*)(CompiledContext* env, void* block, int32_t count);

struct CompiledCodeServices {
  // The native entry of a project method and the number of parameters it declares; null when the
  // method runs interpreted (or no compiled code is in use).
  CompiledMethodEntry (*findCompiledMethod)(int16_t methodNumber, int16_t* declared);
  // Whether compiled code is in use for the open database.
  bool (*compiledCodeInUse)();
  // Whether the code was compiled with range checking (the runtime then checks and warns).
  bool (*rangeChecking)();
  // A call of the method begins (+1) or ends (-1): a method that runs is never unloaded.
  void (*holdCompiledMethod)(int16_t methodNumber, int16_t delta);
  // Whether the given parameters (block slot 1 on) fit the kinds the method declares; a misfit is
  // reported with the method's name and answers false (the method does not run).
  bool (*fitParameters)(int16_t methodNumber, const void* block, int32_t given);
  // Where the running compiled code stands: the name of the compiled method whose code called
  // into the program (the running call's method when no return address lies in compiled code) and
  // the line last noted; false, with an empty name, when the code was compiled without range checking.
  bool (*runningMethod)(unsigned char* name, int16_t* line);
  // A memory shortage: the methods no call holds are unloaded; answers the bytes released.
  int32_t (*freeForShortage)();
};
template <>
const CompiledCodeServices ServiceHook<CompiledCodeServices>::kStandard;
