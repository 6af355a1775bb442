// LanguageCurrentState: the language core's current-process globals. While a process runs they
// describe it; the scheduler saves and restores them with each switch, word by word, and never
// reads their meaning except for the few named groups below. The language core writes them.
#pragma once

#include <cstdint>

class taskuser;
class VQ9Variables;

struct LanguageCurrentState {
  int32_t fTaskSwitcherWord;  // read by the debugger's task switcher
  int32_t fLongWords[9];
  int16_t fErrorWords[3];    // the runtime error state: cleared with the process's error state
  int16_t fWindowStateWord;  // travels with a window's process context
  int16_t fShortWords[7];
  uint8_t fErrorFlags[2];    // go with the error words
  uint8_t fByteWord;
};

extern LanguageCurrentState& gLanguageState;
extern taskuser*& gCurrentTaskUser;        // the running process's record, null on the scheduler
extern void*& gCurrentTaskCompanion;       // the language core's word that goes with it
extern VQ9Variables*& gCurrentVariables;   // the running process's variable table
extern int16_t& gUninterruptibleProcess;   // the process the runtime must not interrupt, 0 = none
