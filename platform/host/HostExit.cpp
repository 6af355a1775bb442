/*
 * Flushes the C output streams before ending the process through std::exit.
 */
#include "platform/host/HostExit.h"

#include <cstdio>
#include <cstdlib>

void ExitProcess(uint32_t exitCode) {
  std::fflush(nullptr);
  std::exit(int(exitCode));
}
