// CompiledCodeServices: the compiled code of the open database, a service of the compiled-code
// loader above the language core (language/callback), which brings the stored native code into
// executable memory. Without it no method runs compiled.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct CompiledEnv;
// The form every caller uses: the environment, the parameter block (slot 0 the result), the count.
using CompiledMethodEntry = void (*)(CompiledEnv* env, void* block, int32_t count);

struct CompiledCodeServices {
  // The native entry of a project method and the number of parameters it declares; null when the
  // method runs interpreted (or no compiled code is in use).
  CompiledMethodEntry (*findCompiledMethod)(int16_t methodNumber, int16_t* declared);
  // Whether compiled code is in use for the open database.
  bool (*compiledCodeInUse)();
  // Whether the code was compiled with range checking (the runtime then checks and warns).
  bool (*rangeChecking)();
};
template <>
const CompiledCodeServices ServiceHook<CompiledCodeServices>::kStandard;
