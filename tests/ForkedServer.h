// ForkedServer: fork() for the servers a test starts in a child process. The child is killed when
// the test's process ends, however it ends (a failed assertion, a crash, ctest's timeout), so that
// no server outlives its test idle in poll and holds ctest's output open. The parent-death signal
// follows the thread that forked: fork from the test's main thread, as gtest runs the tests.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

inline pid_t ForkEndingWithTest() {
  const pid_t test = getpid();
  const pid_t pid = fork();
  // The test may have ended between the fork and the request: then no signal would ever come.
  if (pid == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test)) _exit(127);
  return pid;
}
