// CacheShellServices: what the cache needs of the programs' shells, which come later in the build:
// the creation of a language process (its writer runs as one), an error message of the program's
// lists and the alert that lets the administrator accept a smaller cache. The defaults are those of
// a server without its shell: a plain process on the scheduler, no message, a smaller cache taken.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

using CacheProcessStart = void (*)();

struct CacheShellServices {
  // Answers the process number, 0 when none could be made.
  int16_t (*newLanguageProcess)(CacheProcessStart start, uint32_t timeSlice, uint32_t stackSize,
                                const unsigned char* name);
  void (*showErrorMessage)(int16_t list, int16_t item, int16_t code);
  bool (*acceptSmallerCache)(int64_t obtained, int64_t wanted);
};
template <>
const CacheShellServices ServiceHook<CacheShellServices>::kStandard;
