#include "platform/host/HostStopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>

#include "platform/host/HostWaitPoint.h"

namespace {

int gPipe[2] = {-1, -1};
HostStopProc gProc = nullptr;

void OnSignal(int signalNumber) {
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  const int saved = errno;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &byte, 1);
  errno = saved;
}

void OnPipeReadable(int fd, short, void*) {
  unsigned char bytes[16];
  const ssize_t n = read(fd, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i)
    if (gProc) gProc(bytes[i]);
}

void SetAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

bool HostCatchStopSignals(HostStopProc proc) {
  gProc = proc;
  if (gPipe[0] < 0) {
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      gPipe[0] = gPipe[1] = -1;
      return false;
    }
    HostWatchDescriptor(gPipe[0], POLLIN, OnPipeReadable, nullptr);
  }
  SetAction(OnSignal);
  return true;
}

void HostReleaseStopSignals() {
  SetAction(SIG_DFL);
  if (gPipe[0] >= 0) {
    HostUnwatchDescriptor(gPipe[0]);
    close(gPipe[0]);
    close(gPipe[1]);
  }
  gPipe[0] = gPipe[1] = -1;
  gProc = nullptr;
}
