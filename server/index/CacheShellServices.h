// CacheShellServices: what the cache needs of the programs' shells, which come later in the build:
// the creation of a language process (its writer runs as one), an error message of the program's
// lists, the alert that lets the administrator accept a smaller cache, and where the open data file
// keeps the name of its journal, and the line that tells the administrator changes no longer reach
// the disk. The defaults are those of a server without its shell: a plain process on the scheduler,
// no message, a smaller cache taken, the journal's name kept nowhere, the line on the error output.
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
  // The journal now in use (an empty path: none) recorded in the data file, so that its next
  // opening finds it and replays what the data file misses; 0 or the error (the change is undone).
  int16_t (*recordJournal)(const char* path);
  // A write of the journal or the data file failed: what failed and its error, for the server's log.
  void (*reportWriteFailure)(const char* what, int16_t code);
};
template <>
const CacheShellServices ServiceHook<CacheShellServices>::kStandard;
