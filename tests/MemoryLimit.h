// MemoryLimit: runs part of a test in a child process whose address space may grow only by a given
// room beyond what it holds when forked, so that allocations past it fail as on a machine short of
// memory, and an exception that escapes ends the child instead of the test.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>

// The child's exit code (what the work answered), or minus the signal that ended it.
inline int RunWithMemoryRoom(size_t room, const std::function<int()>& work) {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  size_t held = pages * size_t(sysconf(_SC_PAGESIZE));
  pid_t child = fork();
  if (child == 0) {
    rlimit limit{held + room, held + room};
    setrlimit(RLIMIT_AS, &limit);
    int code = -1;
    // An exception that would escape the call ends the program, as it would outside the test.
    try {
      code = work();
    } catch (...) {
      std::abort();
    }
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

// Address sanitizers reserve far more address space than they use: the limit means nothing there.
// They also hold freed blocks back for a while (up to 256 MB) to catch a later use, so that a
// process's resident size no longer tells what it keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimitsHold = false;
constexpr bool kResidentSizeShowsWhatIsKept = false;
#else
constexpr bool kMemoryLimitsHold = true;
constexpr bool kResidentSizeShowsWhatIsKept = true;
#endif
