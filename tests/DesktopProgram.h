// DesktopProgram: what the small programs of the desktop tests share: their lines on stdout, and the
// language process their work runs in, passed by the scheduler until the work is done, the program
// is asked to quit, or a minute went by, so that a failed test leaves no program behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/porting/TbTime.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"

inline void ProgramLine(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

// The exit code: 0 once done was set, 1 otherwise ("no process" is told when none could start).
inline int RunInLanguageProcessUntilDone(void (*work)(), const unsigned char* name, const bool& done) {
  constexpr uint32_t kGiveUpTicks = 60 * 60;
  constexpr uint32_t kSlice = 4;
  constexpr uint32_t kStack = 512 * 1024;
  InitSchedulerSettings();
  if (NewLanguageProcess(work, kSlice, kStack, name) <= 0) {
    ProgramLine("no process");
    return 1;
  }
  const uint32_t start = TbTickCount();
  while (!done && !ApplicationQuitRequested() && TbTickCount() - start < kGiveUpTicks) RunSchedulerPass(true);
  return done ? 0 : 1;
}
